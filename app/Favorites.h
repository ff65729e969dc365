#pragma once

#include <QStringList>

#include <vector>

class ITool;

// The user's favourite tools: tool names joined with "|" in the setting
// `favorites`, most recently added last. Names compare exactly (case
// included). Every change is saved at once.
namespace Favorites {

QStringList Names();
bool IsFavorite(const QString& toolName);
// Removes every stored copy of the name, then appends it when `favorite`.
void SetFavorite(const QString& toolName, bool favorite);
void Toggle(const QString& toolName);

// Whether favourite `a` is listed before `b`: ignoring case first, then
// exactly, so every list of favourites has one order.
bool ListedBefore(const QString& a, const QString& b);

// The favourites among `tools`, in listing order. The sidebar, the Tools
// menu and the status item all list favourites through this.
std::vector<ITool*> SortedAmong(const std::vector<ITool*>& tools);

}  // namespace Favorites
