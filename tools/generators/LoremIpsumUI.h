#pragma once

#include "app/views/ToolView.h"
#include "tools/generators/LoremIpsumGenerator.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// The Lorem Ipsum view: count, unit, the "Lorem ipsum" opening and HTML
// options, the output and a Copy button. The view keeps one generator for
// its whole life.
class LoremIpsumUI : public ToolView {
  Q_OBJECT
 public:
  // Tests pass a factory of scripted generators.
  explicit LoremIpsumUI(RandomSource::RangeFactory newRange = RandomSource::NewRange, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* CountLabel() const { return mCountLabel; }
  QLineEdit* CountField() const { return mCountField; }
  SegmentedButton* UnitMenu() const { return mUnitMenu; }
  QPushButton* GenerateButton() const { return mGenerateButton; }
  QCheckBox* StartCheck() const { return mStartCheck; }
  QCheckBox* HtmlCheck() const { return mHtmlCheck; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

 private:
  void BuildForm();
  void Opening() override;
  void Generate();
  void CopyButton_Pressed();

  LoremIpsumGenerator mGenerator;

  RoundedCard* mCard1 = nullptr;
  QLabel* mCountLabel = nullptr;
  QLineEdit* mCountField = nullptr;
  SegmentedButton* mUnitMenu = nullptr;
  QPushButton* mGenerateButton = nullptr;
  QCheckBox* mStartCheck = nullptr;
  QCheckBox* mHtmlCheck = nullptr;
  QPlainTextEdit* mOutputArea = nullptr;
  QPushButton* mCopyButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
