#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A rendered Markdown fragment cut into its top-level blocks, so that an
// update of the preview page can replace only the blocks that changed.
//
// Cutting is only safe where a browser parses each piece on its own exactly
// as it parses it inside the whole fragment. That holds for the shapes the
// Markdown renderer writes: a known set of elements, properly nested, each
// where HTML allows it without the parser moving or closing anything. Raw
// HTML, comments, unknown tags or odd nesting make Split give up, and the
// caller swaps the whole fragment instead.
namespace MarkdownBlocks {

struct Blocks {
  // Each top-level element with the white space after it; white space
  // before the first element is a block of its own.
  QStringList Html;
  // How many nodes each block becomes in the page: the element, and a
  // text node when white space follows it.
  QList<int> Nodes;

  // How many nodes blocks [from, from + count) become; all blocks' nodes
  // when count is left out.
  qsizetype NodeCount(qsizetype from = 0, qsizetype count = -1) const;
};

std::optional<Blocks> Split(const QString& fragment);

// The smallest run of blocks to replace to turn `before` into `after`:
// both keep their first `Block` blocks and their last ones past the run.
struct Change {
  qsizetype Block = 0;     // index of the first block replaced
  qsizetype Removed = 0;   // blocks of `before` that go
  qsizetype Inserted = 0;  // blocks of `after` that come in their place
};
Change Difference(const Blocks& before, const Blocks& after);

}  // namespace MarkdownBlocks
