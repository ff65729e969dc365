#pragma once

// Starting the real application (the built program) the way a user does:
// in a home of its own, on the offscreen platform unless a test enters a
// window system, with the update check off so that no start reaches the
// network.
#include "tests/support/WaitScale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include <unistd.h>

// A user's home: data under ~/.local/share, a private runtime folder and a
// temporary folder of its own.
class AppHome {
 public:
  AppHome() {
    for (const char* leaf : {"runtime", "tmp", ".local/share/Mossglint"}) QDir(mDir.path()).mkpath(leaf);
    QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteSettings(QJsonObject{{"updateCheckEnabled", 0}});
  }

  QString Path() const { return mDir.path(); }
  QString Runtime() const { return mDir.filePath("runtime"); }
  QString SettingsPath() const { return mDir.filePath(".local/share/Mossglint/settings.json"); }

  void WriteSettings(const QJsonObject& settings) const {
    QFile file(SettingsPath());
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(settings).toJson(QJsonDocument::Compact));
  }
  QJsonObject ReadSettings() const {
    QFile file(SettingsPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // The environment of a start from this home. Chromium's sandbox is left
  // as the caller's environment has it.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "DISPLAY"})
      env.remove(name);
    env.insert("HOME", Path());
    env.insert("XDG_RUNTIME_DIR", Runtime());
    env.insert("TMPDIR", mDir.filePath("tmp"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-first-run");
    return env;
  }

 private:
  QTemporaryDir mDir;
};

// Waits up to `ms` (scaled for a slow build) for `done`.
inline bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > qint64(ms) * TestTiming::WaitFactor()) return false;
    QThread::msleep(50);
  }
  return true;
}

// The sockets the applications listen on in `folder`.
inline QStringList Sockets(const QString& folder) {
  return QDir(folder).entryList({"*.socket"}, QDir::System | QDir::Files | QDir::Hidden);
}

// `childSetUp`, when given, runs in the new process before the program
// starts (only async-signal-safe calls there).
inline std::unique_ptr<QProcess> StartProgram(const QString& program, const QStringList& arguments,
                                              const QProcessEnvironment& env, const QString& workingFolder = {},
                                              const std::function<void()>& childSetUp = {}) {
  auto process = std::make_unique<QProcess>();
  if (!workingFolder.isEmpty()) process->setWorkingDirectory(workingFolder);
  if (childSetUp) process->setChildProcessModifier(childSetUp);
  // What it says goes to the test's log; a pipe nobody reads would stop it
  // once full.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setProcessEnvironment(env);
  process->start(program, arguments);
  process->waitForStarted(30000);
  return process;
}

inline bool Running(QProcess& process) {
  // (Reads the program's state afresh: the test runs no event loop.)
  process.waitForFinished(0);
  return process.state() == QProcess::Running;
}

// Waits up to `ms` (scaled) for the program to end.
inline bool Ends(QProcess& process, int ms) { return process.waitForFinished(ms * TestTiming::WaitFactor()); }

// Ends a program that is still running, as a crash or `kill -9` would.
inline void KillProgram(QProcess& process) {
  if (!Running(process)) return;
  process.kill();
  process.waitForFinished(30000);
}
