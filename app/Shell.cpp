/*
 * Publishes each new Shell through Instance(); its destructor withdraws only itself.
 */
#include "app/Shell.h"

namespace {
Shell* gInstance = nullptr;
}  // namespace

Shell* Shell::Instance() { return gInstance; }

Shell::Shell() { gInstance = this; }

Shell::~Shell() {
  if (gInstance == this) gInstance = nullptr;
}
