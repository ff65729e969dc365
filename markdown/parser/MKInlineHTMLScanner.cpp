/*
 * Recognises the inline constructs written between "<" and ">": tags, comments, declarations,
 * CDATA sections, processing instructions and autolinks. A scan for a whole construct takes a
 * start index and returns the index just after the construct, or 0, which no match can yield, so
 * one scan can be tried after another. Scans that may search far ahead accept an optional Memo,
 * where a failed search leaves the position it started from so that later calls need not repeat
 * it. Those positions are indexes into one character list, so a Memo must not be carried over to
 * another.
 */
#include "markdown/parser/MKInlineHTMLScanner.h"

#include "markdown/model/MKEscapes.h"
#include "markdown/model/MKWhitespace.h"
#include "markdown/model/StringExtensions.h"
#include "markdown/parser/MKInlineScanner.h"
#include "markdown/parser/ParserText.h"
#include "markdown/parser/TagCursor.h"

namespace DuvavozeZiz::MKInlineHTMLScanner {

using StringExtensions::IsASCIILetter;
using StringExtensions::IsASCIILetterOrDigit;
using StringExtensions::IsASCIILetterOrDigitOrHyphen;
using StringExtensions::IsDigit;
using TagCursor::AdvanceWhile;
using TagCursor::InList;

namespace {

// The index is not tested here; callers keep it within the list. A line ending reads as
// `kNoCharacter`, which is what lets IsTagWhitespace recognise it.
char32_t At(const Chars& characters, qint64 index) { return characters[size_t(index)].Value(); }

// Space, tab or a line end.
bool IsTagWhitespace(char32_t c) { return c == U' ' || c == U'\t' || c == kNoCharacter; }

bool IsSchemeCharacter(char32_t c) { return IsASCIILetterOrDigit(c) || c == U'+' || c == U'.' || c == U'-'; }

// Both ends are inclusive, and line endings are left out of the text. A `to` below `from` gives an
// empty string.
std::u32string Joined(const Chars& characters, qint64 from, qint64 to) {
  std::u32string text;
  for (qint64 k = from; k <= to; ++k) {
    if (!characters[size_t(k)].IsLineEnding()) text += At(characters, k);
  }
  return text;
}

}  // namespace

bool SkipWhitespace(const Chars& characters, qint64& position, char32_t& current) {
  return AdvanceWhile(characters, position, current, IsTagWhitespace);
}

bool MatchAnythingExcept(const Chars& characters, qint64& position, char32_t& current, char32_t stop) {
  return AdvanceWhile(characters, position, current, [stop](char32_t c) { return c != stop; });
}

bool MatchAnythingExceptInvalidAndWhitespace(const Chars& characters, qint64& position, char32_t& current,
                                             std::initializer_list<char32_t> excluded) {
  // An unquoted value is a run of ASCII letters, digits, "-" and ":", so in "a=b/>" the value ends
  // before the slash and the tag can still close as "/>".
  return AdvanceWhile(characters, position, current, [excluded](char32_t c) {
    return (IsASCIILetterOrDigit(c) || c == U'-' || c == U':') && !InList(c, excluded);
  });
}

bool MatchASCIILetterOrDigit(const Chars& characters, qint64& position, char32_t& current,
                             std::initializer_list<char32_t> extra) {
  return AdvanceWhile(characters, position, current,
                      [extra](char32_t c) { return IsASCIILetterOrDigit(c) || InList(c, extra); });
}

bool MatchASCIILetterOrValidCharacter(const Chars& characters, qint64& position, char32_t& current,
                                      std::initializer_list<char32_t> extra) {
  return AdvanceWhile(characters, position, current,
                      [extra](char32_t c) { return IsASCIILetter(c) || InList(c, extra); });
}

// `position` can end one past the last character when the name closes the list, so it has to be
// tested before it is used as an index again.
std::u32string GetHtmlTagName(const Chars& characters, qint64& position) {
  const qint64 last = qint64(characters.size()) - 1;
  if (position < 0 || position > last || !IsASCIILetter(At(characters, position))) return {};
  std::u32string name;
  while (position <= last && IsASCIILetterOrDigitOrHyphen(At(characters, position))) {
    name += At(characters, position);
    ++position;
  }
  return name;
}

namespace {

// Reads the tag name starting at `start` into `tagName` and sets the cursor
// on the character after it; false when no name starts there or nothing
// follows it.
bool ReadTagName(const Chars& characters, qint64 start, std::u32string& tagName, qint64& p, char32_t& c) {
  tagName.clear();
  const qint64 last = qint64(characters.size()) - 1;
  if (start < 0 || last < start + 1) return false;
  if (!IsASCIILetter(At(characters, start))) return false;
  p = start;
  tagName = GetHtmlTagName(characters, p);
  if (p > last) return false;
  c = At(characters, p);
  return true;
}

}  // namespace

// Line ends count as white space and do not stop a quoted value, so a tag may extend over several
// lines. On 0, `tagName` may still hold the name that was read.
qint64 FindOpenTag(const Chars& characters, qint64 start, std::u32string& tagName, Memo* memo) {
  const qint64 last = qint64(characters.size()) - 1;
  qint64 p = 0;
  char32_t c = 0;
  if (!ReadTagName(characters, start, tagName, p, c)) return 0;
  bool attributeNamed = false;
  for (;;) {
    const bool skipped = SkipWhitespace(characters, p, c);
    if (c == U'>') return p + 1;
    if (c == U'/') return (p + 1 <= last && At(characters, p + 1) == U'>') ? p + 2 : 0;
    if (c == U'=') {
      // A value needs an attribute name before it and at least one more character after the "=".
      if (!attributeNamed || p == last) return 0;
      c = At(characters, ++p);
      SkipWhitespace(characters, p, c);
      if (c == U'\'' || c == U'"') {
        const char32_t quote = c;
        if (p + 1 > last) return 0;
        const qint64 valueStart = p + 1;
        if (memo) {
          // If no such quote was found from an earlier position to the end, none can be found from
          // a later one. After a failure at 10, a value starting at 25 is refused at once. The two
          // quote characters are remembered apart, since one may be missing while the other is
          // present.
          const qint64 known = quote == U'"' ? memo->NoDoubleQuoteFrom : memo->NoSingleQuoteFrom;
          if (known >= 0 && valueStart >= known) return 0;
        }
        c = At(characters, ++p);
        MatchAnythingExcept(characters, p, c, quote);
        if (c != quote) {
          // No closing quote from here to the end: remembered.
          if (memo) (quote == U'"' ? memo->NoDoubleQuoteFrom : memo->NoSingleQuoteFrom) = valueStart;
          return 0;
        }
        // A closing quote in last place leaves no room for ">", and stepping on would read past
        // the list.
        if (p == last) return 0;
        c = At(characters, ++p);
      } else if (!MatchAnythingExceptInvalidAndWhitespace(characters, p, c, {U'"', U'\'', U'=', U'<', U'>', U'`'})) {
        return 0;
      }
      attributeNamed = false;
      continue;
    }
    // An attribute name must be separated from the tag name or the value before it.
    if (!skipped) return 0;
    if (!MatchASCIILetterOrValidCharacter(characters, p, c, {U'_', U':'})) return 0;
    MatchASCIILetterOrDigit(characters, p, c, {U'_', U':', U'.', U'-'});
    attributeNamed = true;
  }
}

qint64 FindClosingTag(const Chars& characters, qint64 start, std::u32string& tagName) {
  qint64 p = 0;
  char32_t c = 0;
  if (!ReadTagName(characters, start, tagName, p, c)) return 0;
  SkipWhitespace(characters, p, c);
  return c == U'>' ? p + 1 : 0;
}

qint64 ScanDeclarationCommentOrCData(const Chars& characters, qint64 start, Memo* memo) {
  const qint64 last = qint64(characters.size()) - 1;
  const qint64 s = start;
  // Four characters are the least that can match, as in "A x>", and the comment tests below read
  // up to `s + 3` without checking again.
  if (s < 0 || last < s + 3) return 0;
  const char32_t first = At(characters, s);
  if (first == U'-') {
    if (At(characters, s + 1) != U'-') return 0;
    // A comment may not begin with ">" or "->". The empty comment "---->" passes both tests and
    // ends at `s + 5`.
    if (At(characters, s + 2) == U'>') return 0;
    if (At(characters, s + 2) == U'-' && At(characters, s + 3) == U'>') return 0;
    if (memo && memo->NoCommentEndFrom >= 0 && s + 2 >= memo->NoCommentEndFrom) return 0;
    for (qint64 j = s + 2; j <= last; ++j) {
      if (At(characters, j) == U'-' && j + 2 <= last && At(characters, j + 1) == U'-') {
        // The first "--" in the text decides: unless ">" follows it, there is no comment. This
        // failure is not put in the Memo, because a scan starting after that "--" may still find a
        // proper end.
        return At(characters, j + 2) == U'>' ? j + 3 : 0;
      }
    }
    // Reached when no "--" with a character after it lies at or beyond `s + 2`, which holds for
    // every later start as well.
    if (memo) memo->NoCommentEndFrom = s + 2;
    return 0;
  }
  if (first == U'[') {
    static const char32_t cdata[] = U"CDATA[";
    // The opening "[CDATA[" takes `s` to `s + 6`, so content begins at `s + 7`. In "[CDATA[x]]>"
    // with `s` 0 the end marker starts at 8 and the result is 11.
    if (last < s + 6) return 0;
    for (qint64 k = 0; k < 6; ++k) {
      if (ParserText::AsciiLower(At(characters, s + 1 + k)) != ParserText::AsciiLower(cdata[k])) return 0;
    }
    if (memo && memo->NoCDataEndFrom >= 0 && s + 7 >= memo->NoCDataEndFrom) return 0;
    for (qint64 j = s + 7; j + 2 <= last; ++j) {
      if (At(characters, j) == U']' && At(characters, j + 1) == U']' && At(characters, j + 2) == U'>') return j + 3;
    }
    if (memo) memo->NoCDataEndFrom = s + 7;
    return 0;
  }
  if (characters[size_t(s)].IsLineEnding() || !StringExtensions::IsUppercaseASCIICharacter(first)) return 0;
  qint64 j = s + 1;
  while (j <= last && StringExtensions::IsUppercaseASCIILetter(At(characters, j))) ++j;
  if (j > last) return 0;
  // White space must separate the capital letters from the rest, and at least one character other
  // than ">" must come before the closing ">". "DOCTYPE html>" with `s` 0 gives 13.
  if (!IsMarkdownWhitespace(characters[size_t(j)], false)) return 0;
  ++j;
  while (j <= last && IsMarkdownWhitespace(characters[size_t(j)], false)) ++j;
  if (j >= last) return 0;
  if (At(characters, j) == U'>') return 0;
  // The character at `j` is already known not to be ">", so the search, and the position
  // remembered for it, start at `j + 1`.
  if (memo && memo->NoDeclarationEndFrom >= 0 && j + 1 >= memo->NoDeclarationEndFrom) return 0;
  for (qint64 k = j + 1; k <= last; ++k) {
    if (At(characters, k) == U'>') return k + 1;
  }
  if (memo) memo->NoDeclarationEndFrom = j + 1;
  return 0;
}

qint64 ScanProcessingInstruction(const Chars& characters, qint64 start, Memo* memo) {
  const qint64 last = qint64(characters.size()) - 1;
  const qint64 s = start;
  if (s < 0 || last < s + 1) return 0;
  // This failure is kept as a range, not as a single lower bound, because the search stops at a
  // line ending and says nothing about later lines. After a scan from 4 that stops at 20, starts 4
  // to 20 are refused and 21 is searched anew.
  if (memo && s >= memo->NoProcessingEndFrom && s <= memo->NoProcessingEndUntil) return 0;
  for (qint64 j = s; j <= last; ++j) {
    if (At(characters, j) == U'?' && j + 1 <= last && At(characters, j + 1) == U'>') return j + 2;
    if (characters[size_t(j)].IsLineEnding()) {
      if (memo) {
        memo->NoProcessingEndFrom = s;
        memo->NoProcessingEndUntil = j;
      }
      return 0;
    }
  }
  if (memo) {
    memo->NoProcessingEndFrom = s;
    memo->NoProcessingEndUntil = last;
  }
  return 0;
}

// Returns the index just after the scheme: 4 for "http:" with `start` 0. A single letter is not
// enough, so "a:" gives 0.
qint64 ScanLinkScheme(const Chars& characters, qint64 start) {
  const qint64 last = qint64(characters.size()) - 1;
  if (start < 0 || last < start + 1) return 0;
  if (!IsASCIILetter(At(characters, start)) || !IsSchemeCharacter(At(characters, start + 1))) return 0;
  qint64 p = start + 2;
  qint64 n = 1;
  // Two characters are already accepted, and up to 30 more may follow, 32 in all. A longer run is
  // cut there, and ScanAutoLink then refuses it because no ":" stands at that index.
  while (p <= last && n <= 30) {
    if (!IsSchemeCharacter(At(characters, p))) return p;
    ++p;
    ++n;
  }
  return p;
}

qint64 ScanAutoLink(const Chars& characters, qint64 start, std::u32string& destination) {
  destination.clear();
  const qint64 last = qint64(characters.size()) - 1;
  if (last < start + 3) return 0;
  qint64 i = ScanLinkScheme(characters, start);
  if (i == 0 || i >= last) return 0;
  if (At(characters, i) != U':') return 0;
  for (++i; i <= last; ++i) {
    const MKCharacter& c = characters[size_t(i)];
    if (c.Value() == U'>') {
      // The destination keeps the scheme and its colon but not the ">". The shortest match is
      // "ab:>", which gives "ab:" and the result 4.
      destination = Joined(characters, start, i - 1);
      return i + 1;
    }
    if (IsMarkdownWhitespace(c, false) || c.Value() == U'<') return 0;
  }
  return 0;
}

qint64 MatchASCIILetterOrDigitOrHyphen(const Chars& characters, qint64 start, qint64 maximum) {
  const qint64 last = qint64(characters.size()) - 1;
  if (last < start) return 0;
  qint64 count = 0;
  // The last character is never counted, so adding the result to `start` still gives a valid
  // index.
  for (qint64 k = start; k < last && count < maximum && IsASCIILetterOrDigitOrHyphen(At(characters, k)); ++k) {
    ++count;
  }
  return count;
}

qint64 ScanEmailLink(const Chars& characters, qint64 start, std::u32string& destination) {
  destination.clear();
  const qint64 last = qint64(characters.size()) - 1;
  qint64 i = start;
  while (i < last && IsEmailPartOneCharacter(At(characters, i))) ++i;
  if (i == start || i > last || At(characters, i) != U'@') return 0;
  if (++i > last) return 0;
  // Reads one domain label from `i`: a letter or digit, then up to 62 letters, digits or hyphens,
  // 63 characters at most. On success `i` is on the character after the label, which the caller
  // can read without a test of its own.
  auto label = [&]() -> bool {
    if (!IsASCIILetterOrDigit(At(characters, i))) return false;
    if (++i > last) return false;
    i += MatchASCIILetterOrDigitOrHyphen(characters, i, 62);
    return i <= last;
  };
  if (!label()) return 0;
  // At least one dot is required, so "a@b>" is not an email link.
  if (At(characters, i) != U'.') return 0;
  for (;;) {
    const char32_t c = At(characters, i);
    if (c == U'>') {
      destination = Joined(characters, start, i - 1);
      return i + 1;
    }
    // Each further label must follow a dot, and only ">" straight after a label ends the link.
    if (c != U'.') return 0;
    if (++i > last) return 0;
    if (!label()) return 0;
  }
}

}  // namespace DuvavozeZiz::MKInlineHTMLScanner
