/*
 * Tools are made from gTable on the first call that needs the list, then sorted once; Find and
 * Search go through All, so they trigger that load themselves. gOwned keeps the tools alive, while
 * mTools holds the order callers see.
 */
#include "app/ToolRegistry.h"

#include <QStringList>

#include <algorithm>

namespace {

std::vector<ToolRegistry::ToolFactory> gTable;
std::vector<std::unique_ptr<ITool>> gOwned;
std::vector<ITool*> mTools;
bool mLoaded = false;

// The category leads the key, so sorting keeps a category's tools together: "Text" and "Diff" give
// "text|diff".
QString SortKey(const ITool* tool) { return tool->Category().toLower() + "|" + tool->ToolName().toLower(); }

}  // namespace

namespace ToolRegistry {

void SetToolTable(std::vector<ToolFactory> table) {
  gTable = std::move(table);
  // The bare pointers go before the tools they point to.
  mTools.clear();
  gOwned.clear();
  mLoaded = false;
}

const std::vector<ITool*>& All() {
  EnsureLoaded();
  return mTools;
}

void EnsureLoaded() {
  if (mLoaded) return;
  // Set before any tool is made, so a tool that asks for the list while it is
  // being made cannot start a second load.
  mLoaded = true;
  for (const ToolFactory& make : gTable) Register(make());
  std::vector<std::pair<QString, ITool*>> keyed;
  keyed.reserve(mTools.size());
  for (ITool* tool : mTools) keyed.emplace_back(SortKey(tool), tool);
  // Stable, so tools with equal keys stay in creation order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) mTools[i] = keyed[i].second;
}

void Register(std::unique_ptr<ITool> tool) {
  if (!tool) return;
  mTools.push_back(tool.get());
  gOwned.push_back(std::move(tool));
}

ITool* Find(const QString& name) {
  for (ITool* tool : All())
    if (tool->ToolName().compare(name, Qt::CaseInsensitive) == 0) return tool;
  return nullptr;
}

std::vector<ITool*> Search(const QString& query) {
  // Repeated spaces yield empty words, which the test below accepts; an empty query is one empty
  // word and so matches everything.
  const QStringList words = query.toLower().trimmed().split(QLatin1Char(' '));
  std::vector<ITool*> result;
  for (ITool* tool : All()) {
    const QString text =
        (tool->ToolName() + " " + tool->Category() + " " + tool->Keywords() + " " + tool->Description()).toLower();
    const bool matches = std::all_of(words.begin(), words.end(),
                                     [&](const QString& word) { return word.isEmpty() || text.contains(word); });
    if (matches) result.push_back(tool);
  }
  return result;
}

}  // namespace ToolRegistry
