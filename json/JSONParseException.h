#pragma once

// The first fault in a JSON text: the parser's message and where it stands,
// as a 1-based line and byte column (only LF ends a line) and a 0-based byte
// offset into the UTF-8 text, a leading byte-order mark included.
//
// The exception does not keep the text: CharOffset and Context must be given
// the same text that was parsed.

#include <QString>
#include <QtGlobal>

#include <stdexcept>

class JSONParseException : public std::runtime_error {
 public:
  JSONParseException(const QString& message, qint64 line, qint64 column, qint64 offset);

  const QString& Message() const { return mMessage; }

  // The fault's position in code points of `text`: the number of characters
  // that begin in the first min(Offset, byte length) bytes; 0 for a negative
  // Offset.
  qint64 CharOffset(const QString& text) const;

  // Up to 50 characters either side of the fault on one line (CR, LF and TAB
  // shown as spaces, "…" where the text goes on), a LF, then a caret under
  // the fault's character.
  QString Context(const QString& text) const;

  // "Line L, column C: message".
  QString Description() const;

  qint64 Line = 0;
  qint64 Column = 0;
  qint64 Offset = -1;

 private:
  QString mMessage;
};
