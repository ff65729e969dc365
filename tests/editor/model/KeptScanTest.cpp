// Whether a pattern matches anywhere in a long text, asked again after each
// edit from what the last search kept, must be what a search of the whole
// new text says: for patterns that look behind, look far ahead, anchor at
// either end or act on the search as a whole, and edits anywhere (the ends
// included), long and short.

#include "editor/model/KeptScan.h"
#include "editor/model/RegEx.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace DerizeVizo;

namespace {

struct Edit {
  qsizetype at, removed;
  QString inserted;
};

// A pattern, a long text, and edits of that text each of which turns the
// answer over.
struct Case {
  const char* pattern;
  QString text;
  std::vector<Edit> turns;
};

std::vector<Case> Cases() {
  const QString as = QString(u"a"_qs).repeated(2999);
  return {
      {"[\\{\\[]\\s*$",
       QString(u"a{ b[ "_qs).repeated(5000) + u"."_qs,
       {{30001, 0, u"{"_qs}, {30000, 1, u"[ \t"_qs}, {29990, 11, u"{"_qs}}},
      {"^\\s*[\\}\\]]", QString(u"a} "_qs).repeated(10000), {{0, 0, u" }"_qs}, {0, 1, u"]"_qs}, {0, 1, u"\t\t}"_qs}}},
      {"(?<=ab)x", QString(u"ab a x "_qs).repeated(4000), {{14002, 0, u"x"_qs}, {27995, 1, u"x"_qs}, {2, 0, u"x"_qs}}},
      {"\\by\\b", QString(u"ay ya "_qs).repeated(5000), {{15000, 0, u" y "_qs}, {29999, 1, u" y"_qs}, {0, 2, u"y"_qs}}},
      {"x(?=[^!]*!)",
       u"!"_qs + QString(u"x a "_qs).repeated(2000),
       {{8001, 0, u"!"_qs}, {4000, 0, u"!"_qs}, {0, 1, u"x!"_qs}}},
      {"(?m)^\\s*\\}", QString(u"a}\n b} "_qs).repeated(4000), {{14003, 0, u"}"_qs}, {20003, 1, u"\n}"_qs}}},
      {"x[a ]{3000}y",
       QString(u"b"_qs).repeated(9000) + u"x"_qs + as + u"y"_qs + QString(u"b"_qs).repeated(9000),
       {{10500, 0, u"a"_qs}, {9001, 0, u" "_qs}, {11999, 1, u"aa"_qs}}},
      {"b[^b]*$", QString(u"a "_qs).repeated(15000), {{100, 0, u"b"_qs}, {29999, 1, u"b"_qs}}},
      {"\\Gx", QString(u"ax "_qs).repeated(10000), {{0, 0, u"x"_qs}, {0, 1, u"x"_qs}}},
      {"(*COMMIT)y", QString(u"a "_qs).repeated(15000), {{0, 0, u"y"_qs}, {0, 1, u"y"_qs}}},
  };
}

}  // namespace

// Each turn is made, then a random edit anywhere, each taken back again;
// after every edit the kept answer is compared with a whole search.
TEST(KeptScan, AnswersAfterEditsAreThoseOfAWholeSearch) {
  for (const Case& c : Cases()) {
    RegEx rule{QString::fromLatin1(c.pattern)};
    rule.SetCaseSensitive(true);
    ASSERT_TRUE(rule.IsValid()) << c.pattern;
    std::mt19937 rng(5);
    auto pick = [&](qsizetype from, qsizetype to) { return std::uniform_int_distribution<qsizetype>(from, to)(rng); };
    QString text = c.text;
    const bool base = rule.Matches(text, true);
    KeptScan scan;
    ASSERT_EQ(scan.Scan(rule, text), base) << c.pattern;
    // Replaces and compares; returns the edit that takes it back.
    auto apply = [&](const Edit& e) -> Edit {
      const qsizetype before = text.size();
      const QString gone = text.mid(e.at, e.removed);
      text.replace(e.at, e.removed, e.inserted);
      const bool got = scan.Rescan(rule, text, e.at, before - e.at - e.removed);
      EXPECT_EQ(got, rule.Matches(text, true))
          << c.pattern << ": replaced " << e.removed << " at " << e.at << " by \"" << e.inserted.toStdString() << "\"";
      return {e.at, e.inserted.size(), gone};
    };
    for (int round = 0; round < 40; ++round) {
      const Edit& turn = c.turns[static_cast<size_t>(round) % c.turns.size()];
      const Edit undoTurn = apply(turn);
      ASSERT_NE(rule.Matches(text, true), base) << c.pattern << ": a turn at " << turn.at << " turns nothing";
      // Typing, deleting or pasting anywhere, at the ends more often.
      const qsizetype n = text.size();
      qsizetype at;
      switch (pick(0, 3)) {
        case 0:
          at = pick(0, std::min<qsizetype>(4, n));
          break;
        case 1:
          at = n - pick(0, std::min<qsizetype>(4, n));
          break;
        default:
          at = pick(0, n);
          break;
      }
      static const char16_t typed[] = u"{}[]!xyab \n";
      QString inserted;
      for (qsizetype k = pick(0, 3); k > 0; --k) inserted += QChar(typed[pick(0, 10)]);
      if (pick(0, 9) == 0) inserted += QString(u"a "_qs).repeated(3000);  // longer than the cut
      const Edit undoNoise = apply({at, std::min(pick(0, 3), n - at), inserted});
      apply(undoNoise);
      apply(undoTurn);
      ASSERT_EQ(text, c.text);
      if (HasFailure()) return;
    }
  }
}

// Where a start's reading ends decides what an edit leaves standing: a start
// before the edit that read up to it (a failed try that looked ahead, next
// to one that gave up at the cut), and a start just past the edit that looks
// back into it (and ahead as far as the text goes).
TEST(KeptScan, AStartThatReadsIntoTheEditIsSearchedAgain) {
  const QString dots = QString(u"."_qs).repeated(20000);
  struct Turn {
    const char* pattern;
    QString text;
    Edit edit;
  };
  const Turn turns[] = {
      {"y.{30}z|q(?=[^!]*!)", dots + u"y.........q....................w"_qs + dots, {20031, 1, u"z"_qs}},
      {"(?<=ab)q(?=[^!]*!)", dots + u"xxq"_qs + dots + u"!"_qs, {20000, 2, u"ab"_qs}},
  };
  for (const Turn& t : turns) {
    RegEx rule{QString::fromLatin1(t.pattern)};
    rule.SetCaseSensitive(true);
    KeptScan scan;
    QString text = t.text;
    ASSERT_FALSE(scan.Scan(rule, text)) << t.pattern;
    const qsizetype before = text.size();
    text.replace(t.edit.at, t.edit.removed, t.edit.inserted);
    ASSERT_TRUE(rule.Matches(text, true)) << t.pattern;
    EXPECT_TRUE(scan.Rescan(rule, text, t.edit.at, before - t.edit.at - t.edit.removed)) << t.pattern;
  }
}
