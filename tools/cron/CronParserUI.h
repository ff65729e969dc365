#pragma once

#include "app/views/InputCardView.h"

#include <QStringList>
#include <QTimeZone>

#include <functional>

class CronField;
class ListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// The Cron Parser view: an expression field with a dialect, a zone and a run
// count, the English sentence, a table of the fields and a list of the next
// runs. Every change recalculates at once. The present instant and the
// computer's zone are handed in, so tests can fix both.
class CronParserUI : public InputCardView {
  Q_OBJECT
 public:
  // Seconds since 1970 with their fraction.
  using Clock = std::function<double()>;
  using ZoneSource = std::function<QTimeZone()>;

  // Empty functions stand for the system clock and the system's zone.
  explicit CronParserUI(Clock clock = {}, ZoneSource localZone = {}, QWidget* parent = nullptr);

  // The card and its Clipboard and Clear buttons are InputCardView's.
  RoundedCard* Card1() const { return InputCardView::Card1; }
  QPushButton* ClipboardButton() const { return InputCardView::ClipboardButton; }
  QPushButton* ClearButton() const { return InputCardView::ClearButton; }
  QLabel* ExamplesLabel() const { return mExamplesLabel; }
  QComboBox* ExamplesMenu() const { return mExamplesMenu; }
  SegmentedButton* DialectMenu() const { return mDialectMenu; }
  QLabel* ZoneLabel() const { return mZoneLabel; }
  QComboBox* ZoneMenu() const { return mZoneMenu; }
  QLabel* CountLabel() const { return mCountLabel; }
  SegmentedButton* CountMenu() const { return mCountMenu; }
  QLineEdit* ExprField() const { return mExprField; }
  QLabel* ExplainLabel() const { return mExplainLabel; }
  QLabel* FieldsLabel() const { return mFieldsLabel; }
  ListBox* FieldsList() const { return mFieldsList; }
  QLabel* RunsLabel() const { return mRunsLabel; }
  ListBox* RunsList() const { return mRunsList; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // What Copy puts on the clipboard.
  QString CopyText() const { return mCopyText; }

  // "label|expression" for each example, in menu order.
  static QStringList Examples();
  QTimeZone CurrentZone() const;
  // Rebuilds the sentence, both tables, the status line and the copy text
  // from the controls.
  void Recalculate();
  void SetStatus(const QString& text, bool isError);

 protected:
  void Opening() override;
  void ClearRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void BuildForm();
  void AddFieldRow(const CronField& field, const QString& text, qint64 kind);

  void ExamplesMenu_SelectionChanged();
  void DialectMenu_Pressed();
  void ZoneMenu_SelectionChanged();
  void CountMenu_Pressed();
  void ExprField_TextChanged();
  void CopyButton_Pressed();

  Clock mClock;
  ZoneSource mLocalZone;
  QString mCopyText;
  bool mUpdatingMenus = false;

  QLabel* mExamplesLabel = nullptr;
  QComboBox* mExamplesMenu = nullptr;
  SegmentedButton* mDialectMenu = nullptr;
  QLabel* mZoneLabel = nullptr;
  QComboBox* mZoneMenu = nullptr;
  QLabel* mCountLabel = nullptr;
  SegmentedButton* mCountMenu = nullptr;
  QLineEdit* mExprField = nullptr;
  QLabel* mExplainLabel = nullptr;
  QLabel* mFieldsLabel = nullptr;
  ListBox* mFieldsList = nullptr;
  QLabel* mRunsLabel = nullptr;
  ListBox* mRunsList = nullptr;
  QPushButton* mCopyButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
