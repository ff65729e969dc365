#include "platform/WarmUp.h"

#include "platform/FontSetup.h"

#include <QFontDatabase>
#include <QStringList>

namespace WarmUp {

namespace {

void Work() {
  // Qt's font database is filled once per process, under its own lock, by
  // the first call that needs it: the first text laid out on the window's
  // thread. Any public query fills it; the window then finds it filled, or
  // waits on that lock while it is being filled, never filling it twice.
  QFontDatabase::families();
}

}  // namespace

void Start() { FontSetup::ThenRun(Work); }

}  // namespace WarmUp
