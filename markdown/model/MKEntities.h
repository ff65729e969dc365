#pragma once

// Decoding of character references in Markdown text: named references
// ("&amp;"), decimal ("&#35;", 1 to 7 digits) and hexadecimal ("&#x23;", 1 to
// 6 digits). The semicolon is required; a name is looked up exactly, letter
// case included. The value 0, surrogates and values above U+10FFFF decode to
// U+FFFD. An ampersand behind an unescaped backslash starts no reference (the
// caller removes the backslash afterwards with Unescape), and decoded text is
// never read again, so "&amp;lt;" gives "&lt;". Anything that is no reference
// stays as written.

#include <string>
#include <string_view>

namespace DuvavozeZiz {

// A text without "&" or without ";" comes back unchanged.
std::u32string ReplaceEntities(std::u32string_view text);

}  // namespace DuvavozeZiz
