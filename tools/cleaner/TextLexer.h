#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QStringView>

#include <cstdint>

// The one reading of free text's characters that every reader of the
// cleaner and its writer share, so that they agree on where a line, a word
// and a quoted string end:
//   - a line ends at LF, CR, U+2028 or U+2029 (a header line at CR or LF
//     only: HeaderLineEnd);
//   - a blank is any other white space;
//   - a quote is '"', "'" or "`"; it opens or closes a string unless a
//     backslash escapes it, and an apostrophe or a backtick between two
//     letters or digits ("don't") is part of a word, but after a literal's
//     prefix of one letter (N'x', b'x') or an option's letter (-p'x');
//   - a word runs to a blank, a line end, a quote or one of "()[]{}<>,;&".
// A line is walked as its tokens (TokenAt: words, quoted strings, blanks,
// line ends, word stops). The writer judges a proposed word or quoted
// string with the same functions the readers find them with (IsWordSpan,
// StringClose, QuoteState), so a value a reader found is one the writer
// takes.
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
  // Python's b'', r'' and f''; so does an option's letter, as a shell
  // reads -p'pass word'.
  if (c != u'\'') return false;
  if (at >= 2 && text.at(at - 2) == u'-' && (at == 2 || text.at(at - 3).isSpace())) return true;
  const bool wordStart = at == 1 || !(text.at(at - 2).isLetterOrNumber() || text.at(at - 2) == u'_');
  return wordStart && QStringView(u"NEBXUbrfRFnexu").contains(text.at(at - 1));
}

// True when the character at `at` ends a word.
inline bool EndsWordAt(QStringView text, qsizetype at) {
  const QChar c = text.at(at);
  if (IsQuote(c)) return IsQuoteAt(text, at);
  return c.isSpace() || IsWordStop(c);
}

// True when [from, to) is one word, or a part of one, that can be taken
// alone: not empty, and no white space, no quote (but one a backslash
// escapes: an apostrophe inside "don't" is one) and no word stop in it.
inline bool IsWordSpan(QStringView text, qsizetype from, qsizetype to) {
  if (to <= from) return false;
  for (qsizetype at = from; at < to; ++at) {
    const QChar c = text.at(at);
    if (IsQuote(c) ? !Escaped(text, at) : c.isSpace() || IsWordStop(c)) return false;
  }
  return true;
}

// The place of the first `quote` at or after `from` on its line that
// closes a string (IsQuoteAt), or -1.
inline qsizetype ClosingQuote(QStringView text, qsizetype from, QChar quote) {
  for (qsizetype at = from; at < text.size(); ++at) {
    const QChar c = text.at(at);
    if (IsLineEnd(c)) return -1;
    if (c == quote && IsQuoteAt(text, at)) return at;
  }
  return -1;
}

// The end of the word that begins at `from`, read no further than `to`
// (IsWordSpan): `from` when none begins there.
inline qsizetype WordSpanEnd(QStringView text, qsizetype from, qsizetype to) {
  qsizetype at = from;
  while (at < to && IsWordSpan(text, at, at + 1)) ++at;
  return at;
}

// Where the string whose quote stands at `open` ends, read as one string
// alone: the first same quote after it on its line that no backslash
// escapes; -1 when the quote at `open` is escaped or none closes it there.
inline qsizetype StringClose(QStringView text, qsizetype open) {
  const QChar quote = text.at(open);
  if (!IsQuote(quote) || Escaped(text, open)) return -1;
  for (qsizetype at = open + 1; at < text.size(); ++at) {
    const QChar c = text.at(at);
    if (IsLineEnd(c)) return -1;
    if (c == quote && !Escaped(text, at)) return at;
  }
  return -1;
}

// True when [from, to) is the whole content of one string (StringClose).
inline bool IsStringContent(QStringView text, qsizetype from, qsizetype to) {
  return from > 0 && to < text.size() && StringClose(text, from - 1) == to;
}

