#pragma once

#include "app/ToolBase.h"

// HTML Preview: typed HTML shown live at desktop, tablet or phone width.
class HtmlPreviewTool : public ToolBase {
 public:
  HtmlPreviewTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
