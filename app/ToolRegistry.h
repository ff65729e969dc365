#pragma once

#include "app/ITool.h"

#include <functional>
#include <memory>
#include <vector>

// The one list of the application's tools, made on first use and kept in
// registry order: by category, then by tool name, both ignoring case.
//
// The tools themselves live in libraries above this one, so start-up hands
// the table of tool constructors (tools/AllTools.cpp) to SetToolTable.
namespace ToolRegistry {

using ToolFactory = std::function<std::unique_ptr<ITool>()>;

// Sets the constructors of every tool, in creation order, and forgets any
// tools made from an earlier table. Start-up calls it once, before the first
// use; tests call it to start afresh with their own tools.
void SetToolTable(std::vector<ToolFactory> table);

// Every tool in registry order; the same vector on every call.
const std::vector<ITool*>& All();

// Makes the tools of the table once, in creation order, then sorts them.
void EnsureLoaded();

// Appends a tool at the end of the list, unsorted (used while loading).
void Register(std::unique_ptr<ITool> tool);

// The tool whose name equals `name` ignoring case, or null.
ITool* Find(const QString& name);

// The tools whose name, category, keywords and description hold every
// space-separated word of the query (ignoring case), in registry order. An
// empty query matches every tool.
std::vector<ITool*> Search(const QString& query);

}  // namespace ToolRegistry
