#pragma once

#include <QLatin1StringView>
#include <QStringView>

// Questions about a text that read no more of it than the answer needs and
// copy none of it, for rules that may meet a text of any size (Paste and
// Detect asks every tool about the whole clipboard).
//
// The "Lower" questions answer as if the text had been lower-cased with
// QString::toLower, for a word written in ASCII lower case. Only A-Z and the
// Kelvin sign lower-case to ASCII letters; U+0130 lower-cases to "i" and a
// combining dot, so it matches the last letter of a word ending in "i".
namespace TextScan {

inline bool LowerMatchesAt(QStringView text, qsizetype at, QLatin1StringView word) {
  if (at < 0 || text.size() - at < word.size()) return false;
  for (qsizetype k = 0; k < word.size(); ++k) {
    char16_t c = text[at + k].unicode();
    const char16_t w = word[k].unicode();
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c + (u'a' - u'A'));
    } else if (c == 0x212A) {
      c = u'k';
    } else if (c == 0x0130 && w == u'i' && k + 1 == word.size()) {
      return true;
    }
    if (c != w) return false;
  }
  return true;
}

inline bool StartsWithLower(QStringView text, QLatin1StringView word) { return LowerMatchesAt(text, 0, word); }

// The first position at or after `from` where `word` matches; -1 when none.
inline qsizetype IndexOfLower(QStringView text, QLatin1StringView word, qsizetype from = 0) {
  const char16_t first = word.isEmpty() ? u'a' : word[0].unicode();
  // A word that starts with a sign (as "<html" or " from ") can only match
  // where that sign stands, which the library finds fast.
  const bool letter = first >= u'a' && first <= u'z';
  for (qsizetype at = qMax<qsizetype>(from, 0); at + word.size() <= text.size(); ++at) {
    if (!letter) {
      at = text.indexOf(QChar(first), at);
      if (at < 0 || at + word.size() > text.size()) return -1;
    }
    if (LowerMatchesAt(text, at, word)) return at;
  }
  return -1;
}

inline bool ContainsLower(QStringView text, QLatin1StringView word) { return IndexOfLower(text, word) >= 0; }

// Whether `c` occurs at least `times` times; stops counting once it has.
inline bool HasAtLeast(QStringView text, QChar c, qsizetype times) {
  qsizetype at = -1;
  for (qsizetype seen = 0; seen < times; ++seen) {
    at = text.indexOf(c, at + 1);
    if (at < 0) return false;
  }
  return true;
}

}  // namespace TextScan
