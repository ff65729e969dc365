#pragma once

#include "json/JSONNode.h"

#include <QString>

// The tag of a JSON Viewer row that shows a node: the node (an object
// member's value node) and the row's path text.
struct JSONRowInfo {
  const JSONNode* Node = nullptr;
  QString Path;
};
