#pragma once

// One line of the Markdown source, without its line feed.
//
// The block parser normalises every line ending to a line feed, splits the
// text there and makes one TextLine per piece: numbers count from 1, the first
// line starts at offset 0 and each later line at the previous line's Finish()
// plus 1. Offsets and lengths count code points of the normalised source.
//
// Characters() reads the text as code points, one element per character, so
// a parser reads any character by index; At() answers kNoCharacter outside
// the line, which is how "the end of the line" reads. Nodes and characters
// point at their TextLine, so a line must stay where it is for as long as the
// tree that refers to it (MKDocument::SourceLines keeps the parsed lines
// alive).
//
// A line made from a text keeps its own copy of it. The parser's lines are
// made with Borrowing instead: they refer to the source as it stands (its
// UTF-16 units, where the line has no surrogate) or to code points kept
// beside it, which live as long as the lines do, so a text of many short
// lines costs no allocation per line and no copy of its text.

#include "markdown/model/LineText.h"
#include "markdown/model/MKTypes.h"

namespace DuvavozeZiz {

class TextLine {
 public:
  TextLine() = default;
  TextLine(qint64 number, qint64 start, std::u32string_view value);
  // A line that refers to `text` without copying it: the text must outlive
  // the line and every copy of it.
  static TextLine Borrowing(qint64 number, qint64 start, std::u32string_view text);
  // The same over UTF-16 units none of which is a surrogate, each one code
  // point.
  static TextLine Borrowing(qint64 number, qint64 start, const char16_t* units, size_t count);

  TextLine(const TextLine& other);
  TextLine(TextLine&& other) noexcept;
  TextLine& operator=(const TextLine& other);
  TextLine& operator=(TextLine&& other) noexcept;
  ~TextLine();

  // The text as a string of its own.
  std::u32string Value() const { return Characters().ToU32(); }
  // Replaces the text with a copy of `value`.
  void SetValue(LineText value);

  LineText Characters() const {
    return mNarrow ? LineText(static_cast<const char16_t*>(mData), mLength)
                   : LineText(std::u32string_view(static_cast<const char32_t*>(mData), mLength));
  }
  char32_t At(qint64 index) const {
    if (index < 0 || index >= Length()) return kNoCharacter;
    return mNarrow ? char32_t(static_cast<const char16_t*>(mData)[index]) : static_cast<const char32_t*>(mData)[index];
  }

  qint64 Length() const { return qint64(mLength); }
  qint64 Finish() const { return Start + Length(); }
  bool IsEmpty() const { return mLength == 0; }
  // True for an empty line and for one of spaces and tabs only; worked out
  // once and remembered.
  bool IsBlank() const;

 private:
  void Release();

  // Code points, or units when mNarrow.
  const void* mData = nullptr;
  quint32 mLength = 0;

 public:
  // Numbers and starts fit 32 bits (a text of 2^31 code points or lines or
  // more raises MKException), which keeps a line at 24 bytes: a text of short
  // lines holds one per line.
  qint32 Number = 1;
  qint32 Start = 0;
  bool IsDirty = true;

 private:
  bool mOwnsData = false;
  bool mNarrow = false;
  // IsBlank's answer: -1 until it is first asked.
  mutable qint8 mBlank = -1;
};

}  // namespace DuvavozeZiz
