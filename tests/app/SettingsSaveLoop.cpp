// Saves the settings over and over, the way the application does, until it is
// killed. scripts/settings-kill-test starts it, kills it at random moments and
// checks the file it leaves behind.
//
// Prints "file PATH" and "loaded N" at the start and "saved N" after each
// save returns, so the checker knows the last save that surely finished. Each
// save stores a counter and a text whose length and content follow from the
// counter, so a cut or mixed file shows. Stops by itself after a minute in case
// nobody kills it.

#include "app/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Kept in step with payload() in scripts/settings-kill-test.
QString Payload(qint64 count) {
  return QString("%1\u00fc;").arg(count).repeated(static_cast<int>(count % 13 + 1) * 300);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("file %s\n", qPrintable(Settings::SettingsFile()));
  qint64 count = Settings::GetInteger("saveCount", 0);
  std::printf("loaded %lld\n", static_cast<long long>(count));
  std::fflush(stdout);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 60000) {
    ++count;
    Settings::SetInteger("saveCount", count);
    Settings::SetString("payload", Payload(count));
    Settings::SetInteger("windowLeft", count % 1000);
    Settings::Save();
    std::printf("saved %lld\n", static_cast<long long>(count));
    std::fflush(stdout);
  }
  return 0;
}
