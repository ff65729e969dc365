#pragma once

#include <QChar>
#include <QStringView>

// The one reading of free text's characters that every reader of the
// cleaner and its writer share, so that they agree on where a line, a word
// and a quoted string end:
//   - a line ends at LF, CR, U+2028 or U+2029 (a header line at CR or LF
//     only: HeaderLineEnd);
//   - a blank is any other white space;
//   - a quote is '"', "'" or "`"; it opens or closes a string unless a
//     backslash escapes it, and an apostrophe or a backtick between two
//     letters or digits ("don't") is part of a word, but after a literal's
//     prefix of one letter (N'x', b'x');
//   - a word runs to a blank, a line end, a quote or one of "()[]{}<>,;&".
namespace TextLexer {

inline bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }
inline bool IsHeaderLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }
inline bool IsBlank(QChar c) { return c.isSpace() && !IsLineEnd(c); }
inline bool IsQuote(QChar c) { return c == u'"' || c == u'\'' || c == u'`'; }
// What ends a word besides white space and quotes.
inline bool IsWordStop(QChar c) { return QStringView(u"()[]{}<>,;&").contains(c); }

// True when the character at `at` is escaped by an odd run of backslashes.
inline bool Escaped(QStringView text, qsizetype at) {
  qsizetype slashes = 0;
  while (at - slashes - 1 >= 0 && text.at(at - slashes - 1) == u'\\') ++slashes;
  return slashes % 2 == 1;
}

// True when the quote character at `at` opens or closes a string (see
// above).
inline bool IsQuoteAt(QStringView text, qsizetype at) {
  const QChar c = text.at(at);
  if (!IsQuote(c) || Escaped(text, at)) return false;
  if (c == u'"') return true;
  if (at == 0 || at + 1 >= text.size() || !text.at(at - 1).isLetterOrNumber() || !text.at(at + 1).isLetterOrNumber())
    return true;
  // A literal's prefix of one letter opens a string: SQL's N'' and E'',
  // Python's b'', r'' and f''.
  const bool wordStart = at == 1 || !(text.at(at - 2).isLetterOrNumber() || text.at(at - 2) == u'_');
  return c == u'\'' && wordStart && QStringView(u"NEBXUbrfRFnexu").contains(text.at(at - 1));
}

// True when the character at `at` ends a word.
inline bool EndsWordAt(QStringView text, qsizetype at) {
  const QChar c = text.at(at);
  if (IsQuote(c)) return IsQuoteAt(text, at);
  return c.isSpace() || IsWordStop(c);
}

// The start of the line that holds `at`, and the end of it (its line end's
// place, or the text's end).
inline qsizetype LineStart(QStringView text, qsizetype at) {
  while (at > 0 && !IsLineEnd(text.at(at - 1))) --at;
  return at;
}
inline qsizetype LineEnd(QStringView text, qsizetype at) {
  while (at < text.size() && !IsLineEnd(text.at(at))) ++at;
  return at;
}

// Past the line end at `at` (CR LF is one).
inline qsizetype NextLine(QStringView text, qsizetype at) {
  if (at >= text.size()) return at;
  if (text.at(at) == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n') return at + 2;
  return at + 1;
}

}  // namespace TextLexer
