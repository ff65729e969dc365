#include "markdown/model/MKEntities.h"

#include "markdown/entities/CharacterReferences.h"
#include "markdown/model/MKEscapes.h"
#include "markdown/model/StringExtensions.h"

namespace DuvavozeZiz {

namespace {

using StringExtensions::IsASCIILetterOrDigit;
using StringExtensions::IsDigit;
using StringExtensions::IsHexDigit;

char32_t Checked(quint64 value) {
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return U'\xFFFD';
  return char32_t(value);
}

quint64 DigitValue(char32_t c) {
  if (c <= U'9') return c - U'0';
  if (c <= U'F') return c - U'A' + 10;
  return c - U'a' + 10;
}

// Reads a reference whose "&" is at `at`; on success gives its value and the
// index of its ";".
bool ReadReference(std::u32string_view text, size_t at, char32_t& value, size_t& semicolon) {
  const size_t n = text.size();
  auto element = [&](size_t k) { return k < n ? text[k] : kNoCharacter; };
  if (element(at + 1) == U'#') {
    const bool hex = element(at + 2) == U'x' || element(at + 2) == U'X';
    const size_t first = hex ? at + 3 : at + 2;
    const size_t limit = hex ? 6 : 7;
    const quint64 base = hex ? 16 : 10;
    size_t k = first;
    quint64 number = 0;
    while (k < first + limit && (hex ? IsHexDigit(element(k)) : IsDigit(element(k)))) {
      number = number * base + DigitValue(text[k]);
      ++k;
    }
    if (k == first || element(k) != U';') return false;
    value = Checked(number);
    semicolon = k;
    return true;
  }
  size_t k = at + 1;
  while (k < at + 1 + size_t(CharacterReferences::kLongestName) && IsASCIILetterOrDigit(element(k))) ++k;
  if (k == at + 1 || element(k) != U';') return false;
  const auto found = CharacterReferences::Find(text.substr(at + 1, k - at - 1));
  if (!found) return false;
  value = *found;
  semicolon = k;
  return true;
}

// Appends the value of the reference whose "&" is at `i` and moves `i` past
// its ";". False, with nothing changed, when no reference stands there.
bool TakeReference(std::u32string_view text, size_t& i, std::u32string& result) {
  char32_t value = 0;
  size_t semicolon = 0;
  if (!ReadReference(text, i, value, semicolon)) return false;
  result.push_back(value);
  i = semicolon + 1;
  return true;
}

// Whether the element at `at` stands behind an odd run of backslashes.
bool IsEscapedInSource(std::u32string_view text, size_t at) {
  size_t run = 0;
  for (size_t k = at; k > 0 && text[k - 1] == U'\\'; --k) ++run;
  return run % 2 == 1;
}

}  // namespace

std::u32string ReplaceEntities(std::u32string_view text) {
  if (text.find(U'&') == std::u32string_view::npos || text.find(U';') == std::u32string_view::npos) {
    return std::u32string(text);
  }
  // One pass that writes the result as it goes, never reading decoded text again.
  std::u32string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == U'&' && i + 1 < text.size() && !IsEscapedInSource(text, i) && TakeReference(text, i, result)) continue;
    result.push_back(c);
    ++i;
  }
  return result;
}

std::u32string DecodeMarkdownText(std::u32string_view text) {
  if (text.find(U'&') == std::u32string_view::npos && text.find(U'\\') == std::u32string_view::npos) {
    return std::u32string(text);
  }
  std::u32string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == U'\\' && i + 1 < text.size() && IsEscapable(text[i + 1])) {
      result.push_back(text[i + 1]);
      i += 2;
      continue;
    }
    if (c == U'&' && TakeReference(text, i, result)) continue;
    result.push_back(c);
    ++i;
  }
  return result;
}

}  // namespace DuvavozeZiz
