#include "tools/text/LineSorting.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(LineSortingTest, LeadingNumbersAreSignedDecimalsAndNothingElse) {
  const struct {
    const char* line;
    double value;
  } cases[] = {
      {"10", 10},
      {"-1", -1},
      {"+2.5kg", 2.5},
      {"  7 apples", 7},
      {"\t-.5", -0.5},
      {"3.", 3},
      {"x", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"- 4", 0},
      {"1e5", 1},
      {"0x1F", 0},
      {"nan", 0},
      {"inf", 0},
      {"-infinity", 0},
      {"1,234", 1},
      {"\xC2\xA0"
       "5",
       0},  // only spaces and tabs are skipped
  };
  for (const auto& c : cases) EXPECT_EQ(LineSorting::LeadingNumber(QString::fromUtf8(c.line)), c.value) << c.line;
  // Very long numbers still order: they read as infinity, never NaN.
  const double huge = LineSorting::LeadingNumber(QString(400, '9'));
  EXPECT_FALSE(std::isnan(huge));
  EXPECT_GT(huge, 1e300);
}

// Fisher-Yates from the last index down, each draw over 0..k inclusive.
TEST(LineSortingTest, ShuffleSwapsEachIndexWithTheDrawnOne) {
  std::vector<qsizetype> asked;
  const std::vector<qsizetype> answers = {0, 2, 2, 0};
  size_t next = 0;
  const LineSorting::Draw draw = [&](qsizetype upTo) {
    asked.push_back(upTo);
    return answers[next++];
  };
  QStringList lines = {"a", "b", "c", "d", "e"};
  LineSorting::Shuffle(lines, draw);
  EXPECT_EQ(asked, (std::vector<qsizetype>{4, 3, 2, 1}));
  // k=4<->0: e b c d a; k=3<->2: e b d c a; k=2<->2: same; k=1<->0: b e d c a.
  EXPECT_EQ(lines, (QStringList{"b", "e", "d", "c", "a"}));

  QStringList one = {"only"};
  LineSorting::Shuffle(one, [](qsizetype) -> qsizetype {
    ADD_FAILURE() << "no draw for one line";
    return 0;
  });
  EXPECT_EQ(one, QStringList{"only"});
}

TEST(LineSortingTest, FreshDrawsStayInTheirRangeAndVary) {
  const LineSorting::Draw draw = LineSorting::FreshDraw();
  bool sawLow = false, sawHigh = false;
  for (int k = 0; k < 400; ++k) {
    const qsizetype j = draw(3);
    ASSERT_GE(j, 0);
    ASSERT_LE(j, 3);
    sawLow |= j == 0;
    sawHigh |= j == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

// "Ignore case" keys are the lines as QString::toLower gives them, whether
// a line is ASCII (lowered in place) or not (İ lowers to two characters, ß
// and final sigma stay as they are).
TEST(LineSortingTest, IgnoreCaseKeepsTheFirstOfLinesThatLowerAlike) {
  const QStringList pieces = {"a",      "A",      "\u0130",     "i\u0307",    "\u00DF", "SS", "ss", "\u03A3",
                              "\u03C3", "\u03C2", "\U00010400", "\U00010428", "Zz",     "zZ", " ",  ""};
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    QStringList lines;
    for (int k = int(random() % 12); k > 0; --k) {
      QString line;
      for (int n = int(random() % 3); n >= 0; --n) line += pieces[int(random() % pieces.size())];
      lines << line;
    }
    // A last line that no piece makes: the text never ends in a line end.
    lines << "end";
    QStringList expected;
    QSet<QString> seen;
    for (const QString& line : lines)
      if (!seen.contains(line.toLower())) {
        seen.insert(line.toLower());
        expected << line;
      }
    const QString text = lines.join('\n');
    const LineSorting::Options options{.dedupe = true, .ignoreCase = true, .order = int(LineSorting::Order::None)};
    EXPECT_EQ(LineSorting::Process(text, options, {}).output, expected.join('\n')) << text.toStdString();
  }
}

TEST(LineSortingTest, DetectScoresThreeOrMoreTrimmedLines) {
  const struct {
    const char* text;
    qint64 score;
  } cases[] = {
      {"a\nb\nc", 20},     {"a\nb", 0},    {"a\nb\n", 0}, {"\n\na\nb\n\n", 0}, {"a\n\nb", 20},
      {"a\r\nb\r\nc", 20}, {"a\rb\rc", 0}, {"", 0},       {" \t\n ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LineSorting::Detect(QString::fromUtf8(c.text)), c.score) << c.text;
}

}  // namespace
