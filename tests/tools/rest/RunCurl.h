#pragma once

#include "tests/support/LocalHttpServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Runs a copied command with the real curl against a local server, quietly,
// past any proxy; true when curl finished without an error.
inline bool RunCurl(const QString& command) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    env.remove(name);
  process.setProcessEnvironment(env);
  process.start("/bin/sh", {"-c", command + " \\\n  -s -o /dev/null --noproxy '*' -m 10"});
  return WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 15000) &&
         process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
