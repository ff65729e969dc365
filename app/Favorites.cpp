/*
 * Holds the favourites as one settings string that is read and split again for each question, so
 * no second copy here can fall out of step. Changes pass through SetFavorite, which rewrites the
 * whole string, and SortedAmong picks the stored names out of a given tool list.
 */
#include "app/Favorites.h"

#include "app/ITool.h"
#include "app/Settings.h"

#include <algorithm>

namespace Favorites {

QStringList Names() {
  const QString stored = Settings::GetString("favorites", "");
  if (stored.isEmpty()) return {};
  return stored.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

bool IsFavorite(const QString& toolName) { return Names().contains(toolName, Qt::CaseSensitive); }

void SetFavorite(const QString& toolName, bool favorite) {
  QStringList names = Names();
  names.removeAll(toolName);
  if (favorite) names.append(toolName);
  Settings::SetString("favorites", names.join(QLatin1Char('|')));
  Settings::Save();
}

void Toggle(const QString& toolName) { SetFavorite(toolName, !IsFavorite(toolName)); }

bool ListedBefore(const QString& a, const QString& b) {
  const int folded = a.compare(b, Qt::CaseInsensitive);
  if (folded != 0) return folded < 0;
  // Names that differ only in case still get a fixed order: "JSON" comes before "json".
  return a.compare(b, Qt::CaseSensitive) < 0;
}

std::vector<ITool*> SortedAmong(const std::vector<ITool*>& tools) {
  const QStringList names = Names();
  std::vector<ITool*> favorites;
  // Walks the tools, not the names, so a stored name without a matching tool is passed over and
  // stays in the setting.
  for (ITool* tool : tools)
    if (names.contains(tool->ToolName(), Qt::CaseSensitive)) favorites.push_back(tool);
  std::stable_sort(favorites.begin(), favorites.end(),
                   [](const ITool* a, const ITool* b) { return ListedBefore(a->ToolName(), b->ToolName()); });
  return favorites;
}

}  // namespace Favorites
