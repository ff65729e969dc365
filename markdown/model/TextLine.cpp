/*
 * Manages the text behind a source line, which is either an array of code points the line owns or
 * a pointer into storage kept elsewhere. The ownership flag decides what copying, moving and
 * destruction do with it. Lengths, numbers and starts are checked on the way in, because the
 * fields hold 32 bits.
 */
#include "markdown/model/TextLine.h"

#include "markdown/model/MKException.h"

#include <algorithm>
#include <limits>

namespace DuvavozeZiz {

namespace {

quint32 CheckedLength(size_t length) {
  if (length > std::numeric_limits<quint32>::max()) {
    throw MKException(QStringLiteral("A line of %1 characters is too long.").arg(qint64(length)));
  }
  return quint32(length);
}

qint32 CheckedPlace(qint64 value) {
  if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
    throw MKException(QStringLiteral("A line at %1 lies beyond the longest text.").arg(value));
  }
  return qint32(value);
}

}  // namespace

TextLine::TextLine(qint64 number, qint64 start, std::u32string_view value)
    : Number(CheckedPlace(number)), Start(CheckedPlace(start)) {
  SetValue(value);
}

TextLine TextLine::Borrowing(qint64 number, qint64 start, std::u32string_view text) {
  TextLine line;
  line.Number = CheckedPlace(number);
  line.Start = CheckedPlace(start);
  line.mLength = CheckedLength(text.size());
  line.mData = text.data();
  return line;
}

TextLine TextLine::Borrowing(qint64 number, qint64 start, const char16_t* units, size_t count) {
  TextLine line;
  line.Number = CheckedPlace(number);
  line.Start = CheckedPlace(start);
  line.mLength = CheckedLength(count);
  line.mData = units;
  line.mNarrow = true;
  return line;
}

TextLine::TextLine(const TextLine& other)
    : Number(other.Number), Start(other.Start), IsDirty(other.IsDirty), mBlank(other.mBlank) {
  // An owned text is duplicated, so the two lines never free the same array; a borrowed one is
  // shared by pointer and stays borrowed.
  if (other.mOwnsData) {
    SetValue(other.Characters());
    // SetValue has just reset the remembered answer to -1, but the text is the same, so the answer
    // is carried over.
    mBlank = other.mBlank;
  } else {
    mData = other.mData;
    mLength = other.mLength;
    mNarrow = other.mNarrow;
  }
}

TextLine::TextLine(TextLine&& other) noexcept
    : mData(other.mData),
      mLength(other.mLength),
      Number(other.Number),
      Start(other.Start),
      IsDirty(other.IsDirty),
      mOwnsData(other.mOwnsData),
      mNarrow(other.mNarrow),
      mBlank(other.mBlank) {
  // The source becomes an empty line that owns nothing; otherwise both destructors would free the
  // array.
  other.mData = nullptr;
  other.mLength = 0;
  other.mOwnsData = false;
  other.mNarrow = false;
  other.mBlank = -1;
}

TextLine& TextLine::operator=(const TextLine& other) {
  // The copy is complete before this line gives up its text, so a failed allocation leaves it
  // unchanged.
  if (this != &other) *this = TextLine(other);
  return *this;
}

TextLine& TextLine::operator=(TextLine&& other) noexcept {
  if (this == &other) return *this;
  Release();
  mData = other.mData;
  mLength = other.mLength;
  mOwnsData = other.mOwnsData;
  mNarrow = other.mNarrow;
  mBlank = other.mBlank;
  IsDirty = other.IsDirty;
  Number = other.Number;
  Start = other.Start;
  other.mData = nullptr;
  other.mLength = 0;
  other.mOwnsData = false;
  other.mNarrow = false;
  other.mBlank = -1;
  return *this;
}

TextLine::~TextLine() { Release(); }

void TextLine::Release() {
  if (mOwnsData) delete[] static_cast<const char32_t*>(mData);
  mData = nullptr;
  mLength = 0;
  mOwnsData = false;
  mNarrow = false;
}

void TextLine::SetValue(LineText value) {
  const quint32 length = CheckedLength(value.size());
  char32_t* copy = length > 0 ? new char32_t[length] : nullptr;
  // The copy is made before Release, so the value may be a view of this line's own text. Narrow
  // units are widened here, which is why an owned text is never narrow.
  for (size_t i = 0; i < value.size(); ++i) copy[i] = value[i];
  Release();
  mData = copy;
  mLength = length;
  mOwnsData = copy != nullptr;
  mBlank = -1;
}

bool TextLine::IsBlank() const {
  if (mBlank < 0) {
    // Starts from blank, so an empty line, which skips the loop, counts as blank.
    mBlank = 1;
    const LineText text = Characters();
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c != U' ' && c != U'\t') {
        mBlank = 0;
        break;
      }
    }
  }
  return mBlank == 1;
}

}  // namespace DuvavozeZiz
