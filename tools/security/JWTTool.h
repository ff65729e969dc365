#pragma once

#include "app/ToolBase.h"

// The tool "JWT Debugger"; pasted text shaped like a token opens it.
class JWTTool : public ToolBase {
 public:
  JWTTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
