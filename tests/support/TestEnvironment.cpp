#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QLocale>
#include <QStandardPaths>
#include <QtGlobal>

#include <clocale>
#include <ctime>
#include <unistd.h>

namespace TestEnvironment {

void PrepareProcess(bool gui) {
  qputenv("TZ", kTimeZone);
  tzset();
  qputenv("LANG", "en_US.UTF-8");
  qputenv("LC_ALL", "C.UTF-8");
  std::setlocale(LC_ALL, "C.UTF-8");
  if (gui) {
    // Never open a window on the developer's screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-first-run");
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  QStandardPaths::setTestModeEnabled(true);
}

void PrepareApplication() {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

}  // namespace TestEnvironment
