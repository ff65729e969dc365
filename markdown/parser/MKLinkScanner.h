#pragma once

// Recognises the three pieces of a link reference definition in a node's
// characters: the label in square brackets, the destination and the title.
// Each scanner looks at the characters from `position`, answers whether its
// piece starts there, moves `position` on success (never on failure) and
// fills its result. Nothing is decoded: backslash escapes and character
// references stay in the texts.

#include "markdown/model/MKCharacter.h"

#include <span>

namespace DuvavozeZiz::MKLinkScanner {

using Characters = std::span<const MKCharacter>;

struct LinkLabel {
  std::u32string Label;   // trimmed, inner white space collapsed, case kept
  qint64 Length = 0;      // trimmed text's characters + 2
  qint64 Start = 0;       // index of the "["
  MKCharacter StartChar;  // the character after the "["
};

struct LinkDestination {
  std::u32string Destination;  // as written, without the angle brackets
  qint64 Length = 0;
};

struct LinkTitle {
  bool Valid = false;  // complete and nothing but blanks after it on its line
  std::u32string Title;
  qint64 Length = 0;  // title's characters + 2
  qint64 Start = 0;   // source offset of the opening delimiter
};

// On success `position` is on the closing "]". The "]" must stand at index
// 1000 or below.
bool ParseLinkLabel(Characters characters, qint64& position, LinkLabel& result);
// On success `position` is just after the destination.
bool ParseLinkDestination(Characters characters, qint64& position, LinkDestination& result);
// True when a title delimiter stands at `position`; `result.Valid` tells
// whether the title is complete and ends its line. A valid title leaves
// `position` on its closing delimiter; a title followed by other text leaves
// it unchanged; one never closed leaves it on the last index.
bool ParseLinkTitle(Characters characters, qint64& position, LinkTitle& result);

// The character that closes a title opened by `open` (a double or single
// quote closes itself, "(" is closed by ")"); 0 when `open` opens no title.
constexpr char32_t TitleClosing(char32_t open) {
  switch (open) {
    case U'"':
    case U'\'':
      return open;
    case U'(':
      return U')';
    default:
      return 0;
  }
}

}  // namespace DuvavozeZiz::MKLinkScanner
