#include "platform/FontSetup.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace FontSetup {

namespace {

// Joined at the latest when the program ends: a program that leaves before
// its main window is built (an early exit) must not end with the reader
// still joinable, which would terminate it.
struct Reader {
  std::thread thread;
  ~Reader() {
    if (thread.joinable()) thread.join();
  }
};

std::mutex gMutex;
Reader gReader;
bool gStarted = false;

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
  gReader.thread = std::thread([init] { init(); });
}

void WaitUntilRead() {
  const std::lock_guard lock(gMutex);
  if (gReader.thread.joinable()) gReader.thread.join();
}

}  // namespace FontSetup
