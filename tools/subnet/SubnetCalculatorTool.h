#pragma once

#include "app/ToolBase.h"

// IPv4 and IPv6 network details and subnet splits; claims a pasted line that
// reads as an address or a network.
class SubnetCalculatorTool : public ToolBase {
 public:
  SubnetCalculatorTool();
  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;

  // 70 for one line of at most 60 characters that reads as a network and
  // holds "/", 40 for one without "/", 0 for anything else.
  static qint64 Score(const QString& text);
};
