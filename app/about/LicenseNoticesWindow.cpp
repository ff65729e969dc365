/*
 * Shows the licence notices in one modeless window kept through a guarded pointer. Instance makes
 * the window when none exists; its constructor builds and places the controls, then Opening loads
 * the text, and only after that is the window shown. Closing deletes the window, which clears the
 * pointer, so a later Instance call starts over.
 */
#include "app/about/LicenseNoticesWindow.h"

#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/about/LicenseNotices.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/WindowContent.h"
#include "app/widgets/AnchorLayout.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

namespace {

// Does not own the window: Qt deletes it on close, and QPointer then turns null by itself, so no
// close handler has to reset it.
QPointer<LicenseNoticesWindow> gWindow;

}  // namespace

LicenseNoticesWindow* LicenseNoticesWindow::Instance() {
  if (!gWindow) {
    auto* window = new LicenseNoticesWindow();
    gWindow = window;
    window->Opening();
    window->show();
  }
  // A window that was already open is returned as it stands, without being raised or reloaded.
  return gWindow;
}

LicenseNoticesWindow* LicenseNoticesWindow::Existing() { return gWindow; }

LicenseNoticesWindow::LicenseNoticesWindow() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Open Source License Notices");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::CustomizeWindowHint);
  setModal(false);
  setMaximumSize(32000, 32000);
  CreateControls();
  // The size comes from the layout, so CreateControls must have run first; centring follows
  // because it depends on the final size.
  resize(layout()->totalSizeHint());
  CenterOnMainScreen(this);
}

void LicenseNoticesWindow::CreateControls() {
  AnchorLayout* layout = AddMenuBarAndContent(this, {600, 480}, {420, 300});

  mNoticesArea = FormControls::TextArea("NoticesArea", true,
                                        {.horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn});
  layout->Place(mNoticesArea, {20, 20, 560, 404}, Anchors::kAll);

  mCloseButton = new QPushButton("Close");
  mCloseButton->setObjectName("CloseButton");
  mCloseButton->setDefault(true);
  layout->Place(mCloseButton, {500, 436, 80, 24}, Qt::RightEdge | Qt::BottomEdge);
  Guarded::Connect(mCloseButton, &QPushButton::clicked, this, [this] { CloseButton_Pressed(); });

  setTabOrder(mNoticesArea, mCloseButton);
}

void LicenseNoticesWindow::Opening() {
  mNoticesArea->setFont(Fonts::Named("Menlo", 11));
  mNoticesArea->setPlainText(LicenseNotices::Text());
  QTextCursor start = mNoticesArea->textCursor();
  start.setPosition(0);
  mNoticesArea->setTextCursor(start);
}

void LicenseNoticesWindow::CloseButton_Pressed() { close(); }
