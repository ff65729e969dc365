#pragma once

// The regular-expression service of the highlighting engine, over PCRE2 (the
// library under QRegularExpression, used directly: one reusable match block
// per pattern, and a JIT stack large enough for long matches).
//
// Contract:
// - A new expression ignores letter case and is greedy; the definitions rely
//   on that. Options and pattern can change at any time; each (pattern,
//   options) pair is compiled once and kept, so swapping a pattern in and out
//   costs no compilation after the first time.
// - Positions are UTF-16 indices into the target (QString's unit). The target
//   is remembered as a view: the caller keeps the text alive while it searches.
// - After a successful search SearchStartPosition is just past the match; a
//   continued search never returns the same empty match twice.
// - A match that the JIT gives up on (its stack is finite; a long match such as
//   a 1 MB JSON string needs a deep one) is searched again by the interpreter
//   with much larger limits instead of being reported as "no match". A
//   search that takes more than the engine's usual number of steps (it
//   backtracks without end) is reported as "no match".
// - A pattern given as alternatives (SetAlternatives) finds exactly what the
//   joined pattern finds, but tries at each position only the alternatives
//   that can begin with the character there: a definition's master pattern
//   has dozens of alternatives, most of which cannot start at most places.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace DerizeVizo {

struct RegExAlternatives;

class RegExMatch {
 public:
  // One more than the number of the highest group that took part.
  int SubExpressionCount() const { return mLastGroup + 1; }
  // -1 for a group that took no part.
  qsizetype SubExpressionStart(int group) const {
    const int pair = Pair(group);
    return pair < 0 ? -1 : static_cast<qsizetype>(mOffsets[2 * pair]);
  }
  qsizetype SubExpressionLength(int group) const {
    const int pair = Pair(group);
    return pair < 0 ? 0 : static_cast<qsizetype>(mOffsets[2 * pair + 1] - mOffsets[2 * pair]);
  }
  QStringView SubExpressionView(int group) const;
  QString SubExpressionString(int group) const { return SubExpressionView(group).toString(); }
  qsizetype Start() const { return SubExpressionStart(0); }
  qsizetype Length() const { return SubExpressionLength(0); }
  qsizetype End() const { return Start() + Length(); }

 private:
  friend class RegEx;
  // The engine's offsets are read where it left them (valid until the next
  // search of the expression): the pair of a group, or -1 when it took no part.
  int Pair(int group) const {
    if (group < 0 || group > mLastGroup) return -1;
    const int pair = mToPair ? mToPair[group] : group;
    if (pair < 0 || pair >= mPairs || mOffsets[2 * pair] == kUnset) return -1;
    return pair;
  }
  static constexpr size_t kUnset = ~size_t(0);
  QStringView mTarget;
  const size_t* mOffsets = nullptr;  // start and end per pair
  const int* mToPair = nullptr;      // group -> pair of the pattern that matched; null: the same number
  int mPairs = 0;
  int mLastGroup = 0;
};

class RegEx {
 public:
  RegEx() = default;
  explicit RegEx(const QString& pattern) { SetSearchPattern(pattern); }

  const QString& SearchPattern() const { return mPattern; }
  // Keeps the remembered target and the search position.
  void SetSearchPattern(const QString& pattern);
  // Sets the pattern alternatives.join("|") and keeps the alternatives (each
  // a whole pattern, usually one group), so that searches of that pattern
  // try at each position only the alternatives that can start there. When
  // that cannot be done safely (an alternative refers to groups by number,
  // uses backtracking verbs or \G...), the pattern is searched as one.
  void SetAlternatives(const QStringList& alternatives);
  // Whether searches of the present pattern and options try alternatives apart.
  bool TriesAlternativesApart();
  // On by default; off, every pattern is searched as one (so that the two
  // can be compared). Process-wide.
  static void SetAlternativesApart(bool enabled);

  bool CaseSensitive() const { return mCaseSensitive; }
  void SetCaseSensitive(bool value) { mCaseSensitive = value; }
  bool DotMatchAll() const { return mDotMatchAll; }
  void SetDotMatchAll(bool value) { mDotMatchAll = value; }
  bool Greedy() const { return mGreedy; }
  void SetGreedy(bool value) { mGreedy = value; }

  qsizetype SearchStartPosition() const { return mSearchStart; }
  // Where the last search found an empty match (-1: it did not).
  qsizetype LastEmptyAt() const { return mLastEmptyAt; }
  void SetSearchStartPosition(qsizetype position) { mSearchStart = position; }
  // Counts an empty match at position as found, so that a continued search
  // from there steps over it: for a caller whose own step took no text.
  void MarkEmptyAt(qsizetype position) { mLastEmptyAt = position; }

  // Searches that tell how far into the target their outcome looked. With a
  // window (0: none), a search from p is first made on the target cut off at
  // p + window in the engine's hard partial mode, where a search that needs
  // to look at the cut-off end gives up: a match found there ending before
  // the cut is the very match the whole target gives, whatever follows the
  // cut. Otherwise a wider cut is tried, then the whole target. Reach is the
  // furthest cut the searches since ResetReach depended on (the target's size
  // once one needed all of it): their outcome holds for any target that
  // agrees with this one before Reach.
  void SetSearchWindow(qsizetype window) { mWindow = window; }
  qsizetype SearchWindow() const { return mWindow; }
  qsizetype Reach() const { return mReach; }
  void ResetReach() { mReach = 0; }

