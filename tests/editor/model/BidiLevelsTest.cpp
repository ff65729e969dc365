#include "editor/model/BidiLevels.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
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

// A paragraph separator closes every embedding, override and isolate and
// starts the levels afresh, as the toolkit reads a row: numbers after it
// take no direction from a letter before it, nor do signs before it from a
// letter after it, and brackets pair on one side of it only; but an
// override open at it goes on forcing what follows left to right, as the
// toolkit reads the row, until something opens. The other
// characters that end a paragraph for the algorithm (a file separator, a
// next line) end none for the toolkit: what is open stays open across them.
TEST(BidiLevels, AParagraphSeparatorStartsTheLevelsAfresh) {
  struct Case {
    const char* name;
    QString text;
    std::string levels;
  };
  const Case cases[] = {
      {"a number after hebrew",
       u"\u05D0\u2029"
       "1 \u05D1"_qs,
       "10001"},
      {"a number after arabic",
       u"\u0628\u2029"
       "1"_qs,
       "100"},
      {"numbers and blanks after hebrew", u"\u05D0\u2029 12 34\tx"_qs, "1000000000"},
      {"a sign before hebrew", u"\u05D0 , \u2029\u05D1"_qs, "100001"},
      {"an override",
       u"\u202Ea b\u2029"
       "c d"_qs,
       "01110000"},
      // (An override open at the separator forces what follows it left to
      // right, past closing marks and separators, until an embedding, an
      // override or an isolate opens.)
      {"hebrew after an override", u"\u202Ea\u2029 \u05D0"_qs, "01000"},
      {"numbers and hebrew after an override", u"\u202E12\u2029 34 \u05D0\t"_qs, "0110000000"},
      {"hebrew after a left-to-right override", u"\u202D\u05D0\u2029\u05D1 c"_qs, "020000"},
      {"an override past a closing mark and a separator", u"\u202Ea\u2029\u05D0\u202C\u05D1\u2029\u05D2"_qs,
       "01000000"},
      {"an override inside an embedding", u"\u202B\u202Ea\u2029\u05D0\u05D1"_qs, "003000"},
      {"an override ended by an isolate", u"\u202Ea\u2029\u2066\u05D0\u2069\u05D1"_qs, "0100301"},
      {"an override ended by an embedding", u"\u202Ea\u2029\u202B\u05D0 b"_qs, "0100112"},
      {"an override closed before the separator", u"\u202Ea\u202C\u2029\u05D0"_qs, "01001"},
      {"signs before a separator, bounded by what follows it", u"\u0662:-\u2029\u202Eo"_qs, "211001"},
      {"a closing mark after a file separator", u"\u0662\u2067\u001C\u202C\u05D1"_qs, "20001"},
      {"an embedding over an override", u"\u202E\u202B\u05D0\u2029\u05D0 c"_qs, "0030100"},
      {"an isolate",
       u"\u2067\u05D1\u2029"
       "a\u2069 b"_qs,
       "0100000"},
      {"an embedding left open, bounding what follows",
       u"\u202B\u05D1\u2029"
       "1 2 3"_qs,
       "01021212"},
      {"brackets",
       u"\u05D1 (\u2029"
       "a) c"_qs,
       "10000000"},
      {"an override over a file separator",
       u"\u202Ea b\u001C"
       "c d"_qs,
       "01110111"},
      {"an override over a next line",
       u"\u202Ea b\u0085"
       "c d"_qs,
       "01110111"},
      {"a number after hebrew and a file separator",
       u"\u05D0\u001C"
       "1 \u05D1"_qs,
       "10211"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LevelsOf(c.text), c.levels);
  }
}

// A row of a great many paragraph separators (each bounded by what stands
// either side of the whole run of them) is read in time linear in its
// length, and the number after them takes no direction from the letter
// before them.
TEST(BidiLevels, ManySeparatorsAreReadInLinearTime) {
  std::u32string text = U"\u05D0";
  text.append(400000, U'\u2029');
  text += U"1";
  const std::vector<quint8> levels =
      BidiLevels::OnLine(text, BidiLevels::Of(text), 0, static_cast<qint64>(text.size()));
  EXPECT_EQ(levels.front(), 1);
  EXPECT_EQ(levels.back(), 0);
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 0), 400001);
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
