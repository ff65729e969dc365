/*
 * Builds a fixed-size dialog that presents one release and closes after whichever of its three
 * buttons is pressed. The constructor makes the controls with the headline and detail still empty;
 * Configure then fills them and stores the release. The Skip and Download handlers read that
 * stored release, so Configure has to run before a button can be pressed. Skipping hands the
 * version to UpdateManager, and downloading opens the address the release gives for the current
 * platform.
 */
#include "app/update/UpdateWindow.h"

#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PanelColors.h"
#include "app/update/UpdateManager.h"
#include "platform/WebAddress.h"
#include "app/widgets/WindowContent.h"
#include "app/widgets/AnchorLayout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

const QColor kGrey(128, 128, 128);

}  // namespace

UpdateWindow::UpdateWindow() {
  // Qt deletes the window once it has closed, so it must be created with new and no pointer to it
  // may be kept past that point.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Software Update");
  // CustomizeWindowHint drops the default title bar buttons, which leaves the title and the close
  // button without minimise or maximise.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(false);
  CreateControls();
  // CreateControls has to run before this, since layout() is used here. The resize comes before
  // the centring so that the centre is worked out from the final size.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  resize(layout()->totalSizeHint());
  CenterOnMainScreen(this);
}

void UpdateWindow::CreateControls() {
  AnchorLayout* layout = AddMenuBarAndContent(this, {520, 390});
  const Qt::Edges labelEdges = Anchors::kLeftTopRight;

  auto label = [&](const char* name, const QString& text, const QFont& font, const QRect& rect) {
    auto* created = new QLabel(text);
    created->setObjectName(name);
    created->setFont(font);
    created->setWordWrap(true);
    created->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyColorPair(created, QPalette::WindowText, LabelText());
    layout->Place(created, rect, labelEdges);
    return created;
  };
  mHeadlineLabel = label("HeadlineLabel", {}, Fonts::Named("System", 16, true), {20, 20, 480, 24});
  mDetailLabel = label("DetailLabel", {}, Fonts::Named("System", 12), {20, 48, 480, 20});
  mNotesCaption = label("NotesCaption", "What's new", Fonts::Named("System", 12, true), {20, 80, 480, 18});

  mNotesArea = FormControls::TextArea(
      "NotesArea", true,
      {.horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true});
  layout->Place(mNotesArea, {20, 104, 480, 170}, labelEdges);

  auto button = [&](const char* name, const QString& caption, const QRect& rect) {
    auto* created = new QPushButton(caption);
    created->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
    // take Return from Download.
    created->setAutoDefault(false);
    layout->Place(created, rect, Anchors::kLeftTop);
    return created;
  };
  mSkipButton = button("SkipButton", "Skip This Version", {20, 346, 140, 24});
  mRemindButton = button("RemindButton", "Remind Me Later", {270, 346, 120, 24});
  mDownloadButton = button("DownloadButton", "Download", {400, 346, 100, 24});
  mDownloadButton->setDefault(true);

  Guarded::Connect(mSkipButton, &QPushButton::clicked, this, [this] { SkipButton_Pressed(); });
  Guarded::Connect(mRemindButton, &QPushButton::clicked, this, [this] { RemindButton_Pressed(); });
  Guarded::Connect(mDownloadButton, &QPushButton::clicked, this, [this] { DownloadButton_Pressed(); });
}

void UpdateWindow::Configure(std::shared_ptr<const UpdateKit::Release> release, const QString& runningVersion) {
  // The shared pointer keeps the release alive until the handlers need it. It must not be null:
  // the next line already reads through it.
  mRelease = std::move(release);
  mHeadlineLabel->setText("Mossglint " + mRelease->Version + " is available");

  QString detail = "You have version " + runningVersion + ".";
  if (!mRelease->ReleaseDate.isEmpty()) detail = "Released " + mRelease->ReleaseDate + ". " + detail;
  mDetailLabel->setText(detail);
  ApplyColorPair(mDetailLabel, QPalette::WindowText, ColorPair::Single(kGrey));

  // Trimming serves only the test for blank notes; notes with content are shown with their white
  // space intact.
  mNotesArea->setPlainText(mRelease->Notes.trimmed().isEmpty() ? QStringLiteral("No release notes were provided.")
                                                               : mRelease->Notes);
  // textCursor() returns a copy, so moving it has no effect until it is set back; this shows the
  // notes from their first line.
  QTextCursor start = mNotesArea->textCursor();
  start.setPosition(0);
  mNotesArea->setTextCursor(start);
}

void UpdateWindow::SkipButton_Pressed() {
  UpdateManager::SkipVersion(mRelease->Version);
  close();
}

void UpdateWindow::RemindButton_Pressed() { close(); }

void UpdateWindow::DownloadButton_Pressed() {
  const QString address = mRelease->DownloadURL(UpdateKit::CurrentPlatform());
  if (!address.isEmpty()) OpenWebAddress(address);
  close();
}
