#include "markdown/model/MKText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DuvavozeZiz {

std::u32string ToUtf32(const QString& text) {
  // Sized for one code point per unit, filled through a pointer, then cut to
  // what the surrogate pairs left.
  std::u32string result(size_t(text.size()), U'\0');
  result.resize(ToUtf32(text, result.data(), nullptr));
  return result;
}

size_t ToUtf32(const QString& text, char32_t* const begin, std::vector<size_t>* breaks) {
  char32_t* out = begin;
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = p + text.size();
  while (p < end) {
#if defined(__SSE2__)
    // Eight units at a time while none of them is a surrogate (or, when
    // breaks are asked for, a line break), which is nearly all text: each
    // widens to its code point as it stands. A step that meets one keeps
    // the units before it and leaves it to the unit-by-unit code below; the
    // eight are stored whole, since the output never runs ahead of the input.
    const __m128i surrogateMask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogateBits = _mm_set1_epi16(short(0xD800));
    const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
    const __m128i carriageReturn = _mm_set1_epi16(short(u'\r'));
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i stops = _mm_cmpeq_epi16(_mm_and_si128(units, surrogateMask), surrogateBits);
      if (breaks) {
        stops =
            _mm_or_si128(stops, _mm_or_si128(_mm_cmpeq_epi16(units, lineFeed), _mm_cmpeq_epi16(units, carriageReturn)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(units, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(units, zero));
      const int mask = _mm_movemask_epi8(stops);
      if (mask != 0) {
        const int kept = __builtin_ctz(unsigned(mask)) / 2;
        p += kept;
        out += kept;
        break;
      }
      p += 8;
      out += 8;
    }
    if (p == end) break;
#endif
    const char16_t u = *p++;
    if (!QChar::isSurrogate(u)) {
      if (breaks && (u == u'\n' || u == u'\r')) breaks->push_back(size_t(out - begin));
      *out++ = u;
    } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
      *out++ = QChar::surrogateToUcs4(u, *p++);
    } else {
      *out++ = U'\xFFFD';
    }
  }
  return size_t(out - begin);
}

QString ToQString(std::u32string_view text) {
  qsizetype units = qsizetype(text.size());
  for (char32_t c : text) units += (c >= 0x10000 && c <= 0x10FFFF) ? 1 : 0;
  QString result(units, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(result.data());
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\xFFFD';
    if (c >= 0x10000) {
      *out++ = QChar::highSurrogate(c);
      *out++ = QChar::lowSurrogate(c);
    } else {
      *out++ = char16_t(c);
    }
  }
  return result;
}

std::string ToUtf8(std::u32string_view text) { return ToQString(text).toStdString(); }

}  // namespace DuvavozeZiz
