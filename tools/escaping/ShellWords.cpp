/*
 * Reads shell quoting in a single pass. Read walks the code points and gathers UTF-8 bytes into
 * the current word, handing each $' to ReadAnsiC, which either consumes the whole segment or
 * leaves the word untouched. Split, ReadWord and ReadCompleteWord are thin layers over Read that
 * differ in whether blanks end a word and whether an open quote is reported.
 */
#include "tools/escaping/ShellWords.h"

#include "base/UnicodeUtil.h"

namespace ShellWords {

namespace {

using UnicodeUtil::AppendUtf8;

bool IsOctalDigit(qint64 c) { return c >= '0' && c <= '7'; }

// Reads at most `most` digits of `base` from `k`.
qint64 ReadDigits(const QList<qint64>& points, qsizetype& k, int most, int base) {
  // `k` moves only past accepted digits, so a caller that finds it unchanged knows there were
  // none, and the result is then 0. The callers ask for at most eight hex digits, which fit easily
  // in 64 bits.
  qint64 value = 0;
  for (int read = 0; read < most && k < points.size(); ++read, ++k) {
    const qint64 c = points[k];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = static_cast<int>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<int>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<int>(c - 'A' + 10);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

bool IsBlank(qint64 c) { return c == ' ' || c == '\t' || c == '\n'; }

// One pass over the text. With `split`, unquoted blanks end words;
// without, they are part of the one word. `open` tells whether a quotation
// was left open.
QList<QByteArray> Read(const QList<qint64>& points, bool split, bool* open = nullptr) {
  QList<QByteArray> words;
  QByteArray word;
  // Tells an empty quoted word from no word at all: a '' b gives three words, while a run of
  // several blanks adds none.
  bool started = false;
  const qsizetype n = points.size();
  qsizetype i = 0;
  while (i < n) {
    const qint64 c = points[i];
    const qint64 next = i + 1 < n ? points[i + 1] : -1;
    if (c == '$' && next == '\'') {
      // On -1 nothing has been appended, so control falls through: the "$" is copied as an
      // ordinary character and the next round meets the quote.
      const qsizetype after = ReadAnsiC(points, i, word);
      if (after > 0) {
        i = after;
        started = true;
        continue;
      }
    }
    if (c == '$' && next == '"') {
      // Drops only the "$"; the next round reads the quotation itself.
      ++i;
      continue;
    }
    if (c == '\'') {
      qsizetype k = i + 1;
      for (; k < n && points[k] != '\''; ++k) AppendUtf8(word, points[k]);
      // `i` then becomes n + 1, which still ends the loop, so the unclosed text stays in the word.
      if (k >= n && open != nullptr) *open = true;
      i = k + 1;
      started = true;
    } else if (c == '"') {
      qsizetype k = i + 1;
      while (k < n && points[k] != '"') {
        const qint64 d = points[k];
        const qint64 e = k + 1 < n ? points[k + 1] : -1;
        if (d == '\\' && (e == '$' || e == '`' || e == '"' || e == '\\' || e == '\n')) {
          if (e != '\n') AppendUtf8(word, e);
          k += 2;
        } else {
          AppendUtf8(word, d);
          ++k;
        }
      }
      if (k >= n && open != nullptr) *open = true;
      i = k + 1;
      started = true;
    } else if (c == '\\' && next == '\n') {
      // A continuation: the lines join and the word goes on.
      i += 2;
    } else if (c == '\\' && next >= 0) {
      // A backslash at the very end has `next` at -1, misses this branch and is copied by the last
      // one.
      AppendUtf8(word, next);
      i += 2;
      started = true;
    } else if (split && IsBlank(c)) {
      if (started) words << word;
      word.clear();
      started = false;
      ++i;
    } else {
      AppendUtf8(word, c);
      started = true;
      ++i;
    }
  }
  // Without `split` there is exactly one word, even for empty input.
  if (started || !split) words << word;
  return words;
}

}  // namespace

qsizetype ReadAnsiC(const QList<qint64>& points, qsizetype i, QByteArray& out) {
  // Collected apart from `out`, since the closing apostrophe may never come and the caller then
  // reads the same characters again.
  QByteArray text;
  const qsizetype n = points.size();
  qsizetype k = i + 2;
  while (k < n) {
    const qint64 c = points[k];
    if (c == '\'') {
      out.append(text);
      return k + 1;
    }
    if (c != '\\' || k + 1 >= n) {
      AppendUtf8(text, c);
      ++k;
      continue;
    }
    const qint64 e = points[k + 1];
    k += 2;
    switch (e) {
      case 'n':
        text.append('\n');
        break;
      case 't':
        text.append('\t');
        break;
      case 'r':
        text.append('\r');
        break;
      case 'a':
        text.append('\a');
        break;
      case 'b':
        text.append('\b');
        break;
      case 'e':
      case 'E':
        text.append('\x1B');
        break;
      case 'f':
        text.append('\f');
        break;
      case 'v':
        text.append('\v');
        break;
      case '\\':
      case '\'':
      case '"':
      case '?':
        text.append(static_cast<char>(e));
        break;
      case 'c':
        // \cX is the control character of X.
        if (k < n) {
          // Keeps the low five bits: "A" is 0x41 and gives 0x01, as does "a" at 0x61.
          AppendUtf8(text, points[k] & 0x1F);
          ++k;
        } else {
          text.append("\\c");
        }
        break;
      case 'x':
      case 'u':
      case 'U': {
        const qsizetype start = k;
        const qint64 value = ReadDigits(points, k, e == 'x' ? 2 : e == 'u' ? 4 : 8, 16);
        // Without a digit the escape is kept as written: \xg yields \x here, and the g is copied
        // in the next round.
        if (k == start) {
          text.append('\\').append(static_cast<char>(e));
        } else if (e == 'x') {
          // \xHH and octal stand for one byte, \u and \U for a character.
          text.append(static_cast<char>(value));
        } else {
          AppendUtf8(text, value);
        }
        break;
      }
      default:
        if (IsOctalDigit(e)) {
          // Steps back because `e` is itself the first of up to three digits. \101 gives 65, the
          // letter A; \777 is 511, which the mask cuts to the byte 255.
          --k;
          text.append(static_cast<char>(ReadDigits(points, k, 3, 8) & 0xFF));
        } else {
          text.append('\\');
          AppendUtf8(text, e);
        }
    }
  }
  return -1;
}

QList<QByteArray> Split(const QList<qint64>& codePoints) { return Read(codePoints, true); }

QStringList Split(const QString& text) {
  QStringList words;
  // Conversion to QString replaces bytes that are not valid UTF-8, such as a lone \xFF; the
  // QByteArray overload keeps them.
  for (const QByteArray& word : Split(UnicodeUtil::CodePoints(text))) words << QString::fromUtf8(word);
  return words;
}

QByteArray ReadWord(const QList<qint64>& codePoints) { return Read(codePoints, false).value(0); }

std::optional<QByteArray> ReadCompleteWord(const QList<qint64>& codePoints) {
  bool open = false;
  QByteArray word = Read(codePoints, false, &open).value(0);
  // An empty text is still a complete word, so it returns an empty array, not nullopt.
  if (open) return std::nullopt;
  return word;
}

}  // namespace ShellWords
