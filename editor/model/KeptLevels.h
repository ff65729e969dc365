#pragma once

// The levels of a long line's characters (BidiLevels::Of), kept so that
// reading them again after an edit costs what follows the edit, not the
// line's length.
//
// A level depends on characters before it and after it. But right after a
// strong letter (left to right or right to left) that stands outside every
// embedding, override and isolate, with no bracket left open before it,
// nothing that follows changes a level before the place, and the text from
// that letter on reads as it reads in the whole: the letter gives what
// follows the context the whole text gives it. Such places are kept, some
// way apart, up to the line's first mark of an explicit direction or
// paragraph separator. After an edit the levels before the last such place
// ahead of it stay, and the text from there on is read again.
//
// Contract:
// - Levels() is always what BidiLevels::Of gives for the whole text.
// - Reading again after an edit reads the characters from the last kept
//   place before it (at most about kSpacing characters before it where the
//   text has strong letters and closes its brackets) to the text's end.
// - A text in which more brackets than BidiLevels pairs stand open at once
//   (past that, no pair counts anywhere in it) keeps no place and is read
//   whole each time; so is a text that has no place before the edit.

#include "editor/model/TextSpans.h"

#include <QtGlobal>

#include <string_view>
#include <vector>

namespace DerizeVizo {

class KeptLevels {
 public:
  // Reads the levels of the whole text.
  explicit KeptLevels(const TextSpans& text);
  // The levels of `text`, which agrees in its first `unchanged` characters
  // with the text `before` was read for.
  KeptLevels(const KeptLevels& before, const TextSpans& text, qint64 unchanged);

  const std::vector<quint8>& Levels() const { return mLevels; }
  // The characters at the text's start whose levels were taken over from
  // the text before it (0 when it was read whole).
  qint64 Reused() const { return mReused; }

  static constexpr qint64 kSpacing = 256;

 private:
  void ReadWhole(const TextSpans& text);
  // Finds the places after the characters of `chars` from index `from` on,
  // `chars` being the text's characters from `base` on, with no bracket
  // open before index `from`.
  void FindPlaces(std::u32string_view chars, qint64 base, qint64 from);

  std::vector<quint8> mLevels;
  std::vector<qint64> mPlaces;  // ascending
  bool mTooManyOpen = false;
  qint64 mReused = 0;
};

}  // namespace DerizeVizo
