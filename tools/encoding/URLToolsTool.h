#pragma once

#include "app/ToolBase.h"

// The tool "URL Tools": percent encoding, decoding and URL parsing.
class URLToolsTool : public ToolBase {
 public:
  URLToolsTool();

  ToolView* CreateView() override;
  // 80 for a URL, 40 for text with a "%" escape, 0 otherwise.
  qint64 Detect(const QString& text) const override;
};
