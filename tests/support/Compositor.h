#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// A headless Wayland compositor (weston, with its desktop shell) in a
// runtime folder of its own, ended with the object: the Wayland session the
// window tests run the real application in, whatever session (or none) the
// developer has. It has no input seat: nothing typed or clicked reaches a
// client, and no clipboard offer either.
class Compositor {
 public:
  // `width` x `height`: its one output. Socket() is empty and `why` says why
  // when the compositor does not run.
  Compositor(int width, int height, QString* why) {
    const QString weston = QStandardPaths::findExecutable("weston");
    if (weston.isEmpty()) {
      *why = "weston is not installed (scripts/install-deps installs it)";
      return;
    }
    if (!mRuntime.isValid() ||
        !QFile::setPermissions(mRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
      *why = "no private runtime folder for weston";
      return;
    }
    const QString socket = "wayland-test";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", mRuntime.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    mProcess.setProcessEnvironment(env);
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // No idle fade or lock: a slow test must not find its window hidden.
    mProcess.start(weston, {"--backend=headless-backend.so", "--socket=" + socket, "--no-config", "--idle-time=0",
                            "--width=" + QString::number(width), "--height=" + QString::number(height),
                            "--log=" + mRuntime.filePath("weston.log")});
    if (!mProcess.waitForStarted(30000)) {
      *why = "weston did not start: " + mProcess.errorString();
      return;
    }
    // The desktop shell's panel is up shortly after the socket is.
    const QString path = mRuntime.filePath(socket);
    for (int waited = 0; waited < 60000 && !QFileInfo::exists(path); waited += 50) {
      if (mProcess.state() == QProcess::NotRunning) break;
      QThread::msleep(50);
    }
    if (!QFileInfo::exists(path) || mProcess.state() == QProcess::NotRunning) {
      *why = "weston made no socket: " + Log();
      return;
    }
    mSocket = socket;
  }
  ~Compositor() {
    if (mProcess.state() == QProcess::NotRunning) return;
    mProcess.terminate();
    if (!mProcess.waitForFinished(10000)) {
      mProcess.kill();
      mProcess.waitForFinished(10000);
    }
  }
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // WAYLAND_DISPLAY for a client, or empty when the compositor does not run.
  QString Socket() const { return mSocket; }
  // XDG_RUNTIME_DIR for a client: the socket's folder.
  QString RuntimeFolder() const { return mRuntime.path(); }
  // What the compositor wrote down so far (protocol errors of its clients
  // among it).
  QString Log() const {
    QFile log(mRuntime.filePath("weston.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }

 private:
  QTemporaryDir mRuntime;
  QProcess mProcess;
  QString mSocket;
};
