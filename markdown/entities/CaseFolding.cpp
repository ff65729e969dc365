/*
 * Folds text one code point at a time: ASCII is handled directly, anything else through a binary
 * search of the compiled table, and a code point without an entry passes through unchanged.
 */
#include "markdown/entities/CaseFolding.h"

#include <algorithm>
#include <iterator>

namespace DuvavozeZiz {

namespace {

// From must ascend through the table for the lower_bound search; zero slots in To are skipped when
// the folding is written out.
struct Folding {
  char32_t From;
  char32_t To[3];
};

constexpr Folding kFoldings[] = {
#include "markdown/entities/MKCaseFolding.inc"
};

}  // namespace

std::u32string CaseFold(std::u32string_view text) {
  std::u32string result;
  result.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      result.push_back(c >= U'A' && c <= U'Z' ? c + 32 : c);
      continue;
    }
    const auto* found = std::lower_bound(std::begin(kFoldings), std::end(kFoldings), c,
                                         [](const Folding& f, char32_t value) { return f.From < value; });
    if (found == std::end(kFoldings) || found->From != c) {
      result.push_back(c);
      continue;
    }
    for (char32_t part : found->To) {
      if (part) result.push_back(part);
    }
  }
  return result;
}

}  // namespace DuvavozeZiz
