#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// An Xvfb server on a display no other is using, ended with the object: the
// real X display that the window tests and the start-up benchmark run the
// application on, whatever display (or none) the developer has.
//
// Its display comes from a range no desktop, remote session or other virtual
// server hands out (those count up from :0, :10 or :99), never the lowest
// free one, which a desktop or another program may be about to take. A
// display with a lock file or socket is passed over; one taken between that
// look and the start (by a test program beside this one) makes the server
// exit, and the next is tried.
class XServer {
 public:
  static constexpr int kLowestDisplay = 3000;
  static constexpr int kDisplays = 1000;

  // `screen` as Xvfb takes it ("1366x768x24"). Display() is empty and
  // `why` says why when the server does not run.
  XServer(const QString& screen, QString* why)
      : XServer(screen, why, kLowestDisplay + int(QRandomGenerator::global()->bounded(kDisplays))) {}

  // The displays from `first` up are tried in turn (wrapping round within
  // the range).
  XServer(const QString& screen, QString* why, int first) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
      *why = "Xvfb is not installed (scripts/install-deps installs it)";
      return;
    }
    QString failures;
    for (int tried = 0; tried < kAttempts; ++tried) {
      const int number = kLowestDisplay + (first - kLowestDisplay + tried) % kDisplays;
      if (InUse(number)) continue;
      QString failure;
      if (Start(xvfb, number, screen, &failure)) {
        mDisplay = ":" + QString::number(number);
        return;
      }
      failures += QString(":%1: %2\n").arg(number).arg(failure.trimmed());
    }
    *why = failures.isEmpty() ? QString("every display tried was in use") : "Xvfb did not start:\n" + failures;
  }
  ~XServer() { Stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty when the server does not run.
  QString Display() const { return mDisplay; }

  // Whether display `number` has an X server's lock file or socket.
  static bool InUse(int number) {
    return QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number)) ||
           QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number));
  }

 private:
  static constexpr int kAttempts = 40;

  // With a display named, -displayfd writes its number once the server
  // takes connections; a server that cannot have the display exits instead.
  bool Start(const QString& xvfb, int number, const QString& screen, QString* failure) {
    mProcess.setProgram(xvfb);
    mProcess.setArguments(
        {":" + QString::number(number), "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    mProcess.start();
    if (!mProcess.waitForStarted(30000)) {
      *failure = mProcess.errorString();
      return false;
    }
    QByteArray written;
    while (!written.contains('\n') && mProcess.waitForReadyRead(60000)) written += mProcess.readAllStandardOutput();
    if (written.trimmed() == QByteArray::number(number)) return true;
    Stop();
    // Its last lines say why; the first are warnings of every start.
    *failure = QString::fromLocal8Bit(mProcess.readAllStandardError().right(400));
    if (failure->isEmpty()) *failure = "no display number written";
    return false;
  }

  // A server that does not end when asked (a busy machine can hold it past
  // the wait) is killed, and a killed server leaves its lock file and socket
  // behind: those are taken away here when the lock names that server, so
  // the display is free again for the next test.
  void Stop() {
    if (mProcess.state() == QProcess::NotRunning) return;
    const qint64 pid = mProcess.processId();
    mProcess.terminate();
    if (mProcess.waitForFinished(30000)) return;
    mProcess.kill();
    mProcess.waitForFinished(10000);
    if (mDisplay.isEmpty()) return;
    const QString number = mDisplay.mid(1);
    QFile lock("/tmp/.X" + number + "-lock");
    if (!lock.open(QIODevice::ReadOnly) || lock.readAll().trimmed().toLongLong() != pid) return;
    lock.close();
    QFile::remove("/tmp/.X11-unix/X" + number);
    lock.remove();
  }

  QProcess mProcess;
  QString mDisplay;
};
