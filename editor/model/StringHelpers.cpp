/*
 * Widens strings to UTF-32 to compare or reverse them by code point, keeping no state between
 * calls.
 */
#include "editor/model/StringHelpers.h"

#include "editor/model/Utf32.h"

#include <algorithm>

namespace DerizeVizo {

qint64 LongestCommonPrefixIndex(const QString& a, const QString& b) {
  const std::u32string ua = Utf32::FromQString(a);
  const std::u32string ub = Utf32::FromQString(b);
  const size_t n = std::min(ua.size(), ub.size());
  for (size_t i = 0; i < n; ++i) {
    if (ua[i] == ub[i]) continue;
    // Folding maps one code point to one, so "Straße" and "STRASSE" share 4 characters: ß does not
    // match S.
    if (QChar::toCaseFolded(static_cast<char32_t>(ua[i])) != QChar::toCaseFolded(static_cast<char32_t>(ub[i])))
      return static_cast<qint64>(i);
  }
  return static_cast<qint64>(n);
}

QString Reverse(const QString& s) {
  std::u32string u = Utf32::FromQString(s);
  if (u.size() < 2) return s;
  // Combining marks move as separate characters, so an accent ends up before its base letter.
  std::reverse(u.begin(), u.end());
  return Utf32::ToQString(u);
}

}  // namespace DerizeVizo
