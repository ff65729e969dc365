#pragma once

// Small character helpers shared by the block and inline parsers, beside the
// model's StringExtensions.

#include "markdown/model/MKCharacter.h"
#include "markdown/model/StringExtensions.h"

namespace DuvavozeZiz::ParserText {

constexpr char32_t AsciiLower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }
// Space or tab: the only white space the line cursor and the block tests know.
constexpr bool IsSpaceOrTab(char32_t c) { return c == U' ' || c == U'\t'; }
// Space, tab or no-break space: white space inside node content.
constexpr bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

// Equal ignoring the letter case of ASCII letters.
inline bool EqualsIgnoringCase(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace DuvavozeZiz::ParserText
