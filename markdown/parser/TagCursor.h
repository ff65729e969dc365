#pragma once

// The cursor the HTML tag scanners move over a tag's characters: a position
// and the character standing there, advanced together. The block scanner
// reads one line's code points, the inline scanner a container's characters;
// both move the same way.

#include "markdown/model/MKCharacter.h"

#include <initializer_list>
#include <string_view>

namespace DuvavozeZiz::TagCursor {

inline char32_t CodePointAt(const MKCharacterArray& characters, qint64 index) {
  return characters[size_t(index)].Value();
}
inline char32_t CodePointAt(const LineText& characters, qint64 index) { return characters[size_t(index)]; }

inline bool InList(char32_t c, std::initializer_list<char32_t> list) {
  for (char32_t item : list) {
    if (item == c) return true;
  }
  return false;
}

// Moves `position` on while `accept` takes the current character, keeping
// `current` the character at `position`. It stops on the last character at
// the latest, so a run to the end leaves the cursor there. Whether it moved.
template <typename Characters, typename Index, typename Accept>
bool AdvanceWhile(const Characters& characters, Index& position, char32_t& current, Accept accept) {
  const Index last = Index(characters.size()) - 1;
  bool moved = false;
  while (position < last && accept(current)) {
    current = CodePointAt(characters, ++position);
    moved = true;
  }
  return moved;
}

}  // namespace DuvavozeZiz::TagCursor
