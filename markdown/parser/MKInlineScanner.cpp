// The inline parsing loop: hands each character to the construct that owns
// it and gathers the rest into text runs.

#include "markdown/parser/MKInlineScanner.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKEscapes.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKWhitespace.h"

namespace DuvavozeZiz::MKInlineScanner {

namespace {

// Makes a run that covers just the character at `position`, which must be a valid index. Callers
// stretch EndPosition as more text joins, and the run is no child of the container until
// FinaliseBuffer appends it.
std::shared_ptr<MKInlineText> OpenRun(MKBlock& container, const MKCharacterArray& characters, qint64 position) {
  const MKCharacter& c = characters[size_t(position)];
  auto run = MKMakeShared<MKInlineText>(&container);
  run->LineNumber = c.LineNumber();
  run->Start = c.AbsolutePosition();
  run->ParentStart = position;
  run->LocalStart = c.LocalPosition();
  // EndPosition is inclusive. With container.Start 10 and position 4 the run ends at 14, and a
  // "**" there is later stretched to 15.
  run->EndPosition = container.Start + position;
  return run;
}

// Whether the loop below hands `c` to no construct: it then joins the text
// run whatever stands around it. A line-ending character's value is
// kNoCharacter, which is not ordinary.
bool IsOrdinary(char32_t c) {
  // These cases must match the openers tested in ParseInlines. A construct added there but not
  // here would be swallowed whenever its opener follows ordinary text.
  switch (c) {
    case U'`':
    case U'<':
    case U'[':
    case U'!':
    case U']':
    case U'*':
    case U'_':
    case kNoCharacter:
      return false;
    default:
      return true;
  }
}

}  // namespace

// An index outside the characters answers false, so a caller may look one past the last character
// without a check of its own.
bool Peek(const MKCharacterArray& characters, qint64 index, char32_t text) {
  if (index < 0 || index >= qint64(characters.size())) return false;
  return characters[size_t(index)].Value() == text;
}

bool CanContainSoftBreaks(const MKBlock& node) { return node.Type != MKBlockTypes::ATXHeading; }

// In an ATX heading the inline text starts after the marks and one more character: a level 2
// heading at 20 gives 23.
qint64 ComputeInlineStart(const MKBlock& node) {
  if (node.Type == MKBlockTypes::ATXHeading) {
    const auto* heading = dynamic_cast<const MKATXHeadingBlock*>(&node);
    if (!heading) throw MKException("An ATX heading node is not of the heading class.");
    return node.Start + heading->Level + 1;
  }
  return node.Start;
}

// Needs an open run. Resetting the caller's pointer is what tells ParseInlines that no run is
// open, so the next text starts a new one.
void FinaliseBuffer(std::shared_ptr<MKInlineText>& run, MKBlock& container) {
  run->Finalise(nullptr);
  container.Children.push_back(run);
  run.reset();
}

void FinaliseInlineContainer(MKBlock& container) {
  if ((container.Type == MKBlockTypes::Paragraph || container.Type == MKBlockTypes::SetextHeading) &&
      !container.Children.empty() && container.LastChild()->Type == MKBlockTypes::SoftBreak) {
    container.Children.erase(container.Children.size() - 1);
  }
}

// Measures the run that starts at `position` and decides from the characters on both sides whether
// it may open or close emphasis. The entry has no text node yet; the caller sets it.
MKDelimiterStackNode ScanDelimiterRun(const MKCharacterArray& characters, qint64 position, char32_t delimiter) {
  MKDelimiterStackNode entry(nullptr, std::u32string(1, delimiter));
  const qint64 last = qint64(characters.size()) - 1;
  qint64 i = position + 1;
  while (i <= last && characters[size_t(i)].Value() == delimiter) {
    ++entry.OriginalLength;
    ++i;
  }
  const bool hasBefore = position > 0;
  // The start of the text counts as white space, and so does its end below. A run at either edge
  // can therefore still open or close.
  const bool beforeIsWhitespace = !hasBefore || IsMarkdownWhitespace(characters[size_t(position - 1)], true);
  const bool beforeIsPunctuation = hasBefore && IsPunctuation(characters[size_t(position - 1)]);
  const bool hasAfter = i <= last;
  const bool afterIsWhitespace = !hasAfter || IsMarkdownWhitespace(characters[size_t(i)], true);
  const bool afterIsPunctuation = hasAfter && IsPunctuation(characters[size_t(i)]);

  // In "a*(b" the run is followed by punctuation and preceded by a letter, so it is not
  // left-flanking; it is right-flanking and can close but not open.
  const bool leftFlanking = !afterIsWhitespace && (!afterIsPunctuation || beforeIsWhitespace || beforeIsPunctuation);
  const bool rightFlanking = !beforeIsWhitespace && (!beforeIsPunctuation || afterIsWhitespace || afterIsPunctuation);
  if (delimiter == U'*') {
    entry.CanOpen = leftFlanking;
    entry.CanClose = rightFlanking;
  } else {
    // An underscore inside a word does nothing: in "a_b" both flanking tests hold, but neither
    // neighbour is punctuation, so CanOpen and CanClose are both false. A "*" in the same place
    // could do both.
    entry.CanOpen = leftFlanking && (!rightFlanking || beforeIsPunctuation);
    entry.CanClose = rightFlanking && (!leftFlanking || afterIsPunctuation);
  }
  return entry;
}

void ParseInlines(MKBlock& container, MKDelimiterStack& delimiterStack, RunCharacters runs) {
  // A reference, not a copy: the container's characters must stay unchanged while the loop runs.
  const MKCharacterArray& characters = container.Characters;
  const qint64 last = qint64(characters.size()) - 1;
  const qint64 inlineStart = ComputeInlineStart(container);
  // The memo holds indexes into this container's characters, so it lives for one call.
  ScanMemo memo;
  std::shared_ptr<MKInlineText> run;
  qint64 position = 0;

  auto closeRun = [&] {
    if (run) FinaliseBuffer(run, container);
  };
  // Delimiter runs are edited by the emphasis pass and always keep copies;
  // plain runs may refer to the container's characters.
  const bool refer = runs == RunCharacters::Referred;
  auto openPlainRun = [&] {
    run = OpenRun(container, characters, position);
    run->RefersToContainer = refer;
  };
  // Takes one character as plain text when its construct was not found. With no closing backtick,
  // "a`b" stays a single run.
  auto textStep = [&] {
    if (run)
      run->EndPosition = container.Start + position;
    else
      openPlainRun();
    ++position;
  };

  while (position <= last) {
    const MKCharacter& c = characters[size_t(position)];
    const char32_t value = c.Value();
    if (value == U'`' && !IsEscaped(characters, position)) {
      if (auto span = HandleBackticks(container, characters, position, &memo)) {
        closeRun();
        container.Children.push_back(span);
        // Goes on after the closing string: one of length 2 at index 5 resumes at 7.
        position = span->ParentClosingBacktickStringStart + span->BacktickStringLength;
      } else {
        textStep();
      }
    } else if (value == U'<' && !IsEscaped(characters, position)) {
      if (auto html = HandleLeftAngleBracket(container, characters, position, &memo)) {
        closeRun();
        container.Children.push_back(html);
        position = html->LocalRightAnglePos + 1;
      } else {
        textStep();
      }
    } else if (value == U'[' && !IsEscaped(characters, position)) {
      closeRun();
      run = OpenRun(container, characters, position);
      // The entry must take the run before FinaliseBuffer empties the pointer. Text after the
      // bracket then opens a run of its own, so the entry's node holds just the bracket.
      delimiterStack.Push(MKDelimiterStackNode(run, U"["));
      FinaliseBuffer(run, container);
      position += 1;
    } else if (value == U'!' && !IsEscaped(characters, position) && Peek(characters, position + 1, U'[')) {
      closeRun();
      run = OpenRun(container, characters, position);
      run->EndPosition = container.Start + position + 1;
      delimiterStack.Push(MKDelimiterStackNode(run, U"!["));
      FinaliseBuffer(run, container);
      position += 2;
    } else if (value == U']' && !IsEscaped(characters, position)) {
      // Closed before the lookup so that the text before "]" is already among the children. When
      // the lookup succeeds it must have moved `position` itself, as nothing here does.
      closeRun();
      if (!LookForLinkOrImage(container, delimiterStack, position, &memo)) textStep();
    } else if ((value == U'*' || value == U'_') && !IsEscaped(characters, position)) {
      closeRun();
      MKDelimiterStackNode entry = ScanDelimiterRun(characters, position, value);
      run = OpenRun(container, characters, position);
      run->EndPosition = container.Start + position + entry.OriginalLength - 1;
      entry.SetTextNode(run);
      FinaliseBuffer(run, container);
      position += entry.OriginalLength;
      // Pushed last because the entry is moved from, and its OriginalLength is still needed for
      // the steps above.
      delimiterStack.Push(std::move(entry));
    } else if (c.IsLineEnding()) {
      closeRun();
      if (CanContainSoftBreaks(container)) {
        // The break starts one past the character before it; at index 0 there is none, so the
        // container's inline start is used.
        const qint64 start = position == 0 ? inlineStart : characters[size_t(position - 1)].AbsolutePosition() + 1;
        container.Children.push_back(MKMakeShared<MKSoftBreak>(&container, start));
      }
      ++position;
    } else {
      // The ordinary characters that follow join the run in one stretch.
      qint64 next = position + 1;
      while (next <= last && IsOrdinary(characters[size_t(next)].Value())) ++next;
      // The current character is taken without a test, since escaped openers and a "!" without "["
      // end up here. In "a\*b" the first stretch takes "a\" and the second "*b", both into one
      // run.
      if (!run) openPlainRun();
      run->EndPosition = container.Start + next - 1;
      position = next;
    }
  }
  closeRun();
  // Emphasis needs the last run among the children and the whole stack, hence -1 as the bottom.
  // The trailing soft break is dropped after that.
  ProcessEmphasis(container, delimiterStack, -1);
  FinaliseInlineContainer(container);
}

}  // namespace DuvavozeZiz::MKInlineScanner
