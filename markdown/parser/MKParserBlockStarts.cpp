// Block starts: what a line opens (block quotes, headings, fences, HTML
// blocks, thematic breaks, list items, indented code), and the conversions
// of an open paragraph into a setext heading.

#include "markdown/parser/MKParser.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKPool.h"
#include "markdown/parser/ParserText.h"

namespace DuvavozeZiz {

using ParserText::IsSpaceOrTab;
using StringExtensions::IsDigit;

// Opens every block that the rest of the current line starts, one per pass, so that a line such as
// "> - a" nests a list item in a quote. Each pass finds the next non-blank character and tries the
// starts in a fixed order; the first match usually adds a child to mContainer and makes it the new
// mContainer. The tests read the line from mNextNWS without moving the offset, so a failed one
// needs no undoing. A paragraph may instead be replaced by a setext heading or a table. The loop
// ends when nothing matches or the container takes text lines.
void MKParser::TryNewBlocks() {
  for (;;) {
    const MKBlockTypes containerType = mContainer->Type;
    if (containerType == MKBlockTypes::FencedCode || containerType == MKBlockTypes::IndentedCode ||
        containerType == MKBlockTypes::HTMLBlock) {
      return;
    }
    FindNextNonWhitespace();
    // Four columns of indentation rule out every start below except indented code.
    const bool indented = mCurrentIndent >= 4;
    const bool blank = mCurrentChar == kNoCharacter;
    const bool inParagraph = containerType == MKBlockTypes::Paragraph;
    const TextLine& line = *mCurrentLine;
    const char32_t c = mCurrentChar;

    std::optional<ATXHeader> atx;
    std::optional<CodeFence> fence;
    qint64 htmlType = 0;
    qint64 setextLevel = 0;
    std::shared_ptr<MKListData> listData;

    if (!indented && c == U'>') {
      const MKCharacter marker(U'>', mCurrentLine, mNextNWS);
      // The distance is taken from mCurrentOffset, which may still stand before the indentation,
      // so the step covers both the indentation and the marker.
      AdvanceOffset(mNextNWS + 1 - mCurrentOffset, false);
      const bool spaced = AdvanceOptionalSpace();
      mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::BlockQuote, spaced ? -2 : -1);
      auto* quote = static_cast<MKBlockQuote*>(mContainer.get());
      quote->AbsoluteOpenerStart = line.Start + mNextNWS;
      quote->LocalOpenerStart = mNextNWS;
      quote->OpeningDelimiters.push_back(marker);
    } else if (!indented && c == U'#' && IsATXHeader(atx)) {
      AdvanceOffset(mNextNWS + atx->Length - mCurrentOffset, false);
      mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::ATXHeading, -atx->Length);
      auto* heading = static_cast<MKATXHeadingBlock*>(mContainer.get());
      heading->OpeningSequenceLocalStart = mNextNWS;
      heading->OpeningSequenceAbsoluteStart = line.Start + mNextNWS;
      heading->Level = atx->Level;
      heading->OpeningSequenceLength = atx->Length;
      heading->ClosingSequenceCount = atx->ClosingSequenceCount;
      // A start of -1 means that the heading has no closing sequence; otherwise the absolute start
      // is the local one plus the start of the line.
      if (atx->ClosingSequenceStart > -1) {
        heading->ClosingSequenceAbsoluteStart = atx->ClosingSequenceStart + line.Start;
        heading->ClosingSequenceLocalStart = atx->ClosingSequenceStart;
      } else {
        heading->ClosingSequenceAbsoluteStart = -1;
        heading->ClosingSequenceLocalStart = -1;
      }
    } else if (!indented && (c == U'`' || c == U'~') && IsCodeFenceOpening(c, fence)) {
      mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::FencedCode, 0);
      auto* code = static_cast<MKFencedCodeBlock*>(mContainer.get());
      code->OpeningFenceLocalStart = mNextNWS;
      code->FenceChar = fence->FenceChar;
      code->FenceLength = fence->FenceLength;
      // Has to be worked out before the offset moves past the fence: with the offset at 0 and a
      // fence at 2, it is 2.
      code->FenceOffset = mNextNWS - mCurrentOffset;
      AdvanceOffset(mNextNWS + fence->FenceLength - mCurrentOffset, false);
    } else if (!indented && c == U'<' &&
               (IsHtmlBlockStart(mNextNWS, htmlType) || (!inParagraph && IsHtmlBlockType7Start(mNextNWS, htmlType)))) {
      mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::HTMLBlock, 0);
      static_cast<MKHTMLBlock*>(mContainer.get())->HTMLBlockType = MKHTMLBlockTypes(htmlType);
    } else if (!indented && inParagraph && (c == U'=' || c == U'-') && IsSetextHeadingLine(setextLevel)) {
      try {
        // The conversion resets the pointer it is given when it succeeds, so it gets a copy; when
        // it throws, mContainer still holds the paragraph.
        std::shared_ptr<MKBlock> paragraph = mContainer;
        auto heading = ConvertParagraphBlockToSetextHeading(paragraph, line);
        heading->Level = setextLevel;
        heading->UnderlineStart = line.Start + mCurrentOffset;
        heading->UnderlineLength = line.Length() - mCurrentOffset;
        heading->UnderlineLocalStart = mNextNWS;
        heading->UnderlineLineNumber = line.Number;
        mContainer = heading;
      } catch (const MKEdgeCase&) {
        // The paragraph held only link reference definitions: it stays, with
        // the underline as its text.
      }
      // Runs in both outcomes, as the underline has been used up either as the heading's or as the
      // paragraph's text.
      AdvanceOffset(line.Length() - mCurrentOffset, false);
    } else if (!indented && inParagraph && (c == U'|' || c == U'-' || c == U':') && !mContainer->FirstChild() &&
               mContainer->HoldsCharacters() && TryConvertParagraphToTable()) {
      AdvanceOffset(line.Length() - mCurrentOffset, false);
    } else if (!indented && !(inParagraph && !mAllMatched) && IsThematicBreakOnLine(line, mNextNWS)) {
      mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::ThematicBreak, 0);
      auto* rule = static_cast<MKThematicBreak*>(mContainer.get());
      rule->LocalStart = mNextNWS;
      rule->Finalise(&line);
      AdvanceOffset(line.Length() - mCurrentOffset, false);
      // The offset now stands at the end of the line, which makes the difference the rule's
      // length.
      rule->Length = mCurrentOffset - rule->LocalStart;
      // A rule holds no blocks, so the container goes back to its parent; otherwise later blocks
      // would become children of the rule.
      mContainer = ParentOf(*rule);
    } else if ((!indented || containerType == MKBlockTypes::List) &&
               ParseListMarker(indented, line, mNextNWS, inParagraph, listData)) {
      AdvanceOffset(mNextNWS + listData->Length - mCurrentOffset, false);
      // The position just after the marker is kept so that the spaces tried below can be given
      // back.
      const qint64 column = mCurrentColumn;
      const qint64 offset = mCurrentOffset;
      const qint64 remaining = mRemainingSpaces;
      // Stops after at most five columns, enough to tell ordinary padding (one to four) from
      // indented code. For "-   a" three columns are taken and the width becomes 1 + 3 = 4.
      while (mCurrentColumn - column <= 4) {
        if (!AdvanceOptionalSpace()) break;
      }
      const qint64 spaces = mCurrentColumn - column;
      // Nothing follows the marker, yet the width counts one space: "10." has length 3 and width
      // 4.
      if (spaces == 0) {
        listData->MarkerWidth = listData->Length + 1;
      } else if (spaces > 4 || mCurrentChar == kNoCharacter) {
        // Content that starts after more than four columns is indented code
        // inside the item; the item itself takes one space.
        listData->MarkerWidth = listData->Length + 1;
        // With six spaces after "-", the width is 2 and five columns are left, so the next pass
        // can open indented code. Column, offset and remaining spaces must be restored together
        // because they describe one position.
        mCurrentColumn = column;
        mCurrentOffset = offset;
        mRemainingSpaces = remaining;
        AdvanceOptionalSpace();
      } else {
        listData->MarkerWidth = listData->Length + spaces;
      }
      listData->MarkerOffset = mCurrentIndent;
      auto* list = dynamic_cast<MKListBlock*>(mContainer.get());
      // Only a list with matching data takes the item; any other container, including a list that
      // differs, gets a new list.
      if (!list || !list->ListData || list->ListData->Operator_Compare(*listData) != 0) {
        mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::List, 0);
        // The new list and its first item share this one data object, so a change made through one
        // shows in the other.
        static_cast<MKListBlock*>(mContainer.get())->ListData = listData;
      }
      mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::ListItem, -listData->MarkerWidth);
      static_cast<MKListItemBlock*>(mContainer.get())->ListData = listData;
    } else if (indented && !mMaybeLazy && !blank) {
      AdvanceOffset(4, true);
      mContainer = CreateChildBlock(mContainer, line, MKBlockTypes::IndentedCode, 0);
    } else {
      return;
    }
    if (AcceptsLines(*mContainer)) return;
    // Once this line has opened a container, what follows belongs to it and cannot be a lazy
    // continuation.
    mMaybeLazy = false;
  }
}

