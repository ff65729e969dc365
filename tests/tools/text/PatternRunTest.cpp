#include "tools/text/DocumentPositions.h"
#include "tools/text/PatternRun.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using PatternRun::Outcome;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(PatternRunTest, ReplacementReferencesGroupsByNumber) {
  const struct {
    const char* pattern;
    const char* replacement;
    const char* text;
    const char* result;
  } cases[] = {
      {"(\\d)(\\d)", "\\2\\1", "ab12", "ab21"},
      {"(a)", "[\\0|\\1]", "xa", "x[a|a]"},
      {"(a)", "\\10", "a", "a0"},  // one group: "\1" then "0"
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "\\10", "abcdefghij", "j"},
      {"(a)", "\\5", "a", ""},         // no such group: nothing
      {"(a)", "\\\\1", "a", "\\1"},    // an escaped backslash
      {"(a)", "\\n\\", "a", "\\n\\"},  // other backslashes stay
      {"(a)|(b)", "<\\1\\2>", "ab", "<a><b>"},
      {"x*", "-", "abc", "-a-b-c-"},
      {"b", "", "abba", "aa"},
  };
  for (const auto& c : cases) {
    const PatternRun::Result result = PatternRun::Run(U(c.pattern), U(c.replacement), U(c.text), {});
    EXPECT_EQ(result.outcome, Outcome::Done) << c.pattern;
    EXPECT_EQ(result.replaced, U(c.result)) << c.pattern << " -> " << c.replacement;
  }
}

// Catastrophic backtracking stops at the engine's step limit instead of
// freezing the window, and reads as a failure, not as "No matches.".
TEST(PatternRunTest, RunawayPatternsAndSpentBudgetsAreFailures) {
  const QString text = QString(40, 'a') + "!";
  const PatternRun::Result runaway = PatternRun::Run("(a+)+$", "x", text, {});
  EXPECT_EQ(runaway.outcome, Outcome::Failed);
  EXPECT_TRUE(runaway.isError);
  EXPECT_TRUE(runaway.status.startsWith("Could not run that pattern: ")) << runaway.status.toStdString();
  EXPECT_TRUE(runaway.replaced.isEmpty());

  // A budget spent before the first match is checked: the run stops there.
  const PatternRun::Result late =
      PatternRun::Run("a", "b", "aaa", {}, {.matchLimit = 1000000, .budget = std::chrono::milliseconds(-1)});
  EXPECT_EQ(late.outcome, Outcome::Failed);
  EXPECT_TRUE(late.status.startsWith("Could not run that pattern: it took longer than ")) << late.status.toStdString();
  EXPECT_EQ(late.matchCount, 1);
  EXPECT_EQ(late.highlights.size(), 1u);  // what was highlighted before the failure stays
  EXPECT_TRUE(late.listing.isEmpty());
  EXPECT_TRUE(late.replaced.isEmpty());
}

// The replaced text is measured before each piece is written: a
// replacement that repeats every match thousands of times fails at the
// limit instead of filling the memory while the time budget lasts.
TEST(PatternRunTest, TheReplacedTextStopsAtItsLimit) {
  const struct {
    const char* pattern;
    QString replacement;
    QString text;
    qsizetype limit;
    const char* result;  // null: the run fails
  } cases[] = {
      {"b", "xy", "abc", 4, "axyc"},
      {"b", "xyz", "abc", 4, nullptr},
      {"c", "", "abcc", 2, "ab"},
      // The text after the last match counts too.
      {"a", "", "abcd", 2, nullptr},
      {"x*", "--", "ab", 8, "--a--b--"},
      {"x*", "--", "ab", 7, nullptr},
  };
  for (const auto& c : cases) {
    const PatternRun::Result result =
        PatternRun::Run(U(c.pattern), c.replacement, c.text, {}, {.replacedLimit = c.limit});
    if (c.result != nullptr) {
      EXPECT_EQ(result.outcome, Outcome::Done) << c.pattern;
      EXPECT_EQ(result.replaced, U(c.result)) << c.pattern;
      continue;
    }
    EXPECT_EQ(result.outcome, Outcome::Failed) << c.pattern;
    EXPECT_EQ(result.status, QString("Could not run that pattern: the replaced text would be longer than %1 "
                                     "characters.")
                                 .arg(c.limit));
    EXPECT_TRUE(result.replaced.isEmpty());
  }
  // Every character of a large text repeated 5,000 times; the time budget
  // is out of the way, so that the length is what stops it on a slow machine.
  const PatternRun::Result huge = PatternRun::Run(".", QString("\\0").repeated(5000), QString(1'000'000, 'a'), {},
                                                  {.budget = std::chrono::minutes(10)});
  EXPECT_EQ(huge.outcome, Outcome::Failed);
  EXPECT_EQ(huge.status, "Could not run that pattern: the replaced text would be longer than 32,000,000 characters.");
}

TEST(PatternRunTest, InvalidPatternsNameTheEnginesReason) {
  for (const char* pattern : {"[", "(a", "a{2,1}", "\\C"}) {
    const PatternRun::Result result = PatternRun::Run(pattern, "", "abc", {});
    EXPECT_EQ(result.outcome, Outcome::InvalidPattern) << pattern;
    EXPECT_TRUE(result.isError);
    EXPECT_TRUE(result.status.startsWith("Invalid pattern: ")) << result.status.toStdString();
    EXPECT_GT(result.status.size(), QStringLiteral("Invalid pattern: ").size() + 5);
    EXPECT_TRUE(result.highlights.empty());
  }
}

TEST(PatternRunTest, LoneSurrogatesAreSearchedInPlace) {
  QString text = "a";
  text += QChar(0xD800);
  text += "1";
  const PatternRun::Result result = PatternRun::Run("\\d", "#", text, {});
  EXPECT_EQ(result.outcome, Outcome::Done);
  EXPECT_EQ(result.listing, "#1  [2-3]  1");
  EXPECT_EQ(result.replaced, QString("a") + QChar(0xD800) + "#");
}

TEST(PatternRunTest, DocumentPositionsCountACarriageReturnPairOnce) {
  const DocumentPositions positions(QStringLiteral("a\r\nb\rc\r\n"));
  const struct {
    qsizetype index, position;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 5}, {8, 6}};
  for (const auto& c : cases) EXPECT_EQ(positions.At(c.index), c.position) << c.index;
}

}  // namespace
