#pragma once

#include "app/ToolBase.h"

// Base64: text to Base64 and back, standard or URL-safe.
class Base64Tool : public ToolBase {
 public:
  Base64Tool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