// ---------------------------------------------------------------- ATX headings, thematic breaks

bool MKParser::IsATXHeader(std::optional<ATXHeader>& result) const {
  // Cleared first, so that every false return leaves the result empty.
  result.reset();
  const LineText chars = Chars();
  const qint64 size = qint64(chars.size());
  qint64 i = mNextNWS;
  qint64 level = 0;
  while (i < size && chars[size_t(i)] == U'#') {
    ++level;
    ++i;
    // Six is the highest level; a seventh "#" makes the line ordinary text.
    if (level == 7) return false;
  }
  if (level == 0) return false;
  ATXHeader header;
  header.Level = level;
  // A line of "#" alone is an empty heading. Otherwise a space or tab is required, so "#foo"
  // fails, and Length takes in that spacing: 3 for "## foo".
  if (i == size) {
    header.Length = level;
  } else {
    if (!IsSpaceOrTab(chars[size_t(i)])) return false;
    while (i < size && IsSpaceOrTab(chars[size_t(i)])) ++i;
    header.Length = i - mNextNWS;
  }
  // The closing sequence is the last run of "#" when only spaces and tabs
  // follow it and a space precedes it; every candidate is tried, so in
  // "# foo # bar #" the final "#" closes the heading.
  const qint64 contentStart = mNextNWS + header.Length;
  // In "## foo ##" the content starts at 3, end is 9 and run stops at 7, giving a closing sequence
  // of 2 characters at 7.
  qint64 end = size;
  while (end > contentStart && IsSpaceOrTab(chars[size_t(end - 1)])) --end;
  qint64 run = end;
  while (run > contentStart && chars[size_t(run - 1)] == U'#') --run;
  // The space may be the one that ends the opening sequence, so in "# #" the second "#" closes an
  // empty heading. In "# foo#" the run follows a letter and stays content.
  if (run < end && run > 0 && chars[size_t(run - 1)] == U' ') {
    header.ClosingSequenceCount = end - run;
    header.ClosingSequenceStart = run;
  }
  result = header;
  return true;
}

