#pragma once

#include "app/views/ToolView.h"
#include "tools/generators/GuidGenerator.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// The GUID Generator view: a count, a choice of text form, a Generate
// button, the output and a Copy button. It makes one GUID when it opens.
class GuidUI : public ToolView {
  Q_OBJECT
 public:
  // Tests pass a scripted byte source; the tool uses the system's.
  explicit GuidUI(RandomSource::SecureBytes source = RandomSource::SystemBytes, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* CountLabel() const { return mCountLabel; }
  QLineEdit* CountField() const { return mCountField; }
  SegmentedButton* FormatMenu() const { return mFormatMenu; }
  QPushButton* GenerateButton() const { return mGenerateButton; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // One new GUID in the form selected now.
  QString NewGuid() const;
  // Reads and clamps the count, writes it back, makes the batch and shows it.
  void Generate();
  void SetStatus(const QString& text, bool isError);

 private:
  void BuildForm();
  void Opening() override;
  void FormatMenu_Pressed(int index);
  void GenerateButton_Pressed();
  void CopyButton_Pressed();

  GuidGenerator mGenerator;

  RoundedCard* mCard1 = nullptr;
  QLabel* mCountLabel = nullptr;
  QLineEdit* mCountField = nullptr;
  SegmentedButton* mFormatMenu = nullptr;
  QPushButton* mGenerateButton = nullptr;
  QPlainTextEdit* mOutputArea = nullptr;
  QPushButton* mCopyButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
