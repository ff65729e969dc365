#pragma once

#include "app/views/ToolView.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

// The System Info view: the report in a read-only area, built when the view
// opens and on Refresh, never on its own; Copy puts all of it on the
// clipboard.
class SystemInfoUI : public ToolView {
  Q_OBJECT
 public:
  explicit SystemInfoUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* RefreshButton() const { return mRefreshButton; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QPlainTextEdit* InfoArea() const { return mInfoArea; }
  QLabel* StatusLabel() const { return mStatusLabel; }

 protected:
  void Opening() override;

 private:
  void BuildForm();
  void Refresh();
  void RefreshButton_Pressed();
  void CopyButton_Pressed();

  RoundedCard* mCard1 = nullptr;
  QPushButton* mRefreshButton = nullptr;
  QPushButton* mCopyButton = nullptr;
  QPlainTextEdit* mInfoArea = nullptr;
  QLabel* mStatusLabel = nullptr;
};
