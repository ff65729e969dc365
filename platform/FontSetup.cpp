#include "platform/FontSetup.h"

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace FontSetup {

namespace {

struct Reader {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool read = false;
  // Joined by one caller at a time.
  std::mutex joining;
  std::thread thread;

  // Joined at the latest when the program ends: a program that leaves
  // before its main window is built (an early exit) must not end with the
  // thread still joinable, which would terminate it.
  ~Reader() { Join(); }

  void Join() {
    const std::lock_guard lock(joining);
    if (thread.joinable()) thread.join();
  }

  void Run(int (*init)()) {
    init();
    const std::lock_guard lock(mutex);
    read = true;
    changed.notify_all();
  }
};

Reader gReader;

}  // namespace

void StartReading() {
  const std::lock_guard lock(gReader.mutex);
  if (gReader.started) return;
  // fontconfig comes in with Qt's font database on desktops that use it; a
  // lookup instead of a link keeps every other platform as it is.
  using InitFunction = int();
  auto* init = reinterpret_cast<InitFunction*>(dlsym(RTLD_DEFAULT, "FcInit"));
  if (init == nullptr) return;
  gReader.started = true;
  gReader.thread = std::thread([init] { gReader.Run(init); });
}

void WaitUntilRead() {
  std::unique_lock lock(gReader.mutex);
  gReader.changed.wait(lock, [] { return !gReader.started || gReader.read; });
}

void Finish() { gReader.Join(); }

}  // namespace FontSetup
