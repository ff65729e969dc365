#include "tools/cleaner/PlacedValues.h"

#include <algorithm>

namespace PlacedValues {

namespace {

bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }
bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

// True when the quote at `at` opens a string, as its line reads from its
// start: no string is open before it (a backslash escapes a quote). False
// too when the line's start is too far back to tell.
bool OpensString(QStringView text, qsizetype at) {
  constexpr qsizetype kReach = 4096;
  qsizetype start = at;
  while (start > 0 && !IsLineEnd(text.at(start - 1))) {
    if (at - start > kReach) return false;
    --start;
  }
  QChar open;
  for (qsizetype k = start; k < at; ++k) {
    const QChar c = text.at(k);
    if (c == u'\\') {
      ++k;
      continue;
    }
    if (c != u'"' && c != u'\'' && c != u'`') continue;
    if (open.isNull())
      open = c;
    else if (open == c)
      open = QChar();
  }
  return open.isNull();
}

}  // namespace

QStringView Unquoted(QStringView value) {
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

bool IsReference(QStringView value) {
  value = Unquoted(value.trimmed());
  if (value.startsWith(QLatin1StringView("${")) || value.startsWith(QLatin1StringView("$(")) ||
      value.startsWith(QLatin1StringView("{{")) || value.startsWith(QLatin1StringView("<%")) ||
      value.startsWith(QLatin1StringView("!Ref")) || value.startsWith(QLatin1StringView("!Sub")) ||
      value.startsWith(QLatin1StringView("[parameters(")))
    return true;
  // ($6$... and $2b$... begin password hashes, no variables.)
  if (value.size() > 1 && value.front() == u'$') return value.at(1).isLetter() || value.at(1) == u'_';
  return value.size() > 2 && value.front() == u'%' && value.back() == u'%';
}

void Blank(QStringView text, qsizetype from, qsizetype to, LegacyEdits& edits) {
  if (to <= from || IsReference(text.sliced(from, to - from))) return;
  // A quoted value whose content holds a blank or a separator goes whole
  // only where its quote opens a string as the line reads from its start
  // (an apostrophe before it may have opened one); elsewhere each of its
  // words goes, which reads the same either way.
  const QStringView content = to - from >= 2 ? text.sliced(from + 1, to - from - 2) : QStringView();
  if (IsQuote(text.at(from)) && text.at(to - 1) == text.at(from) &&
      std::any_of(content.begin(), content.end(), LegacyEdits::IsStop) && !OpensString(text, from)) {
    edits.Blank(text, from + 1, to - 1, kRemoved);
    return;
  }
  edits.Blank(text, from, to, kRemoved);
}

qsizetype QuotedEnd(QStringView text, qsizetype at, qsizetype longest) {
  if (at >= text.size() || !IsQuote(text.at(at))) return -1;
  for (qsizetype k = at + 1; k < text.size() && k - at < longest && !IsLineEnd(text.at(k)); ++k) {
    if (text.at(k) == u'\\') {
      ++k;
      continue;
    }
    if (text.at(k) == text.at(at)) return k + 1;
  }
  return -1;
}

}  // namespace PlacedValues
