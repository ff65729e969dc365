#pragma once

// Decoding of character references in Markdown text: named references
// ("&amp;"), decimal ("&#35;", 1 to 7 digits) and hexadecimal ("&#x23;", 1 to
// 6 digits). The semicolon is required; a name is looked up exactly, letter
// case included. The value 0, surrogates and values above U+10FFFF decode to
// U+FFFD. An ampersand behind an unescaped backslash of the text starts no
// reference, and decoded text is never read again, so "&amp;lt;" gives "&lt;"
// and a backslash that a reference produced escapes nothing. Anything that is
// no reference stays as written.

#include <string>
#include <string_view>

namespace DuvavozeZiz {

// Decodes the references only; the backslashes stay for Unescape. A text
// without "&" or without ";" comes back unchanged.
std::u32string ReplaceEntities(std::u32string_view text);

// Markdown text as plain text: references decoded and escaping backslashes
// removed in one pass, as CommonMark reads them. The same as ReplaceEntities
// followed by Unescape, except that a backslash written by a reference
// ("&#92;") escapes nothing after it.
std::u32string DecodeMarkdownText(std::u32string_view text);

}  // namespace DuvavozeZiz
