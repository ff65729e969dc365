#include "editor/model/BidiLevels.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

// The levels of a text shown as one row, a digit a character.
std::string LevelsOf(const QString& text) {
  const std::u32string chars = text.toStdU32String();
  const std::vector<quint8> levels =
      BidiLevels::OnLine(chars, BidiLevels::Of(chars), 0, static_cast<qint64>(chars.size()));
  std::string out;
  for (const quint8 level : levels) out += static_cast<char>('0' + level);
  return out;
}

}  // namespace

// What each character of a row resolves to (as one layout of the row puts
// it): numbers after Hebrew and after Arabic, blanks between directions,
// brackets from what they enclose or what stands before them, isolates,
// and the row's own level for a tab, the blanks before it and those that
// end the row.
TEST(BidiLevels, EachCharacterTakesItsLevel) {
  struct Case {
    const char* name;
    QString text;
    std::string levels;
  };
  const Case cases[] = {
      {"latin", u"abc"_qs, "000"},
      {"hebrew", u"\u05D0\u05D1\u05D2"_qs, "111"},
      {"latin then hebrew", u"ab \u05D0\u05D1"_qs, "00011"},
      {"a number after hebrew", u"\u05D0\u05D1 12"_qs, "11122"},
      {"a number after arabic reads as arabic", u"\u0628 12"_qs, "1122"},
      {"brackets around hebrew in latin", u"a (\u05D1) c"_qs, "0001000"},
      {"brackets around latin in hebrew", u"\u05D0 (b) \u05D2"_qs, "1000001"},
      {"brackets around both directions", u"\u05D0 (\u05D1 b) c"_qs, "100100000"},
      {"a right-to-left isolate", u"a \u2067\u05D1 c\u2069 d"_qs, "000112000"},
      {"a left-to-right isolate in hebrew", u"\u05D0 \u2066b \u05D2\u2069 \u05D3"_qs, "111223111"},
      {"an isolate that takes its first letter's direction", u"a \u2068\u05D1 c\u2069 d"_qs, "000112000"},
      {"a tab and the blank before it", u"\u05D0, \t\u05D1"_qs, "11001"},
      {"blanks ending the row", u"\u05D0\u05D1  "_qs, "1100"},
      {"an override", u"a \u202Ebc\u202C d"_qs, "00011100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LevelsOf(c.text), c.levels);
  }
}

// Past 63 brackets open at once no pair counts: a closing one then reads
// as any sign between two directions does.
TEST(BidiLevels, TooManyOpenBracketsPairNone) {
  const QString few = QString(20, u'(') + u"\u05D0, )\u05D1"_qs;
  const QString many = QString(70, u'(') + u"\u05D0, )\u05D1"_qs;
  EXPECT_EQ(LevelsOf(few).substr(20), "10001");
  EXPECT_EQ(LevelsOf(many).substr(70), "11111");
}

// Visual order: every run at a level or above reversed, from the highest
// level down.
TEST(BidiLevels, OrderReversesEachLevelFromTheHighest) {
  EXPECT_EQ(BidiLevels::Order({0, 0, 1, 1, 1, 0}), (std::vector<qint64>{0, 1, 4, 3, 2, 5}));
  EXPECT_EQ(BidiLevels::Order({1, 1, 2, 2, 1}), (std::vector<qint64>{4, 2, 3, 1, 0}));
  EXPECT_EQ(BidiLevels::Order({}), std::vector<qint64>{});
}
