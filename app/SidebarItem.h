#pragma once

#include <QString>

class ITool;

// One row of the tool sidebar: a category header or a tool. Rows are made
// only when the sidebar is filled and belong to its row list; the tool is
// owned by the registry, which outlives every row.
struct SidebarItem {
  bool IsHeader = false;
  // The category on a header row, the tool's name on a tool row.
  QString Title;
  // The row's tool; null on a header row.
  ITool* Tool = nullptr;
};
