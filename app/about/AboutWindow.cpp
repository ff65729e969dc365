/*
 * Shows a single About window and carries out its links and its update check box. Instance has the
 * constructor place the controls, then Event_Opening fill in the texts read at opening, and only
 * then shows the window. gWindow finds the open window again and becomes null once closing has
 * deleted it. The tool count and web address come from the host, so SetHost has to be called
 * first; the check box reads and writes the setting through UpdateManager.
 */
#include "app/about/AboutWindow.h"

#include "app/about/AboutHost.h"
#include "app/about/AboutIcon.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/about/LicenseNoticesWindow.h"
#include "app/widgets/PanelColors.h"
#include "app/update/UpdateManager.h"
#include "platform/WebAddress.h"
#include "app/widgets/WindowContent.h"
#include "platform/Appearance.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"

#include <QCheckBox>
#include <QDate>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QUrl>

#include <stdexcept>

namespace {

QPointer<AboutWindow> gWindow;
AboutHost* gHost = nullptr;

AboutHost& Host() {
  if (gHost == nullptr) throw std::logic_error("The About window was opened before the application gave it a host.");
  return *gHost;
}

const QColor kLinkLight(10, 102, 214);
const QColor kLinkDark(110, 170, 255);
const char* const kNoticesText = "Open Source License Notices";

}  // namespace

AboutWindow* AboutWindow::Instance() {
  if (!gWindow) {
    // Without a host the constructor throws, as CreateControls asks for the web site. gWindow is
    // set only afterwards, so it stays null and a later call can try again.
    auto* window = new AboutWindow();
    gWindow = window;
    window->Event_Opening();
    window->show();
  }
  return gWindow;
}

AboutWindow* AboutWindow::Existing() { return gWindow; }

void AboutWindow::SetHost(AboutHost* host) { gHost = host; }

// The address needs its scheme: without one QUrl reads the text as a path and the host comes out
// empty. Any path or port is dropped.
QString AboutWindow::WebsiteHost() { return QUrl(Host().Website()).host(); }

AboutWindow::AboutWindow() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("About Mossglint");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(380, 392);
  CreateControls();
  // Closed from the keyboard as a desktop dialog is, whichever control has the focus.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(keys, this);
    Guarded::Connect(shortcut, &QShortcut::activated, this, [this] { close(); });
  }
  CenterOnMainScreen(this);
}

void AboutWindow::CreateControls() {
  // Keep this equal to the fixed size set in the constructor. The rectangles below are centred in
  // its width: 126 + 128 + 126 and 20 + 340 + 20 both make 380.
  auto* layout = new AnchorLayout(this, {380, 392});

  mIconCanvas = new Canvas();
  mIconCanvas->setObjectName("IconCanvas");
  mIconCanvas->PaintHandler = [this](QPainter& g) { IconCanvas_Paint(g); };
  layout->Place(mIconCanvas, {126, 24, 128, 128});

  auto label = [&](const char* name, const QString& text, const QFont& font, const QRect& rect) {
    auto* created = new QLabel(text);
    created->setObjectName(name);
    created->setFont(font);
    created->setWordWrap(true);
    created->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Every line, the version and copyright too, in the label pair: one fixed
    // grey cannot stay readable on both the light and the dark window.
    ApplyColorPair(created, QPalette::WindowText, LabelText());
    layout->Place(created, rect);
    return created;
  };
  mNameLabel = label("NameLabel", "Mossglint", Fonts::Named("System", 26, true), {20, 164, 340, 32});
  mVersionLabel = label("VersionLabel", {}, Fonts::Named("System", 12), {20, 198, 340, 20});
  mTaglineLabel = label("TaglineLabel", {}, Fonts::Named("System", 13), {20, 224, 340, 20});
  mCopyrightLabel = label("CopyrightLabel", {}, Fonts::Named("System", 11), {20, 360, 340, 20});

  auto link = [&](const char* name, const QString& text, const QRect& rect) {
    auto* created = new Canvas();
    created->setObjectName(name);
    created->setCursor(Qt::PointingHandCursor);
    // The text is only painted, so assistive tools learn it from this name.
    created->setAccessibleName(text);
    // The text is captured by value, because the handler runs long after the parameter is gone.
    created->PaintHandler = [this, created, text](QPainter& g) { LinkCanvas_Paint(created, g, text); };
    layout->Place(created, rect);
    return created;
  };
  mNoticesLink = link("NoticesLink", kNoticesText, {20, 288, 340, 18});
  mNoticesLink->MouseDownHandler = [this](QPoint) { return NoticesLink_MouseDown(); };
  mWebsiteLink = link("WebsiteLink", WebsiteHost(), {20, 308, 340, 18});
  mWebsiteLink->MouseDownHandler = [this](QPoint) { return WebsiteLink_MouseDown(); };

  mUpdateCheckBox = new QCheckBox("Automatically check for updates");
  mUpdateCheckBox->setObjectName("UpdateCheckBox");
  // Set before the signal is connected, so this provisional tick does not reach the handler.
  mUpdateCheckBox->setChecked(true);
  layout->Place(mUpdateCheckBox, {70, 332, 240, 20});
  Guarded::Connect(mUpdateCheckBox, &QCheckBox::toggled, this, [this] { UpdateCheckBox_ValueChanged(); });
}

