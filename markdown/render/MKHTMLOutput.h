#pragma once

// The text an HTML renderer writes, as UTF-16.
//
// A renderer appends a great many short pieces; growing a QString piece by
// piece costs a resize (with its checks and terminator) each time. Here the
// string is grown ahead, by doubling, and written through a pointer: Size()
// counts what was written, the units past it are room. Take() hands the text
// over cut to its size.

#include "markdown/model/MKTypes.h"

#include <QString>
#include <QStringView>

#include <string_view>

namespace DuvavozeZiz {

class MKHTMLOutput {
 public:
  qsizetype Size() const { return mSize; }
  QStringView View() const { return QStringView(mData, mSize); }
  // Everything from `from` on, as a string of its own.
  QStringView From(qsizetype from) const { return View().mid(from); }
  // Forgets everything written from `size` on.
  void Truncate(qsizetype size) {
    if (size < mSize) mSize = size < 0 ? 0 : size;
  }
  // The text written, leaving the output empty.
  QString Take();
  void Clear() { Take(); }

  void Append(QStringView text);
  void AppendSpaces(qsizetype count);
  // Code points as UTF-16: a code point above the Basic Multilingual Plane
  // as its surrogate pair, a surrogate or a value beyond Unicode as U+FFFD.
  void Append(std::u32string_view text);
  // The same with "&", the quotation mark, "<" and ">" written as entities.
  void AppendEscaped(std::u32string_view text);
  // The same for UTF-16 units none of which is a surrogate.
  void AppendEscaped(std::u16string_view units);

  // Room for `units` more units at the end; write them and then Commit how
  // many were written.
  char16_t* Reserve(qsizetype units) {
    if (mCapacity - mSize < units) Grow(units);
    return mData + mSize;
  }
  void Commit(char16_t* end) { mSize = end - mData; }

  // One code point at `out`, which has room for two units.
  static char16_t* Put(char16_t* out, char32_t c) {
    if (c < 0xD800) [[likely]] {
      *out++ = char16_t(c);
    } else if (c >= 0x10000 && c <= 0x10FFFF) {
      *out++ = QChar::highSurrogate(c);
      *out++ = QChar::lowSurrogate(c);
    } else {
      *out++ = (c > 0x10FFFF || c <= 0xDFFF) ? u'\xFFFD' : char16_t(c);
    }
    return out;
  }
  // The same, a predefined entity for "&", the quotation mark, "<" and ">";
  // `out` has room for six units.
  static char16_t* PutEscaped(char16_t* out, char32_t c) {
    if (c <= U'>' && IsEscapedInHTML(c)) return PutEntity(out, c);
    return Put(out, c);
  }
  static bool IsEscapedInHTML(char32_t c) { return c == U'&' || c == U'"' || c == U'<' || c == U'>'; }

 private:
  static char16_t* PutEntity(char16_t* out, char32_t c);
  void Grow(qsizetype units);

  QString mBuffer;
  char16_t* mData = nullptr;
  qsizetype mSize = 0;
  qsizetype mCapacity = 0;
};

}  // namespace DuvavozeZiz
