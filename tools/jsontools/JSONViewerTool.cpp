/*
 * Gives the viewer its name, description and search words, and builds a new view on each
 * CreateView call.
 */
#include "tools/jsontools/JSONViewerTool.h"

#include "tools/jsontools/JSONViewerUI.h"

JSONViewerTool::JSONViewerTool()
    : ToolBase("JSON Viewer", "JSON", "Explore JSON as a collapsible tree and search it",
               "tree explore browse inspect search path", "[ ]") {}

ToolView* JSONViewerTool::CreateView() { return new JSONViewerUI(); }
