#include "tools/text/LineDiff.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

using LineDiff::Kind;

QString Fixture(const QString& name) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/text/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

// The plain table of longest common subsequences of suffixes, filled from
// the ends, and the walk from the starts: the oracle for the bit rows.
QStringList ReferenceDiff(const QStringList& a, const QStringList& b, const LineDiff::Options& options = {}) {
  const qsizetype n = a.size(), m = b.size();
  QStringList ka, kb;
  for (const QString& line : a) ka << LineDiff::KeyOf(line, options);
  for (const QString& line : b) kb << LineDiff::KeyOf(line, options);
  std::vector<std::vector<int>> L(static_cast<size_t>(n + 1), std::vector<int>(static_cast<size_t>(m + 1), 0));
  for (qsizetype i = n - 1; i >= 0; --i)
    for (qsizetype j = m - 1; j >= 0; --j)
      L[i][j] = ka[i] == kb[j] ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);
  QStringList out;
  qsizetype i = 0, j = 0;
  while (i < n && j < m) {
    if (ka[i] == kb[j]) {
      out << "  " + a[i++];
      ++j;
    } else if (L[i + 1][j] >= L[i][j + 1]) {
      out << "- " + a[i++];
    } else {
      out << "+ " + b[j++];
    }
  }
  while (i < n) out << "- " + a[i++];
  while (j < m) out << "+ " + b[j++];
  return out;
}