void AboutWindow::Event_Opening() {
  mVersionLabel->setText("Version " + UpdateManager::CurrentVersion());
  mTaglineLabel->setText("Developer tools in one box - " + QString::number(Host().ToolCount()) + " tools");
  mCopyrightLabel->setText("Copyright (c) " + QString::number(QDate::currentDate().year()) +
                           " the Mossglint developers. All rights reserved.");
  // Stores nothing: the handler writes only a value that differs.
  mUpdateCheckBox->setChecked(UpdateManager::AutoCheckEnabled());
}

void AboutWindow::IconCanvas_Paint(QPainter& g) {
  g.setRenderHint(QPainter::SmoothPixmapTransform);
  const QImage& icon = AboutIconImage();
  g.drawImage(QRectF(0, 0, mIconCanvas->width(), mIconCanvas->height()), icon, QRectF(icon.rect()));
}

void AboutWindow::LinkCanvas_Paint(Canvas* link, QPainter& g, const QString& text) {
  const QFont font = Fonts::Named("System", 11);
  g.setFont(font);
  // Chosen at each paint, so a repaint after a change of appearance takes the other colour.
  const QColor colour = Appearance::IsDark() ? kLinkDark : kLinkLight;
  g.setPen(colour);
  const QFontMetricsF metrics(font, link);
  const qreal width = metrics.horizontalAdvance(text);
  const qreal x = (link->width() - width) / 2;
  // The baseline that centres the text by its ascent, raised by 2 to leave room for the underline.
  // In a link 18 high with an ascent of 11 it is 29 / 2 - 2 = 12.5, with the line at 14.5.
  const qreal y = (link->height() + metrics.ascent()) / 2 - 2;
  g.drawText(QPointF(x, y), text);
  g.drawLine(QPointF(x, y + 2), QPointF(x + width, y + 2));
}

bool AboutWindow::NoticesLink_MouseDown() {
  LicenseNoticesWindow* notices = LicenseNoticesWindow::Instance();
  notices->show();
  // Showing a window that is already open does not bring it to the front, so it is raised and
  // activated too.
  notices->raise();
  notices->activateWindow();
  return true;
}

bool AboutWindow::WebsiteLink_MouseDown() {
  OpenWebAddress("https://" + WebsiteHost());
  return true;
}

void AboutWindow::UpdateCheckBox_ValueChanged() {
  const bool ticked = mUpdateCheckBox->isChecked();
  // Opening with the setting off turns the provisional tick off and lands here; both sides are
  // then false and nothing is written. A click by the user makes them differ and is stored.
  if (ticked != UpdateManager::AutoCheckEnabled()) UpdateManager::SetAutoCheckEnabled(ticked);
}
