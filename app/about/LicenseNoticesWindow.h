#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The open-source notices in a read-only, scrolling text area with a Close
// button (Return and Escape press it). Modeless; at most one exists, and a
// closed one is deleted, so the next request builds the text again.
class LicenseNoticesWindow : public QDialog {
  Q_OBJECT
 public:
  // The open notices window, or a new one, shown.
  static LicenseNoticesWindow* Instance();
  // The open one, or null.
  static LicenseNoticesWindow* Existing();

  QPlainTextEdit* NoticesArea() const { return mNoticesArea; }
  QPushButton* CloseButton() const { return mCloseButton; }

 private:
  LicenseNoticesWindow();
  void CreateControls();
  void Opening();
  void CloseButton_Pressed();

  QPlainTextEdit* mNoticesArea = nullptr;
  QPushButton* mCloseButton = nullptr;
};
