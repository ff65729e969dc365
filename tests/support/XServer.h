#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// An Xvfb server on a display no other is using, ended with the object: the
// real X display that the window tests and the start-up benchmark run the
// application on, whatever display (or none) the developer has.
class XServer {
 public:
  // `screen` as Xvfb takes it ("1366x768x24"). Display() is empty and
  // `why` says why when the server does not run.
  XServer(const QString& screen, QString* why) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
      *why = "Xvfb is not installed (scripts/install-deps installs it)";
      return;
    }
    // -displayfd: the server picks a free display and writes its number.
    mProcess.setProgram(xvfb);
    mProcess.setArguments({"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    mProcess.start();
    if (!mProcess.waitForStarted(30000)) {
      *why = "Xvfb did not start: " + mProcess.errorString();
      return;
    }
    QByteArray number;
    while (!number.contains('\n') && mProcess.waitForReadyRead(60000)) number += mProcess.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) {
      *why = "Xvfb named no display: " + QString::fromLocal8Bit(mProcess.readAllStandardError());
      return;
    }
    mDisplay = ":" + QString::fromLatin1(number);
  }
  ~XServer() {
    mProcess.terminate();
    if (!mProcess.waitForFinished(10000)) {
      mProcess.kill();
      mProcess.waitForFinished(10000);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty when the server does not run.
  QString Display() const { return mDisplay; }

 private:
  QProcess mProcess;
  QString mDisplay;
};
