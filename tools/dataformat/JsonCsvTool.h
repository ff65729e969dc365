#pragma once

#include "app/ToolBase.h"

// JSON and CSV: converts a JSON array of objects to CSV and CSV back to
// JSON. "Paste and Detect" picks it for text shaped like CSV.
class JsonCsvTool : public ToolBase {
 public:
  JsonCsvTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
