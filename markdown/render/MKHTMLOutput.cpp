#include "markdown/render/MKHTMLOutput.h"

#include "base/LargeBuffers.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DuvavozeZiz {

namespace {

// Small documents start with this much room; large ones double from it.
constexpr qsizetype kFirstCapacity = 1024;

}  // namespace

QString MKHTMLOutput::Take() {
  // Nothing written is the null string, as an empty QString that was only
  // ever appended empty pieces would be, whatever room was made ahead.
  QString text;
  if (mSize > 0) {
    mBuffer.resize(mSize);
    text = std::move(mBuffer);
  }
  mBuffer = QString();
  mData = nullptr;
  mSize = 0;
  mCapacity = 0;
  return text;
}

void MKHTMLOutput::Grow(qsizetype units) {
  const qsizetype capacity = std::max({2 * mCapacity, mSize + units, kFirstCapacity});
  const size_t bytes = size_t(capacity) * sizeof(char16_t);
  if (bytes < LargeBuffers::kWorthFrom) {
    mBuffer.resize(capacity);
  } else {
    // A large output is written from start to end, so it asks for huge
    // pages: only the stretch written is ever backed, 2 MB at a time. It
    // moves to new room when it grows: grown in place, the advice has split
    // its mapping, so the system cannot move it whole and the allocator
    // copies it into plain pages, one fault every 4 KB.
    QString grown = LargeBuffers::UninitializedString(capacity);
    if (mSize > 0) std::memcpy(static_cast<void*>(grown.data()), mData, size_t(mSize) * sizeof(char16_t));
    mBuffer = std::move(grown);
  }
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
  const char32_t* p = text.data();
  const char32_t* const end = p + text.size();
#if defined(__SSE2__)
  // Four code points a step while none is escaped or outside U+0000 to
  // U+D7FF, which is nearly all code and prose: each is then its own UTF-16
  // unit. A step that meets another goes unit by unit.
  const __m128i below = _mm_set1_epi32(0xD800);
  const __m128i negative = _mm_set1_epi32(-1);
  const __m128i ampersand = _mm_set1_epi32(int(U'&'));
  const __m128i quote = _mm_set1_epi32(int(U'"'));
  const __m128i less = _mm_set1_epi32(int(U'<'));
  const __m128i greater = _mm_set1_epi32(int(U'>'));
  const __m128i bias32 = _mm_set1_epi32(0x8000);
  const __m128i bias16 = _mm_set1_epi16(short(0x8000));
  while (end - p >= 4) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i inRange = _mm_and_si128(_mm_cmplt_epi32(chars, below), _mm_cmpgt_epi32(chars, negative));
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(chars, ampersand), _mm_cmpeq_epi32(chars, quote)),
                                         _mm_or_si128(_mm_cmpeq_epi32(chars, less), _mm_cmpeq_epi32(chars, greater)));
    if (_mm_movemask_epi8(_mm_andnot_si128(special, inRange)) != 0xFFFF) {
      for (int k = 0; k < 4; ++k) out = PutEscaped(out, *p++);
      continue;
    }
    // Narrowed through a signed pack: shifted down by 0x8000 and back up.
    const __m128i shifted = _mm_sub_epi32(chars, bias32);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_add_epi16(_mm_packs_epi32(shifted, shifted), bias16));
    out += 4;
    p += 4;
  }
#endif
  for (; p < end; ++p) out = PutEscaped(out, *p);
  Commit(out);
}

void MKHTMLOutput::AppendEscaped(std::u16string_view units) {
  if (units.empty()) return;
  char16_t* out = Reserve(6 * qsizetype(units.size()));
  const char16_t* p = units.data();
  const char16_t* const end = p + units.size();
#if defined(__SSE2__)
  // Eight units a step while none is escaped: they are copied as they stand.
  const __m128i ampersand = _mm_set1_epi16(short(u'&'));
  const __m128i quote = _mm_set1_epi16(short(u'"'));
  const __m128i less = _mm_set1_epi16(short(u'<'));
  const __m128i greater = _mm_set1_epi16(short(u'>'));
  while (end - p >= 8) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chars, ampersand), _mm_cmpeq_epi16(chars, quote)),
                                         _mm_or_si128(_mm_cmpeq_epi16(chars, less), _mm_cmpeq_epi16(chars, greater)));
    if (_mm_movemask_epi8(special) != 0) {
      for (int k = 0; k < 8; ++k) out = PutEscaped(out, *p++);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
    out += 8;
    p += 8;
  }
#endif
  for (; p < end; ++p) out = PutEscaped(out, *p);
  Commit(out);
}

char16_t* MKHTMLOutput::PutEntity(char16_t* out, char32_t c) {
  const std::u16string_view entity = c == U'&' ? u"&amp;" : c == U'"' ? u"&quot;" : c == U'<' ? u"&lt;" : u"&gt;";
  for (char16_t unit : entity) *out++ = unit;
  return out;
}

}  // namespace DuvavozeZiz
