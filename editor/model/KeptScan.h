#pragma once

// Whether a pattern matches anywhere in a long text, kept so that the same
// question after an edit costs what the edit touched, not the text's length.
//
// The search is made as stretches of start positions, each searched on the
// text cut off a little past it (RegEx::SearchCut): a stretch whose starts
// all fail, each having read nothing at or past its cut, fails on any text
// that agrees with this one before the cut. After an edit the stretches that
// read only text before it stay; so do those from just past the edit on,
// moved (each start there reads the same characters as before: from a few
// characters behind it, the pattern's longest lookbehind, to the text's
// end); only the starts between are searched again.
//
// The answer is always the one a search of the whole text gives, except that
// a pattern that acts on the search as a whole (\G, backtracking verbs) or a
// search the engine gives up on is searched whole and keeps nothing.

#include <QStringView>

#include <vector>

namespace DerizeVizo {

class RegEx;

class KeptScan {
 public:
  // Searches text afresh.
  bool Scan(RegEx& rule, QStringView text);
  // The same question after an edit that kept the first `prefix` and the last
  // `suffix` characters of the text last scanned (of Size() characters).
  bool Rescan(RegEx& rule, QStringView text, qsizetype prefix, qsizetype suffix);
  // The size of the text last scanned; -1 before the first scan or after one
  // that kept nothing.
  qsizetype Size() const { return mSize; }
  bool Found() const { return mFound; }

  // How far start positions are searched ahead of the cut at first.
  static constexpr qsizetype kWindow = 4096;

 private:
  // Start positions [from, to) find nothing, having read before `cut` only
  // (from the text's end on: cut is one past the size).
  struct Stretch {
    qsizetype from;
    qsizetype to;
    qsizetype cut;
  };
  // Searches from start position s until a start at or past `until` or a
  // match; returns where it stopped (the match's start when one was found)
  // or -1 when the engine gave up.
  qsizetype Advance(RegEx& rule, QStringView text, qsizetype s, qsizetype until);
  bool Whole(RegEx& rule, QStringView text);

  std::vector<Stretch> mStretches;  // in order, from the text's start
  bool mFound = false;
  qsizetype mMatchAt = -1;  // when found: the start of the match, which read before mMatchCut
  qsizetype mMatchCut = 0;
  qsizetype mSize = -1;
};

}  // namespace DerizeVizo
