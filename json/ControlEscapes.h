#pragma once

// Raw control bytes in strings and keys, which only lenient reading lets in,
// and their escapes when written back: LF, CR and TAB always; with `all`,
// every other byte below 0x20 as \u00XX, so the result is strict JSON.

#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace ControlEscapes {

// The most bytes one text byte becomes.
constexpr std::size_t kMaxGrowth = 6;

inline bool HasControl(std::string_view text) {
  // Eight bytes at a time: text is mostly long runs without any.
  constexpr quint64 kOnes = 0x0101010101010101ULL;
  constexpr quint64 kHighs = 0x8080808080808080ULL;
  const char* p = text.data();
  const char* end = p + text.size();
  for (; end - p >= 8; p += 8) {
    quint64 word;
    std::memcpy(&word, p, 8);
    if (((word - kOnes * 0x20) & ~word & kHighs) != 0) return true;
  }
  for (; p < end; ++p) {
    if (static_cast<unsigned char>(*p) < 0x20) return true;
  }
  return false;
}

// The escape of a control byte (kept in `hex` for \u00XX), or nullptr when
// the byte stays as it is.
inline const char* EscapeOf(unsigned char c, bool all, char (&hex)[7]) {
  if (c == '\n') return "\\n";
  if (c == '\r') return "\\r";
  if (c == '\t') return "\\t";
  if (!all) return nullptr;
  static const char digits[] = "0123456789abcdef";
  hex[0] = '\\', hex[1] = 'u', hex[2] = '0', hex[3] = '0';
  hex[4] = digits[c >> 4], hex[5] = digits[c & 15], hex[6] = 0;
  return hex;
}

// The written size of the text.
inline std::size_t EscapedSize(std::string_view text, bool all) {
  std::size_t size = text.size();
  if (!HasControl(text)) return size;
  char hex[7];
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20) continue;
    if (const char* escape = EscapeOf(u, all, hex)) size += std::strlen(escape) - 1;
  }
  return size;
}

// Writes the text escaped at `out` (room for EscapedSize bytes); returns the
// end of what was written.
inline char* PutEscaped(char* out, std::string_view text, bool all) {
  char hex[7];
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20) continue;
    const char* escape = EscapeOf(c, all, hex);
    if (escape == nullptr) continue;
    std::memcpy(out, text.data() + runStart, i - runStart);
    out += i - runStart;
    const std::size_t length = std::strlen(escape);
    std::memcpy(out, escape, length);
    out += length;
    runStart = i + 1;
  }
  std::memcpy(out, text.data() + runStart, text.size() - runStart);
  return out + (text.size() - runStart);
}

}  // namespace ControlEscapes
