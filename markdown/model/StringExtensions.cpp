/*
 * Lifts the tests on one code point to whole texts and cuts slices out of a line's characters. The
 * text forms go through one template, apart from the plain ASCII test, which judges by the first
 * character. Slices come back as strings of their own. A negative start with characters still to
 * take raises an exception instead of being clamped.
 */
#include "markdown/model/StringExtensions.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKText.h"

namespace DuvavozeZiz::StringExtensions {

namespace {

// The parameter's type picks the char32_t overload out of the two functions that share each name.
template <bool (*Test)(char32_t)>
bool One(std::u32string_view text) {
  return text.size() == 1 && Test(text[0]);
}

}  // namespace

std::u32string CharacterArray(const QString& text) { return ToUtf32(text); }

bool IsASCII(std::u32string_view text) { return !text.empty() && IsASCII(text[0]); }
bool IsASCIILetter(std::u32string_view text) { return One<IsASCIILetter>(text); }
bool IsASCIILetterOrDigit(std::u32string_view text) { return One<IsASCIILetterOrDigit>(text); }
bool IsASCIILetterOrDigitOrHyphen(std::u32string_view text) { return One<IsASCIILetterOrDigitOrHyphen>(text); }
bool IsDigit(std::u32string_view text) { return One<IsDigit>(text); }
bool IsHexDigit(std::u32string_view text) { return One<IsHexDigit>(text); }
bool IsUppercaseASCIICharacter(std::u32string_view text) { return One<IsUppercaseASCIICharacter>(text); }
bool IsUppercaseASCIILetter(std::u32string_view text) { return One<IsUppercaseASCIILetter>(text); }

bool IsExactly(std::u32string_view text, std::initializer_list<std::u32string_view> candidates) {
  for (std::u32string_view candidate : candidates) {
    if (text == candidate) return true;
  }
  return false;
}

std::u32string MiddleCharacters(LineText text, qint64 start) {
  if (start < 0) {
    throw MKException(
        QStringLiteral("Cannot take characters from index %1 of a text: the index is negative.").arg(start));
  }
  if (start >= qint64(text.size())) return {};
  return text.substr(size_t(start)).ToU32();
}

std::u32string MiddleCharacters(LineText text, qint64 start, qint64 count) {
  // This comes before the range check, so a count of 0 gives the empty text even with a start of
  // -1.
  if (count <= 0) return {};
  if (start < 0 || start + count > qint64(text.size())) {
    throw MKException(QStringLiteral("Cannot take %1 characters from index %2 of a text of %3 characters.")
                          .arg(count)
                          .arg(start)
                          .arg(qint64(text.size())));
  }
  return text.substr(size_t(start), size_t(count)).ToU32();
}

}  // namespace DuvavozeZiz::StringExtensions
