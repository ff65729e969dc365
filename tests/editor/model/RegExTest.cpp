/*
 * Pins down how RegEx searches text and how SemanticVersion reads, compares and writes three-part
 * versions. A search given a text starts at its beginning and leaves its position just past the
 * match; a search without arguments goes on from there in the same text, so the order of calls
 * matters. No match comes back as a null pointer, as does a search with an invalid or empty
 * pattern. Bad version strings throw instead, and the tests compare the exact messages.
 */
#include "editor/model/Exceptions.h"
#include "editor/model/RegEx.h"
#include "editor/model/SemanticVersion.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace DerizeVizo;

TEST(RegEx, NewExpressionsIgnoreCaseAndAreGreedy) {
  RegEx rx(u"ab+"_qs);
  const QString text = u"xABBBy"_qs;
  const RegExMatch* m = rx.Search(text);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Start(), 1);
  EXPECT_EQ(m->Length(), 4);
  EXPECT_EQ(rx.SearchStartPosition(), 5);
  // The pattern is lower case and the text has "ABBB", so the match found above must vanish once
  // case counts.
  rx.SetCaseSensitive(true);
  EXPECT_EQ(rx.Search(text), nullptr);
  rx.SetCaseSensitive(false);
  rx.SetGreedy(false);
  // Not greedy, b+ is content with one letter: "AB", length 2 instead of 4.
  EXPECT_EQ(rx.Search(text)->Length(), 2);
}

TEST(RegEx, GroupCountLeavesOutGroupsThatTookNoPart) {
  RegEx rx(u"(a)(b)?"_qs);
  const QString text = u"a"_qs;
  const RegExMatch* m = rx.Search(text);
  ASSERT_NE(m, nullptr);
  // The whole match counts as one, so 2 here means the match and (a). CaptureCount below is also
  // 2, but counts the groups written in the pattern, matched or not.
  EXPECT_EQ(m->SubExpressionCount(), 2);
  EXPECT_EQ(m->SubExpressionStart(2), -1);
  EXPECT_EQ(m->SubExpressionString(2), QString());
  EXPECT_EQ(rx.CaptureCount(), 2);
}

TEST(RegEx, ContinuedSearchesWalkTheTargetAndNeverRepeatAnEmptyMatch) {
  RegEx rx(u"x*"_qs);
  const QString text = u"axxb"_qs;
  std::vector<std::pair<qsizetype, qsizetype>> found;
  for (const RegExMatch* m = rx.Search(text); m; m = rx.Search()) found.push_back({m->Start(), m->Length()});
  // Empty at 0, "xx" at 1 to 3, empty before the b at 3, and empty at the text's end, 4; then null
  // ends the loop.
  const std::vector<std::pair<qsizetype, qsizetype>> expected{{0, 0}, {1, 2}, {3, 0}, {4, 0}};
  EXPECT_EQ(found, expected);
  RegEx empty;
  EXPECT_EQ(empty.Search(text), nullptr);  // an empty pattern raises nothing
}

TEST(RegEx, SwappingPatternsKeepsTheSearchState) {
  RegEx rx(u"b"_qs);
  const QString text = u"abcabc"_qs;
  rx.Search(text);
  rx.SetSearchPattern(u"c"_qs);
  const RegExMatch* m = rx.Search();
  ASSERT_NE(m, nullptr);
  // The b at 1 left the position at 2, where the c is found; that moves it to 3, so the next b is
  // the one at 4.
  EXPECT_EQ(m->Start(), 2);
  rx.SetSearchPattern(u"b"_qs);
  EXPECT_EQ(rx.Search()->Start(), 4);
}

TEST(RegEx, InvalidPatternsReportAndMatchNothing) {
  RegEx rx(u"(unclosed"_qs);
  EXPECT_FALSE(rx.IsValid());
  EXPECT_FALSE(rx.ErrorString().isEmpty());
  EXPECT_EQ(rx.Search(u"(unclosed"_qs), nullptr);
  // Groups are counted from the text alone, so a pattern that does not compile still has a count.
  EXPECT_EQ(CountCaptureGroups(u"(unclosed"_qs), 1);
}

TEST(RegEx, LongMatchesSurviveTheEnginesStackLimit) {
  // A JSON string of 1 MB: the usual engine gives up on it.
  const QString text = u"[\""_qs + QString(1 << 20, QLatin1Char('a')) + u"\", 1]"_qs;
  RegEx rx(u"\"(?:[^\"\\\\\\r\\n]|\\\\.)*\""_qs);
  const RegExMatch* m = rx.Search(text);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Start(), 1);
  // The letters plus both quotes; starting at 1, the match ends one further, at 2^20 + 3.
  EXPECT_EQ(m->Length(), (1 << 20) + 2);
  EXPECT_EQ(rx.SearchStartPosition(), (1 << 20) + 3);
}

