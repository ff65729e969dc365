#pragma once

#include "app/ToolBase.h"
#include "app/ToolRegistry.h"
#include "tests/app/FortyTwoTools.h"

#include <functional>
#include <memory>
#include <vector>

class ToolView;

// A tool with given texts whose score and view tests choose.
class FakeTool : public ToolBase {
 public:
  FakeTool(const ToolTexts& texts)
      : ToolBase(texts.Name, texts.Category, texts.Description, texts.Keywords, texts.IconText) {}
  FakeTool(const QString& name, const QString& category) : ToolBase(name, category, "", "", "") {}

  qint64 Detect(const QString& text) const override { return Score ? Score(text) : 0; }
  ToolView* CreateView() override { return MakeView ? MakeView() : nullptr; }

  std::function<qint64(const QString&)> Score;
  std::function<ToolView*()> MakeView;
};

// A registry table making one fake tool per entry of the 42 tools' texts, in
// their creation order.
inline std::vector<ToolRegistry::ToolFactory> FortyTwoFakeTools() {
  std::vector<ToolRegistry::ToolFactory> table;
  for (const ToolTexts& texts : kFortyTwoTools) table.push_back([texts] { return std::make_unique<FakeTool>(texts); });
  return table;
}
