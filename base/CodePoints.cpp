/*
 * Converts and indexes between UTF-16 units and code points. Throughout, a high surrogate directly
 * followed by a low one counts as one code point, and a lone surrogate counts as one by itself.
 * Count, ToUtf32 and Utf16Index therefore agree on positions, and Mid builds on Utf16Index.
 */
#include "base/CodePoints.h"

#include <algorithm>

namespace CodePoints {

namespace {

// Most text has no surrogates: blocks of 32 units without one are counted
// whole, so counting a long text costs little more than reading it.
constexpr qsizetype kBlock = 32;

// The surrogates D800 to DFFF share their top five bits, so one mask finds both halves. The loop
// has no early exit, which keeps it free of branches.
bool BlockHasSurrogate(const char16_t* p) {
  unsigned found = 0;
  for (qsizetype k = 0; k < kBlock; ++k) found |= (p[k] & 0xF800u) == 0xD800u;
  return found != 0;
}

}  // namespace

qsizetype Count(QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  qsizetype count = 0;
  qsizetype i = 0;
  while (i < n) {
    if (n - i >= kBlock && !BlockHasSurrogate(p + i)) {
      count += kBlock;
      i += kBlock;
      continue;
    }
    const qsizetype stop = std::min(n, i + kBlock);
    while (i < stop) {
      // A pair across the block's end takes i one past `stop`, so the next block never starts on
      // its low half.
      i += (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) ? 2 : 1;
      ++count;
    }
  }
  return count;
}

std::u32string ToUtf32(const QString& text) {
  std::u32string out;
  out.reserve(static_cast<size_t>(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      out.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
      ++i;
    } else {
      out.push_back(c.unicode());
    }
  }
  return out;
}

QString FromUtf32(std::u32string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char32_t c : text) {
    if (QChar::requiresSurrogates(c)) {
      out.append(QChar(QChar::highSurrogate(c)));
      out.append(QChar(QChar::lowSurrogate(c)));
    } else {
      out.append(QChar(static_cast<char16_t>(c)));
    }
  }
  return out;
}

// An index past the end gives text.size(). With a pair at units 1 and 2, index 2 gives unit 3.
qsizetype Utf16Index(const QString& text, qsizetype index) {
  if (index <= 0) return 0;
  const qsizetype n = text.size();
  qsizetype i = 0;
  for (qsizetype seen = 0; i < n && seen < index; ++seen, ++i) {
    if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
  }
  return i;
}

QString Mid(const QString& text, qsizetype start, qsizetype length) {
  const qsizetype from = Utf16Index(text, start);
  if (length < 0) return text.mid(from);
  // The length is counted in code points from `from`; a negative one means up to the end.
  const qsizetype to = from + Utf16Index(text.mid(from), length);
  return text.mid(from, to - from);
}

}  // namespace CodePoints
