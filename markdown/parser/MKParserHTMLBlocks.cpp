// HTML block starts (seven kinds) and the end markers of kinds 1 to 5.

#include "markdown/parser/MKParser.h"

#include "markdown/model/MKEscapes.h"
#include "markdown/model/MKWhitespace.h"
#include "markdown/parser/MKHTMLBlockScanner.h"
#include "markdown/parser/ParserText.h"

namespace DuvavozeZiz {

using MKHTMLBlockScanner::IsRawTextName;
using ParserText::IsSpaceOrTab;
using StringExtensions::IsASCIILetter;

// Sorts a line that begins with "<" into an HTML block kind and tells whether a line ends an open
// block. The character after "<" decides here: "?" and "!" lead to kinds 2 to 5, and a tag name to
// kind 1 or 6. Kind 7 has its own method so that the caller can skip it inside paragraphs. In both
// tests the type is 0 whenever the result is false.
bool MKParser::IsHtmlBlockStart(qint64 start, qint64& type) const {
  type = 0;
  const LineText chars = Chars();
  const qint64 last = qint64(chars.size()) - 1;
  const qint64 s = start;
  if (s < 0 || last < s + 1 || chars[size_t(s)] != U'<') return false;
  const char32_t c = chars[size_t(s + 1)];
  if (c == U'?') {
    type = 3;
    return true;
  }
  if (c == U'!') {
    if (last < s + 2) return false;
    if (last >= s + 3 && chars[size_t(s + 2)] == U'-' && chars[size_t(s + 3)] == U'-') {
      type = 2;
      return true;
    }
    // The bound of s + 8 guarantees that all seven characters can be compared.
    if (last >= s + 8 && chars.substr(size_t(s + 2), 7) == U"[CDATA[") {
      type = 5;
      return true;
    }
    if (StringExtensions::IsUppercaseASCIICharacter(chars[size_t(s + 2)])) {
      type = 4;
      return true;
    }
    return false;
  }
  const bool closing = c == U'/';
  qint64 p = closing ? s + 2 : s + 1;
  if (closing && last < s + 2) return false;
  std::u32string name;
  // Reading stops at eleven characters; a longer name then fails because a letter follows where
  // the name should end. The digits 1 to 6 serve the heading tags.
  while (p <= last && name.size() < 11) {
    const char32_t n = chars[size_t(p)];
    if (!IsASCIILetter(n) && !(n >= U'1' && n <= U'6')) break;
    name += n;
    ++p;
  }
  const bool rawText = IsRawTextName(name);
  if (!rawText && !IsHTMLTagName(name)) return false;
  const char32_t next = p <= last ? chars[size_t(p)] : kNoCharacter;
  const bool endsName = IsMarkdownWhitespace(next) || next == U'>';
  if (rawText) {
    // A closing raw text tag opens nothing, not even kind 6.
    if (closing || !endsName) return false;
    type = 1;
    return true;
  }
  // A slash counts only as part of "/>", so "<hr/>" passes and "<hr/x" fails.
  if (endsName || (next == U'/' && p + 1 <= last && chars[size_t(p + 1)] == U'>')) {
    type = 6;
    return true;
  }
  return false;
}

bool MKParser::IsHtmlBlockType7Start(qint64 start, qint64& type) const {
  type = 0;
  const LineText chars = Chars();
  const qint64 last = qint64(chars.size()) - 1;
  const qint64 s = start;
  if (s < 0 || last < s + 2 || chars[size_t(s)] != U'<') return false;
  std::u32string name;
  qint64 end = 0;
  if (chars[size_t(s + 1)] == U'/') {
    end = MKHTMLBlockScanner::FindClosingTag(chars, s + 2, name);
  } else {
    end = MKHTMLBlockScanner::FindOpenTag(chars, s + 1, name, true);
    // An opening tag with a raw text name is left to kind 1 alone.
    if (IsRawTextName(name)) return false;
  }
  if (end == 0) return false;
  // The tag must stand alone on its line: "<a>" followed by spaces passes, "<a> x" does not.
  for (qint64 i = end; i <= last; ++i) {
    if (!IsSpaceOrTab(chars[size_t(i)])) return false;
  }
  type = 7;
  return true;
}

bool MKParser::IsCorrectHtmlBlockEnd(MKHTMLBlockTypes kind, const TextLine& line, qint64 start) {
  switch (kind) {
    case MKHTMLBlockTypes::Type1:
      return MKHTMLBlockScanner::IsHtmlBlockType1End(line, start);
    case MKHTMLBlockTypes::Type2:
      return MKHTMLBlockScanner::IsHtmlBlockType2End(line, start);
    case MKHTMLBlockTypes::Type3:
      return MKHTMLBlockScanner::IsHtmlBlockType3End(line, start);
    case MKHTMLBlockTypes::Type4:
      return MKHTMLBlockScanner::IsHtmlBlockType4End(line, start);
    case MKHTMLBlockTypes::Type5:
      return MKHTMLBlockScanner::IsHtmlBlockType5End(line, start);
    // Kinds 6 and 7 have no end marker to look for.
    default:
      return false;
  }
}

}  // namespace DuvavozeZiz
