#pragma once

// One positioned character of node content, and the character arrays that
// inline containers and inline nodes hold.
//
// An MKCharacter is a small value: its code point, the line it comes from and
// its index in that line. A line-ending character marks where a line ended
// inside node content: its Value() is kNoCharacter, its LocalPosition() -1
// and its AbsolutePosition() the line's Start - 1. A default-made character
// has no line and stands for "no character" (IsNull()); reading its
// AbsolutePosition() or LineNumber() raises MKException.
//
// The line is not owned: it must outlive the character (see TextLine.h).

#include "markdown/model/TextLine.h"

#include <vector>

namespace DuvavozeZiz {

class MKCharacter {
 public:
  MKCharacter() = default;
  MKCharacter(char32_t value, const TextLine* line, qint64 localPosition)
      : mLine(line), mLocalPosition(qint32(localPosition)), mValue(value) {}

  static MKCharacter CreateLineEnding(const TextLine* line) { return MKCharacter(kNoCharacter, line, -1); }

  char32_t Value() const { return mValue; }
  const TextLine* Line() const { return mLine; }
  qint64 LocalPosition() const { return mLocalPosition; }
  qint64 AbsolutePosition() const;
  // The Number of the character's line.
  qint64 LineNumber() const;
  bool IsLineEnding() const { return mValue == kNoCharacter; }
  bool IsNull() const { return mLine == nullptr; }

  // Same line, same place, same value.
  bool operator==(const MKCharacter& other) const = default;

 private:
  const TextLine* mLine = nullptr;
  qint32 mLocalPosition = 0;
  char32_t mValue = kNoCharacter;
};

using MKCharacterArray = std::vector<MKCharacter>;

// One character per code point of `text`, each on `line` at start + its index.
MKCharacterArray MKCharacters(std::u32string_view text, const TextLine* line, qint64 start);

// The values joined, each line-ending character giving a line feed.
std::u32string ToString(const MKCharacterArray& characters);

// The same over a stretch: a length of -1, or one that runs past the end,
// takes the characters to the end; a start past the end, a length of 0 or any
// other negative length gives the empty string. A start below 0 with a
// stretch that is not empty raises MKException.
std::u32string ToString(const MKCharacterArray& characters, qint64 start, qint64 length);

}  // namespace DuvavozeZiz