// True when [from, to) is a setting's value: the rest of its line after
// its "=" or ":" (and the blanks after them), up to a comment ("#", ";" or
// "//" after a blank) or the line's end, with no blank at either end.
inline bool IsSettingValue(QStringView text, qsizetype from, qsizetype to) {
  if (to <= from || IsBlank(text.at(from)) || IsBlank(text.at(to - 1))) return false;
  for (qsizetype at = from; at < to; ++at)
    if (IsLineEnd(text.at(at))) return false;
  qsizetype before = from;
  while (before > 0 && IsBlank(text.at(before - 1))) --before;
  if (before == 0 || (text.at(before - 1) != u'=' && text.at(before - 1) != u':')) return false;
  if (to == text.size() || IsLineEnd(text.at(to))) return true;
  if (!IsBlank(text.at(to))) return false;
  qsizetype after = to;
  while (after < text.size() && IsBlank(text.at(after))) ++after;
  if (after == text.size() || IsLineEnd(text.at(after))) return true;
  const QStringView rest = text.sliced(after);
  return rest.startsWith(u'#') || rest.startsWith(u';') || rest.startsWith(QLatin1StringView("//"));
}

// The quote open after [from, to) of a text, when `open` was open before
// it (a null character for none): a quote that opens or closes a string
// (IsQuoteAt) opens one where none is open and closes the one of its kind,
// and a line end closes any.
inline QChar QuoteAfter(QStringView text, QChar open, qsizetype from, qsizetype to) {
  for (qsizetype at = from; at < to; ++at) {
    const QChar c = text.at(at);
    if (IsLineEnd(c))
      open = QChar();
    else if (IsQuote(c) && IsQuoteAt(text, at))
      open = open.isNull() ? c : open == c ? QChar() : open;
  }
  return open;
}

// Which quote is open at a place of a text, its line read from its start
// as strings open and close along it (IsQuoteAt). Asked at places that
// mostly grow, each line is read once.
class QuoteState {
 public:
  explicit QuoteState(QStringView text = {}) : mText(text) {}

  // The quote open just before `at`, or a null character.
  QChar OpenAt(qsizetype at) {
    if (mRead < 0 || at < mRead) {
      mRead = at;
      while (mRead > 0 && !IsLineEnd(mText.at(mRead - 1))) --mRead;
      mOpen = QChar();
    }
    if (at > mRead) {
      mOpen = QuoteAfter(mText, mOpen, mRead, at);
      mRead = at;
    }
    return mOpen;
  }

  // True when `at` stands inside a quoted string that closes on its line.
  // (What is found holds for the places up to that close, or to the line's
  // end, so a line is read once however many places in it are asked.)
  bool InClosedString(qsizetype at) {
    const QChar open = OpenAt(at);
    if (open.isNull()) return false;
    if (open != mString.quote || at < mString.from || at > mString.to) {
      const qsizetype close = ClosingQuote(mText, at, open);
      qsizetype to = close;
      if (to < 0)
        for (to = at; to < mText.size() && !IsLineEnd(mText.at(to));) ++to;
      mString = {open, at, to, close >= 0};
    }
    return mString.closes;
  }

  // True when a string opens at `at` and runs past its line's end.
  bool OpensUnclosed(qsizetype at) {
    const QChar c = mText.at(at);
    return IsQuote(c) && IsQuoteAt(mText, at) && OpenAt(at).isNull() && ClosingQuote(mText, at + 1, c) < 0;
  }

 private:
  QStringView mText;
  qsizetype mRead = -1;  // (none read yet)
  QChar mOpen;
  // The string last asked about, open from `from` to `to` (its close or
  // its line's end).
  struct {
    QChar quote;
    qsizetype from = -1;
    qsizetype to = -1;
    bool closes = false;
  } mString;
};

