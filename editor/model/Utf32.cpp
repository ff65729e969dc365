#include "editor/model/Utf32.h"

#include <algorithm>

namespace DerizeVizo::Utf32 {

void Append(std::u32string& out, QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  out.reserve(out.size() + static_cast<size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      out.push_back(QChar::surrogateToUcs4(c, p[i + 1]));
      ++i;
    } else {
      out.push_back(c);
    }
  }
}

namespace {

// Blocks of this many UTF-16 units are checked for surrogates at once; a
// block without any converts unit by unit, which the compiler vectorises.
constexpr qsizetype kBlock = 32;

bool BlockHasSurrogate(const char16_t* p) {
  unsigned found = 0;
  for (qsizetype k = 0; k < kBlock; ++k) found |= (p[k] & 0xF800u) == 0xD800u;
  return found != 0;
}

}  // namespace

qsizetype Write(char32_t* out, QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  char32_t* const first = out;
  qsizetype i = 0;
  while (i < n) {
    if (n - i >= kBlock && !BlockHasSurrogate(p + i)) {
      for (qsizetype k = 0; k < kBlock; ++k) out[k] = p[i + k];
      out += kBlock;
      i += kBlock;
      continue;
    }
    // Unit by unit up to the end of this block (or of the text).
    const qsizetype stop = std::min(n, i + kBlock);
    while (i < stop) {
      const char16_t c = p[i];
      if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        *out++ = QChar::surrogateToUcs4(c, p[i + 1]);
        i += 2;
      } else {
        *out++ = c;
        ++i;
      }
    }
  }
  return out - first;
}

qsizetype Count(QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  qsizetype pairs = 0;
  for (qsizetype i = 0; i + 1 < n; ++i) {
    // (A low surrogate that completes a pair cannot start another one.)
    const bool pair = QChar::isHighSurrogate(p[i]) && QChar::isLowSurrogate(p[i + 1]);
    pairs += pair;
    i += pair;
  }
  return n - pairs;
}

char32_t First(QStringView text) {
  if (text.isEmpty()) return 0;
  const char16_t* p = text.utf16();
  if (text.size() > 1 && QChar::isHighSurrogate(p[0]) && QChar::isLowSurrogate(p[1]))
    return QChar::surrogateToUcs4(p[0], p[1]);
  return p[0];
}

std::u32string FromQString(QStringView text) {
  std::u32string out;
  Append(out, text);
  return out;
}

void AppendTo(QString& out, std::u32string_view text) {
  qsizetype extra = 0;
  for (char32_t c : text) extra += c > 0xFFFF;
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(text.size()) + extra);
  char16_t* d = reinterpret_cast<char16_t*>(out.data()) + start;
  if (extra == 0) {
    // The usual case: one unit per character, narrowed in one vectorised pass.
    for (size_t i = 0; i < text.size(); ++i) d[i] = static_cast<char16_t>(text[i]);
    return;
  }
  for (char32_t c : text) {
    if (c > 0xFFFF && c <= 0x10FFFF) {
      *d++ = QChar::highSurrogate(c);
      *d++ = QChar::lowSurrogate(c);
    } else if (c > 0x10FFFF) {
      *d++ = 0xFFFD;
      *d++ = 0xFFFD;  // keeps the reserved size; never stored by the buffer
    } else {
      *d++ = static_cast<char16_t>(c);
    }
  }
}

QString ToQString(std::u32string_view text) {
  QString out;
  AppendTo(out, text);
  return out;
}

OffsetMapper::OffsetMapper(QStringView text) { Reset(text); }

void OffsetMapper::Reset(QStringView text) {
  mText = text;
  mUnits = 0;
  mPoints = 0;
  mHasSurrogates = false;
  const char16_t* p = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    if (QChar::isSurrogate(p[i])) {
      mHasSurrogates = true;
      break;
    }
  }
}

qsizetype OffsetMapper::ToCodePoints(qsizetype utf16Index) {
  if (!mHasSurrogates) return utf16Index;
  const char16_t* p = mText.utf16();
  const qsizetype n = mText.size();
  if (utf16Index > n) utf16Index = n;
  if (utf16Index < 0) utf16Index = 0;
  auto pairAt = [&](qsizetype i) {
    return QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]);
  };
  while (mUnits < utf16Index) {
    mUnits += pairAt(mUnits) ? 2 : 1;
    ++mPoints;
  }
  while (mUnits > utf16Index) {
    // Step back one code point: a low surrogate preceded by a high one is one point.
    if (mUnits >= 2 && pairAt(mUnits - 2))
      mUnits -= 2;
    else
      mUnits -= 1;
    --mPoints;
  }
  // A position inside a surrogate pair maps to the pair itself.
  return mPoints;
}

}  // namespace DerizeVizo::Utf32
