#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QLocale>
#include <QStandardPaths>
#include <QtGlobal>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace TestEnvironment {

namespace {

std::string& HomeFolder() {
  static std::string folder;
  return folder;
}

void RemoveHome() {
  std::error_code ignored;
  if (!HomeFolder().empty()) std::filesystem::remove_all(HomeFolder(), ignored);
}

// Every test program gets a fresh home of its own, so programs run side by
// side (ctest -j) never see each other's settings, and none touches the real
// home. A second start of the app within one program sees the same folder.
void MakeHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/mossglint-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  HomeFolder() = pattern;
  std::atexit(RemoveHome);
  const std::string folders[] = {"/config", "/data", "/cache", "/runtime", "/tmp"};
  for (const std::string& leaf : folders) {
    if (mkdir((pattern + leaf).c_str(), 0700) != 0) {
      std::perror("mkdir");
      std::abort();
    }
  }
  qputenv("HOME", QByteArray::fromStdString(pattern));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(pattern + "/config"));
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(pattern + "/data"));
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(pattern + "/cache"));
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(pattern + "/runtime"));
  qputenv("TMPDIR", QByteArray::fromStdString(pattern + "/tmp"));
}

}  // namespace

void PrepareProcess(bool gui) {
  MakeHome();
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

std::string HomeForTesting() { return HomeFolder(); }

void PrepareApplication() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

}  // namespace TestEnvironment
