#pragma once

// Scanning of HTML tags and HTML block end markers on one source line, for
// the block parser. A tag must lie wholly on the line. The cursor routines
// move a position `p` and keep `c` equal to the character at `p`; they never
// move past the line's last character, so a run that reaches the end of the
// line leaves `p` on that character.
//
// Every operation reads only the line; none raises: a tag that is not there
// is the answer 0, a marker that is not there (or a start outside the line)
// is false.

#include "markdown/model/TextLine.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace DuvavozeZiz {

namespace MKHTMLBlockScanner {

using Chars = LineText;

// Index just after the final ">" of a complete opening tag whose name starts
// at `start` (just after "<"), or 0. `name` receives the tag name as written
// once it has been read, also when the tag then fails. With `refuseRawText`
// the names script, pre and style (any case) are refused.
int64_t FindOpenTag(Chars chars, int64_t start, std::u32string& name, bool refuseRawText);
int64_t FindOpenTag(const TextLine& line, int64_t start, std::u32string& name, bool refuseRawText);

// Index just after the ">" of a closing tag whose name starts at `start`
// (just after "</"), or 0. A closing tag has no attributes.
int64_t FindClosingTag(Chars chars, int64_t start, std::u32string& name);
int64_t FindClosingTag(const TextLine& line, int64_t start, std::u32string& name);

// The tag name at `p` (an ASCII letter, then ASCII letters, digits and "-"),
// as written; `p` ends after it. Empty, with `p` unchanged, when no name
// starts there.
std::u32string GetHtmlTagName(Chars chars, int64_t& p);

// Whether a tag name is script, pre or style, in any letter case: the
// elements whose content is raw text.
bool IsRawTextName(std::u32string_view name);

bool SkipWhitespace(Chars chars, int64_t& p, char32_t& c);
bool MatchAnythingExcept(Chars chars, int64_t& p, char32_t& c, char32_t stop);
bool MatchAnythingExceptInvalidAndWhitespace(Chars chars, int64_t& p, char32_t& c,
                                             std::initializer_list<char32_t> invalid);
bool MatchASCIILetterOrDigit(Chars chars, int64_t& p, char32_t& c, std::initializer_list<char32_t> valid);
bool MatchASCIILetterOrValidCharacter(Chars chars, int64_t& p, char32_t& c, std::initializer_list<char32_t> valid);

// True when the end marker of an HTML block of the given kind occurs in the
// line at or after character `start`, ignoring letter case: "</pre>",
// "</style>" or "</script>" (1), "-->" (2), "?>" (3), ">" (4), "]]>" (5).
bool IsHtmlBlockType1End(const TextLine& line, int64_t start);
bool IsHtmlBlockType2End(const TextLine& line, int64_t start);
bool IsHtmlBlockType3End(const TextLine& line, int64_t start);
bool IsHtmlBlockType4End(const TextLine& line, int64_t start);
bool IsHtmlBlockType5End(const TextLine& line, int64_t start);

// The same searches on plain code points; a start outside the text is false.
bool ContainsIgnoringCase(Chars chars, int64_t start, std::u32string_view marker);

}  // namespace MKHTMLBlockScanner

}  // namespace DuvavozeZiz
