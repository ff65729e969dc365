#include "base/Utf8Text.h"

#include "base/LargeBuffers.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace Utf8Text {

namespace {

// Below this the heap serves the memory from pages already in use.
constexpr qsizetype kLarge = qsizetype(1) << 20;

QString DecodeLarge(std::string_view utf8) {
  // One UTF-16 unit at most for every byte.
  QString text = LargeBuffers::UninitializedString(qsizetype(utf8.size()));
  // Stateless: the whole text in one call, as fromUtf8 reads it.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QChar* end = decoder.appendToBuffer(text.data(), QByteArrayView(utf8.data(), qsizetype(utf8.size())));
  text.truncate(end - text.constData());
  // Text far from ASCII leaves much of the room unused.
  if (text.size() < qsizetype(utf8.size()) / 4 * 3) text.squeeze();
  return text;
}

}  // namespace

QString Decode(std::string_view utf8) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  qsizetype marks = 0;
  while (utf8.substr(size_t(marks) * kMark.size()).starts_with(kMark)) ++marks;
  const std::string_view rest = utf8.substr(size_t(marks) * kMark.size());
  // The decoder would drop a mark at the start too; none is left there.
  QString text =
      qsizetype(rest.size()) >= kLarge ? DecodeLarge(rest) : QString::fromUtf8(rest.data(), qsizetype(rest.size()));
  if (marks > 0) text.prepend(QString(marks, QChar(0xFEFF)));
  return text;
}

QByteArray Encode(QStringView text) {
  if (text.size() < kLarge / 2) return text.toUtf8();
  QByteArray bytes = LargeBuffers::UninitializedBytes(EncodedSize(text));
  char* out = bytes.data();
  // QStringEncoder writes a lone surrogate as U+FFFD where toUtf8 writes
  // "?": the text goes through toUtf8 a piece at a time instead, never
  // splitting a surrogate pair.
  constexpr qsizetype kPiece = 32 * 1024;
  for (qsizetype at = 0; at < text.size();) {
    qsizetype take = std::min(kPiece, text.size() - at);
    if (at + take < text.size() && text[at + take - 1].isHighSurrogate()) --take;
    const QByteArray piece = text.sliced(at, take).toUtf8();
    std::memcpy(out, piece.constData(), size_t(piece.size()));
    out += piece.size();
    at += take;
  }
  return bytes;
}

namespace {

// Whether the 64 bytes from p are all ASCII.
bool AsciiBlock(const unsigned char* p) {
  unsigned char high = 0;
  for (int k = 0; k < 64; ++k) high |= p[k];
  return high < 0x80;
}

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Steps through UTF-8 of characters below 256 only: block(p) for each whole
// block of 64 ASCII bytes, one(c) for every other character. False at the
// first byte that is not such a character.
template <class Block, class One>
bool WalkLatin1(std::string_view utf8, Block&& block, One&& one) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    if (i + 64 <= n && AsciiBlock(p + i)) {
      block(p + i);
      i += 64;
      continue;
    }
    const size_t end = std::min(n, i + 64);
    while (i < end) {
      const unsigned char c = p[i];
      if (c < 0x80) {
        one(c);
        ++i;
      } else if ((c == 0xC2 || c == 0xC3) && i + 1 < n && Continuation(p[i + 1])) {
        one(static_cast<unsigned char>(((c & 0x03) << 6) | (p[i + 1] & 0x3F)));
        i += 2;
      } else {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

qsizetype Latin1Size(std::string_view utf8) {
  qsizetype characters = 0;
  const bool latin1 = WalkLatin1(
      utf8, [&](const unsigned char*) { characters += 64; }, [&](unsigned char) { ++characters; });
  return latin1 ? characters : -1;
}

void DecodeLatin1(std::string_view utf8, unsigned char* out) {
  WalkLatin1(
      utf8,
      [&](const unsigned char* block) {
        std::memcpy(out, block, 64);
        out += 64;
      },
      [&](unsigned char c) { *out++ = c; });
}

qsizetype EncodedSize(QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  qsizetype bytes = 0;
  // The exact count from i on, to `end` or one unit past it when a pair
  // straddles it; returns where it stopped.
  const auto exact = [&](qsizetype i, qsizetype end) {
    for (; i < end; ++i) {
      const char16_t c = p[i];
      if (c < 0x80) {
        ++bytes;
      } else if (c < 0x800) {
        bytes += 2;
      } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        bytes += 4;
        ++i;
      } else {
        bytes += QChar::isSurrogate(c) ? 1 : 3;
      }
    }
    return i;
  };
  // Blocks without a surrogate are counted branch-free, which the compiler
  // vectorises: a 10 MB text is counted in a few milliseconds.
  constexpr qsizetype kBlock = 32;
  qsizetype i = 0;
  while (i + kBlock <= n) {
    unsigned extra = 0;
    unsigned surrogates = 0;
    for (qsizetype k = 0; k < kBlock; ++k) {
      const char16_t c = p[i + k];
      extra += unsigned(c >= 0x80) + unsigned(c >= 0x800);
      surrogates |= unsigned((c & 0xF800) == 0xD800);
    }
    if (surrogates == 0) {
      bytes += kBlock + extra;
      i += kBlock;
    } else {
      i = exact(i, i + kBlock);
    }
  }
  exact(i, n);
  return bytes;
}

}  // namespace Utf8Text
