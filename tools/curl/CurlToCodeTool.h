#pragma once

#include "app/ToolBase.h"

// cURL to Code: a cURL command written as code in nine languages.
class CurlToCodeTool : public ToolBase {
 public:
  CurlToCodeTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
