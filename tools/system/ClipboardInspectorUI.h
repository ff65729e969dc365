#pragma once

#include "app/views/ToolView.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

class Canvas;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPainter;
class QPushButton;
class QTimer;
class QTreeWidget;
class RoundedCard;

namespace DerizeVizo {
class Editor;
}

// The Clipboard Inspector view: the clipboard's text, picture and probed
// MIME types with their sizes on the left, the selected one on the right as
// text with facts, a picture or a hex dump. It can leave only plain text on
// the clipboard, save the selected format, and watch the clipboard once a
// second, listing it again only when its signature changed. The signature
// reads the whole clipboard text, so a tick first asks cheaper questions:
// whether the clipboard announced a change, or offers other types than at
// the last listing; only then (or every tenth tick, for a clipboard that
// announces nothing) is the signature taken.
//
// Every row carries a tag ("text", "picture" or "raw:" + type); selecting
// a row reads the clipboard afresh and records what saving will write.
class ClipboardInspectorUI : public ToolView {
  Q_OBJECT
 public:
  explicit ClipboardInspectorUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* RefreshButton() const { return mRefreshButton; }
  QPushButton* PlainButton() const { return mPlainButton; }
  QPushButton* SaveButton() const { return mSaveButton; }
  QCheckBox* WatchCheck() const { return mWatchCheck; }
  QLabel* ExtraLabel() const { return mExtraLabel; }
  QLineEdit* ExtraField() const { return mExtraField; }
  QPushButton* ExtraButton() const { return mExtraButton; }
  QTreeWidget* FormatList() const { return mFormatList; }
  QLabel* InfoLabel() const { return mInfoLabel; }
  DerizeVizo::Editor* DetailArea() const { return mDetailArea; }
  Canvas* PreviewCanvas() const { return mPreviewCanvas; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  QTimer* WatchTimer() const { return mWatchTimer; }

  const QStringList& Extras() const { return mExtras; }
  const QString& SignatureTaken() const { return mSignature; }
  const QByteArray& SelectedData() const { return mSelectedData; }
  bool SelectedIsText() const { return mSelectedIsText; }
  const QImage& SelectedPicture() const { return mSelectedPicture; }
  const QImage& Preview() const { return mPreview; }

  // A watch tick without a hint of change takes the signature only this often.
  static constexpr int kTicksBetweenFullChecks = 10;

  // Lists the clipboard again (nothing before the view has opened).
  void Refresh();
  void WatchTimer_Action();

 protected:
  void Opening() override;

 private:
  void BuildForm();

  void RefreshButton_Pressed();
  void PlainButton_Pressed();
  void SaveButton_Pressed();
  void WatchCheck_ValueChanged(bool checked);
  void ExtraButton_Pressed();
  void FormatList_SelectionChanged();
  void PreviewCanvas_Paint(QPainter& g);

  void AddEntry(const QString& label, const QString& size, const QString& tag);
  QString SelectedTag() const;
  void ShowDetail(const QString& tag);
  void ShowPicture(const QImage& picture);
  QStringList Probes() const;

  QStringList mExtras;
  QImage mPreview;
  bool mReady = false;
  QByteArray mSelectedData;
  bool mSelectedIsText = false;
  QImage mSelectedPicture;
  QString mSignature;
  // What the watch compares before it takes a signature.
  bool mAnnounced = false;
  const QMimeData* mMimeSeen = nullptr;
  QStringList mTypesSeen;
  int mQuietTicks = 0;

  RoundedCard* mCard1 = nullptr;
  QPushButton* mRefreshButton = nullptr;
  QPushButton* mPlainButton = nullptr;
  QPushButton* mSaveButton = nullptr;
  QCheckBox* mWatchCheck = nullptr;
  QLabel* mExtraLabel = nullptr;
  QLineEdit* mExtraField = nullptr;
  QPushButton* mExtraButton = nullptr;
  QTreeWidget* mFormatList = nullptr;
  QLabel* mInfoLabel = nullptr;
  // A clipboard text can be 50 MB: the editor lays out only the rows in sight.
  DerizeVizo::Editor* mDetailArea = nullptr;
  Canvas* mPreviewCanvas = nullptr;
  QLabel* mStatusLabel = nullptr;
  QTimer* mWatchTimer = nullptr;
};
