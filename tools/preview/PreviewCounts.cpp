/*
 * Builds the preview's status text from separate word, character and line counts of the same
 * string; the HTML form leaves out words.
 */
#include "tools/preview/PreviewCounts.h"

#include "base/CodePoints.h"
#include "base/NumberFormat.h"

namespace PreviewCounts {

namespace {

// Zero takes the plural, as does every count but 1.
QString Counted(qint64 count, const char* singular, const char* plural) {
  return NumberFormat::Format(count, QStringLiteral("#,0")) + QLatin1Char(' ') +
         QLatin1String(count == 1 ? singular : plural);
}

}  // namespace

qint64 Words(const QString& text) {
  qint64 words = 0;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i <= n; ++i) {
    // The end of the text closes the last piece like a separator; testing it first keeps text[n]
    // from being read.
    const bool end =
        i == n || text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r');
    if (!end) continue;
    // Empty or all-whitespace pieces add nothing, so "a  b" gives 2; a tab does not separate, so
    // "a\tb" gives 1.
    for (qsizetype j = start; j < i; ++j) {
      if (!text[j].isSpace()) {
        ++words;
        break;
      }
    }
    start = i + 1;
  }
  return words;
}

qint64 Characters(const QString& text) { return CodePoints::Count(text); }

qint64 Lines(const QString& text) {
  if (text.isEmpty()) return 0;
  qint64 lines = 1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\n')) {
      ++lines;
    } else if (text[i] == QLatin1Char('\r')) {
      ++lines;
      // Steps over the second half of a CRLF, so "a\r\nb" gives 2 lines, not 3.
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    }
  }
  return lines;
}

QString MarkdownStatus(const QString& text) {
  return Counted(Words(text), "word", "words") + QStringLiteral(", ") +
         NumberFormat::Format(Characters(text), QStringLiteral("#,0")) + QStringLiteral(" characters, ") +
         Counted(Lines(text), "line", "lines");
}

QString HtmlStatus(const QString& text) {
  return NumberFormat::Format(Characters(text), QStringLiteral("#,0")) + QStringLiteral(" characters, ") +
         Counted(Lines(text), "line", "lines");
}

}  // namespace PreviewCounts
