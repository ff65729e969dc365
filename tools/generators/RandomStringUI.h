#pragma once

#include "app/views/ToolView.h"
#include "tools/generators/RandomStringGenerator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class RoundedCard;

// The Random String Generator view: presets, length, count, character sets
// and extra characters; every change makes a new batch at once, which can be
// copied or saved. The engine, with its pool of secure bytes, lives as long
// as the view.
class RandomStringUI : public ToolView {
  Q_OBJECT
 public:
  enum Preset { kPassword = 0, kAlphanumeric, kHex, kUrlSafeToken, kNumericPin, kCustom };

  // Tests pass a scripted byte source; the tool uses the system's.
  explicit RandomStringUI(RandomSource::SecureBytes source = RandomSource::SystemBytes, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* PresetLabel() const { return mPresetLabel; }
  QComboBox* PresetMenu() const { return mPresetMenu; }
  QLabel* LengthLabel() const { return mLengthLabel; }
  QSlider* LengthSlider() const { return mLengthSlider; }
  QLabel* LengthValue() const { return mLengthValue; }
  QLabel* CountLabel() const { return mCountLabel; }
  QLineEdit* CountField() const { return mCountField; }
  QPushButton* GenerateButton() const { return mGenerateButton; }
  QCheckBox* UpperCheck() const { return mUpperCheck; }
  QCheckBox* LowerCheck() const { return mLowerCheck; }
  QCheckBox* DigitCheck() const { return mDigitCheck; }
  QCheckBox* SymbolCheck() const { return mSymbolCheck; }
  QCheckBox* LookalikeCheck() const { return mLookalikeCheck; }
  QCheckBox* EachCheck() const { return mEachCheck; }
  QLabel* CustomLabel() const { return mCustomLabel; }
  QLineEdit* CustomField() const { return mCustomField; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QPushButton* SaveButton() const { return mSaveButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // Sets every control a preset names, then makes one new batch.
  void ApplyPreset(qint64 preset);
  void SetSets(bool upper, bool lower, bool digits, bool symbols);
  // Makes a new batch from the controls; does nothing while presets load.
  void Generate();

  const RandomStringGenerator& Engine() const { return mGenerator; }

 protected:
  void FileError(const QString& message) override;

 private:
  void BuildForm();
  void Opening() override;
  void PresetMenu_SelectionChanged(int index);
  void CopyButton_Pressed();
  void SaveButton_Pressed();

  // True from construction until the opening is done, and while a preset
  // changes controls: their change events then make no batch of their own.
  bool mLoading = true;
  RandomStringGenerator mGenerator;

  RoundedCard* mCard1 = nullptr;
  QLabel* mPresetLabel = nullptr;
  QComboBox* mPresetMenu = nullptr;
  QLabel* mLengthLabel = nullptr;
  QSlider* mLengthSlider = nullptr;
  QLabel* mLengthValue = nullptr;
  QLabel* mCountLabel = nullptr;
  QLineEdit* mCountField = nullptr;
  QPushButton* mGenerateButton = nullptr;
  QCheckBox* mUpperCheck = nullptr;
  QCheckBox* mLowerCheck = nullptr;
  QCheckBox* mDigitCheck = nullptr;
  QCheckBox* mSymbolCheck = nullptr;
  QCheckBox* mLookalikeCheck = nullptr;
  QCheckBox* mEachCheck = nullptr;
  QLabel* mCustomLabel = nullptr;
  QLineEdit* mCustomField = nullptr;
  QPlainTextEdit* mOutputArea = nullptr;
  QPushButton* mCopyButton = nullptr;
  QPushButton* mSaveButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