// Needs three or more of one mark, with spaces and tabs ignored: "- - -" passes, "--" and "-*-"
// fail. Indentation is not judged here, so callers check it first.
bool MKParser::IsThematicBreak(LineText characters, qint64 start) {
  if (start < 0) return false;
  char32_t mark = kNoCharacter;
  qint64 count = 0;
  for (size_t i = size_t(start); i < characters.size(); ++i) {
    const char32_t c = characters[i];
    if (IsSpaceOrTab(c)) continue;
    if (mark == kNoCharacter) {
      if (c != U'-' && c != U'_' && c != U'*') return false;
      mark = c;
    } else if (c != mark) {
      return false;
    }
    ++count;
  }
  return count >= 3;
}

// Remembers where a scan failed, since nested markers test the same line again and again. For "* *
// * a" the test at 0 fails at index 6, and the test at 2 then returns at once instead of scanning
// the rest again.
bool MKParser::IsThematicBreakOnLine(const TextLine& line, qint64 start) const {
  const LineText chars = line.Characters();
  qint64 first = start;
  while (first < qint64(chars.size()) && IsSpaceOrTab(chars[size_t(first)])) ++first;
  if (first >= qint64(chars.size())) return false;
  const char32_t mark = chars[size_t(first)];
  if (mark != U'-' && mark != U'_' && mark != U'*') return false;
  const bool remember = &line == mCurrentLine;
  // The remembered failure holds only for the same line and mark, and only for starts up to the
  // failing character.
  if (remember && mBreakTestLine == &line && mBreakTestMark == mark && first <= mBreakTestFailure) return false;
  for (qint64 i = first + 1; i < qint64(chars.size()); ++i) {
    const char32_t c = chars[size_t(i)];
    if (c != mark && !IsSpaceOrTab(c)) {
      // Every later start with the same mark before this character fails here too.
      if (remember) {
        mBreakTestLine = &line;
        mBreakTestMark = mark;
        mBreakTestFailure = i;
      }
      return false;
    }
  }
  return IsThematicBreak(chars, start);
}

