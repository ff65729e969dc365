/*
 * Declares the view that connects the number fields to the generator. Numbers are not kept as
 * members: each run reads the widgets, and its result lives on only in the output area and the
 * status line. The range factory is the one thing stored besides the widgets.
 */
#pragma once

#include "app/views/ToolView.h"
#include "tools/generators/RandomSource.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// The Random Numbers view: Min, Max and Count, "No duplicates", a separator
// choice, the output and a Copy button. Every run makes a new generator.
class RandomNumberUI : public ToolView {
  Q_OBJECT
 public:
  // Tests pass a factory of scripted generators.
  explicit RandomNumberUI(RandomSource::RangeFactory newRange = RandomSource::NewRange, QWidget* parent = nullptr);

  // These hand out the view's own widgets, so a caller can fill in fields and read the output.
  // They are not null once the constructor has returned.
  RoundedCard* Card1() const { return mCard1; }
  QLabel* MinLabel() const { return mMinLabel; }
  QLineEdit* MinField() const { return mMinField; }
  QLabel* MaxLabel() const { return mMaxLabel; }
  QLineEdit* MaxField() const { return mMaxField; }
  QLabel* CountLabel() const { return mCountLabel; }
  QLineEdit* CountField() const { return mCountField; }
  QCheckBox* UniqueCheck() const { return mUniqueCheck; }
  SegmentedButton* SeparatorMenu() const { return mSeparatorMenu; }
  QPushButton* GenerateButton() const { return mGenerateButton; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

 private:
  void BuildForm();
  void Opening() override;
  void Generate();
  void SetStatus(const QString& text, bool isError);

  void SeparatorMenu_Pressed(int index);
  void GenerateButton_Pressed();
  void CopyButton_Pressed();

  // A factory and not a finished range, since every run asks for a new one.
  RandomSource::RangeFactory mNewRange;

  // Null only until BuildForm, called by the constructor, has created them.
  RoundedCard* mCard1 = nullptr;
  QLabel* mMinLabel = nullptr;
  QLineEdit* mMinField = nullptr;
  QLabel* mMaxLabel = nullptr;
  QLineEdit* mMaxField = nullptr;
  QLabel* mCountLabel = nullptr;
  QLineEdit* mCountField = nullptr;
  QCheckBox* mUniqueCheck = nullptr;
  SegmentedButton* mSeparatorMenu = nullptr;
  QPushButton* mGenerateButton = nullptr;
  QPlainTextEdit* mOutputArea = nullptr;
  QPushButton* mCopyButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
