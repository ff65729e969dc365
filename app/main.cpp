/*
 * Calls the large-buffer setup before anything else, then runs Startup with the tools and returns
 * its result as the exit status.
 */
#include "base/LargeBuffers.h"
#include "app/Startup.h"
#include "tools/AllTools.h"

int main(int argc, char** argv) {
  LargeBuffers::KeepFreedMemory();
  return Startup::Run(argc, argv, AllTools());
}
