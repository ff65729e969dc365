// Mossglint's real application, with the leaks of the libraries it loads
// (the web engine's among them) left out of a sanitizer build's leak check,
// so that a test can let it quit with a preview open. Given SHOWN, it also
// has a question waiting for the user: once its window has painted it asks
// in a modal message box with no button that cancels (so the box refuses to
// be closed), and from inside the box's own event loop makes the file
// SHOWN. (The application's own messages print instead of waiting on the
// offscreen platform.)
//
// Usage: quit_probe [SHOWN]
#include "app/Startup.h"
#include "tools/AllTools.h"
#include "tests/support/LibraryLeaks.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <functional>

int main(int argc, char** argv) {
  LibraryLeaks::LeaveOutAtExit();
  std::function<void()> firstPaint;
  if (argc >= 2) {
    const QString shown = QString::fromLocal8Bit(argv[1]);
    firstPaint = [shown] {
      QTimer::singleShot(0, qApp, [shown] {
        QMessageBox box(QMessageBox::Question, "Mossglint", "Keep the changes?",
                        QMessageBox::Save | QMessageBox::Discard);
        // Runs once the box's own loop turns.
        QTimer::singleShot(0, &box, [shown] {
          QFile file(shown);
          if (!file.open(QIODevice::WriteOnly)) std::fprintf(stderr, "cannot write %s\n", qPrintable(shown));
        });
        box.exec();
      });
    };
  }
  return Startup::Run(argc, argv, AllTools(), firstPaint);
}