// ---------------------------------------------------------------- fenced code

bool MKParser::IsCodeFenceOpening(char32_t fenceChar, std::optional<CodeFence>& result) const {
  result.reset();
  const LineText chars = Chars();
  const qint64 last = qint64(chars.size()) - 1;
  if (last < mNextNWS + 2) return false;
  // Starts at one because the caller has already matched the character at mNextNWS.
  qint64 count = 1;
  qint64 i = mNextNWS + 1;
  while (i <= last && chars[size_t(i)] == fenceChar) {
    ++count;
    ++i;
  }
  if (count < 3) return false;
  // A backtick later in the line means inline code, as in "```x```"; after tildes any text may
  // follow.
  if (fenceChar == U'`') {
    for (qint64 k = i; k <= last; ++k) {
      if (chars[size_t(k)] == U'`') return false;
    }
  }
  result = CodeFence{count, fenceChar};
  return true;
}

bool MKParser::IsClosingCodeFence(qint64 openingLength) const {
  const LineText chars = Chars();
  const qint64 last = qint64(chars.size()) - 1;
  // Rejects lines too short for the fence. For an opening length of 3, "`````" can close and "``"
  // cannot.
  if (last < mNextNWS + openingLength - 1) return false;
  const char32_t fence = chars[size_t(mNextNWS)];
  if (fence != U'`' && fence != U'~') return false;
  qint64 i = mNextNWS;
  while (i <= last && chars[size_t(i)] == fence) ++i;
  const qint64 count = i - mNextNWS;
  // Spaces and tabs may follow a closing fence; nothing else may.
  while (i <= last && IsSpaceOrTab(chars[size_t(i)])) ++i;
  if (i <= last) return false;
  return count >= openingLength;
}

// ---------------------------------------------------------------- setext headings

bool MKParser::IsSetextHeadingLine(qint64& level) const {
  level = 0;
  const LineText chars = Chars();
  const qint64 last = qint64(chars.size()) - 1;
  if (mNextNWS > last) return false;
  const char32_t underline = chars[size_t(mNextNWS)];
  if (underline != U'=' && underline != U'-') return false;
  bool trailing = false;
  for (qint64 i = mNextNWS + 1; i <= last; ++i) {
    const char32_t c = chars[size_t(i)];
    // After a space or tab only more of these may follow, so "=== " is level 1 while "- - -" is
    // refused and left to the thematic break test.
    if (c == underline && !trailing) continue;
    if (IsSpaceOrTab(c)) {
      trailing = true;
      continue;
    }
    level = 0;
    return false;
  }
  level = underline == U'=' ? 1 : 2;
  return true;
}

