/*
 * Rewrites the carriage returns in a text, in place where only lone ones change and into a new
 * string where pairs shrink to one character; text without any is returned as given.
 */
#include "base/LineEnds.h"

namespace LineEnds {

QString EditorDocument(const QString& editorText) {
  if (!editorText.contains(QLatin1Char('\r'))) return editorText;
  QString out = editorText;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (out[i] == QLatin1Char('\r') && (i + 1 >= out.size() || out[i + 1] != QLatin1Char('\n')))
      out[i] = QLatin1Char('\n');
  }
  return out;
}

QString ToLineFeeds(const QString& text) {
  if (!text.contains(QLatin1Char('\r'))) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      out += QLatin1Char('\n');
      // Skips the LF of a pair, so "a\r\nb" gives two lines, not three.
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace LineEnds
