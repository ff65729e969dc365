/*
 * Tests single characters for Markdown whitespace and collapses the spacing of link label text.
 * The two work on different sets: a no-break space passes the first test but is ordinary text to
 * the second.
 */
#include "markdown/model/MKWhitespace.h"

namespace DuvavozeZiz {

namespace {

constexpr bool IsLabelWhitespace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

}  // namespace

bool IsMarkdownWhitespace(const MKCharacter& character, bool lineEndingsCount) {
  const char32_t c = character.Value();
  if (c == U' ' || c == U'\t' || c == U'\xA0') return true;
  return lineEndingsCount && character.IsLineEnding();
}

std::u32string CollapseInternalWhitespace(std::u32string_view text) {
  size_t first = 0;
  while (first < text.size() && IsLabelWhitespace(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsLabelWhitespace(text[last - 1])) --last;
  std::u32string result;
  result.reserve(last - first);
  bool inRun = false;
  for (size_t i = first; i < last; ++i) {
    if (IsLabelWhitespace(text[i])) {
      // The space is written at the first character of a run, so a tab followed by two line feeds
      // between "a" and "b" gives "a b".
      if (!inRun) result.push_back(U' ');
      inRun = true;
    } else {
      result.push_back(text[i]);
      inRun = false;
    }
  }
  return result;
}

}  // namespace DuvavozeZiz
