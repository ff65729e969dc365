#pragma once

#include "app/ToolBase.h"

// JSON Viewer: a document as a tree of keys, values and types, with find and
// copy. It never claims text in "Paste and Detect"; other tools hand it
// their JSON by name.
class JSONViewerTool : public ToolBase {
 public:
  JSONViewerTool();

  ToolView* CreateView() override;
};
