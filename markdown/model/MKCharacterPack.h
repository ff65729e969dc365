#pragma once

// A closed inline container's characters in a compact form, for a document
// that is parsed whole before any of it is written.
//
// Nearly every character of a paragraph or heading is its line's own
// character at its own place, so the array is a few runs per line: a line,
// the first index, how many characters follow in order, and whether a
// line-ending character comes after them. That costs 16 bytes a run instead of
// 16 bytes a character. Unpack gives back an array equal, character for
// character, to the one packed. An array holding any other character (a value
// that differs from its line's, a character without a line) is not packed.

#include "markdown/model/MKCharacter.h"

#include <memory>

namespace DuvavozeZiz {

class MKCharacterPack {
 public:
  // Packs `characters` and empties the array; false, with both left alone,
  // when the array is empty or holds a character that cannot be packed.
  bool Pack(MKCharacterArray& characters);
  // Appends the packed characters to `characters` and empties the pack.
  void Unpack(MKCharacterArray& characters);
  bool IsEmpty() const { return !mRuns; }

 private:
  struct Run {
    const TextLine* Line = nullptr;
    qint32 From = 0;
    // Characters from From on, times two, plus one when a line ending follows.
    quint32 CountAndEnd = 0;
  };
  struct Header {
    size_t Count = 0;
    size_t Characters = 0;
  };
  struct Deleter {
    void operator()(Header* header) const;
  };

  std::unique_ptr<Header, Deleter> mRuns;
};

}  // namespace DuvavozeZiz
