#pragma once

// Markdown's whitespace tests and the whitespace collapse of link labels.

#include "markdown/model/MKCharacter.h"

namespace DuvavozeZiz {

// A space, a tab or a no-break space; a line-ending character only when
// `lineEndingsCount` is true.
bool IsMarkdownWhitespace(const MKCharacter& character, bool lineEndingsCount);

// A space, a tab or the missing character (the end of a line counts as
// whitespace); a no-break space does not count in this form.
constexpr bool IsMarkdownWhitespace(char32_t c) { return c == U' ' || c == U'\t' || c == kNoCharacter; }

// Space, tab and line feed trimmed from both ends and each inner run of them
// written as one space; other characters (carriage return, no-break space)
// are copied. A text without space, tab or line feed comes back unchanged.
std::u32string CollapseInternalWhitespace(std::u32string_view text);

}  // namespace DuvavozeZiz
