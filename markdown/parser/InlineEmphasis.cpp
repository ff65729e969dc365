// Emphasis: pairs closing runs of "*" and "_" with the nearest suitable
// opening run below them and wraps what stands between their text nodes in
// an emphasis or strong emphasis node.
//
// The procedure is CommonMark's: closers are taken from the bottom up; a
// closer that still has characters after a match is tried again; a pair that
// the rule of three refuses only makes the search go on further down; and
// when a search fails, the entry below the closer becomes the lower bound for
// every later closer of the same kind (same character, same ability to open,
// same run length modulo 3), so runs without partners cost linear time.
// Entries are only marked while the pass runs; they leave the stack at its
// end, so stack indexes stay valid throughout.

#include "markdown/parser/MKInlineScanner.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKPool.h"

#include <array>

namespace DuvavozeZiz::MKInlineScanner {

namespace {

qint64 IndexIn(MKBlock& parent, const MKBlock* node) { return parent.Children.indexOf(node); }

// Wraps the nodes between the opener's and the closer's text nodes in a new
// emphasis node and takes the delimiter characters it uses from both runs.
void MakeEmphasis(MKBlock& container, MKDelimiterStackNode& opener, MKDelimiterStackNode& closer) {
  std::shared_ptr<MKInlineText> openerNode = opener.TextNode();
  std::shared_ptr<MKInlineText> closerNode = closer.TextNode();
  if (!openerNode || !openerNode->Parent()) {
    throw MKException("Cannot locate opening emphasis delimiter run text node.");
  }
  if (!closerNode || !closerNode->Parent()) {
    throw MKException("Cannot locate closing emphasis delimiter run text node.");
  }
  const bool strong = closer.CurrentLength() >= 2 && opener.CurrentLength() >= 2;
  const qint64 count = strong ? 2 : 1;

  std::shared_ptr<MKAbstractEmphasis> emphasis;
  if (strong)
    emphasis = MKMakeShared<MKStrongEmphasis>(&container, openerNode->Start);
  else
    emphasis = MKMakeShared<MKEmphasis>(&container, openerNode->Start);
  emphasis->Delimiter = opener.Delimiter.front();
  emphasis->DelimiterLength = opener.CurrentLength();

  MKBlock& parent = *openerNode->Parent();
  const qint64 o = IndexIn(parent, openerNode.get());
  if (o < 0) throw MKException("Cannot locate opening emphasis delimiter run text node.");
  parent.Children.insert(o + 1, emphasis);
  MKBlock& closerParent = *closerNode->Parent();
  const qint64 c = IndexIn(closerParent, closerNode.get());
  if (c < 0) throw MKException("Cannot locate closing emphasis delimiter run text node.");

  // Move the nodes between the two runs into the emphasis.
  if (c > o + 2) {
    std::vector<std::shared_ptr<MKBlock>> moved;
    moved.reserve(size_t(c - o - 2));
    for (qint64 k = o + 2; k < c; ++k) moved.push_back(parent.Children[k]);
    parent.Children.erase(o + 2, c);
    for (auto& node : moved) {
      emphasis->Children.push_back(node);
      node->SetParent(emphasis.get());
    }
  }

  // Delimiters come off the end of each run: all characters of a run are
  // alike, and the closer's used ones are counted from its start.
  MKCharacter openingDelimiter;
  for (qint64 k = 0; k < count; ++k) {
    openingDelimiter = openerNode->Characters.back();
    openerNode->Characters.pop_back();
  }
  emphasis->OpeningDelimiterLineNumber = openingDelimiter.LineNumber();
  emphasis->OpeningDelimiterAbsoluteStart = openingDelimiter.AbsolutePosition();
  emphasis->OpeningDelimiterLocalStart = openingDelimiter.LocalPosition();

  const MKCharacter first = closerNode->Characters.front();
  for (qint64 k = 0; k < count; ++k) closerNode->Characters.pop_back();
  emphasis->ClosingDelimiterLineNumber = first.LineNumber();
  emphasis->ClosingDelimiterAbsoluteStart = first.AbsolutePosition() + closer.PoppedCharacters;
  emphasis->ClosingDelimiterLocalStart = first.LocalPosition() + closer.PoppedCharacters;
  closer.PoppedCharacters += count;

  if (openerNode->Characters.empty()) {
    const qint64 index = IndexIn(parent, openerNode.get());
    if (index < 0) throw MKException("Cannot locate opening emphasis delimiter run text node.");
    parent.Children.erase(index);
    opener.Ignore = true;
  }
  if (closerNode->Characters.empty()) {
    const qint64 index = IndexIn(closerParent, closerNode.get());
    if (index < 0) throw MKException("Cannot locate closing emphasis delimiter run text node.");
    closerParent.Children.erase(index);
    closer.Ignore = true;
  }
}

}  // namespace

void ProcessEmphasis(MKBlock& container, MKDelimiterStack& delimiterStack, qint64 stackBottom) {
  if (delimiterStack.empty()) return;
  auto& entries = delimiterStack.Entries();

  // The runs above the stack bottom that may still take part, linked both
  // ways so that spent entries drop out in constant time.
  auto takesPart = [&](qint64 k) {
    const MKDelimiterStackNode& entry = entries[size_t(k)];
    return !entry.Ignore && !delimiterStack.IsRemoved(k) && entry.IsEmphasisRun();
  };
  // Without two runs, one of which can close, nothing pairs up: most
  // containers and links end here, with nothing to set up.
  qint64 candidates = 0;
  bool anyCloser = false;
  for (qint64 k = stackBottom + 1; k <= delimiterStack.LastIndex(); ++k) {
    if (!takesPart(k)) continue;
    ++candidates;
    anyCloser = anyCloser || entries[size_t(k)].CanClose;
  }
  if (candidates < 2 || !anyCloser) {
    delimiterStack.TruncateAbove(stackBottom);
    return;
  }
  // Kept from one pass to the next: nearly every container with emphasis
  // runs a pass, and a link runs one more for its text.
  thread_local std::vector<qint64> runs, previous, next;
  runs.clear();
  for (qint64 k = stackBottom + 1; k <= delimiterStack.LastIndex(); ++k) {
    if (takesPart(k)) runs.push_back(k);
  }
  const qint64 count = qint64(runs.size());
  previous.resize(size_t(count));
  next.resize(size_t(count));
  for (qint64 k = 0; k < count; ++k) {
    previous[size_t(k)] = k - 1;
    next[size_t(k)] = k + 1;
  }
  auto unlink = [&](qint64 k) {
    entries[size_t(runs[size_t(k)])].Ignore = true;
    const qint64 before = previous[size_t(k)], after = next[size_t(k)];
    if (before >= 0) next[size_t(before)] = after;
    if (after < count) previous[size_t(after)] = before;
  };

  // Lower bounds of the opener search: [character][closer can open][length % 3].
  std::array<std::array<std::array<qint64, 3>, 2>, 2> bottoms;
  for (auto& byChar : bottoms)
    for (auto& byOpen : byChar) byOpen.fill(-1);

  qint64 current = 0;
  while (current < count) {
    MKDelimiterStackNode& closer = entries[size_t(runs[size_t(current)])];
    if (!closer.CanClose) {
      current = next[size_t(current)];
      continue;
    }
    qint64& bottom = bottoms[closer.Delimiter == U"*" ? 0 : 1][closer.CanOpen ? 1 : 0][closer.OriginalLength % 3];
    qint64 found = -1;
    for (qint64 o = previous[size_t(current)]; o > bottom && o >= 0; o = previous[size_t(o)]) {
      const MKDelimiterStackNode& opener = entries[size_t(runs[size_t(o)])];
      if (!opener.CanOpen || opener.Delimiter != closer.Delimiter) continue;
      const bool eitherBoth = opener.CanClose || closer.CanOpen;
      const qint64 sum = opener.OriginalLength + closer.OriginalLength;
      const bool refused =
          eitherBoth && sum % 3 == 0 && !(opener.OriginalLength % 3 == 0 && closer.OriginalLength % 3 == 0);
      if (!refused) {
        found = o;
        break;
      }
    }
    if (found >= 0) {
      MKDelimiterStackNode& opener = entries[size_t(runs[size_t(found)])];
      MakeEmphasis(container, opener, closer);
      // Runs between the pair can no longer match anything.
      for (qint64 k = previous[size_t(current)]; k > found; k = previous[size_t(k)]) unlink(k);
      if (opener.Ignore) unlink(found);
      if (closer.Ignore) {
        const qint64 after = next[size_t(current)];
        unlink(current);
        current = after;
      }
    } else {
      bottom = previous[size_t(current)];
      const qint64 after = next[size_t(current)];
      if (!closer.CanOpen) unlink(current);
      current = after;
    }
  }

  delimiterStack.TruncateAbove(stackBottom);
}

}  // namespace DuvavozeZiz::MKInlineScanner
