#pragma once

// What the tokenizer did on a long line, step by step at the top level, kept
// with the line's runs so that an edit re-tokenizes only around itself.
//
// A step is one match of the master pattern (or the context continuing from
// the line above) and everything its context made: the text no context claimed
// before it, then the context's own runs. Inside a context the tokenizer sees
// only the context's text, so a step's runs follow from its context and its
// text alone; where the walk stands between two steps is given by the covered
// position, the search position and whether an empty match was found there.

#include "editor/model/CompactRuns.h"
#include "editor/model/HighlightContext.h"
#include "editor/model/KeptScan.h"
#include "editor/model/SlimList.h"
#include "editor/model/TextSegment.h"
#include "editor/model/TokenStepList.h"

#include <QDeadlineTimer>
#include <QString>

#include <memory>
#include <vector>

namespace DerizeVizo {

class HighlightDefinition;

// When a walk taken in parts (HighlightDefinition::WalkPart) stops: after
// the step at which its deadline has passed, or after `steps` steps.
struct WalkBudget {
  QDeadlineTimer deadline{QDeadlineTimer::Forever};
  qint64 steps = -1;  // -1: no count
  bool Spent(qint64 taken) const {
    // (The clock is read every few steps: a step costs far less.)
    return (steps >= 0 && taken >= steps) || ((taken & 31) == 0 && deadline.hasExpired());
  }
  // Inside one step whose context's runs are made in parts (see
  // HighlightDefinition::WalkPart): after `blanks` of the context's blanks.
  bool SpentInside(qint64 blanks) const {
    return (steps >= 0 && blanks >= steps * 16) || ((blanks & 1023) == 0 && deadline.hasExpired());
  }
};

struct TokenRecord {
  TokenStepList steps;
  qint32 tailRun = 0;          // runs after the last step begin here
  qint32 tailPlaceholder = 0;  // and placeholders
  TextSegmentPtr lastRun;      // the run of the extra line end the line drops
  size_t runCount = 0;         // the line's words and placeholders when the steps were taken
  size_t placeholderCount = 0;
  size_t backgroundRuns = 0;
  size_t keptRuns = 0;  // runs the last Rehighlight kept from before the edit, from the first
  // and the old index of the first run it kept after the edit (-1: none),
  // which moved by runShift
  qint64 resumedRun = -1;
  qint64 runShift = 0;
  // of the old runs it took away, from keptRuns to resumedRun (to the last, when it resumed none)
  std::vector<double> removedWidths;
  QString text;        // the text the steps were taken on (the line and an extra CR)
  bool clean = false;  // the text holds no surrogate code units
  // The text reads each character beyond the BMP as one stand-in unit (see
  // StandInText.h): the definition read them alike when it was made.
  bool standIns = false;
  // Counts the changes of `text`; `patch` tells how the last change went when
  // the text was mended in place (version 0: it was made afresh): its first
  // `prefix` and last `suffix` characters stayed, of `oldSize`.
  quint64 version = 0;
  struct Patch {
    quint64 version = 0;
    qint64 oldSize = 0;
    qint64 prefix = 0;
    qint64 suffix = 0;
  } patch;
  // What the block rules' searches found in a stretch of `text` (from `base`
  // on) when it was in its `version`, by rule.
  struct RuleScan {
    std::weak_ptr<RegEx> rule;
    QString pattern;
    bool caseSensitive, dotMatchAll, greedy;
    quint64 version;
    qint64 base;
    KeptScan scan;
  };
  std::vector<RuleScan> ruleScans;
  // The symbols last found in `text` in its `symbolsVersion` (0: none looked
  // for) by the rules `symbolRules` names: the highlighter comes by the same
  // text again after its words were made, and a 10 MB line can hold tens of
  // thousands of symbols.
  SymbolDictionaryPtr symbols;
  quint64 symbolsVersion = 0;
  QString symbolRules;
  HighlightContextPtr incoming;
  HighlightContextPtr result;  // the context open at the end
  std::weak_ptr<HighlightDefinition> definition;
  QString masterPattern;  // the definition's master pattern when the steps were taken
  // The styles the runs were made in: kept runs hold only while the editor
  // gives the same ones.
  struct Style {
    const HighlightContext* context;
    Color text, back;
    bool bold, italic, underline, hasBack;
    bool operator==(const Style&) const = default;
  };
  std::vector<Style> styles;
  Color defaultColor = 0;  // of text no context claims
  // A walk taken in parts stands after its last step between two parts,
  // with the context found open so far.
  bool walking = false;
  HighlightContextPtr walkResult;
  // A step of such a walk whose context's runs are still being made: a
  // context found by one pattern, holding blank space alone (a string of
  // megabytes is one step, and a run for each of its blanks). The step as
  // it is kept once done, and where in its text the next part goes on
  // (-1: no step waits).
  TokenStep pendingStep{};
  qint32 pendingFrom = -1;

  // After an edit, until the line is highlighted again: the runs as they
  // were, and how the text changed (its first `prefix` and last `suffix`
  // characters are as they were in the old text of `oldLength` characters).
  bool edited = false;
  std::vector<TextSegmentPtr> oldRuns;
  // A long line's old runs kept compactly (oldRuns is then empty); after
  // Rehighlight, the new runs likewise.
  std::unique_ptr<CompactRuns> runs;
  std::vector<TextPlaceholderPtr> oldPlaceholders;
  qint64 oldLength = 0;
  qint64 prefix = 0;
  qint64 suffix = 0;
};

}  // namespace DerizeVizo
