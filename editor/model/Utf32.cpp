#include "editor/model/Utf32.h"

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

void Write(char32_t* out, QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      *out++ = QChar::surrogateToUcs4(c, p[i + 1]);
      ++i;
    } else {
      *out++ = c;
    }
  }
}

std::u32string FromQString(QStringView text) {
  std::u32string out;
  Append(out, text);
  return out;
}

void AppendTo(QString& out, std::u32string_view text) {
  qsizetype extra = 0;
  for (char32_t c : text)
    if (c > 0xFFFF) ++extra;
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(text.size()) + extra);
  char16_t* d = reinterpret_cast<char16_t*>(out.data()) + start;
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

qsizetype Count(QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  qsizetype count = 0;
  for (qsizetype i = 0; i < n; ++i, ++count) {
    if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) ++i;
  }
  return count;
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
