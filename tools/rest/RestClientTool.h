#pragma once

#include "app/ToolBase.h"

// The tool "REST Client": a pasted cURL command opens it (95), and so does a
// bare web address (30).
class RestClientTool : public ToolBase {
 public:
  RestClientTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
