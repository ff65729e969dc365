#include "app/App.h"

#include "app/AppStyle.h"
#include "platform/Dialogs.h"
#include "app/Favorites.h"
#include "platform/FontRule.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "platform/Problems.h"
#include "app/QuitSignals.h"
#include "app/Settings.h"
#include "app/ShellHosts.h"
#include "app/ToolMenuItem.h"
#include "app/ToolRegistry.h"
#include "app/TrayController.h"
#include "app/update/UpdateManager.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSessionManager>

#include <cstdio>
#include <exception>
#include <vector>

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  // Before the first control: the style makes the first icons.
  AppStyle::Install(*this);
  FontRule::HoldSystemFont();
  ShellHosts::Install();
}

App::~App() = default;

App* App::Instance() { return qobject_cast<App*>(QCoreApplication::instance()); }

void App::SetVersionData() {
  // No display name of its own: the window system would append it to every
  // window title ("Mossglint - JSON Formatter — Mossglint"), and the titles
  // already say what they belong to.
  setApplicationName("Mossglint");
  setApplicationVersion(kShortVersion);
  setOrganizationName("Mossglint");
}

void App::InstallMenuHandlers() {
  MainMenuBar* bar = MainMenuBar::Instance();
  Guarded::Connect(bar->Item("EditPasteAndDetect"), &QAction::triggered, this, [this] { PasteAndDetect(); });
  Guarded::Connect(bar->Item("FileQuit"), &QAction::triggered, this, [this] { Quit(); });
}

void App::InstallEndRequestHandlers() {
  mQuitSignals = std::make_unique<QuitSignals>([this] { Quit(); });
  if (!mQuitSignals->Problem().isEmpty())
    std::fprintf(stderr, "Mossglint will not save when it is asked to end (%s).\n",
                 qPrintable(mQuitSignals->Problem()));
#ifndef QT_NO_SESSIONMANAGER
  // The session may end the process soon after, by a signal or by closing
  // its connection to the display; whether it ends is the session's choice.
  Guarded::Connect(this, &QGuiApplication::commitDataRequest, this, [this] { CommitData(); });
#endif
}

void App::Opening() {
  Tray = std::make_unique<TrayController>([] {
    if (MainWindow* window = MainWindow::Existing()) {
      window->raise();
      window->activateWindow();
    }
  });
  Tray->Install();
  // Closing the main window hides it while the status item can bring it
  // back; without a status item it quits as usual.
  setQuitOnLastWindowClosed(!Tray->Installed());
  RebuildToolsMenu();
  UpdateManager::CheckAtLaunch();
}

void App::Closing() {
  Settings::Save();
  if (Tray) Tray->Remove();
}

bool App::UnhandledException(std::exception_ptr error) { return Problems::UnhandledException(error); }

void App::Quit() {
  // A modal dialog holds an event loop of its own, and one that refuses to
  // close (a message box without a cancelling button) would stop the
  // windows behind it from closing and the application from quitting: each
  // is ended first, the innermost first.
  for (QPointer<QWidget> modal = activeModalWidget(); modal != nullptr && modal->isVisible();) {
    if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
      dialog->reject();
    else
      modal->close();
    if (modal != nullptr && modal->isVisible()) modal->hide();
    QWidget* next = activeModalWidget();
    if (next == modal) break;
    modal = next;
  }
  closeAllWindows();
  quit();
}

void App::CommitData() {
  // A closed window stored its frame as it closed.
  if (MainWindow* window = MainWindow::Existing(); window != nullptr && window->isVisible()) window->StoreFrame();
  Settings::Save();
}

bool App::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    UnhandledException(std::current_exception());
    return false;
  }
}

namespace {

// The tool that scores `text` highest, at least 20; null when none does. A
// tie goes to the tool earlier in the list.
ITool* BestToolFor(const std::vector<ITool*>& tools, const QString& text) {
  qint64 bestScore = 19;
  ITool* best = nullptr;
  for (ITool* tool : tools) {
    const qint64 score = tool->Detect(text);
    if (score > bestScore) {
      bestScore = score;
      best = tool;
    }
  }
  return best;
}

}  // namespace

