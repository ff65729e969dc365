#pragma once

#include <QString>

// The change from one text to another as one replaced run: what both keep
// at the front and at the end, and what comes between. The ends never split
// a surrogate pair, and the run never starts with the low half or ends with
// the high half of a pair the kept text goes on with: so each part can
// travel as text on its own (a lone half would arrive as a replacement
// character) and the parts still join into exactly `after`.
struct TextDelta {
  qsizetype Front = 0;  // characters kept at the front
  qsizetype End = 0;    // characters kept at the end
  QString Middle;       // what replaces before's characters between them

  static TextDelta Between(const QString& before, const QString& after);
  // `before` with the change made; `after` when `before` is the text the
  // delta was made from.
  QString Apply(const QString& before) const;
};
