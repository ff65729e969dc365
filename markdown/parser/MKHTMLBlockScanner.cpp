/*
 * Recognises complete HTML tags and block end markers within one line, using a cursor made of a
 * position and the character there. A tag search reads the name through ReadTagName, which sets
 * that cursor, and the Skip and Match helpers then advance it, each being AdvanceWhile with its
 * own character test. Because a helper halts on the last character at the latest, the search must
 * look at the character it stopped on to learn whether the run really ended. The end marker tests
 * use no cursor and go through ContainsIgnoringCase.
 */
#include "markdown/parser/MKHTMLBlockScanner.h"

#include "markdown/parser/ParserText.h"
#include "markdown/parser/TagCursor.h"

namespace DuvavozeZiz::MKHTMLBlockScanner {

using namespace ParserText;
using StringExtensions::IsASCIILetter;
using StringExtensions::IsDigit;
using TagCursor::AdvanceWhile;
using TagCursor::InList;

namespace {

bool IsBlockWhitespace(char32_t c) { return IsSpaceOrTab(c); }

}  // namespace

bool SkipWhitespace(Chars chars, int64_t& p, char32_t& c) { return AdvanceWhile(chars, p, c, IsBlockWhitespace); }

bool MatchAnythingExcept(Chars chars, int64_t& p, char32_t& c, char32_t stop) {
  return AdvanceWhile(chars, p, c, [stop](char32_t x) { return x != stop; });
}

bool MatchAnythingExceptInvalidAndWhitespace(Chars chars, int64_t& p, char32_t& c,
                                             std::initializer_list<char32_t> invalid) {
  return AdvanceWhile(chars, p, c, [invalid](char32_t x) { return !InList(x, invalid) && x != U' ' && x != U'\n'; });
}

bool MatchASCIILetterOrDigit(Chars chars, int64_t& p, char32_t& c, std::initializer_list<char32_t> valid) {
  return AdvanceWhile(chars, p, c, [valid](char32_t x) { return IsASCIILetter(x) || IsDigit(x) || InList(x, valid); });
}

bool MatchASCIILetterOrValidCharacter(Chars chars, int64_t& p, char32_t& c, std::initializer_list<char32_t> valid) {
  return AdvanceWhile(chars, p, c, [valid](char32_t x) { return IsASCIILetter(x) || InList(x, valid); });
}

bool IsRawTextName(std::u32string_view name) {
  return EqualsIgnoringCase(name, U"script") || EqualsIgnoringCase(name, U"pre") || EqualsIgnoringCase(name, U"style");
}

// Unlike the cursor helpers, this can leave `p` one past the last character, when the name runs to
// the end of the line. ReadTagName tests for that before it reads `chars[p]`.
std::u32string GetHtmlTagName(Chars chars, int64_t& p) {
  const int64_t last = int64_t(chars.size()) - 1;
  if (p < 0 || p > last || !IsASCIILetter(chars[p])) return {};
  const int64_t begin = p;
  while (p <= last && (IsASCIILetter(chars[p]) || IsDigit(chars[p]) || chars[p] == U'-')) ++p;
  return chars.substr(begin, p - begin).ToU32();
}

namespace {

// Reads the tag name starting at `start` into `name` and sets the cursor on
// the character after it; false when no name starts there or the line ends
// with it.
bool ReadTagName(Chars chars, int64_t start, std::u32string& name, int64_t& p, char32_t& c) {
  name.clear();
  const int64_t last = int64_t(chars.size()) - 1;
  if (start < 0 || last < start + 1) return false;
  if (!IsASCIILetter(chars[start])) return false;
  p = start;
  name = GetHtmlTagName(chars, p);
  if (last < p || name.empty()) return false;
  c = chars[p];
  return true;
}

}  // namespace

int64_t FindClosingTag(Chars chars, int64_t start, std::u32string& name) {
  const int64_t last = int64_t(chars.size()) - 1;
  int64_t p = 0;
  char32_t c = 0;
  if (!ReadTagName(chars, start, name, p, c)) return 0;
  SkipWhitespace(chars, p, c);
  // For "div >" with `start` 0 the name ends at 3, the space is skipped, ">" is at 4 and the
  // result is 5. Anything else after the name gives 0.
  if (last < p || c != U'>') return 0;
  return p + 1;
}

int64_t FindOpenTag(Chars chars, int64_t start, std::u32string& name, bool refuseRawText) {
  const int64_t last = int64_t(chars.size()) - 1;
  int64_t p = 0;
  char32_t c = 0;
  if (!ReadTagName(chars, start, name, p, c)) return 0;
  if (refuseRawText && IsRawTextName(name)) return 0;

  // Set once an attribute name has been read and cleared after its value, so "=" with no name
  // before it fails, and so does the second "=" in "a=b=c".
  bool attributeNamed = false;
  for (;;) {
    if (p > last) return 0;
    // White space is skipped before every decision, which allows it around "=" and before ">". The
    // result is kept because a new attribute name is accepted only after white space.
    const bool afterSpace = SkipWhitespace(chars, p, c);
    if (c == U'>') return p + 1;
    // The slash must touch the ">": "br/>" with `start` 0 gives 4, while "br / >" gives 0.
    if (c == U'/') return (p + 1 <= last && chars[p + 1] == U'>') ? p + 2 : 0;
    if (c == U'=') {
      if (!attributeNamed || p >= last) return 0;
      c = chars[++p];
      SkipWhitespace(chars, p, c);
      if (c == U'\'' || c == U'"') {
        const char32_t quote = c;
        ++p;
        if (p > last) return 0;
        c = chars[p];
        MatchAnythingExcept(chars, p, c, quote);
        // The run also stops at the end of the line, so any other character here means the value
        // was never closed. A closing quote in last place fails too, as no ">" can follow.
        if (c != quote || p >= last) return 0;
        c = chars[++p];
      } else if (!MatchAnythingExceptInvalidAndWhitespace(chars, p, c, {U'"', U'\'', U'=', U'<', U'>', U'`'})) {
        return 0;
      }
      // The cursor now stands just after the value. If a letter follows directly, as in a="x"b,
      // the next round finds no white space before it and refuses the tag.
      attributeNamed = false;
      continue;
    }
    // An attribute name, separated from what precedes it by white space.
    if (!afterSpace) return 0;
    // The first run must not be empty and takes no digits; the second adds digits, "." and "-". So
    // "data-x1" is read as "data" and then "-x1", while "1a" is refused.
    if (!MatchASCIILetterOrValidCharacter(chars, p, c, {U'_', U':'})) return 0;
    MatchASCIILetterOrDigit(chars, p, c, {U'_', U':', U'.', U'-'});
    attributeNamed = true;
  }
}

bool ContainsIgnoringCase(Chars chars, int64_t start, std::u32string_view marker) {
  const int64_t size = int64_t(chars.size());
  const int64_t length = int64_t(marker.size());
  if (start < 0 || start > size || length == 0) return false;
  // The bound keeps `i + k` inside the text, so a marker longer than what is left is never
  // compared.
  for (int64_t i = start; i + length <= size; ++i) {
    int64_t k = 0;
    while (k < length && AsciiLower(chars[i + k]) == AsciiLower(marker[k])) ++k;
    if (k == length) return true;
  }
  return false;
}

bool IsHtmlBlockType1End(const TextLine& line, int64_t start) {
  const Chars chars = line.Characters();
  // One of the three markers is enough, whichever element opened the block.
  return ContainsIgnoringCase(chars, start, U"</pre>") || ContainsIgnoringCase(chars, start, U"</style>") ||
         ContainsIgnoringCase(chars, start, U"</script>");
}

bool IsHtmlBlockType2End(const TextLine& line, int64_t start) {
  return ContainsIgnoringCase(line.Characters(), start, U"-->");
}

bool IsHtmlBlockType3End(const TextLine& line, int64_t start) {
  return ContainsIgnoringCase(line.Characters(), start, U"?>");
}

bool IsHtmlBlockType4End(const TextLine& line, int64_t start) {
  return ContainsIgnoringCase(line.Characters(), start, U">");
}

bool IsHtmlBlockType5End(const TextLine& line, int64_t start) {
  return ContainsIgnoringCase(line.Characters(), start, U"]]>");
}

int64_t FindOpenTag(const TextLine& line, int64_t start, std::u32string& name, bool refuseRawText) {
  return FindOpenTag(line.Characters(), start, name, refuseRawText);
}

int64_t FindClosingTag(const TextLine& line, int64_t start, std::u32string& name) {
  return FindClosingTag(line.Characters(), start, name);
}

}  // namespace DuvavozeZiz::MKHTMLBlockScanner
