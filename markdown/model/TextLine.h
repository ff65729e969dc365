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
//
// A line made from a text keeps its own copy of it. The parser's lines are
// made with Borrowing instead: they refer to one code-point copy of the whole
// source that lives as long as the lines do, so a text of many short lines
// costs no allocation per line.

#include "markdown/model/MKTypes.h"

namespace DuvavozeZiz {

class TextLine {
 public:
  TextLine() = default;
  TextLine(qint64 number, qint64 start, std::u32string_view value);
  // A line that refers to `text` without copying it: the text must outlive
  // the line and every copy of it.
  static TextLine Borrowing(qint64 number, qint64 start, std::u32string_view text);

  TextLine(const TextLine& other);
  TextLine(TextLine&& other) noexcept;
  TextLine& operator=(const TextLine& other);
  TextLine& operator=(TextLine&& other) noexcept;
  ~TextLine();

  // The text as a string of its own.
  std::u32string Value() const { return std::u32string(Characters()); }
  // Replaces the text with a copy of `value`.
  void SetValue(std::u32string_view value);

  std::u32string_view Characters() const { return std::u32string_view(mData, mLength); }
  char32_t At(qint64 index) const {
    return index >= 0 && index < Length() ? mData[size_t(index)] : kNoCharacter;
  }

  qint64 Length() const { return qint64(mLength); }
  qint64 Finish() const { return Start + Length(); }
  bool IsEmpty() const { return mLength == 0; }
  // True for an empty line and for one of spaces and tabs only; worked out
  // once and remembered.
  bool IsBlank() const;

 private:
  void Release();

  const char32_t* mData = nullptr;
  quint32 mLength = 0;
  bool mOwnsData = false;
  // IsBlank's answer: -1 until it is first asked.
  mutable qint8 mBlank = -1;

 public:
  bool IsDirty = true;
  qint64 Number = 1;
  qint64 Start = 0;
};

}  // namespace DuvavozeZiz
