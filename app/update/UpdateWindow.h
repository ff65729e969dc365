#pragma once

#include "app/update/UpdateKit.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Offers a newer release: skip this version, be reminded later, or download
// it. A new window for every offer, modeless, deleted when closed; it stores
// nothing but the skipped version. Return presses "Download", Escape
// "Remind Me Later".
class UpdateWindow : public QDialog {
  Q_OBJECT
 public:
  UpdateWindow();

  // Shows `release` beside the running version. Called once, before the
  // window is shown.
  void Configure(std::shared_ptr<const UpdateKit::Release> release, const QString& runningVersion);

  QLabel* HeadlineLabel() const { return mHeadlineLabel; }
  QLabel* DetailLabel() const { return mDetailLabel; }
  QLabel* NotesCaption() const { return mNotesCaption; }
  QPlainTextEdit* NotesArea() const { return mNotesArea; }
  QPushButton* SkipButton() const { return mSkipButton; }
  QPushButton* RemindButton() const { return mRemindButton; }
  QPushButton* DownloadButton() const { return mDownloadButton; }

 private:
  void CreateControls();
  void SkipButton_Pressed();
  void RemindButton_Pressed();
  void DownloadButton_Pressed();

  std::shared_ptr<const UpdateKit::Release> mRelease;
  QLabel* mHeadlineLabel = nullptr;
  QLabel* mDetailLabel = nullptr;
  QLabel* mNotesCaption = nullptr;
  QPlainTextEdit* mNotesArea = nullptr;
  QPushButton* mSkipButton = nullptr;
  QPushButton* mRemindButton = nullptr;
  QPushButton* mDownloadButton = nullptr;
};