  // Remembers target for continued searches, from its start.
  void SetTarget(QStringView target);
  // The same for a text the caller knows to be valid UTF-16 (no surrogate
  // code units, or each one half of a pair), taken without a check.
  void SetCleanTarget(QStringView target);
  // SetCleanTarget for a text searched again in turns (a long line walked
  // in parts) that the caller keeps unchanged in between: while it is still
  // the target, what the searches found out about the whole text (where
  // the characters some alternatives need last occur) is kept, instead of
  // being worked out again over the whole text for every turn.
  void ResumeCleanTarget(QStringView target);
  // Searches target from its start (or from `start`); target is remembered.
  // Null when nothing is found.
  const RegExMatch* Search(QStringView target, qsizetype start = 0);
  // Continues in the remembered target from SearchStartPosition.
  const RegExMatch* Search();
  // Search(target, start) with the pattern of `other` in place of this
  // expression's own, matched with this expression's options; this
  // expression's pattern stays. (How a start and end pair finds its end with
  // the expression that found its start.)
  const RegExMatch* SearchWithPatternOf(const RegEx& other, QStringView target, qsizetype start);
  // Whether the pattern matches anywhere in text; leaves the search state
  // alone. With clean, the caller knows text holds no surrogate code units.
  bool Matches(QStringView text, bool clean = false);

  // One step of a search for a match anywhere that keeps how far it read
  // (see KeptScan): the pattern searched from `from` in text cut off at
  // `cut` in the engine's hard partial mode, or the whole text when cut is
  // its size. Found: a match that ends before the cut (any match, for the
  // whole text) starts at `at`. Partial: no start position before `at`
  // gives a match, whatever follows the cut; one from `at` on needed to look
  // at the cut. NoMatch: none from `from` up to the cut (to the end and past
  // it, for the whole text) gives one, whatever follows the cut. Failed: the
  // engine gave up (a search without end). text must hold no surrogate code
  // units; the search state is left alone.
  enum class CutOutcome { NoMatch, Found, Partial, Failed };
  CutOutcome SearchCut(QStringView text, qsizetype from, qsizetype cut, qsizetype& at);
  // Whether a match found by SearchCut from a later start could differ from
  // the one the whole search finds there (\G, backtracking verbs and the
  // like act on the search as a whole): such a pattern is searched whole.
  bool ActsOnWholeSearch();

  // For a pattern that does not compile: false, and the engine's message.
  bool IsValid();
  QString ErrorString();
  // Capturing groups of the pattern as compiled (named groups included); -1
  // when the pattern does not compile.
  int CaptureCount();
  // How many characters any one lookbehind of the pattern as compiled moves
  // back; -1 when the pattern does not compile.
  int MaxLookbehind();

  // The search state, for a caller that lends this expression to a nested
  // search and must get its own walk back afterwards.
  struct State {
    QString pattern;
    QStringView target;
    qsizetype searchStart;
    qsizetype lastEmptyAt;
    bool targetIsValid;
  };
  State SaveState() const { return {mPattern, mTarget, mSearchStart, mLastEmptyAt, mTargetIsValidUtf16}; }
  void RestoreState(const State& state);

  struct Compiled;

 private:
  Compiled& Current();
  Compiled& CompiledFor(const QString& pattern, quint32 options);
  quint32 OptionBits() const;
  const RegExMatch* Run(Compiled& compiled, qsizetype start);
  // Run within the search window (see SetSearchWindow), noting the reach.
  const RegExMatch* RunWindowed(Compiled& compiled, qsizetype start);
  const RegExMatch* RunWhole(Compiled& compiled, qsizetype start);
  const RegExMatch* Matched(const size_t* offsets, int pairs, const int* toPair, int lastGroup);
  const std::vector<qsizetype>& LastNeeded(const RegExAlternatives& alternatives);

  QString mPattern;
  bool mCaseSensitive = false;
  bool mDotMatchAll = false;
  bool mGreedy = true;
  QStringView mTarget;
  bool mTargetIsValidUtf16 = true;  // checked once per target given, not at every continued search
  qsizetype mSearchStart = 0;
  qsizetype mLastEmptyAt = -1;  // where the last empty match was found
  qsizetype mWindow = 0;
  qsizetype mReach = 0;
  quint32 mMatchOptions = 0;  // the partial mode while a cut-off target is searched
  RegExMatch mMatch;
  QHash<QString, std::shared_ptr<Compiled>> mCompiled;  // by options and pattern
  Compiled* mCurrent = nullptr;
  quint32 mCurrentOptions = 0;
  // Borrowed patterns, compiled with this expression's options, by the expression they come from.
  QHash<const RegEx*, std::pair<quint32, Compiled*>> mBorrowed;
  quint64 mTargetGeneration = 0;  // changes with the target
  const RegExAlternatives* mLastNeededFor = nullptr;
  quint64 mLastNeededGeneration = 0;
  std::vector<qsizetype> mLastNeeded;
  // The pattern last given as alternatives, and those alternatives.
  QString mAlternativesPattern;
  QStringList mAlternatives;
};

using RegExPtr = std::shared_ptr<RegEx>;

// Capturing groups of a pattern as counted from its text: a "(" counts unless
// escaped, inside a bracket expression, or followed by "?". Used where a
// pattern does not compile.
int CountCaptureGroups(const QString& pattern);

}  // namespace DerizeVizo
