/*
 * Puts an icon in the system tray and turns clicks on its menu into actions of the application.
 * MakeMenu gives each tool and command entry a text tag; a click looks up the current Shell, and
 * Choose on its status item maps the tag to quitting, pasting or activating a tool. RootMenu owns
 * the menu and the tray icon only points to it, so the icon must go, or get a new menu, before the
 * old one is deleted. Favourites are read only while a menu is built.
 */
#include "app/TrayController.h"

#include "app/Favorites.h"
#include "platform/Guarded.h"
#include "app/Shell.h"
#include "app/ToolRegistry.h"
#include "platform/Ticks.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRect>
#include <QSystemTrayIcon>

#include <utility>

namespace {

// The toolbox's shape: a carrying handle over a box split by its latch.
QPainterPath Toolbox() {
  // The pen, 3 wide, adds 1.5 on both sides of the outline, so the handle ends at 14 + 1.5 = 15.5
  // and runs into the box, which starts at 12.
  QPainterPath handleOutline;
  handleOutline.addRoundedRect(QRectF(12, 5, 12, 9), 2, 2);
  QPainterPathStroker handlePen;
  handlePen.setWidth(3);
  QPainterPath body;
  body.addRoundedRect(QRectF(3, 12, 30, 20), 3, 3);
  QPainterPath latch;
  // As wide as the box, so cutting it out leaves two separate parts, 12 to 19 and 21 to 32 down.
  latch.addRect(QRectF(3, 19, 30, 2));
  return handlePen.createStroke(handleOutline).united(body.subtracted(latch)).simplified();
}

// The panel the tray sits on is the desktop's, light or dark whatever the
// application's own appearance, and the desktop does not say which: a dark
// toolbox edged in white stands out from either.
QIcon TwoToneToolbox() {
  constexpr int kSize = 36;
  const QPainterPath shape = Toolbox();
  QPainterPathStroker edge;
  edge.setWidth(3);
  edge.setJoinStyle(Qt::RoundJoin);
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    // Half of the edge's width falls outside the shape: the box then spans 1.5 to 34.5 and still
    // fits into 36. The edge also fills the latch gap, 2 high, which therefore shows white.
    painter.drawPath(edge.createStroke(shape).united(shape));
    painter.setBrush(QColor(24, 24, 24));
    painter.drawPath(shape);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon TrayController::Icon() { return TwoToneToolbox(); }

// RootMenu is declared first, so MakeMenu runs before the other members are initialised and must
// not read them.
TrayController::TrayController(std::function<void()> bringWindowForward)
    : RootMenu(MakeMenu()), mBringWindowForward(std::move(bringWindowForward)) {}

// The icon goes while RootMenu is still alive; members are destroyed only after this body.
TrayController::~TrayController() { Remove(); }

std::unique_ptr<QMenu> TrayController::MakeMenu() {
  auto root = std::make_unique<QMenu>("Mossglint");
  const std::vector<ITool*> favorites = Favorites::SortedAmong(ToolRegistry::All());
  for (ITool* tool : favorites) NewItem(root.get(), tool->ToolName(), tool->ToolName());
  if (favorites.empty()) root->addAction("No favorites yet")->setEnabled(false);
  root->addSeparator();

  QMenu* all = root->addMenu("All Tools");
  QString lastCategory;
  for (ITool* tool : ToolRegistry::All()) {
    // A header opens each run of one category, so a category's tools must stand together in the
    // registry. "Text", "text", "Web" give two headers, TEXT and WEB, with a separator before the
    // second only.
    if (tool->Category().compare(lastCategory, Qt::CaseInsensitive) != 0) {
      if (!lastCategory.isEmpty()) all->addSeparator();
      all->addAction(tool->Category().toUpper())->setEnabled(false);
      lastCategory = tool->Category();
    }
    NewItem(all, tool->ToolName(), tool->ToolName());
  }

  root->addSeparator();
  NewItem(root.get(), "Paste and Detect", kPasteTag);
  NewItem(root.get(), "Show Mossglint", "");
  NewItem(root.get(), "Quit Mossglint", kQuitTag);
  return root;
}

QAction* TrayController::NewItem(QMenu* menu, const QString& caption, const QString& tag) {
  QAction* item = menu->addAction(caption);
  item->setData(tag);
  item->setEnabled(true);
  // The tag is captured by value and the controller is looked up at the click, so an entry holds
  // no pointer to the controller that built it.
  Guarded::Connect(item, &QAction::triggered, item, [tag] {
    Shell* shell = Shell::Instance();
    if (shell != nullptr && shell->StatusItem() != nullptr) shell->StatusItem()->Choose(tag);
  });
  return item;
}

void TrayController::Install() {
  if (mStatusItem != nullptr || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  mStatusItem = new QSystemTrayIcon(Icon(), this);
  mStatusItem->setToolTip("Mossglint");
  mStatusItem->setContextMenu(RootMenu.get());
  Guarded::Connect(mStatusItem, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    Activated(reason, mStatusItem->geometry(), PointerPosition());
  });
  mStatusItem->show();
}

void TrayController::Activated(QSystemTrayIcon::ActivationReason reason, const QRect& icon,
                               std::optional<QPoint> pointer) {
  // A right click's menu is the tray's own business. Trays that speak to the
  // desktop over D-Bus (KDE Plasma's, GNOME's AppIndicator) report no place
  // for the icon; the click happened under the pointer, so the menu opens
  // there, as it would from the icon itself.
  if (reason != QSystemTrayIcon::Trigger || !RootMenu) return;
  if (icon.isValid())
    RootMenu->popup(icon.bottomLeft());
  else if (pointer)
    RootMenu->popup(*pointer);
}

std::optional<QPoint> TrayController::PointerPosition() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return std::nullopt;
  return QCursor::pos();
}

void TrayController::Rebuild() {
  std::unique_ptr<QMenu> menu = MakeMenu();
  // The tray gets the new menu first, because the assignment below deletes the old one.
  if (mStatusItem != nullptr) mStatusItem->setContextMenu(menu.get());
  RootMenu = std::move(menu);
}

void TrayController::Remove() {
  if (mStatusItem == nullptr) return;
  mStatusItem->hide();
  delete mStatusItem;
  mStatusItem = nullptr;
}

bool TrayController::Installed() const { return mStatusItem != nullptr; }

void TrayController::Choose(const QString& tag) {
  const double now = Ticks::Now() / Ticks::kPerSecond;
  // The same tag at 0, 0.2 and 0.4 seconds runs the first and third time, since a dropped repeat
  // leaves mLastTime as it was.
  if (tag.compare(mLastTag, Qt::CaseInsensitive) == 0 && now - mLastTime < 0.3) return;
  mLastTag = tag;
  mLastTime = now;
  Shell* shell = Shell::Instance();
  if (shell == nullptr) return;
  if (tag == kQuitTag)
    shell->Quit();
  else if (tag == kPasteTag)
    shell->PasteAndDetect();
  else
    shell->ActivateTool(tag);
}

void TrayController::ActivateApp() {
  if (mBringWindowForward) mBringWindowForward();
}
