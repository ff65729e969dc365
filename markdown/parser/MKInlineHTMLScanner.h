#pragma once

// Raw inline HTML and autolinks in an inline container's characters. Every
// scanner takes the index just after the opening characters ("<", "</", "<!"
// or "<?") and answers the index just past the construct's closing ">", or 0
// when the construct is not there. Tags and comments may run over line ends;
// processing instructions may not.
//
// A scanner given a memo remembers a search for an end marker that ran to the
// end, so that later openers in the same container fail at once.

#include "markdown/model/MKCharacter.h"

#include <initializer_list>
#include <string>

namespace DuvavozeZiz {

namespace MKInlineScanner {
struct ScanMemo;
}

namespace MKInlineHTMLScanner {

using Chars = MKCharacterArray;
using Memo = MKInlineScanner::ScanMemo;

qint64 FindOpenTag(const Chars& characters, qint64 start, std::u32string& tagName, Memo* memo = nullptr);
qint64 FindClosingTag(const Chars& characters, qint64 start, std::u32string& tagName);
std::u32string GetHtmlTagName(const Chars& characters, qint64& position);

bool SkipWhitespace(const Chars& characters, qint64& position, char32_t& current);
bool MatchAnythingExcept(const Chars& characters, qint64& position, char32_t& current, char32_t stop);
bool MatchAnythingExceptInvalidAndWhitespace(const Chars& characters, qint64& position, char32_t& current,
                                             std::initializer_list<char32_t> excluded);
bool MatchASCIILetterOrDigit(const Chars& characters, qint64& position, char32_t& current,
                             std::initializer_list<char32_t> extra);
bool MatchASCIILetterOrValidCharacter(const Chars& characters, qint64& position, char32_t& current,
                                      std::initializer_list<char32_t> extra);

qint64 ScanDeclarationCommentOrCData(const Chars& characters, qint64 start, Memo* memo = nullptr);
qint64 ScanProcessingInstruction(const Chars& characters, qint64 start, Memo* memo = nullptr);

// URI autolink: a scheme of 2 to 32 characters, ":", then anything but
// spaces, tabs, no-break spaces and "<" up to ">". `destination` receives the
// text between the brackets on success.
qint64 ScanAutoLink(const Chars& characters, qint64 start, std::u32string& destination);
// Index after the scheme (where ":" must stand), or 0.
qint64 ScanLinkScheme(const Chars& characters, qint64 start);
qint64 ScanEmailLink(const Chars& characters, qint64 start, std::u32string& destination);
qint64 MatchASCIILetterOrDigitOrHyphen(const Chars& characters, qint64 start, qint64 maximum);

}  // namespace MKInlineHTMLScanner

}  // namespace DuvavozeZiz
