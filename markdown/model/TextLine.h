#pragma once

// One line of the Markdown source, without its line feed.
//
// The block parser normalises every line ending to a line feed, splits the
// text there and makes one TextLine per piece: numbers count from 1, the first
// line starts at offset 0 and each later line at the previous line's Finish()
// plus 1. Offsets and lengths count code points of the normalised source.
//
// Characters() holds the text as code points, one element per character, so a
// parser reads any character by index; At() answers kNoCharacter outside the
// line, which is how "the end of the line" reads. Nodes and characters point
// at their TextLine, so a line must stay where it is for as long as the tree
// that refers to it (MKDocument::SourceLines keeps the parsed lines alive).

#include "markdown/model/MKTypes.h"

namespace DuvavozeZiz {

class TextLine {
 public:
  TextLine() = default;
  TextLine(qint64 number, qint64 start, std::u32string value);

  const std::u32string& Value() const { return mContents; }
  void SetValue(std::u32string value);

  const std::u32string& Characters() const { return mContents; }
  char32_t At(qint64 index) const {
    return index >= 0 && index < Length() ? mContents[size_t(index)] : kNoCharacter;
  }

  qint64 Length() const { return qint64(mContents.size()); }
  qint64 Finish() const { return Start + Length(); }
  bool IsEmpty() const { return mContents.empty(); }
  // True for an empty line and for one of spaces and tabs only; worked out
  // once and remembered.
  bool IsBlank() const;

  bool IsDirty = true;
  qint64 Number = 1;
  qint64 Start = 0;

 private:
  std::u32string mContents;
  mutable bool mIsBlank = false;
  mutable bool mIsBlankCached = false;
};

}  // namespace DuvavozeZiz