// Puts a heading in the paragraph's place among its parent's children. On success the caller's
// pointer is reset; on MKEdgeCase the paragraph remains in the tree with the underline as its
// text.
std::shared_ptr<MKSetextHeadingBlock> MKParser::ConvertParagraphBlockToSetextHeading(std::shared_ptr<MKBlock>& block,
                                                                                     const TextLine& line) {
  MKBlock* parent = block ? block->Parent() : nullptr;
  const qint64 index = parent ? parent->Children.indexOf(block.get()) : -1;
  // Without a parent that lists the block there is no place to put the heading, so this throws
  // before anything is changed.
  if (index < 0) throw MKException("Unable to convert paragraph block to setext heading.");

  auto heading = MKMakeShared<MKSetextHeadingBlock>(parent, 0);
  // The heading takes over the paragraph's characters: what its closing
  // removes (link reference definitions) is gone from the paragraph too.
  heading->Characters = std::move(block->Characters);
  block->Characters.clear();
  // Text may also be held in packed form, and it has to move along with the plain characters.
  if (MKCharacterPack* runs = block->PackedCharacters()) *heading->PackedCharacters() = std::move(*runs);
  heading->Start = block->Start;
  // Closing must come before the test below, since it is what removes link reference definitions
  // and may leave no text.
  heading->Finalise(&line);
  if (!heading->HoldsCharacters()) {
    // For "[a]: /u" followed by "===", nothing is left for a heading, so the paragraph starts anew
    // at this line.
    block->Start = line.Start;
    block->AddLine(line, 0, 0);
    throw MKEdgeCase();
  }
  // Keeps the paragraph alive through the erase and the reset until the method returns.
  std::shared_ptr<MKBlock> keep = block;
  parent->Children.erase(index);
  parent->Children.insert(index, heading);
  heading->SetParent(parent);
  block.reset();
  return heading;
}

// ---------------------------------------------------------------- list markers

bool MKParser::ParseListMarker(bool indented, const TextLine& line, qint64 position, bool interruptsParagraph,
                               std::shared_ptr<MKListData>& data) const {
  data.reset();
  const LineText chars = line.Characters();
  const qint64 last = qint64(chars.size()) - 1;
  if (position < 0 || position > last || indented) return false;
  const char32_t c = chars[size_t(position)];

  // Also true when `from` lies past the end, so a marker that ends the line counts as having no
  // content.
  auto restIsBlank = [&](qint64 from) {
    for (qint64 k = from; k <= last; ++k) {
      if (!IsSpaceOrTab(chars[size_t(k)])) return false;
    }
    return true;
  };

  bool bullet = c == U'+' || c == 0x2022;
  if (c == U'*' || c == U'-') {
    if (IsThematicBreakOnLine(line, position)) return false;
    bullet = true;
  }
  if (bullet) {
    // A marker must be followed by a space, a tab or the end of the line: "-foo" is text and "-"
    // alone is an empty item.
    if (position + 1 <= last && !IsSpaceOrTab(chars[size_t(position + 1)])) return false;
    // An empty item cannot break into a paragraph.
    if (interruptsParagraph && restIsBlank(position + 1)) return false;
    auto result = MKMakeShared<MKListData>();
    result->BulletCharacter = c;
    result->StartNumber = 1;
    result->ListMarkerLocalPosition = position;
    result->ListMarkerAbsolutionPosition = line.Start + position;
    result->Length = 1;
    data = result;
    return true;
  }

  if (!IsDigit(c)) return false;
  qint64 i = position;
  qint64 number = 0;
  // At most nine digits are read, which keeps the number within 999999999. With ten, the tenth
  // stands where the delimiter should be and the marker is refused.
  while (i <= last && i - position < 9 && IsDigit(chars[size_t(i)])) {
    number = number * 10 + (chars[size_t(i)] - U'0');
    ++i;
  }
  if (i > last) return false;
  const char32_t delimiter = chars[size_t(i)];
  if (delimiter != U'.' && delimiter != U')') return false;
  if (i + 1 <= last && !IsSpaceOrTab(chars[size_t(i + 1)])) return false;
  // Only a list starting at 1 with content may interrupt a paragraph, so a wrapped line such as
  // "1986. A year" stays text.
  if (interruptsParagraph && (number != 1 || restIsBlank(i + 1))) return false;
  auto result = MKMakeShared<MKListData>();
  result->ListType = MKListTypes::Ordered;
  result->StartNumber = number;
  result->ListMarkerLocalPosition = position;
  result->ListMarkerAbsolutionPosition = line.Start + position;
  result->ListDelimiter = delimiter == U'.' ? MKListDelimiters::Period : MKListDelimiters::Parenthesis;
  // Counts the digits and the delimiter: "12." gives 2 + 1 = 3.
  result->Length = i - position + 1;
  data = result;
  return true;
}

}  // namespace DuvavozeZiz
