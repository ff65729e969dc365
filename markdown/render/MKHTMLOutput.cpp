#include "markdown/render/MKHTMLOutput.h"

#include <algorithm>
#include <cstring>

namespace DuvavozeZiz {

namespace {

// Small documents start with this much room; large ones double from it.
constexpr qsizetype kFirstCapacity = 1024;

}  // namespace

QString MKHTMLOutput::Take() {
  // Never grown means nothing was written: the null string, as an empty
  // QString that was only ever appended empty pieces would be.
  if (mData) mBuffer.resize(mSize);
  QString text = std::move(mBuffer);
  mBuffer = QString();
  mData = nullptr;
  mSize = 0;
  mCapacity = 0;
  return text;
}

void MKHTMLOutput::Grow(qsizetype units) {
  const qsizetype capacity = std::max({2 * mCapacity, mSize + units, kFirstCapacity});
  mBuffer.resize(capacity);
  mData = reinterpret_cast<char16_t*>(mBuffer.data());
  mCapacity = capacity;
}

void MKHTMLOutput::Append(QStringView text) {
  if (text.isEmpty()) return;
  char16_t* out = Reserve(text.size());
  std::memcpy(out, text.utf16(), size_t(text.size()) * sizeof(char16_t));
  mSize += text.size();
}

void MKHTMLOutput::AppendSpaces(qsizetype count) {
  if (count <= 0) return;
  char16_t* out = Reserve(count);
  std::fill(out, out + count, u' ');
  mSize += count;
}

void MKHTMLOutput::Append(std::u32string_view text) {
  if (text.empty()) return;
  char16_t* out = Reserve(2 * qsizetype(text.size()));
  for (char32_t c : text) out = Put(out, c);
  Commit(out);
}

void MKHTMLOutput::AppendEscaped(std::u32string_view text) {
  if (text.empty()) return;
  char16_t* out = Reserve(6 * qsizetype(text.size()));
  for (char32_t c : text) out = PutEscaped(out, c);
  Commit(out);
}

char16_t* MKHTMLOutput::PutEntity(char16_t* out, char32_t c) {
  const std::u16string_view entity = c == U'&'   ? u"&amp;"
                                     : c == U'"' ? u"&quot;"
                                     : c == U'<' ? u"&lt;"
                                                 : u"&gt;";
  for (char16_t unit : entity) *out++ = unit;
  return out;
}

}  // namespace DuvavozeZiz