TEST(RegEx, CaptureGroupCountingByText) {
  // A parenthesis counts only if it is unescaped, outside a character class and not followed by a
  // question mark. A bracket closing right after "[" is a literal, so "[]()]" is all class, but
  // right after "[^" it ends the class, so "[^](]" has one group.
  struct Case {
    const char16_t* pattern;
    int count;
  } cases[] = {{u"(a)(b)", 2}, {u"(?:a)(b)", 1}, {u"\\(a", 0},    {u"[(]", 0},        {u"\\\\(a)", 1},
               {u"[]()]", 0},  {u"[^](]", 1},    {u"(?<n>a)", 0}, {u"[\\]()](b)", 1}, {u"a(", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(CountCaptureGroups(QString::fromUtf16(c.pattern)), c.count)
        << QString::fromUtf16(c.pattern).toStdString();
}

TEST(SemanticVersion, ReadCompareWrite) {
  SemanticVersion v(u"2.0.0"_qs);
  EXPECT_EQ(v.Major(), 2);
  EXPECT_EQ(v.ToString(), u"2.0.0");
  EXPECT_EQ(v.ToJSON(), u"\"2.0.0\"");
  EXPECT_EQ(SemanticVersion(u"01.002.3"_qs).ToString(), u"1.2.3");
  // Numbers below zero become 0 here, while the same in a string is refused, as "1.-2.0" shows
  // below.
  EXPECT_EQ(SemanticVersion(-1, 5, 7).ToString(), u"0.5.7");

  const QString form = u"The string should be in the form: \"MAJOR.MINOR.PATCH\""_qs;
  struct Bad {
    const char16_t* text;
    QString message;
  } bad[] = {{u"1.0", form},   {u"1.0.0.0", form}, {u"", form},           {u"1..0", form},
             {u"1.x.0", form}, {u"v1.0.0", form},  {u"1.0.0-beta", form}, {u"1.-2.0", u"Components must be >= 0"_qs}};
  for (const auto& b : bad) {
    try {
      SemanticVersion x{QString::fromUtf16(b.text)};
      ADD_FAILURE() << "accepted " << QString::fromUtf16(b.text).toStdString();
    } catch (const InvalidArgumentException& e) {
      EXPECT_EQ(e.Message(), b.message) << QString::fromUtf16(b.text).toStdString();
    }
  }
  const SemanticVersion a(u"1.2.3"_qs);
  EXPECT_EQ(a.Compare(SemanticVersion(1, 2, 3)), 0);
  // Parts compare as numbers: 2 is less than 10, though as text "1.2.3" would sort after "1.10.0".
  EXPECT_EQ(a.Compare(SemanticVersion(1, 10, 0)), -1);
  EXPECT_EQ(a.Compare(SemanticVersion(1, 2, 2)), 1);
  EXPECT_EQ(a.Compare(nullptr), 1);
  EXPECT_THROW(a.Compare(u"abc"_qs), InvalidArgumentException);
  SemanticVersion c(0, 0, 0);
  try {
    c.Convert(u"abc"_qs);
    FAIL();
  } catch (const InvalidArgumentException& e) {
    EXPECT_EQ(e.Message(), u"The passed string is not in the format: \"MAJOR.MINOR.PATCH\"");
  }
  c.Convert(u"3.2.1"_qs);
  EXPECT_EQ(c.ToString(), u"3.2.1");
}

TEST(RegEx, ANewTextAtTheAddressOfTheLastIsCheckedAgain) {
  // Lines are made afresh and often land where the last one was, with the
  // same length. Text that is not valid UTF-16 (a lone surrogate) must still
  // be seen as such, or the engine reads it as valid and goes astray.
  RegEx rx(u"."_qs);
  QString text = u"ab"_qs;
  text.detach();  // its own copy, changed in place below
  const QChar* before = text.constData();
  ASSERT_NE(rx.Search(text), nullptr);
  text[0] = QChar(0xD800);  // in place: same address, same length
  // Without the same address the search below would not test a reused one.
  ASSERT_EQ(text.constData(), before);
  EXPECT_EQ(rx.Search(text), nullptr);
  RegEx fresh(u"."_qs);
  EXPECT_EQ(fresh.Search(text), nullptr);  // what a first look at this text gives
}
