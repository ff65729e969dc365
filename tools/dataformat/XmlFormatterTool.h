#pragma once

#include "app/ToolBase.h"

// XML Formatter: checks that XML nests correctly, then pretty-prints or
// minifies it. "Paste and Detect" picks it for tag-shaped text.
class XmlFormatterTool : public ToolBase {
 public:
  XmlFormatterTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
