#include "platform/FontSetup.h"

#include <QFontDatabase>
#include <QStringList>

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace FontSetup {

namespace {

// What the thread waits for after reading the configuration: the
// application object, or word that nothing more is wanted.
struct Handover {
  std::mutex mutex;
  std::condition_variable changed;
  bool applicationMade = false;
  bool done = false;  // WaitUntilRead or the program's end

  void Set(bool Handover::*flag) {
    {
      const std::lock_guard lock(mutex);
      this->*flag = true;
    }
    changed.notify_all();
  }
};

Handover gHandover;

// Joined at the latest when the program ends: a program that leaves before
// its main window is built (an early exit) must not end with the reader
// still joinable, which would terminate it.
struct Reader {
  std::thread thread;
  ~Reader() {
    gHandover.Set(&Handover::done);
    if (thread.joinable()) thread.join();
  }
};

std::mutex gMutex;
Reader gReader;
bool gStarted = false;

void Read(int (*init)()) {
  init();
  std::unique_lock lock(gHandover.mutex);
  gHandover.changed.wait(lock, [] { return gHandover.applicationMade || gHandover.done; });
  if (!gHandover.applicationMade) return;
  lock.unlock();
  QFontDatabase::families();
}

}  // namespace

void StartReading() {
  const std::lock_guard lock(gMutex);
  if (gStarted) return;
  gStarted = true;
  // fontconfig comes in with Qt's font database on desktops that use it; a
  // lookup instead of a link keeps every other platform as it was.
  using InitFunction = int();
  auto* init = reinterpret_cast<InitFunction*>(dlsym(RTLD_DEFAULT, "FcInit"));
  if (init == nullptr) return;
  gReader.thread = std::thread(Read, init);
}

void ApplicationMade() { gHandover.Set(&Handover::applicationMade); }

void WaitUntilRead() {
  const std::lock_guard lock(gMutex);
  gHandover.Set(&Handover::done);
  if (gReader.thread.joinable()) gReader.thread.join();
}

}  // namespace FontSetup
