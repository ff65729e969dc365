#include "markdown/model/TextLine.h"

#include "markdown/model/MKException.h"

#include <algorithm>
#include <limits>

namespace DuvavozeZiz {

namespace {

quint32 CheckedLength(std::u32string_view text) {
  if (text.size() > std::numeric_limits<quint32>::max()) {
    throw MKException(QStringLiteral("A line of %1 characters is too long.").arg(qint64(text.size())));
  }
  return quint32(text.size());
}

}  // namespace

TextLine::TextLine(qint64 number, qint64 start, std::u32string_view value) : Number(number), Start(start) {
  SetValue(value);
}

TextLine TextLine::Borrowing(qint64 number, qint64 start, std::u32string_view text) {
  TextLine line;
  line.Number = number;
  line.Start = start;
  line.mLength = CheckedLength(text);
  line.mData = text.data();
  return line;
}

TextLine::TextLine(const TextLine& other)
    : mBlank(other.mBlank), IsDirty(other.IsDirty), Number(other.Number), Start(other.Start) {
  if (other.mOwnsData) {
    SetValue(other.Characters());
    mBlank = other.mBlank;
  } else {
    mData = other.mData;
    mLength = other.mLength;
  }
}

TextLine::TextLine(TextLine&& other) noexcept
    : mData(other.mData),
      mLength(other.mLength),
      mOwnsData(other.mOwnsData),
      mBlank(other.mBlank),
      IsDirty(other.IsDirty),
      Number(other.Number),
      Start(other.Start) {
  other.mData = nullptr;
  other.mLength = 0;
  other.mOwnsData = false;
  other.mBlank = -1;
}

TextLine& TextLine::operator=(const TextLine& other) {
  if (this != &other) *this = TextLine(other);
  return *this;
}

TextLine& TextLine::operator=(TextLine&& other) noexcept {
  if (this == &other) return *this;
  Release();
  mData = other.mData;
  mLength = other.mLength;
  mOwnsData = other.mOwnsData;
  mBlank = other.mBlank;
  IsDirty = other.IsDirty;
  Number = other.Number;
  Start = other.Start;
  other.mData = nullptr;
  other.mLength = 0;
  other.mOwnsData = false;
  other.mBlank = -1;
  return *this;
}

TextLine::~TextLine() { Release(); }

void TextLine::Release() {
  if (mOwnsData) delete[] mData;
  mData = nullptr;
  mLength = 0;
  mOwnsData = false;
}

void TextLine::SetValue(std::u32string_view value) {
  const quint32 length = CheckedLength(value);
  char32_t* copy = length > 0 ? new char32_t[length] : nullptr;
  std::copy(value.begin(), value.end(), copy);
  Release();
  mData = copy;
  mLength = length;
  mOwnsData = copy != nullptr;
  mBlank = -1;
}

bool TextLine::IsBlank() const {
  if (mBlank < 0) {
    mBlank = 1;
    for (char32_t c : Characters()) {
      if (c != U' ' && c != U'\t') {
        mBlank = 0;
        break;
      }
    }
  }
  return mBlank == 1;
}

}  // namespace DuvavozeZiz
