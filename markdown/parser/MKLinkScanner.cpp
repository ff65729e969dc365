/*
 * Reads the label, destination and title of a link reference definition, each from an index the
 * caller passes and gets back moved. A label or title leaves the index on its closing delimiter, a
 * destination one past its last character, so the caller steps on differently after each. A false
 * answer leaves the index as it was. Text is returned with its backslashes still in place, and
 * nothing is kept between calls.
 */
#include "markdown/parser/MKLinkScanner.h"

#include "markdown/model/MKEscapes.h"
#include "markdown/model/MKWhitespace.h"

#include <algorithm>

namespace DuvavozeZiz::MKLinkScanner {

namespace {

bool IsEscapedAt(Characters characters, qint64 index) {
  // An odd run of backslashes directly before the character.
  qint64 count = 0;
  // In "a\\]" two backslashes precede the bracket, so it is not escaped and closes the label; with
  // one it would be text.
  for (qint64 i = index - 1; i >= 0 && characters[size_t(i)].Value() == U'\\'; --i) ++count;
  return index > 0 && count % 2 == 1;
}

// Gives one output character for each input character, so the length equals `count`. A line ending
// has no ordinary value and is written as a newline, which IsLabelTrimmed relies on.
std::u32string Text(Characters characters, qint64 start, qint64 count) {
  std::u32string text;
  text.reserve(size_t(std::max<qint64>(count, 0)));
  for (qint64 i = start; i < start + count; ++i) {
    const MKCharacter& c = characters[size_t(i)];
    text += c.IsLineEnding() ? U'\n' : c.Value();
  }
  return text;
}

bool IsLabelTrimmed(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

std::u32string Trimmed(const std::u32string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsLabelTrimmed(text[begin])) ++begin;
  while (end > begin && IsLabelTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool ParseLinkLabel(Characters characters, qint64& position, LinkLabel& result) {
  const qint64 last = qint64(characters.size()) - 1;
  // At least four characters must remain, as in "[a]:", so a bare "[a]" at the end of the text is
  // refused.
  if (position < 0 || last < position + 3) return false;
  if (characters[size_t(position)].Value() != U'[') return false;
  result = LinkLabel();
  const qint64 start = position;
  const MKCharacter startChar = characters[size_t(position + 1)];
  // The limit is an index into `characters`: for a label at 0 the closing bracket may stand at
  // 1000 at the latest, with 999 characters inside.
  const qint64 limit = std::min<qint64>(last, 1000);
  // Set by the first character that is not white space, escaped brackets included; "[ ]" is
  // refused.
  bool content = false;
  qint64 close = -1;
  for (qint64 i = position + 1; i <= limit; ++i) {
    const MKCharacter& c = characters[size_t(i)];
    if (c.Value() == U'[') {
      if (!IsEscapedAt(characters, i)) return false;
      content = true;
    } else if (c.Value() == U']') {
      if (IsEscapedAt(characters, i)) {
        content = true;
      } else {
        if (!content) return false;
        close = i;
        break;
      }
    } else if (!content && !IsMarkdownWhitespace(c, false)) {
      content = true;
    }
  }
  if (close < 0) return false;
  const std::u32string trimmed = Trimmed(Text(characters, position + 1, close - position - 1));
  if (trimmed.empty()) return false;
  // Counts the trimmed text before its inner white space is collapsed, plus the two brackets: "[ a
  // b ]" gives 6.
  result.Length = qint64(trimmed.size()) + 2;
  result.Label = CollapseInternalWhitespace(trimmed);
  result.Start = start;
  result.StartChar = startChar;
  position = close;
  return true;
}

bool ParseLinkDestination(Characters characters, qint64& position, LinkDestination& result) {
  const qint64 last = qint64(characters.size()) - 1;
  if (position < 0 || last < position) return false;
  result = LinkDestination();
  if (characters[size_t(position)].Value() == U'<') {
    for (qint64 i = position + 1; i <= last; ++i) {
      const MKCharacter& c = characters[size_t(i)];
      if (c.IsLineEnding()) return false;
      if (c.Value() == U'>' && !IsEscapedAt(characters, i)) {
        result.Destination = Text(characters, position + 1, i - position - 1);
        // The brackets are left out of the length but passed by the index: "<ab>" at 4 gives
        // length 2 and position 8. "<>" is accepted as an empty destination.
        result.Length = qint64(result.Destination.size());
        position = i + 1;
        return true;
      }
      if (c.Value() == U'<' && !IsEscapedAt(characters, i)) return false;
    }
    return false;
  }
  qint64 opened = 0, closed = 0;
  // Stays one past the end when no space or line ending stops the scan, so the caller must check
  // `position` before reading there.
  qint64 end = last + 1;
  for (qint64 i = position; i <= last; ++i) {
    const MKCharacter& c = characters[size_t(i)];
    if (c.IsLineEnding() || c.Value() == U' ') {
      end = i;
      break;
    }
    if (c.Value() == U'(' && !IsEscapedAt(characters, i))
      ++opened;
    else if (c.Value() == U')' && !IsEscapedAt(characters, i))
      ++closed;
    else if (c.Value() == U'\t' || c.Value() == 0)
      return false;
  }
  // A destination that is not in angle brackets is never empty: "[foo]:"
  // with nothing after it on its line is no definition.
  if (opened != closed || end == position) return false;
  result.Destination = Text(characters, position, end - position);
  result.Length = qint64(result.Destination.size());
  position = end;
  return true;
}

// False means that no title opens here. True still needs a look at Valid, which is false for an
// unclosed title or one with text after it on the line.
bool ParseLinkTitle(Characters characters, qint64& position, LinkTitle& result) {
  const qint64 last = qint64(characters.size()) - 1;
  if (position < 0 || last < position + 1) return false;
  result = LinkTitle();
  const MKCharacter& open = characters[size_t(position)];
  if (open.IsLineEnding()) return false;
  const char32_t closing = TitleClosing(open.Value());
  if (closing == 0) return false;
  for (qint64 i = position + 1; i <= last; ++i) {
    if (characters[size_t(i)].Value() != closing || IsEscapedAt(characters, i)) continue;
    // The first unescaped closing delimiter decides, and just white space may follow it on its
    // line. For "a" b in double quotes the answer is an invalid title, with `position` unmoved.
    for (qint64 k = i + 1; k <= last; ++k) {
      const MKCharacter& after = characters[size_t(k)];
      if (after.IsLineEnding()) break;
      if (!IsMarkdownWhitespace(after, false)) {
        result.Valid = false;
        return true;
      }
    }
    result.Title = Text(characters, position + 1, i - position - 1);
    // Unlike a destination's length, this includes both delimiters: a quoted ab gives 4.
    result.Length = qint64(result.Title.size()) + 2;
    result.Start = open.AbsolutePosition();
    result.Valid = true;
    position = i;
    return true;
  }
  result.Valid = false;
  position = last;
  return true;
}

}  // namespace DuvavozeZiz::MKLinkScanner
