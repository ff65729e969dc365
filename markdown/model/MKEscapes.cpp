/*
 * Answers character-class questions for Markdown text and removes backslash escapes. Membership
 * tables built at compile time from the included character strings make the per-character tests a
 * bounds check and one lookup. The escape tests look backwards and count the backslashes in front
 * of a position, while Unescape walks forwards and compacts the string in place.
 */
#include "markdown/model/MKEscapes.h"

#include "markdown/model/StringExtensions.h"

#include <array>

namespace DuvavozeZiz {

namespace {

#include "markdown/entities/MKCharacterTables.inc"

// Evaluated at compile time for the tables below, so a member of 128 or above stops the build
// instead of writing past the array.
constexpr std::array<bool, 128> MakeMembership(std::u32string_view members, bool foldLetters) {
  std::array<bool, 128> table{};
  for (char32_t c : members) {
    table[c] = true;
    // Upper and lower case ASCII letters lie 32 apart: "a" (97) also marks "A" (65).
    if (foldLetters && c >= U'a' && c <= U'z') table[c - 32] = true;
  }
  return table;
}

constexpr auto kEscapable = MakeMembership(kEscapableCharacters, false);
constexpr auto kEmailPartOne = MakeMembership(kEmailPartOneCharacters, true);

// Counts the unbroken run of backslashes that ends just before the position. Callers need its
// parity: in a run of three, two pair up and the third escapes the character, while a run of two
// leaves it unescaped.
qint64 BackslashRunBefore(const MKCharacterArray& characters, qint64 position) {
  qint64 count = 0;
  for (qint64 i = position - 1; i >= 0 && characters[size_t(i)].Value() == U'\\'; --i) ++count;
  return count;
}

}  // namespace

std::u32string_view EscapableCharacters() { return kEscapableCharacters; }

// The range test must come first, as it keeps the index inside the 128 entries.
bool IsEscapable(char32_t c) { return c < 128 && kEscapable[c]; }

bool IsEscapable(std::u32string_view text) { return text.size() == 1 && IsEscapable(text[0]); }

bool IsPunctuation(char32_t c) { return IsEscapable(c); }

bool IsPunctuation(const MKCharacter& character) { return IsEscapable(character.Value()); }

// Accepts a position equal to the size, which asks whether the end of the text follows an odd run;
// IsMarkdownEscaped answers false there.
bool IsEscaped(const MKCharacterArray& characters, qint64 position) {
  if (position <= 0 || position > qint64(characters.size())) return false;
  return BackslashRunBefore(characters, position) % 2 == 1;
}

bool IsMarkdownEscaped(const MKCharacterArray& characters, qint64 position) {
  if (position <= 0 || position >= qint64(characters.size())) return false;
  return BackslashRunBefore(characters, position) % 2 == 1;
}

bool IsMarkdownEscaped(std::u32string_view characters, qint64 position) {
  if (position <= 0 || position >= qint64(characters.size())) return false;
  qint64 count = 0;
  for (qint64 i = position - 1; i >= 0 && characters[size_t(i)] == U'\\'; --i) ++count;
  return count % 2 == 1;
}

void Unescape(std::u32string& text) {
  const size_t first = text.find(U'\\');
  if (first == std::u32string::npos) return;
  // One pass: the escaped character is copied and skipped, so it never
  // escapes what follows it.
  size_t out = first;
  for (size_t i = first; i < text.size(); ++i) {
    // A backslash before a character that is not escapable, or at the very end, fails this test
    // and is copied as it stands.
    if (text[i] == U'\\' && i + 1 < text.size() && IsEscapable(text[i + 1])) ++i;
    text[out++] = text[i];
  }
  text.resize(out);
}

std::span<const std::u32string_view> HTMLTagNames() { return kHTMLBlockTagNames; }

bool IsHTMLTagName(std::u32string_view name) {
  // The upper limit matches the buffer below, so the copy cannot overrun it.
  if (name.empty() || name.size() > 10) return false;
  char32_t upper[10];
  for (size_t i = 0; i < name.size(); ++i) {
    const char32_t c = name[i];
    // Only ASCII letters are folded; the comparison below is exact, so table entries match only in
    // upper case.
    upper[i] = (c >= U'a' && c <= U'z') ? c - 32 : c;
  }
  const std::u32string_view key(upper, name.size());
  for (std::u32string_view member : kHTMLBlockTagNames) {
    if (member == key) return true;
  }
  return false;
}

std::u32string_view EmailPartOneCharacters() { return kEmailPartOneCharacters; }

bool IsEmailPartOneCharacter(char32_t c) { return c < 128 && kEmailPartOne[c]; }

}  // namespace DuvavozeZiz