TEST(LineDiffTest, SplitsAtEveryKindOfLineEndAndDropsOneFinalEmptyLine) {
  const struct {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"\r\n\r\n", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(LineDiff::SplitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(LineDiffTest, KeysDropOnlySpacesAndTabsAndLowerCaseOnRequest) {
  const struct {
    const char* line;
    bool ignoreCase, ignoreSpace;
    const char* key;
  } cases[] = {
      {"A b\tC", false, false, "A b\tC"},
      {"A  b\tC", false, true, "AbC"},
      {"A b", true, false, "a b"},
      {"\xC3\x89 \xC2\xA0x\x0C", true, true, "\xC3\xA9\xC2\xA0x\x0C"},  // no-break space and form feed stay
      {"   ", false, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineDiff::KeyOf(QString::fromUtf8(c.line), {c.ignoreCase, c.ignoreSpace}), QString::fromUtf8(c.key))
        << c.line;
  }
}

// GNU diff --minimal finds a longest common subsequence too: the lines it
// keeps are as many as ours (tests/data/text/generate_expected.sh).
TEST(LineDiffTest, KeepsAsManyLinesAsGnuDiffMinimal) {
  const QString expected = Fixture(QStringLiteral("expected-unchanged.txt"));
  int pairs = 0;
  for (const QString& row : expected.split('\n', Qt::SkipEmptyParts)) {
    const QStringList parts = row.split(' ');
    ASSERT_EQ(parts.size(), 2);
    const QString a = Fixture(parts[0] + "-a.txt");
    const QString b = Fixture(parts[0] + "-b.txt");
    const LineDiff::Result result = LineDiff::Compare(a, b, {});
    EXPECT_EQ(result.unchanged, parts[1].toLongLong()) << parts[0].toStdString();
    EXPECT_EQ(result.unchanged + result.removed, LineDiff::SplitLines(a).size());
    EXPECT_EQ(result.unchanged + result.added, LineDiff::SplitLines(b).size());
    EXPECT_EQ(result.Lines(), ReferenceDiff(LineDiff::SplitLines(a), LineDiff::SplitLines(b)));
    ++pairs;
  }
  EXPECT_EQ(pairs, 3);
}

// The bit rows must give exactly the plain table's walk, ties included: many
// small random texts over tiny alphabets, with sizes around the 64-bit word.
// The two sides' alphabets only partly overlap, so either side may hold
// lines the other has nowhere; half the rounds ignore case and blanks over
// lines written in mixed case with spaces.
TEST(LineDiffTest, WalksExactlyAsThePlainTableDoes) {
  QRandomGenerator random(42);
  for (int round = 0; round < 400; ++round) {
    const bool loose = round % 2 == 1;
    auto make = [&random, loose](int first) {
      QStringList lines;
      const int count = static_cast<int>(random.bounded(140));
      for (int k = 0; k < count; ++k) {
        QString line(QChar(u'a' + first + random.bounded(3)));
        if (loose && random.bounded(2)) line = line.toUpper();
        if (loose && random.bounded(3) == 0) line = " " + line + "\t";
        lines << line;
      }
      return lines;
    };
    const QStringList a = make(static_cast<int>(random.bounded(2))), b = make(static_cast<int>(random.bounded(2)));
    const LineDiff::Options options{.ignoreCase = loose, .ignoreSpace = loose};
    const LineDiff::Result result = LineDiff::Compare(a.join('\n'), b.join('\n'), options);
    ASSERT_EQ(result.Lines(), ReferenceDiff(a, b, options)) << round;
    ASSERT_EQ(result.kinds.size(), static_cast<size_t>(result.Lines().size()));
  }
}

TEST(LineDiffTest, RefusesOnlyWhenTheLineCountsMultiplyToMoreThanFourMillion) {
  auto lines = [](int count) {
    QStringList out;
    for (int k = 0; k < count; ++k) out << QString::number(k % 7);
    return out.join('\n');
  };
  const struct {
    int left, right;
    LineDiff::Outcome outcome;
  } cases[] = {
      {2000, 2000, LineDiff::Outcome::Compared}, {2001, 2000, LineDiff::Outcome::TooLong},
      {40000, 100, LineDiff::Outcome::Compared}, {100, 40001, LineDiff::Outcome::TooLong},
      {100000, 0, LineDiff::Outcome::Compared},  {0, 100000, LineDiff::Outcome::Compared},
  };
  for (const auto& c : cases) {
    const LineDiff::Result result = LineDiff::Compare(lines(c.left), lines(c.right), {});
    EXPECT_EQ(result.outcome, c.outcome) << c.left << " x " << c.right;
    if (c.outcome == LineDiff::Outcome::TooLong) {
      EXPECT_TRUE(result.kinds.empty());
      EXPECT_TRUE(result.Text().isEmpty());
      EXPECT_TRUE(result.StatusIsError());
    } else {
      EXPECT_EQ(result.unchanged + result.removed, c.left);
      EXPECT_EQ(result.unchanged + result.added, c.right);
    }
  }
}

// A comparison tells how far it has got: the thousandths it reports never
// go back and end at 1,000, and a result with a Progress is the result
// without one. Shapes: many lines against none, two lists of 2,000 lines
// (the table), one long line, and a refusal.
TEST(LineDiffTest, ProgressRisesToTheWholeAndLeavesTheResultAlone) {
  QString many;
  for (int k = 0; k < 300'000; ++k) many += QStringLiteral("line %1\n").arg(k);
  QStringList a, b;
  for (int k = 0; k < 2000; ++k) {
    a << QString::number(k * 7 % 1000);
    b << QString::number(k * 11 % 1000);
  }
  const struct {
    QString left, right;
  } cases[] = {
      {many, ""},
      {"", many},
      {a.join('\n'), b.join('\n')},
      {QString(3'000'000, QChar(0x01)), QString(1'000'000, QChar(0x02))},
      {a.join('\n') + "\nx", b.join('\n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left.size());
    LineDiff::Progress progress;
    std::vector<int> seen;
    progress.stop = [&] {
      seen.push_back(progress.permille.load());
      return false;
    };
    const LineDiff::Result with = LineDiff::Compare(c.left, c.right, {.ignoreCase = true}, &progress);
    const LineDiff::Result without = LineDiff::Compare(c.left, c.right, {.ignoreCase = true});
    EXPECT_EQ(with.outcome, without.outcome);
    EXPECT_EQ(with.text, without.text);
    EXPECT_EQ(with.kinds, without.kinds);
    EXPECT_EQ(progress.permille.load(), 1000);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    if (with.outcome == LineDiff::Outcome::Compared && c.left.size() + c.right.size() > 1'000'000) {
      // Big texts report along the way, not only at the end.
      EXPECT_GE(seen.size(), 3u);
      EXPECT_LT(seen.front(), 500);
    }
  }
}

// Told to stop, a comparison ends where it is with nothing in its result,
// at every stage it can be in.
TEST(LineDiffTest, AStoppedComparisonEndsWithNothing) {
  // 2,000 lines of 1,000 characters a side: about 30 reports.
  QStringList a, b;
  for (int k = 0; k < 2000; ++k) {
    a << QString(1000, QChar(u'a' + k % 26)) + QString::number(k);
    b << (k % 3 == 0 ? QStringLiteral("changed") : a.back());
  }
  const QString many = a.join('\n');
  const QString other = b.join('\n');
  for (int after = 1; after <= 40; after *= 3) {
    SCOPED_TRACE(after);
    LineDiff::Progress progress;
    int asked = 0;
    progress.stop = [&] { return ++asked >= after; };
    const LineDiff::Result stopped = LineDiff::Compare(many, other, {.ignoreSpace = true}, &progress);
    if (asked < after) {
      // Done before it was told.
      EXPECT_EQ(stopped.outcome, LineDiff::Outcome::Compared);
      continue;
    }
    EXPECT_EQ(stopped.outcome, LineDiff::Outcome::Stopped);
    EXPECT_TRUE(stopped.text.isEmpty());
    EXPECT_TRUE(stopped.kinds.empty());
    EXPECT_EQ(stopped.Summary(), "");
    EXPECT_EQ(stopped.Status(), "");
    EXPECT_FALSE(stopped.StatusIsError());
  }
}

}  // namespace
