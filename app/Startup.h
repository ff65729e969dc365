#pragma once

#include "app/ToolRegistry.h"

#include <functional>
#include <vector>

// The application's start-up and event loop, shared by the program's entry
// point and the start-up benchmark.
namespace Startup {

// Sets up the file types and the tools, makes the application object with
// its version data and menus, opens the main window and, once it has painted
// (or a second has passed), the application, runs the event loop and finally
// closes the application. `firstPaint`, when given, runs once the main
// window has painted for the first time, before the application's opening.
// Returns the event loop's exit code.
int Run(int& argc, char** argv, std::vector<ToolRegistry::ToolFactory> tools, std::function<void()> firstPaint = {});

}  // namespace Startup
