#pragma once

// The delimiter stack of the inline parser: one entry for every place where
// emphasis may open or close (a run of "*" or "_") and every place where a
// link or image may open ("[" or "!["), bottom first.
//
// An entry refers to the text node that holds its characters weakly: the
// node belongs to its parent's children, and once it has left the tree the
// entry reads it as none.

#include "markdown/model/MKInlineText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace DuvavozeZiz {

class MKDelimiterStackNode {
 public:
  MKDelimiterStackNode() = default;
  MKDelimiterStackNode(const std::shared_ptr<MKInlineText>& textNode, std::u32string delimiter)
      : Delimiter(std::move(delimiter)), OriginalLength(qint64(Delimiter.size())), mTextNodeRef(textNode) {}

  std::u32string Delimiter;  // "*" or "_" for a run, "[" or "![" for a bracket
  qint64 OriginalLength = 0;
  bool Active = true;  // a bracket that may still open a link or image
  bool CanOpen = false;
  bool CanClose = false;
  bool Ignore = false;          // spent; leaves the stack at the end of an emphasis pass
  qint64 PoppedCharacters = 0;  // characters already used as closing delimiters

  std::shared_ptr<MKInlineText> TextNode() const { return mTextNodeRef.lock(); }
  void SetTextNode(const std::shared_ptr<MKInlineText>& node) { mTextNodeRef = node; }
  // Characters left in the text node; 0 without one.
  qint64 CurrentLength() const {
    auto node = TextNode();
    return node ? qint64(node->Characters.size()) : 0;
  }
  bool CanOpenLinkOrImage() const { return Delimiter == U"[" || Delimiter == U"!["; }
  bool IsEmphasisRun() const { return Delimiter == U"*" || Delimiter == U"_"; }

 private:
  friend class MKDelimiterStack;
  bool mRemoved = false;  // a bracket taken off the stack below other entries
  std::weak_ptr<MKInlineText> mTextNodeRef;
};

// The entries, plus the positions of the brackets still on the stack, so
// that a closing bracket finds its opener without walking past the emphasis
// runs above it. A bracket removed from below other entries stays in place,
// marked removed, until the entries above it go; indexes therefore never
// shift while a container is parsed.
class MKDelimiterStack {
 public:
  std::vector<MKDelimiterStackNode>& Entries() { return mEntries; }
  const std::vector<MKDelimiterStackNode>& Entries() const { return mEntries; }
  bool empty() const { return mEntries.empty(); }
  qint64 LastIndex() const { return qint64(mEntries.size()) - 1; }
  MKDelimiterStackNode& operator[](qint64 index) { return mEntries[size_t(index)]; }

  void Push(MKDelimiterStackNode node) {
    if (node.CanOpenLinkOrImage()) mBrackets.push_back(qint64(mEntries.size()));
    mEntries.push_back(std::move(node));
  }
  // Index of the topmost bracket still on the stack, -1 when none.
  qint64 TopBracket() const { return mBrackets.empty() ? -1 : mBrackets.back(); }
  // Takes the topmost bracket off the stack.
  void RemoveTopBracket() {
    const qint64 index = mBrackets.back();
    mBrackets.pop_back();
    if (index == LastIndex()) {
      mEntries.pop_back();
      while (!mEntries.empty() && mEntries.back().mRemoved) mEntries.pop_back();
    } else {
      mEntries[size_t(index)].mRemoved = true;
    }
  }
  // Brackets below the topmost one, from the top down.
  const std::vector<qint64>& Brackets() const { return mBrackets; }
  bool IsRemoved(qint64 index) const { return mEntries[size_t(index)].mRemoved; }
  // Removes every entry above `bottom`.
  void TruncateAbove(qint64 bottom) {
    const size_t keep = size_t(std::max<qint64>(bottom + 1, 0));
    if (keep < mEntries.size()) mEntries.resize(keep);
    while (!mBrackets.empty() && mBrackets.back() > bottom) mBrackets.pop_back();
    while (!mEntries.empty() && mEntries.back().mRemoved) mEntries.pop_back();
  }

 private:
  std::vector<MKDelimiterStackNode> mEntries;
  std::vector<qint64> mBrackets;
};

}  // namespace DuvavozeZiz
