#pragma once

#include "app/App.h"
#include "platform/Dialogs.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/ToolRegistry.h"
#include "app/update/UpdateManager.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QStringList>

// A clean application shell around each test that runs inside the real
// application object.
namespace ShellTesting {

// No test reaches the network: an update check, the one at launch
// included, fails at once as if its request could not be sent. Tests that
// check for updates send their own way afterwards.
inline void OfflineUpdateChecks() {
  UpdateManager::ResetForTesting();
  UpdateManager::SetSendForTesting([](const QNetworkRequest&) -> QNetworkReply* { return nullptr; });
}

// No main window and no settings (their folder removed too), the
// application's state and menu bar made anew, one 1440 x 875 display below
// the menu bar, and messages collected in `messages` instead of shown.
inline void Start(QStringList* messages) {
  delete MainWindow::Existing();
  Settings::ResetForTesting();
  QDir(QFileInfo(Settings::SettingsFile()).path()).removeRecursively();
  Settings::ResetForTesting();
  App::Instance()->ResetForTesting();
  MainWindow::SetDisplaysForTesting({QRect(0, 25, 1440, 875)});
  Dialogs::SetMessageHookForTesting([messages](const QString& message, const QString&) { *messages << message; });
  OfflineUpdateChecks();
}

// Undoes Start and empties the table of tools.
inline void Finish() {
  delete MainWindow::Existing();
  App::Instance()->ResetForTesting();
  MainWindow::SetDisplaysForTesting({});
  Dialogs::SetMessageHookForTesting({});
  OfflineUpdateChecks();
  ToolRegistry::SetToolTable({});
  Settings::ResetForTesting();
}

}  // namespace ShellTesting
