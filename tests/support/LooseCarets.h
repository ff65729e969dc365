#pragma once

// Where the toolkit's own carets stand apart from what it draws: in a
// right-to-left run that holds an alef (a lam-alef pair is one glyph), and
// beside a format character such as a mark of direction. A test that holds
// the editor's carets against the toolkit's only asks, at these places,
// that the caret stands inside the row.

#include "editor/model/BidiLevels.h"

#include <QChar>
#include <QtGlobal>

#include <algorithm>
#include <string>
#include <vector>

// One flag for each caret place, from before the first character to after
// the last.
inline std::vector<bool> LooseCarets(const std::u32string& chars) {
  std::vector<quint8> levels = DerizeVizo::BidiLevels::Of(chars);
  DerizeVizo::BidiLevels::ToLine(chars, levels);
  std::vector<bool> loose(chars.size() + 1, false);
  for (size_t from = 0, to = 0; from < chars.size(); from = to) {
    bool alef = false;
    for (to = from; to < chars.size() && levels[to] == levels[from]; ++to)
      alef = alef || chars[to] == U'\u0627' || chars[to] == U'\u0623';
    if (levels[from] % 2 && alef) std::fill(loose.begin() + from, loose.begin() + to, true);
  }
  const auto format = [&](size_t p) { return p < chars.size() && QChar::category(chars[p]) == QChar::Other_Format; };
  for (size_t p = 0; p <= chars.size(); ++p)
    if ((p > 0 && format(p - 1)) || format(p)) loose[p] = true;
  return loose;
}
