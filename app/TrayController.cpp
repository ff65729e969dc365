#include "app/TrayController.h"

#include "app/Favorites.h"
#include "platform/Guarded.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/ToolRegistry.h"
#include "platform/Appearance.h"
#include "platform/Ticks.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// A toolbox with a carrying handle, in one colour on a clear background.
QIcon ToolboxIcon(const QColor& colour) {
  QPixmap pixmap(36, 36);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 3));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(12, 5, 12, 9), 2, 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  QPainterPath body;
  body.addRoundedRect(QRectF(3, 12, 30, 20), 3, 3);
  QPainterPath latch;
  latch.addRect(QRectF(3, 19, 30, 2));
  painter.drawPath(body.subtracted(latch));
  return QIcon(pixmap);
}

}  // namespace

TrayController::TrayController() : RootMenu(MakeMenu()) {}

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
  Guarded::Connect(item, &QAction::triggered, item, [tag] {
    Shell* shell = Shell::Instance();
    if (shell != nullptr && shell->StatusItem() != nullptr) shell->StatusItem()->Choose(tag);
  });
  return item;
}

void TrayController::Install() {
  if (mStatusItem != nullptr || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  mStatusItem = new QSystemTrayIcon(this);
  UpdateIcon();
  mStatusItem->setToolTip("Mossglint");
  mStatusItem->setContextMenu(RootMenu.get());
  Guarded::Connect(mStatusItem, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger && RootMenu) RootMenu->popup(QCursor::pos());
  });
  Guarded::Connect(Appearance::Changes(), &Appearance::Notifier::Changed, mStatusItem, [this] { UpdateIcon(); });
  mStatusItem->show();
}

void TrayController::UpdateIcon() {
  if (mStatusItem != nullptr)
    mStatusItem->setIcon(ToolboxIcon(Appearance::IsDark() ? QColor(235, 235, 235) : QColor(0, 0, 0)));
}

void TrayController::Rebuild() {
  std::unique_ptr<QMenu> menu = MakeMenu();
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
  if (MainWindow* window = MainWindow::Existing()) {
    window->raise();
    window->activateWindow();
  }
}
