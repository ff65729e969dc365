#include "json/JSONParseException.h"

namespace {

// UTF-8 length of the code point that starts at UTF-16 index i; `units` is
// set to its UTF-16 length. A lone surrogate is written as U+FFFD (3 bytes).
int Utf8LengthAt(const QString& text, qsizetype i, int& units) {
  const char16_t c = text[i].unicode();
  units = 1;
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
    units = 2;
    return 4;
  }
  return 3;
}

}  // namespace

JSONParseException::JSONParseException(const QString& message, qint64 line, qint64 column, qint64 offset)
    : std::runtime_error(message.toStdString()), Line(line), Column(column), Offset(offset), mMessage(message) {}

qint64 JSONParseException::CharOffset(const QString& text) const {
  if (Offset < 0) return 0;
  qint64 bytes = 0;
  qint64 chars = 0;
  qsizetype i = 0;
  while (i < text.size() && bytes < Offset) {
    int units = 1;
    bytes += Utf8LengthAt(text, i, units);
    i += units;
    ++chars;
  }
  return chars;
}

QString JSONParseException::Context(const QString& text) const {
  const qint64 c = CharOffset(text);
  // Walk the code points once, remembering the UTF-16 index of `start`, and
  // stopping at `end` or the end of the text.
  const qint64 start = qMax<qint64>(0, c - 50);
  const qint64 endWanted = c + 50;
  qsizetype startIndex = -1;
  qsizetype endIndex = text.size();
  qint64 chars = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    if (chars == start) startIndex = i;
    if (chars == endWanted) {
      endIndex = i;
      break;
    }
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    i += pair ? 2 : 1;
    ++chars;
  }
  if (startIndex < 0) startIndex = i;  // start lies at the very end
  const bool more = endIndex < text.size();

  QString excerpt = text.mid(startIndex, endIndex - startIndex);
  for (QChar& ch : excerpt) {
    if (ch == u'\r' || ch == u'\n' || ch == u'\t') ch = u' ';
  }
  const QString prefix = start > 0 ? QStringLiteral("\u2026") : QString();
  const QString suffix = more ? QStringLiteral("\u2026") : QString();
  const qint64 caretColumn = c - start + prefix.size();
  return prefix + excerpt + suffix + u'\n' + QString(caretColumn, u' ') + u'^';
}

QString JSONParseException::Description() const {
  return QStringLiteral("Line %1, column %2: %3").arg(Line).arg(Column).arg(mMessage);
}
