#pragma once

#include "app/ToolRegistry.h"

#include <vector>

// The constructors of every tool of the application, in creation order.
// Start-up hands them to ToolRegistry::SetToolTable.
std::vector<ToolRegistry::ToolFactory> AllTools();
