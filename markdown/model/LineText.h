#pragma once

// A view of one line's code points, read where they are stored.
//
// A line of the source without surrogates is read in place from the source's
// UTF-16: each unit is one code point, so an index into the units is an index
// into the code points and nothing is copied. A line holding a character
// beyond the Basic Multilingual Plane (or a lone surrogate, which reads as
// U+FFFD) is stored as code points instead. The view reads either the same
// way: one element per code point, the first at index 0.
//
// The view does not own its storage: it stays valid for as long as the text
// it was made from. It answers the string-view questions the parsers ask
// (size, index, substr, find); ToU32 copies it for whatever needs a
// std::u32string_view.

#include <QtGlobal>

#include <string>
#include <string_view>

namespace DuvavozeZiz {

class LineText {
 public:
  static constexpr size_t npos = std::u32string_view::npos;

  constexpr LineText() = default;
  // Units that are code points each: no surrogate among them.
  constexpr LineText(const char16_t* units, size_t size) : mNarrow(units), mSize(size) {}
  constexpr LineText(std::u32string_view codePoints) : mWide(codePoints.data()), mSize(codePoints.size()) {}
  constexpr LineText(const char32_t* codePoints) : LineText(std::u32string_view(codePoints)) {}
  LineText(const std::u32string& codePoints) : LineText(std::u32string_view(codePoints)) {}

  constexpr size_t size() const { return mSize; }
  constexpr bool empty() const { return mSize == 0; }
  constexpr char32_t operator[](size_t index) const { return mWide ? mWide[index] : char32_t(mNarrow[index]); }
  char32_t front() const { return (*this)[0]; }
  char32_t back() const { return (*this)[mSize - 1]; }

  // Like std::u32string_view::substr, except that a start past the end gives
  // the empty view instead of throwing.
  constexpr LineText substr(size_t from, size_t count = npos) const {
    if (from > mSize) from = mSize;
    if (count > mSize - from) count = mSize - from;
    LineText part;
    part.mSize = count;
    if (mWide) {
      part.mWide = mWide + from;
    } else if (mNarrow) {
      part.mNarrow = mNarrow + from;
    }
    return part;
  }
  // The first index at or after `from` holding `c`, or npos.
  constexpr size_t find(char32_t c, size_t from = 0) const {
    for (size_t i = from; i < mSize; ++i) {
      if ((*this)[i] == c) return i;
    }
    return npos;
  }

  // Whether the view reads code points (true) or units (false); an empty
  // view may read either.
  constexpr bool IsWide() const { return mWide != nullptr; }
  // The storage read: units for a narrow view, nullptr for a wide one, and
  // the other way round.
  constexpr const char16_t* Units() const { return mNarrow; }
  constexpr const char32_t* CodePoints() const { return mWide; }

  std::u32string ToU32() const {
    if (mWide) return std::u32string(mWide, mSize);
    return std::u32string(mNarrow, mNarrow + mSize);
  }
  // The same into `out`, replacing what it held; gives a view of it.
  std::u32string_view ToU32(std::u32string& out) const {
    if (mWide) {
      out.assign(mWide, mSize);
    } else {
      out.assign(mNarrow, mNarrow + mSize);
    }
    return out;
  }

  friend bool operator==(const LineText& a, std::u32string_view b) {
    if (a.mSize != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

 private:
  const char16_t* mNarrow = nullptr;
  const char32_t* mWide = nullptr;
  size_t mSize = 0;
};

}  // namespace DuvavozeZiz
