// Mossglint started as usual, quitting once its main window has painted.
#include "app/Startup.h"
#include "tools/AllTools.h"

#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  // Leave the user's settings alone.
  QStandardPaths::setTestModeEnabled(true);
  return Startup::Run(argc, argv, AllTools(), [] { QCoreApplication::quit(); });
}
