#pragma once

#include "tools/cleaner/HexDigits.h"
#include "tools/cleaner/TextLexer.h"

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

// The one reading of JSON's strings and tokens that the cleaner's JSON
// readers share (CredentialJson.h, and the readings ahead of it in
// SecretContainers.h and JsonNeighbours.h), strict or as people write JSON
// by hand: single-quoted strings, "\x41" and any other escape, control
// characters in strings, "//" and "/* */" comments, words without quotes.
namespace JsonLexer {

// What a string of JSON holds, read through its escapes.
struct String {
  // Past its closing quote.
  qsizetype end = 0;
  // It holds "@" or "=" (only such a short text can carry a credential
  // written in it).
  bool suspect = false;
};

// Reads the string whose opening quote stands at `at`, its decoded text
// into `decoded` when asked for. False when it does not close, or, strict,
// holds a control character or an escape JSON does not know.
inline bool ReadString(QStringView text, qsizetype at, bool lenient, String& string, QString* decoded = nullptr) {
  const QChar quote = text.at(at);
  const qsizetype n = text.size();
  const auto unit = [&](char16_t c) {
    string.suspect = string.suspect || c == u'@' || c == u'=';
    if (decoded != nullptr) *decoded += QChar(c);
  };
  string.suspect = false;
  qsizetype i = at + 1;
  while (true) {
    if (i >= n) return false;
    const char16_t c = text.at(i).unicode();
    if (c == quote) break;
    if (c < 0x20 && !lenient) return false;
    if (c != u'\\') {
      unit(c);
      ++i;
      continue;
    }
    if (i + 1 >= n) return false;
    const char16_t e = text.at(i + 1).unicode();
    const char16_t* simple = u"\"\\/bfnrt";
    const char16_t* meaning = u"\"\\/\b\f\n\r\t";
    const char16_t* found = std::char_traits<char16_t>::find(simple, 8, e);
    if (found != nullptr) {
      unit(meaning[found - simple]);
      i += 2;
      continue;
    }
    const int code = e == u'u'              ? HexDigits::Value(text, i + 2, n, 4)
                     : e == u'x' && lenient ? HexDigits::Value(text, i + 2, n, 2)
                                            : -1;
    if (code >= 0) {
      unit(char16_t(code));
      i += e == u'u' ? 6 : 4;
      continue;
    }
    if (!lenient) return false;
    // Any other escape stands for the character itself.
    unit(e);
    i += 2;
  }
  string.end = i + 1;
  return true;
}

// Where white space and comments that begin at `at` end; -1 for a "/*"
// comment that does not close.
inline qsizetype SkipSpace(QStringView text, qsizetype at, bool lenient) {
  const qsizetype n = text.size();
  while (at < n) {
    const QChar c = text.at(at);
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || (lenient && (c.isSpace() || c == QChar(0xFEFF)))) {
      ++at;
      continue;
    }
    if (!lenient || c != u'/' || at + 1 >= n) break;
    if (text.at(at + 1) == u'/') {
      at = TextLexer::LineEnd(text, at);
      continue;
    }
    if (text.at(at + 1) != u'*') break;
    const qsizetype close = text.indexOf(QLatin1StringView("*/"), at + 2);
    if (close < 0) return -1;
    at = close + 2;
  }
  return at;
}

// JSON as people write it, token by token, as far as it reads: what it
// cannot read (a string that does not close, a stray character) is
// stepped over, so a reading ahead of the cleaning learns what it can.
class Tokens {
 public:
  enum class Kind { Open, Close, Colon, Comma, String, Word, End };
  struct Token {
    Kind kind;
    // The token's text: a string's with its quotes, a bracket's one
    // character.
    qsizetype from;
    qsizetype to;
  };

  explicit Tokens(QStringView text, qsizetype from = 0, qsizetype to = -1)
      : mText(to < 0 ? text : text.first(to)), mAt(from) {}

  Token Next() {
    while (true) {
      const qsizetype at = SkipSpace(mText, mAt, true);
      if (at < 0 || at >= mText.size()) {
        mAt = mText.size();
        return {Kind::End, mAt, mAt};
      }
      mAt = at + 1;
      const QChar c = mText.at(at);
      if (c == u'{' || c == u'[') return {Kind::Open, at, mAt};
      if (c == u'}' || c == u']') return {Kind::Close, at, mAt};
      if (c == u':') return {Kind::Colon, at, mAt};
      if (c == u',') return {Kind::Comma, at, mAt};
      if (c == u'"' || c == u'\'') {
        String string;
        mAt = ReadString(mText, at, true, string) ? string.end : mText.size();
        return {Kind::String, at, mAt};
      }
      while (mAt < mText.size() && !IsStop(mText.at(mAt))) ++mAt;
      if (!IsStop(c)) return {Kind::Word, at, mAt};
      // A stray character.
      mAt = at + 1;
    }
  }

 private:
  static bool IsStop(QChar c) { return c.isSpace() || QStringView(u"{}[],:\"'/").contains(c); }

  QStringView mText;
  qsizetype mAt;
};

// A string's or a word's text as written, escapes and all: a string's
// without its quotes (and to the end when it does not close).
inline QStringView Written(QStringView text, const Tokens::Token& token) {
  if (token.kind != Tokens::Kind::String) return text.sliced(token.from, token.to - token.from);
  const bool closed = token.to > token.from + 1 && text.at(token.to - 1) == text.at(token.from);
  return text.sliced(token.from + 1, token.to - token.from - (closed ? 2 : 1));
}

// Walks the tokens of [from, to) of `text` (to the end when `to` is
// negative) with the structure around them, as far as the text reads:
// `visitor` learns of each container that opens (Open(at, object)) and
// closes (Close(), only for one it was told of), of each member's name
// (Name(token)) and of each scalar value (Value(token)); the colons and
// commas that tell a name from a value are read here.
template <typename Visitor>
void Walk(QStringView text, qsizetype from, qsizetype to, Visitor& visitor) {
  struct Level {
    bool object;
    bool name;  // a member's name comes next
  };
  std::vector<Level> levels;
  Tokens tokens(text, from, to);
  using Kind = Tokens::Kind;
  for (Tokens::Token token = tokens.Next(); token.kind != Kind::End; token = tokens.Next()) {
    switch (token.kind) {
      case Kind::Open: {
        const bool object = text.at(token.from) == u'{';
        visitor.Open(token.from, object);
        levels.push_back({object, object});
        break;
      }
      case Kind::Close:
        if (levels.empty()) break;
        levels.pop_back();
        visitor.Close();
        break;
      case Kind::Colon:
        if (!levels.empty()) levels.back().name = false;
        break;
      case Kind::Comma:
        if (!levels.empty()) levels.back().name = levels.back().object;
        break;
      case Kind::String:
      case Kind::Word:
        if (!levels.empty() && levels.back().name)
          visitor.Name(token);
        else
          visitor.Value(token);
        break;
      case Kind::End:
        break;
    }
  }
}

}  // namespace JsonLexer
