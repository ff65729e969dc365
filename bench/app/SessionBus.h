#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A D-Bus session bus of its own, ended with the object, for programs
// started on a benchmark's X server: a desktop session always has one. With
// none, every Qt program asks libdbus to launch one as it starts (Qt's
// accessibility bridge looks for the bus): it forks and waits for a helper
// that is not there, and the fork costs a large process more than a small
// one, which no start on a desktop pays.
class SessionBus {
 public:
  // Address() is empty and `why` says why when the bus does not run.
  explicit SessionBus(QString* why) {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) {
      *why = "dbus-daemon is not installed (make bench installs it)";
      return;
    }
    mProcess.setProgram(daemon);
    mProcess.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1"});
    mProcess.start();
    if (!mProcess.waitForStarted(30000)) {
      *why = "dbus-daemon did not start: " + mProcess.errorString();
      return;
    }
    QByteArray address;
    while (!address.contains('\n') && mProcess.waitForReadyRead(60000)) address += mProcess.readAllStandardOutput();
    mAddress = QString::fromLatin1(address.trimmed());
    if (mAddress.isEmpty())
      *why = "dbus-daemon named no address: " + QString::fromLocal8Bit(mProcess.readAllStandardError());
  }
  ~SessionBus() {
    mProcess.terminate();
    if (!mProcess.waitForFinished(10000)) {
      mProcess.kill();
      mProcess.waitForFinished(10000);
    }
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // The bus's address, for DBUS_SESSION_BUS_ADDRESS; empty when it does not
  // run.
  QString Address() const { return mAddress; }

 private:
  QProcess mProcess;
  QString mAddress;
};
