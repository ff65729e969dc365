#pragma once

#include <QList>

// Column widths for a list whose last column takes the width that is left.
// The other columns keep their preferred widths (or what they need, where
// that is more) while the last one has room for what it shows; in a
// narrower list they give up the width they do not need for their own
// heading and cells, each in proportion to what it can spare, until every
// column shows whole. Where even that is too wide, each column gets what it
// needs and the list scrolls sideways.
namespace ColumnFit {

struct Fit {
  // One width for every column, the last included.
  QList<int> Widths;
  // Whether they fit in the list's width (the last column then ends at the
  // list's right edge); false where the list must scroll sideways.
  bool Fits = false;
};

// `preferred`: the widths of all columns but the last; `needed`: what every
// column, the last included, takes to show whole; `available`: the list's
// width inside its frame and scroll bar.
Fit Columns(const QList<int>& preferred, const QList<int>& needed, int available);

}  // namespace ColumnFit
