#include "app/FontSetup.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace FontSetup {

namespace {

std::mutex gMutex;
std::thread gReader;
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
  gReader = std::thread([init] { init(); });
}

void WaitUntilRead() {
  const std::lock_guard lock(gMutex);
  if (gReader.joinable()) gReader.join();
}

}  // namespace FontSetup