void App::PasteAndDetect() {
  // This paste wins over one still being scored.
  if (mDetectWork) mDetectWork->Cancel();
  ShowDetecting(false);
  const QMimeData* mime = clipboard()->mimeData();
  if (mime == nullptr || !mime->hasText()) {
    Dialogs::ShowMessage("There is no text on the clipboard.");
    return;
  }
  QString text = mime->text();
  if (text.size() < DetectInBackgroundFrom) {
    OpenDetected(BestToolFor(ToolRegistry::All(), text), text);
    return;
  }
  // Every tool reads the whole text, which for a paste of tens of megabytes
  // adds up to a pause: the scoring runs on a worker while the window
  // answers, and the busy cursor says so.
  if (!mDetectWork) mDetectWork = new LatestWork(this);
  ShowDetecting(true);
  struct Scored {
    ITool* best = nullptr;
    std::exception_ptr failure;
  };
  mDetectWork->Run(
      [tools = ToolRegistry::All(), text] {
        Scored scored;
        try {
          scored.best = BestToolFor(tools, text);
        } catch (...) {
          scored.failure = std::current_exception();
        }
        return scored;
      },
      [this, text](Scored& scored) {
        ShowDetecting(false);
        if (scored.failure) std::rethrow_exception(scored.failure);
        OpenDetected(scored.best, text);
      });
}

void App::OpenDetected(ITool* best, const QString& text) {
  if (best == nullptr) {
    Dialogs::ShowMessage("Mossglint could not tell which tool this text is for.");
    return;
  }
  MainWindow* window = MainWindow::Instance();
  window->ShowWindow();
  window->ShowTool(best->ToolName(), text);
  if (Tray) Tray->ActivateApp();
}

void App::ShowDetecting(bool detecting) {
  if (detecting == mDetecting) return;
  mDetecting = detecting;
  if (detecting)
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

bool App::Detecting() const { return mDetecting; }

void App::ActivateTool(const QString& toolName) {
  MainWindow* window = MainWindow::Instance();
  window->ShowWindow();
  if (!toolName.isEmpty()) window->ShowTool(toolName, QString());
  if (Tray) Tray->ActivateApp();
}

void App::RebuildToolsMenu() {
  QMenu* tools = MainMenuBar::Instance()->Menu("ToolsMenu");
  for (; mToolsMenuTopItems > 0; --mToolsMenuTopItems) {
    QAction* first = tools->actions().value(0);
    if (first == nullptr) break;
    tools->removeAction(first);
    delete first;
  }
  mToolsMenuTopItems = 0;

  QAction* all = MainMenuBar::Instance()->Item("ToolsAll");
  QList<QAction*> top;
  for (ITool* tool : Favorites::SortedAmong(ToolRegistry::All())) top.append(new ToolMenuItem(tool->ToolName(), tools));
  if (top.isEmpty()) {
    auto* none = new QAction("No favorites yet", tools);
    none->setEnabled(false);
    top.append(none);
  }
  auto* separator = new QAction(tools);
  separator->setSeparator(true);
  top.append(separator);
  tools->insertActions(all, top);
  mToolsMenuTopItems = top.size();

  QMenu* allMenu = MainMenuBar::Instance()->Menu("ToolsAll");
  if (allMenu->actions().isEmpty()) {
    QString lastCategory;
    for (ITool* tool : ToolRegistry::All()) {
      if (tool->Category().compare(lastCategory, Qt::CaseInsensitive) != 0) {
        if (!lastCategory.isEmpty()) allMenu->addSeparator();
        QAction* header = allMenu->addAction(tool->Category().toUpper());
        header->setEnabled(false);
        lastCategory = tool->Category();
      }
      allMenu->addAction(new ToolMenuItem(tool->ToolName(), allMenu));
    }
  }
  RefreshToolsMenuChecks();
}

void App::RefreshToolsMenuChecks() {
  const QString name = MainWindow::Instance()->CurrentToolName();
  for (QAction* item : MainMenuBar::Instance()->Menu("ToolsMenu")->actions()) SetCheck(item, name);
  for (QAction* item : MainMenuBar::Instance()->Menu("ToolsAll")->actions()) SetCheck(item, name);
}

void App::SetCheck(QAction* item, const QString& toolName) {
  if (auto* toolItem = qobject_cast<ToolMenuItem*>(item)) toolItem->setChecked(toolItem->Tag() == toolName);
}

void App::ResetForTesting() {
  // (Waits for scoring still running, which may read the tools a test is
  // about to replace.)
  delete mDetectWork;
  mDetectWork = nullptr;
  ShowDetecting(false);
  mToolsMenuTopItems = 0;
  Tray.reset();
  MainMenuBar::ResetForTesting();
}
