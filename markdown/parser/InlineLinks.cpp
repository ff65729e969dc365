// Links and images: at every closing bracket, the nearest opening bracket on
// the delimiter stack, the form written after the bracket (inline, full,
// collapsed or shortcut reference), and the node that takes the link text.

#include "markdown/parser/MKInlineScanner.h"
#include "markdown/parser/MKLinkScanner.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKEntities.h"
#include "markdown/model/MKEscapes.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKLinkLabels.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKWhitespace.h"

#include <algorithm>
#include <optional>

namespace DuvavozeZiz::MKInlineScanner {

namespace {

// Both bounds are inclusive, so an empty range arrives as `to` one below `from`, as with "()"
// where the destination would end before it starts.
std::u32string Text(const MKCharacterArray& characters, qint64 from, qint64 to) {
  return to < from ? std::u32string() : ToString(characters, from, to - from + 1);
}

// Character references and backslash escapes decoded in one pass: a
// backslash that a reference writes ("&#92;") escapes nothing.
std::u32string Decoded(const MKCharacterArray& characters, qint64 from, qint64 to) {
  return DecodeMarkdownText(Text(characters, from, to));
}

// Backslash escapes only; character references stay as written.
std::u32string Unescaped(const MKCharacterArray& characters, qint64 from, qint64 to) {
  std::u32string text = Text(characters, from, to);
  Unescape(text);
  return text;
}

// The label is normalised before the lookup, so callers pass it as written. The result is null
// without a document or a matching definition, and otherwise points at a record that the
// document's table keeps.
const MKLinkReferenceDefinition* FindDefinition(const MKBlock& container, std::u32string_view labelText) {
  const MKDocument* document = container.Document();
  if (!document) return nullptr;
  auto found = document->References.find(NormaliseLinkLabel(labelText));
  return found == document->References.end() ? nullptr : found->second.get();
}

std::shared_ptr<MKLinkLabel> MakeLabel(const MKCharacterArray& labelCharacters) {
  auto label = std::make_shared<MKLinkLabel>();
  label->Length = qint64(labelCharacters.size());
  label->Value = ToString(labelCharacters);
  label->Characters = labelCharacters;
  return label;
}

// The index of where raw destinations stop, built once per container.
const DestinationIndex& Destinations(const MKCharacterArray& chars, ScanMemo& memo) {
  if (memo.Destinations) return *memo.Destinations;
  auto index = std::make_unique<DestinationIndex>();
  const qint64 size = qint64(chars.size());
  // One entry more than there are characters, so that a lookup just past the last one is valid. In
  // the two tables below, `size` means that nothing is found from there on.
  index->BalanceBefore.resize(size_t(size) + 1);
  index->NextStop.resize(size_t(size) + 1, size);
  index->NextCloserAtLineEnd.resize(size_t(size) + 1, size);
  qint64 balance = 0;
  for (qint64 k = 0; k < size; ++k) {
    index->BalanceBefore[size_t(k)] = balance;
    const char32_t v = chars[size_t(k)].Value();
    if (v == U'(' && !IsEscaped(chars, k)) {
      ++balance;
    } else if (v == U')' && !IsEscaped(chars, k)) {
      --balance;
      // Each unescaped ")" is filed under the balance it leaves behind. Indexes are added in
      // rising order, which the binary search in ScanRawDestination relies on.
      index->ClosersByBalance[balance].push_back(k);
    }
  }
  index->BalanceBefore[size_t(size)] = balance;
  // Going backwards lets each entry take over its right neighbour's answer, so both tables are
  // filled in one pass.
  for (qint64 k = size - 1; k >= 0; --k) {
    const MKCharacter& c = chars[size_t(k)];
    const char32_t v = c.Value();
    const bool stop = c.IsLineEnding() || v == U' ' || v == U'\t' || v == 0;
    index->NextStop[size_t(k)] = stop ? k : index->NextStop[size_t(k) + 1];
    const bool closerAtEnd =
        v == U')' && !IsEscaped(chars, k) && (k == size - 1 || chars[size_t(k) + 1].IsLineEnding());
    index->NextCloserAtLineEnd[size_t(k)] = closerAtEnd ? k : index->NextCloserAtLineEnd[size_t(k) + 1];
  }
  memo.Destinations = std::move(index);
  return *memo.Destinations;
}

// The raw form of ScanInlineLinkDestination read as it stands, looking at no
// more than `budget` characters, which it takes from the budget: nothing when
// the budget ran out before the answer.
std::optional<std::u32string> PlainRawDestination(const MKCharacterArray& chars, qint64& position, qint64& budget) {
  const qint64 last = qint64(chars.size()) - 1;
  const qint64 m = position;
  // The last index the budget allows. With a budget of 0 this is m - 1, so the loop reads nothing
  // and the function reports that the budget ran out.
  const qint64 end = std::min(last, m + budget - 1);
  std::optional<std::u32string> answer;
  // The "(" that opens the link form counts as the first level, so the ")" that matches it brings
  // the depth to 0.
  qint64 depth = 1;
  qint64 k = m;
  for (; k <= end && !answer; ++k) {
    const MKCharacter& c = chars[size_t(k)];
    const char32_t v = c.Value();
    if (v == U'(' && !IsEscaped(chars, k)) {
      ++depth;
    } else if (v == U')' && !IsEscaped(chars, k)) {
      --depth;
      if (depth == 0) {
        // The position stays on the ")" rather than past it, because InlineLinkData still has to
        // find that character as the end of the link.
        position = k;
        answer = Decoded(chars, m, k - 1);
      } else if (k == last || chars[size_t(k + 1)].IsLineEnding()) {
        // A ")" that ends its line or the container while a parenthesis is still open fails the
        // scan. Failure is an empty string with the position left where it was.
        answer = std::u32string();
      }
    } else if (v == 0 || v == U'\t') {
      answer = std::u32string();
    } else if (c.IsLineEnding()) {
      position = k;
      // A line ending stops the destination at any depth, and here character references stay as
      // written, unlike in the other two successful cases.
      answer = Unescaped(chars, m, k - 1);
    } else if (v == U' ') {
      // A space ends the destination only outside nested parentheses: "a b" stops after "a", while
      // "a(b c)" fails at the space.
      if (depth == 1) {
        position = k;
        answer = Decoded(chars, m, k - 1);
      } else {
        answer = std::u32string();
      }
    }
  }
  // The loop steps past the character that gave the answer before it stops, so that character is
  // charged as well.
  budget -= k - m;
  if (answer) return answer;
  // Stopping short of the last character means the budget ran out and the question is still open.
  // Reaching the last one without an answer is a failure.
  if (end < last) return std::nullopt;
  return std::u32string();
}

// The raw form of ScanInlineLinkDestination, answered from the index: the
// scan from `m` (depth 1) ends at the first of a ")" that brings the depth to
// 0, a stop character, or a ")" that ends its line while the depth stays
// above 0.
std::u32string ScanRawDestination(const MKCharacterArray& chars, qint64& position, ScanMemo& memo) {
  const DestinationIndex& index = Destinations(chars, memo);
  const qint64 m = position;
  const qint64 size = qint64(chars.size());
  // The balance at the start stands for depth 1, so the matching ")" leaves one less. In
  // "[a](b(c)d)" the scan starts at index 4 with balance 1; the ")" at 7 leaves 1 and the one at 9
  // leaves 0, so 9 is the match.
  const qint64 threshold = index.BalanceBefore[size_t(m)];
  qint64 closing = size;
  auto closers = index.ClosersByBalance.find(threshold - 1);
  if (closers != index.ClosersByBalance.end()) {
    auto found = std::lower_bound(closers->second.begin(), closers->second.end(), m);
    if (found != closers->second.end()) closing = *found;
  }
  const qint64 stop = index.NextStop[size_t(m)];
  const qint64 failingCloser = index.NextCloserAtLineEnd[size_t(m)];
  // Equality with `failingCloser` is a success: the matching ")" may itself stand at the end of
  // its line.
  if (closing < size && closing <= stop && closing <= failingCloser) {
    position = closing;
    return Decoded(chars, m, closing - 1);
  }
  // The line ends in a ")" before any stop character, and the depth is still above 0 there, which
  // is where the plain scan fails too.
  if (failingCloser < size && failingCloser < stop) return {};
  if (stop == size) return {};
  const MKCharacter& c = chars[size_t(stop)];
  if (c.IsLineEnding()) {
    position = stop;
    return Unescaped(chars, m, stop - 1);
  }
  // A balance equal to the one at the start means depth 1, the only depth at which a space ends
  // the destination.
  if (c.Value() == U' ' && index.BalanceBefore[size_t(stop)] == threshold) {
    position = stop;
    return Decoded(chars, m, stop - 1);
  }
  return {};
}

// Decides which link form follows the closing bracket. A defined label wins as a shortcut or
// collapsed reference when what follows allows it; then come the inline form and the full
// reference, each with the shortcut as a possible fallback. Null means that the brackets stay
// text.
std::shared_ptr<MKInlineLinkData> ScanForLinkForm(MKBlock& container, qint64 openerPosition, qint64 closerPosition,
                                                  bool isImage, ScanMemo* memo) {
  const MKCharacterArray& chars = container.Characters;
  const qint64 last = qint64(chars.size()) - 1;
  // An image opens with two characters, "![", and a link with one.
  const qint64 first = openerPosition + (isImage ? 2 : 1);
  if (last < first || closerPosition > last) return nullptr;
  const MKCharacter& opener = chars[size_t(openerPosition)];
  const MKCharacter& closer = chars[size_t(closerPosition)];
  const qint64 next = closerPosition + 1;

  // The link text without its unescaped brackets, made only when a record
  // needs it: most closing brackets make no link, and rebuilding long texts
  // at every one of them would cost quadratic time.
  std::optional<MKCharacterArray> label;
  auto labelCharacters = [&]() -> const MKCharacterArray& {
    if (!label) {
      label.emplace();
      for (qint64 k = first; k < closerPosition; ++k) {
        const char32_t v = chars[size_t(k)].Value();
        if ((v == U'[' || v == U']') && !IsEscaped(chars, k)) continue;
        label->push_back(chars[size_t(k)]);
      }
    }
    return *label;
  };
  // A label is at most 999 characters long, like the labels of definitions.
  const MKDocument* document = container.Document();
  // The cheap conditions come first, so in a document without definitions a closing bracket builds
  // no label text here. The length is that of the raw text between the brackets, before inner
  // brackets are dropped.
  const bool mayLookUp = document && !document->References.empty() && closerPosition - first <= 999;
  const std::u32string labelText = mayLookUp ? ToString(labelCharacters()) : std::u32string();
  const bool hasDefinition = mayLookUp && !labelCharacters().empty() && FindDefinition(container, labelText);

  auto shortcut = [&] {
    return CreateReferenceLinkData(container, labelText, labelCharacters(), closerPosition, isImage, opener, closer,
                                   MKLinkTypes::ShortcutReference, nullptr);
  };
  // A defined label is a shortcut unless "(" or "[" follows: "[foo]x]"
  // links "foo" like "[foo]x" does.
  if (hasDefinition && !Peek(chars, next, U'(') && !Peek(chars, next, U'[')) return shortcut();
  // In "[foo][]" the link ends at the second "]", so the end position is `next` + 1.
  if (hasDefinition && next + 1 <= last && chars[size_t(next)].Value() == U'[' &&
      chars[size_t(next + 1)].Value() == U']') {
    return CreateReferenceLinkData(container, labelText, labelCharacters(), next + 1, isImage, opener, closer,
                                   MKLinkTypes::CollapsedReference, nullptr);
  }
  if (last < next) return nullptr;
  if (chars[size_t(next)].Value() == U'(') {
    // The label goes in empty and is filled in below on success, so an attempt that fails does not
    // pay for building it.
    auto data = InlineLinkData(opener, closer, chars, MKCharacterArray(), next, isImage, memo);
    if (data) {
      data->Characters = labelCharacters();
      data->Label = MakeLabel(data->Characters);
    } else if (hasDefinition) {
      // With "foo" defined, "[foo](" that forms no inline link still links "foo", and the "("
      // stays in the text.
      return shortcut();
    }
    return data;
  }
  if (chars[size_t(next)].Value() == U'[') {
    auto data = FullReferenceLinkData(container, chars, labelCharacters(), next, isImage, opener, closer);
    if (data || !hasDefinition) return data;
    // A "[" that no "]" closes starts no label, so the text before it is a
    // shortcut after all.
    for (qint64 k = next + 1; k <= last; ++k) {
      // A closed second label without a usable definition refuses the link even when the first
      // label is defined: in "[foo][bar]" with only "foo" defined, "[foo]" is not turned into a
      // shortcut.
      if (chars[size_t(k)].Value() == U']' && !IsEscaped(chars, k)) return nullptr;
    }
    return shortcut();
  }
  return nullptr;
}

}  // namespace

// The end position is the index of the link's final ")", not the one after it; LookForLinkOrImage
// adds the 1 when it moves on.
std::shared_ptr<MKInlineLinkData> CreateInlineLinkData(const MKCharacterArray& labelCharacters,
                                                       std::shared_ptr<MKLinkDestination> destination,
                                                       std::shared_ptr<MKLinkTitle> title, qint64 endPosition,
                                                       bool isImage, const MKCharacter& opener,
                                                       const MKCharacter& closer) {
  auto data = std::make_shared<MKInlineLinkData>(isImage, MKLinkTypes::Inline);
  data->EndPosition = endPosition;
  data->Label = MakeLabel(labelCharacters);
  data->Destination = std::move(destination);
  data->Title = std::move(title);
  data->Characters = labelCharacters;
  data->OpenerCharacter = opener;
  data->CloserCharacter = closer;
  return data;
}

// An empty result has two meanings, told apart by what stands at the position. For "()" the
// position is at the ")" and the link goes on with no destination. After a failure it has not
// moved, and the caller's later test for ")" refuses the link.
std::u32string ScanInlineLinkDestination(const MKCharacterArray& chars, qint64& position, ScanMemo* memo) {
  const qint64 last = qint64(chars.size()) - 1;
  const qint64 m = position;
  if (m < 0 || m > last) return {};
  if (chars[size_t(m)].Value() == U'<') {
    for (qint64 k = m + 1; k <= last; ++k) {
      const MKCharacter& c = chars[size_t(k)];
      if (c.IsLineEnding()) return {};
      if (c.Value() == U'>' && !IsEscaped(chars, k)) {
        // The pointed form moves past its ">", so "<>" is an empty destination that succeeds.
        position = k + 1;
        return Unescaped(chars, m + 1, k - 1);
      }
      if (c.Value() == U'<' && !IsEscaped(chars, k)) return {};
    }
    return {};
  }
  if (!memo) {
    // This budget covers the rest of the text from any start, so the scan cannot run out and the
    // result can be dereferenced.
    qint64 unlimited = last + 1;
    return *PlainRawDestination(chars, position, unlimited);
  }
  // Most containers hold a link or two: their destinations are read as they
  // stand, and the index, which costs the whole container, is made only once
  // plain scans have read as many characters as the container holds.
  if (!memo->Destinations) {
    // A negative budget has not been set yet. It is shared by all scans that use this memo, so
    // plain reading costs at most one container length in total.
    if (memo->PlainDestinationBudget < 0) memo->PlainDestinationBudget = last + 1;
    if (std::optional<std::u32string> found = PlainRawDestination(chars, position, memo->PlainDestinationBudget))
      return *found;
  }
  // A plain scan that ran out of budget left the position alone, so the indexed scan answers for
  // the same start.
  return ScanRawDestination(chars, position, *memo);
}

// Expects the position on the opening delimiter and moves it past the closing one. Without a title
// the result is empty and the position stays.
std::u32string ScanInlineLinkTitle(const MKCharacterArray& chars, qint64& position, ScanMemo* memo) {
  const qint64 last = qint64(chars.size()) - 1;
  const qint64 a = position;
  if (a < 0 || a + 1 > last) return {};
  const char32_t closing = MKLinkScanner::TitleClosing(chars[size_t(a)].Value());
  if (closing == 0) return {};
  if (memo) {
    auto known = memo->NoTitleEndFrom.find(closing);
    // An earlier search found no such delimiter from the remembered index to the end, so a start
    // at or after it fails without reading on.
    if (known != memo->NoTitleEndFrom.end() && a + 1 >= known->second) return {};
  }
  for (qint64 k = a + 1; k <= last; ++k) {
    if (chars[size_t(k)].Value() == closing && !IsEscaped(chars, k)) {
      position = k + 1;
      return Decoded(chars, a + 1, k - 1);
    }
  }
  // Overwriting can only lower the remembered index, because a start at or after it has already
  // returned above.
  if (memo) memo->NoTitleEndFrom[closing] = a + 1;
  return {};
}

// Reads what follows "(" at `position`: optional whitespace, a destination, a title if whitespace
// precedes it, and the ")". Any other arrangement gives null.
std::shared_ptr<MKInlineLinkData> InlineLinkData(const MKCharacter& opener, const MKCharacter& closer,
                                                 const MKCharacterArray& chars, const MKCharacterArray& labelCharacters,
                                                 qint64 position, bool isImage, ScanMemo* memo) {
  const qint64 last = qint64(chars.size()) - 1;
  qint64 i = position + 1;
  if (i > last) return nullptr;
  while (i <= last && IsMarkdownWhitespace(chars[size_t(i)], false)) ++i;

  // The records of a link attempt come from the general allocator, not the
  // nodes' pool: most attempts fail and drop them at once, and the general
  // allocator reuses that space straight away (runs of unclosed links would
  // otherwise fill chunks with dead records).
  auto destination = std::make_shared<MKLinkDestination>(chars[size_t(position)], std::u32string(), 0, MKCharacter());
  const qint64 s = i;
  std::u32string text = ScanInlineLinkDestination(chars, i, memo);
  // A pointed destination may end on the last character, which leaves the position past the end,
  // where no ")" can follow.
  if (i > last) return nullptr;
  if (!text.empty()) {
    destination->Value = std::move(text);
    // The length counts the source characters, pointed brackets and escapes included: "<b c>" has
    // length 5 and the value "b c".
    destination->Length = i - s;
    destination->EndCharacter = chars[size_t(i)];
  }

  const qint64 beforeSpace = i;
  while (i <= last && IsMarkdownWhitespace(chars[size_t(i)], true)) ++i;
  const bool skipped = i > beforeSpace;
  if (i > last) return nullptr;

  auto title = std::make_shared<MKLinkTitle>();
  // A title must be set off by whitespace, so in "(<a>"t")" the quote is not read as a title and
  // the test for ")" fails.
  if (skipped) {
    const qint64 t = i + 1;
    std::u32string titleText = ScanInlineLinkTitle(chars, i, memo);
    if (!titleText.empty()) {
      title->OpeningDelimiter = chars[size_t(t - 1)];
      title->ClosingDelimiter = chars[size_t(i - 1)];
      title->Value = std::move(titleText);
      // After the scan `i` is just past the closing delimiter. For "ab" in quotes opening at index
      // 10, t is 11 and i is 14, so the closing quote is at 13, the length is 2 and the value
      // spans 11 to 12.
      title->Length = (i - 1) - t;
      title->AddValueBlocks(chars, t, i - 2);
    }
  }

  while (i <= last && IsMarkdownWhitespace(chars[size_t(i)], true)) ++i;
  if (i > last || chars[size_t(i)].Value() != U')') return nullptr;
  destination->EndCharacter = chars[size_t(i)];
  return CreateInlineLinkData(labelCharacters, destination, title, i, isImage, opener, closer);
}

// The label must have a definition, so callers look it up first; a missing one raises an
// exception. The destination and title records are shared with the definition rather than copied,
// so a change to them would show in every link that uses it.
std::shared_ptr<MKInlineLinkData> CreateReferenceLinkData(MKBlock& container, std::u32string_view labelText,
                                                          const MKCharacterArray& labelCharacters, qint64 endPosition,
                                                          bool isImage, const MKCharacter& opener,
                                                          const MKCharacter& closer, MKLinkTypes linkType,
                                                          std::shared_ptr<MKLinkDestination> destination) {
  const MKLinkReferenceDefinition* definition = FindDefinition(container, labelText);
  if (!definition) throw MKException("A reference link names a label that has no definition.");
  auto data = std::make_shared<MKInlineLinkData>(isImage, linkType);
  data->EndPosition = endPosition;
  data->Destination =
      linkType == MKLinkTypes::FullReference && destination ? std::move(destination) : definition->LinkDestination;
  data->Label = MakeLabel(labelCharacters);
  data->Title = definition->LinkTitle;
  data->Characters = labelCharacters;
  data->OpenerCharacter = opener;
  data->CloserCharacter = closer;
  return data;
}

// Reads the second label of "[text][label]" from the "[" at `position`. The link keeps the
// characters of its text as its label, while the second label serves for the lookup.
std::shared_ptr<MKInlineLinkData> FullReferenceLinkData(MKBlock& container, const MKCharacterArray& chars,
                                                        const MKCharacterArray& labelCharacters, qint64 position,
                                                        bool isImage, const MKCharacter& opener,
                                                        const MKCharacter& closer) {
  const qint64 last = qint64(chars.size()) - 1;
  qint64 i = position + 1;
  if (i > last) return nullptr;
  std::u32string label;
  bool blank = true;
  while (i <= last) {
    const MKCharacter& c = chars[size_t(i)];
    if (c.Value() == U']' && !IsEscaped(chars, i)) break;
    // Line endings become line feeds, so a label that is broken across lines is looked up with the
    // same character whichever ending was used.
    label += c.IsLineEnding() ? U'\n' : c.Value();
    if (!IsMarkdownWhitespace(c.Value())) blank = false;
    ++i;
  }
  // Refuses a label without a closing bracket, an empty one such as "[]", and one of spaces, tabs
  // and missing characters.
  if (i > last || label.empty() || blank) return nullptr;
  if (!FindDefinition(container, label)) return nullptr;
  auto data = CreateReferenceLinkData(container, label, labelCharacters, i, isImage, opener, closer,
                                      MKLinkTypes::FullReference, nullptr);
  data->FullReferenceDestinationOpener = chars[size_t(position)];
  data->FullReferenceDestinationCloser = chars[size_t(i)];
  data->FullReferenceLabelLength = i - position;
  return data;
}

std::shared_ptr<MKInlineLinkData> ScanForInlineLink(MKBlock& container, qint64 openerPosition, qint64 closerPosition,
                                                    ScanMemo* memo) {
  return ScanForLinkForm(container, openerPosition, closerPosition, false, memo);
}

std::shared_ptr<MKInlineLinkData> ScanForInlineImage(MKBlock& container, qint64 openerPosition, qint64 closerPosition,
                                                     ScanMemo* memo) {
  return ScanForLinkForm(container, openerPosition, closerPosition, true, memo);
}

// Called with `position` on a closing bracket. On success the position moves past the whole link;
// otherwise it stays and the bracket is left to the caller. When there is an opener, it leaves the
// bracket stack whatever the outcome, so one opener is tried against one closer.
bool LookForLinkOrImage(MKBlock& container, MKDelimiterStack& delimiterStack, qint64& position, ScanMemo* memo) {
  const qint64 i = delimiterStack.TopBracket();
  if (i < 0) return false;
  MKDelimiterStackNode& opener = delimiterStack[i];
  if (!opener.Active) {
    // An opener switched off by a later link still pairs with this closing bracket, so that the
    // next one meets the opener before it.
    delimiterStack.RemoveTopBracket();
    return false;
  }
  const bool isLink = opener.Delimiter == U"[";
  std::shared_ptr<MKInlineText> openerNode = opener.TextNode();
  if (!openerNode) throw MKException("Couldn't find the opener text node in the container's children.");

  // The scan works on indexes into the container's characters, so it takes the opener's
  // ParentStart, while the node below is given Start.
  auto data = isLink ? ScanForInlineLink(container, openerNode->ParentStart, position, memo)
                     : ScanForInlineImage(container, openerNode->ParentStart, position, memo);
  if (!data) {
    delimiterStack.RemoveTopBracket();
    return false;
  }

  std::shared_ptr<MKAbstractLink> node;
  if (isLink)
    node = MKMakeShared<MKInlineLink>(&container, openerNode->Start, *data);
  else
    node = MKMakeShared<MKInlineImage>(&container, openerNode->Start, *data);
  node->LineNumber = container.Characters[size_t(position)].LineNumber();

  const qint64 index = container.Children.indexOf(openerNode.get());
  if (index < 0) throw MKException("Couldn't find the opener text node in the container's children.");
  const qint64 last = container.Children.size() - 1;
  // The nodes after the opener are the link text parsed so far. They move into the new node in
  // their order, and each gets it as its parent.
  if (last > index) {
    std::vector<std::shared_ptr<MKBlock>> moved;
    moved.reserve(size_t(last - index));
    for (qint64 k = index + 1; k <= last; ++k) moved.push_back(container.Children[k]);
    container.Children.erase(index + 1, last + 1);
    for (auto& child : moved) {
      node->Children.push_back(child);
      child->SetParent(node.get());
    }
  }
  container.Children.push_back(node);
  // The text nodes must already be in the link, because emphasis finds them through their parents.
  // With `i` as the bottom, only runs after the opener pair up, and their entries are dropped, so
  // emphasis does not cross the edge of the link.
  ProcessEmphasis(*node, delimiterStack, i);
  // The index still holds, since the link was added at the end. The bracket's own text node goes,
  // because the link replaces it.
  container.Children.erase(index);

  if (isLink) {
    // No link inside a link: earlier "[" openers can no longer open one.
    // Openers below an inactive one are inactive already.
    const std::vector<qint64>& brackets = delimiterStack.Brackets();
    // The last entry is this link's own opener, so the walk starts one before it.
    for (qint64 b = qint64(brackets.size()) - 2; b >= 0; --b) {
      MKDelimiterStackNode& entry = delimiterStack[brackets[size_t(b)]];
      // Image openers stay active, so an image description may still contain this link.
      if (entry.Delimiter != U"[") continue;
      if (!entry.Active) break;
      entry.Active = false;
    }
  }
  delimiterStack.RemoveTopBracket();
  position = data->EndPosition + 1;
  return true;
}

}  // namespace DuvavozeZiz::MKInlineScanner
