#include "tools/text/LineOrder.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Sorts with LineOrder and with QStringView's own operator<, and returns
// both as lists of texts.
std::pair<QStringList, QStringList> BothWays(const QStringList& texts) {
  std::vector<QStringView> ours(texts.begin(), texts.end());
  std::vector<QStringView> plain = ours;
  LineOrder::Sort(ours);
  std::sort(plain.begin(), plain.end());
  QStringList a, b;
  for (QStringView v : ours) a << v.toString();
  for (QStringView v : plain) b << v.toString();
  return {a, b};
}

QString Units(std::initializer_list<char16_t> units) {
  QString s;
  for (char16_t u : units) s += QChar(u);
  return s;
}

// Runs must be long enough to be sorted by their keys rather than compared
// whole, so each small case is repeated among many filler lines.
TEST(LineOrderTest, OrdersByCodeUnitsLikeTheStringComparison) {
  const QString nul(QChar(0));
  const QStringList tricky = {
      "",
      "",
      "a",
      "a" + nul,
      "a" + nul + nul,
      "a" + nul + nul + nul + nul,
      "a" + nul + nul + nul + nul + "b",
      "abcd",
      "abc",
      "abcde",
      "abcd" + nul,
      "item-10",
      "item-9",
      "item-100",
      "item-10 5",
      "item-10 45",
      // Code units, not code points: U+FFFF sorts after a surrogate pair (U+1F600).
      QString::fromUtf8("\xF0\x9F\x98\x80"),
      Units({0xFFFF}),
      Units({0xD83D}),
      Units({0xDE00, 'x'}),
      QString(300, 'z') + "1",
      QString(300, 'z') + "0",
      QString(300, 'z'),
      QString(301, 'z'),
      QString::fromUtf8("caf\xC3\xA9"),
      "cafe",
      "Cafe",
      "CAFE",
  };
  QStringList texts;
  std::mt19937 random(3);
  for (int k = 0; k < 200; ++k) {
    texts << tricky[k % tricky.size()];
    texts << QStringLiteral("item-%1").arg(random() % 97);
  }
  const auto [ours, plain] = BothWays(texts);
  EXPECT_EQ(ours, plain);
}

TEST(LineOrderTest, RandomListsSortAsTheStringComparisonDoes) {
  std::mt19937 random(17);
  // Few letters and shared beginnings make long ties; sizes cross the
  // point where runs are compared whole.
  const char16_t alphabet[] = {0, 'a', 'b', 'z', 0xD83D, 0xDE00, 0xFFFF};
  for (int round = 0; round < 60; ++round) {
    const int count = int(random() % 400);
    const QString stem(int(random() % 12), QChar('p'));
    QStringList texts;
    for (int k = 0; k < count; ++k) {
      QString line = random() % 2 ? stem : QString();
      const int length = int(random() % 10);
      for (int i = 0; i < length; ++i) line += QChar(alphabet[random() % std::size(alphabet)]);
      texts << line;
    }
    const auto [ours, plain] = BothWays(texts);
    ASSERT_EQ(ours, plain) << "round " << round;
  }
}

TEST(LineOrderTest, EqualLinesAndNothingToSort) {
  for (const QStringList& texts :
       {QStringList(), QStringList{"x"}, QStringList(500, "same line"), QStringList(100, QString(2000, 'q'))}) {
    const auto [ours, plain] = BothWays(texts);
    EXPECT_EQ(ours, plain);
  }
}

}  // namespace
