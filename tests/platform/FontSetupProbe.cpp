// Not a test of its own: FontSetupTest.cpp starts it in a fresh process, since
// the font reader's thread and Qt's font database are once per process.
// Usage: font_setup_probe MODE, where MODE is
//   cold   no reader: Qt reads the configuration on this thread;
//   read   the reader as the application starts it, finished before the
//          first font is asked for;
//   early  the reader started, then left at once, as a start that ends
//          before its window shows;
//   no-app the reader started and its reading done, the program ends before
//          any application object.
// cold and read print the font database's families and the fonts the
// window's text is set in, as this thread sees them.
#include "platform/FontSetup.h"
#include "platform/Fonts.h"
#include "tests/support/LibraryLeaks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScopeGuard>

#include <cstdio>
#include <cstring>

namespace {

void Print(const QString& line) { std::printf("%s\n", line.toUtf8().constData()); }

void PrintFonts() {
  for (const QString& family : QFontDatabase::families()) Print("family " + family);
  // Latin, CJK and emoji: the last two come from fallback families.
  const QString sample = QString::fromUtf8("Cron */5 * * * \xe5\xae\x9a\xe6\x99\x82 \xf0\x9f\x98\x80");
  for (const char* name : {"System", "Menlo"}) {
    for (const bool bold : {false, true}) {
      const QFont font = Fonts::Named(QString::fromLatin1(name), 13, bold);
      const QFontInfo info(font);
      const QFontMetricsF metrics(font);
      Print(QStringLiteral("font %1 bold=%2: %3 %4 px=%5 fixed=%6 ascent=%7 advance=%8")
                .arg(QString::fromLatin1(name))
                .arg(bold)
                .arg(info.family(), info.styleName())
                .arg(info.pixelSize())
                .arg(info.fixedPitch())
                .arg(metrics.ascent())
                .arg(metrics.horizontalAdvance(sample)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  LibraryLeaks::LeaveOutAtExit();
  const char* mode = argc > 1 ? argv[1] : "";
  const bool cold = std::strcmp(mode, "cold") == 0;
  if (!cold) FontSetup::StartReading();
  if (std::strcmp(mode, "no-app") == 0) {
    // Waiting for the reading keeps fontconfig's own set-up from being
    // allocated while a leak check runs at exit.
    FontSetup::WaitUntilRead();
    return 0;
  }
  QApplication app(argc, argv);
  if (cold) {
    PrintFonts();
    return 0;
  }
  const auto finish = qScopeGuard(FontSetup::Finish);
  if (std::strcmp(mode, "early") == 0) return 0;
  FontSetup::WaitUntilRead();
  FontSetup::Finish();
  PrintFonts();
  return 0;
}
