#pragma once

// Character-class tests and slicing shared by the Markdown parsers and the
// renderer.
//
// Each test comes in two forms: on one code point (kNoCharacter, the missing
// character, fails every class) and on a text, where the classes that need
// exactly one character fail for the empty text and for longer texts. All
// comparisons are exact and case-sensitive; the classes are ASCII only.

#include "markdown/model/LineText.h"
#include "markdown/model/MKTypes.h"

#include <initializer_list>

namespace DuvavozeZiz::StringExtensions {

// The text split into code points (the engine's character array).
std::u32string CharacterArray(const QString& text);

constexpr bool IsASCII(char32_t c) { return c <= 0x7F; }
constexpr bool IsASCIILetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }
constexpr bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
constexpr bool IsASCIILetterOrDigit(char32_t c) { return IsASCIILetter(c) || IsDigit(c); }
constexpr bool IsASCIILetterOrDigitOrHyphen(char32_t c) { return IsASCIILetterOrDigit(c) || c == U'-'; }
constexpr bool IsHexDigit(char32_t c) { return IsDigit(c) || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f'); }
// Every ASCII character that upper-casing leaves unchanged: all but a-z.
constexpr bool IsUppercaseASCIICharacter(char32_t c) { return IsASCII(c) && !(c >= U'a' && c <= U'z'); }
constexpr bool IsUppercaseASCIILetter(char32_t c) { return c >= U'A' && c <= U'Z'; }

// Judged by the first character; the empty text is not ASCII.
bool IsASCII(std::u32string_view text);
bool IsASCIILetter(std::u32string_view text);
bool IsASCIILetterOrDigit(std::u32string_view text);
bool IsASCIILetterOrDigitOrHyphen(std::u32string_view text);
bool IsDigit(std::u32string_view text);
bool IsHexDigit(std::u32string_view text);
// At most one character: the empty text is not ASCII, so it fails.
bool IsUppercaseASCIICharacter(std::u32string_view text);
bool IsUppercaseASCIILetter(std::u32string_view text);

// True when the text equals one of the candidates; false without candidates.
bool IsExactly(std::u32string_view text, std::initializer_list<std::u32string_view> candidates);

// The characters from `start` to the end; empty when start is at or past the
// end. A start below 0 raises MKException.
std::u32string MiddleCharacters(LineText text, qint64 start);

// `count` characters from `start`; empty for a count of 0 or less. A range
// that does not lie inside the text raises MKException, so callers check the
// length first.
std::u32string MiddleCharacters(LineText text, qint64 start, qint64 count);

}  // namespace DuvavozeZiz::StringExtensions
