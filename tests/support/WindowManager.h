#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// A window manager (openbox) on an X display, ended with the object. Title
// bars, borders, placement and maximising belong to the window manager, so
// a test of where a window goes needs one beside its X server.
class WindowManager {
 public:
  // Display() is empty and `why` says why when the window manager does not
  // run.
  WindowManager(const QString& display, QString* why) {
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (openbox.isEmpty()) {
      *why = "openbox is not installed (scripts/install-deps installs it)";
      return;
    }
    if (!mFolder.isValid()) {
      *why = "no temporary folder for the window manager";
      return;
    }
    // Its own home: no settings of the developer's desktop reach it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("HOME", mFolder.path());
    env.insert("XDG_CONFIG_HOME", mFolder.filePath("config"));
    mProcess.setProcessEnvironment(env);
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Once it manages the screen, it runs the start-up command.
    const QString ready = mFolder.filePath("ready");
    mProcess.start(openbox, {"--sm-disable", "--startup", "touch " + ready});
    if (!mProcess.waitForStarted(30000)) {
      *why = "openbox did not start: " + mProcess.errorString();
      return;
    }
    for (int waited = 0; waited < 60000 && !QFileInfo::exists(ready); waited += 50) {
      if (mProcess.state() == QProcess::NotRunning) break;
      QThread::msleep(50);
    }
    if (!QFileInfo::exists(ready)) {
      *why = "openbox did not take the screen";
      return;
    }
    mDisplay = display;
  }
  ~WindowManager() {
    if (mProcess.state() == QProcess::NotRunning) return;
    mProcess.terminate();
    if (!mProcess.waitForFinished(10000)) {
      mProcess.kill();
      mProcess.waitForFinished(10000);
    }
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  QString Display() const { return mDisplay; }

 private:
  QTemporaryDir mFolder;
  QProcess mProcess;
  QString mDisplay;
};
