/*
 * Works out source positions from a character's line and converts between text and character
 * arrays. Characters store only an index in their line, so a position is computed on each request
 * and needs the line to be alive.
 */
#include "markdown/model/MKCharacter.h"

#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

qint64 MKCharacter::AbsolutePosition() const {
  if (!mLine) throw MKException(QStringLiteral("A character without a line has no position in the source."));
  return mLine->Start + mLocalPosition;
}

qint64 MKCharacter::LineNumber() const {
  if (!mLine) throw MKException(QStringLiteral("A character without a line has no line number."));
  return mLine->Number;
}

MKCharacterArray MKCharacters(std::u32string_view text, const TextLine* line, qint64 start) {
  MKCharacterArray result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) result.emplace_back(text[i], line, start + qint64(i));
  return result;
}

std::u32string ToString(const MKCharacterArray& characters) {
  std::u32string result;
  result.reserve(characters.size());
  for (const MKCharacter& c : characters) result.push_back(c.IsLineEnding() ? U'\n' : c.Value());
  return result;
}

std::u32string ToString(const MKCharacterArray& characters, qint64 start, qint64 length) {
  const qint64 last = qint64(characters.size()) - 1;
  if (last < 0) return {};
  // `end` is inclusive: of 5 characters, start 1 and length 3 give end 3, while start 3 and length
  // 9 are cut to end 4.
  const qint64 end = (length == -1 || start + length > last) ? last : start + length - 1;
  // Emptiness is tested before the sign of the start, so a start of -2 with length 0 returns an
  // empty string instead of throwing.
  if (end - start < 0) return {};
  if (start < 0) {
    throw MKException(
        QStringLiteral("Cannot join characters from index %1: the index is before the first character.").arg(start));
  }
  std::u32string result;
  result.reserve(size_t(end - start + 1));
  for (qint64 i = start; i <= end; ++i) {
    const MKCharacter& c = characters[size_t(i)];
    result.push_back(c.IsLineEnding() ? U'\n' : c.Value());
  }
  return result;
}

}  // namespace DuvavozeZiz