// True when a key block's BEGIN or END marker ("-----BEGIN", "-----END")
// begins at `at`: a token's run of characters stops there, so taking the
// token never takes the marker that a key block's reading stands on.
inline bool IsKeyMarkerAt(QStringView text, qsizetype at) {
  if (text.at(at) != u'-') return false;
  const QStringView rest = text.sliced(at);
  return rest.startsWith(QStringView(u"-----BEGIN")) || rest.startsWith(QStringView(u"-----END"));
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

// Past a line end that the backslash at `at` escapes (a shell's line
// continuation), or `at` when it escapes none.
inline qsizetype PastContinuation(QStringView text, qsizetype at) {
  if (at + 1 < text.size() && text.at(at) == u'\\' && IsLineEnd(text.at(at + 1))) return NextLine(text, at + 1);
  return at;
}

// The end of the shell word that begins at `at`, a character that is no
// blank or line end: it runs to a blank or a line end, but a backslash
// keeps the blank after it in the word, and a line end after it goes on
// with the line (and the word). Quotes split no shell word here: a reader
// pairs them where it reads a value, so that what is taken out elsewhere on
// a line changes no word.
inline qsizetype ShellWordEnd(QStringView text, qsizetype at) {
  const qsizetype n = text.size();
  while (at < n && !IsBlank(text.at(at)) && !IsLineEnd(text.at(at))) {
    if (text.at(at) == u'\\' && at + 1 < n) {
      at = IsLineEnd(text.at(at + 1)) ? NextLine(text, at + 1) : at + 2;
      continue;
    }
    ++at;
  }
  return at;
}

// One token of a line, read from the line's start: a word (up to what
// ends one: EndsWordAt), a quoted string (its quotes included; its content
// up to the quote that closes it on its line, or to the line's end when
// none does), a run of blanks, a line end (CR LF is one) or one word stop.
enum class TokenKind : std::uint8_t { Word, Quoted, Blank, LineEnd, Stop };
struct Token {
  TokenKind kind;
  qsizetype from;
  qsizetype to;
  // A quoted string's content, and whether its quote closes it.
  qsizetype contentFrom = 0;
  qsizetype contentTo = 0;
  bool closed = false;
};

// The token that begins at `at`, where no string is open (a line's start,
// or the end of the token before it).
inline Token TokenAt(QStringView text, qsizetype at) {
  const QChar c = text.at(at);
  if (IsLineEnd(c)) return {TokenKind::LineEnd, at, NextLine(text, at)};
  if (IsBlank(c)) {
    qsizetype end = at + 1;
    while (end < text.size() && IsBlank(text.at(end))) ++end;
    return {TokenKind::Blank, at, end};
  }
  if (IsQuote(c) && IsQuoteAt(text, at)) {
    const qsizetype close = ClosingQuote(text, at + 1, c);
    if (close >= 0) return {TokenKind::Quoted, at, close + 1, at + 1, close, true};
    qsizetype end = at + 1;
    while (end < text.size() && !IsLineEnd(text.at(end))) ++end;
    return {TokenKind::Quoted, at, end, at + 1, end, false};
  }
  if (IsWordStop(c)) return {TokenKind::Stop, at, at + 1};
  qsizetype end = at + 1;
  while (end < text.size() && !EndsWordAt(text, end)) ++end;
  return {TokenKind::Word, at, end};
}

// The words of [from, to) of a line, read from the line's start: its
// tokens between blanks, a quoted string that closes on the line one token
// with its blanks (a quote that does not close there is a character of its
// word); `add(start, end)` for each.
template <typename Add>
void ForEachWord(QStringView text, qsizetype from, qsizetype to, Add add) {
  qsizetype start = -1;
  for (qsizetype at = from; at < to;) {
    const Token token = TokenAt(text, at);
    if (token.kind == TokenKind::Blank) {
      if (start >= 0) add(start, at);
      start = -1;
      at = token.to;
      continue;
    }
    if (start < 0) start = at;
    at = token.kind == TokenKind::Quoted && !token.closed ? at + 1 : qMin(token.to, to);
  }
  if (start >= 0) add(start, to);
}

}  // namespace TextLexer
