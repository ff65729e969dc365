#include "app/Startup.h"
#include "tools/AllTools.h"
#include "tools/preview/PreviewScheme.h"

int main(int argc, char** argv) {
  // The web engine takes its URL schemes before the application object exists.
  PreviewScheme::Register();
  return Startup::Run(argc, argv, AllTools());
}
