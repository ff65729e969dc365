/*
 * Builds small font tables byte by byte and checks which glyph numbers ContextGlyphs reports as
 * open to adjustment by their neighbours. U16 writes the words, the subtable builders add coverage
 * lists, LayoutTable wraps them in features and lookups, and Font hands the finished bytes to
 * ContextGlyphs::Read by tag. The tests then ask InContext glyph by glyph, or All where the
 * reading is meant to give up. Offsets inside the subtables are written by hand, so adding a word
 * means recomputing the offsets after it.
 */
#include "editor/model/ContextGlyphs.h"
#include "tests/editor/model/FontTables.h"

#include <QByteArray>
#include <QMap>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

// Packs values as big-endian 16-bit words, the byte order of OpenType. Masking after the shift
// keeps the two's complement bits, so -50 comes out as FF CE.
QByteArray U16(std::initializer_list<int> values) {
  QByteArray out;
  for (const int v : values) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
  }
  return out;
}

struct Lookup {
  int type;
  QByteArray subtable;
};

// A GSUB or GPOS table: each feature (a tag) uses one lookup, by index.
QByteArray LayoutTable(const std::vector<std::pair<std::string, int>>& features, const std::vector<Lookup>& lookups) {
  QByteArray featureList = U16({static_cast<int>(features.size())});
  QByteArray featureTables;
  // Offsets count from the start of the list, which has a 2-byte count and a 6-byte record per
  // feature (4 of tag, 2 of offset). With two features the tables begin at 14, and the second is
  // at 20, since a table takes 6 bytes.
  const int featureTablesAt = 2 + 6 * static_cast<int>(features.size());
  for (const auto& [tag, lookup] : features) {
    // The tag must have four characters, as four bytes are copied whatever its length. The offset
    // is taken before the feature's own table is appended, so it points at that table's start.
    featureList += QByteArray(tag.data(), 4) + U16({featureTablesAt + static_cast<int>(featureTables.size())});
    featureTables += U16({0, 1, lookup});
  }
  featureList += featureTables;
  QByteArray lookupList = U16({static_cast<int>(lookups.size())});
  QByteArray lookupTables;
  const int lookupTablesAt = 2 + 2 * static_cast<int>(lookups.size());
  for (const Lookup& l : lookups) {
    lookupList += U16({lookupTablesAt + static_cast<int>(lookupTables.size())});
    // The 8 is the subtable's offset from the start of the lookup, just past the four words of
    // type, flags, subtable count and this offset.
    lookupTables += U16({l.type, 0, 1, 8}) + l.subtable;
  }
  lookupList += lookupTables;
  // The header is five words, hence 10 for the feature list, with the lookup list right behind it.
  // The script list offset stays 0, so the features have to be found without going through
  // scripts.
  return U16({1, 0, 0, 10, 10 + static_cast<int>(featureList.size())}) + featureList + lookupList;
}

QByteArray Coverage(std::initializer_list<int> glyphs) {
  return U16({1, static_cast<int>(glyphs.size())}) + U16(glyphs);
}

// Kerning of glyph 10 before glyph 20.
QByteArray PairOfGlyphs() { return U16({1, 18, 0x0004, 0, 1, 12}) + U16({1, 20, -50}) + Coverage({10}); }

// Glyph 10 before the glyphs of class 1 (30 to 32) or class 0 (any other).
QByteArray PairOfClasses(int classZero, int classOne) {
  // The first ten words take 20 bytes, the coverage 6 and the first class table 8, which gives the
  // offsets 20, 26 and 34. Format 2 holds a value for each pair of classes: here one row, for
  // glyph 10, with two columns.
  return U16({2, 20, 0x0004, 0, 26, 34, 1, 2, classZero, classOne}) + Coverage({10}) + U16({1, 10, 1, 0}) +
         U16({2, 1, 30, 32, 1});
}

// Glyphs 40 and 41 make glyph 99.
QByteArray Ligature() { return U16({1, 18, 1, 8, 1, 4, 99, 2, 41}) + Coverage({40}); }

// Glyph 7 becomes glyph 40 (format 2: a list of substitutes).
QByteArray Single() { return U16({2, 8, 1, 40}) + Coverage({7}); }

// Glyph 50 after 51, before 52 (chained, coverage tables).
QByteArray Chained() { return U16({3, 1, 16, 1, 22, 1, 28, 0}) + Coverage({51}) + Coverage({50}) + Coverage({52}); }

struct Font {
  QMap<QString, QByteArray> tables;
  ContextGlyphs Read() const {
    return ContextGlyphs::Read([&](const char* tag) { return tables.value(QString::fromLatin1(tag, 4)); });
  }
};

}  // namespace

// Which glyphs the default shaping can adjust in context, from small tables
// of each kind a font uses; glyphs outside every rule stay as wide as alone.
TEST(ContextGlyphs, GlyphsTheDefaultFeaturesAdjust) {
  struct Case {
    const char* name;
    Font font;
    std::vector<int> inContext;
    std::vector<int> alone;
  };
  const QByteArray legacyKern = U16({0, 1, 0, 20, 0x0001, 1, 6, 0, 0, 5, 6, -40});
  // Glyph 7 counts beside locl and liga because it can turn into 40, which begins the ligature
  // with 41. Under numr the same substitution counts by itself: shaping applies that feature
  // around a fraction slash, so the neighbours decide whether 7 changes.
  const Case cases[] = {
      {"pairs of glyphs", {{{"GPOS", LayoutTable({{"kern", 0}}, {{2, PairOfGlyphs()}})}}}, {10, 20}, {11, 19, 0}},
      {"pairs of classes",
       {{{"GPOS", LayoutTable({{"kern", 0}}, {{2, PairOfClasses(0, -30)}})}}},
       {10, 30, 31, 32},
       {29, 33}},
      {"a feature not on by default", {{{"GPOS", LayoutTable({{"palt", 0}}, {{2, PairOfGlyphs()}})}}}, {}, {10, 20}},
      {"ligatures", {{{"GSUB", LayoutTable({{"liga", 0}}, {{4, Ligature()}})}}}, {40, 41}, {99, 39}},
      {"discretionary ligatures", {{{"GSUB", LayoutTable({{"dlig", 0}}, {{4, Ligature()}})}}}, {}, {40, 41}},
      {"a substitution into a ligature's glyph",
       {{{"GSUB", LayoutTable({{"locl", 0}, {"liga", 1}}, {{1, Single()}, {4, Ligature()}})}}},
       {7, 40, 41},
       {8}},
      {"a substitution alone", {{{"GSUB", LayoutTable({{"locl", 0}}, {{1, Single()}})}}}, {}, {7, 40}},
      {"a substitution around a fraction slash", {{{"GSUB", LayoutTable({{"numr", 0}}, {{1, Single()}})}}}, {7}, {40}},
      {"chained context", {{{"GSUB", LayoutTable({{"calt", 0}}, {{6, Chained()}})}}}, {50, 51, 52}, {53}},
      {"through an extension",
       {{{"GPOS", LayoutTable({{"kern", 0}}, {{9, U16({1, 2, 0, 8}) + PairOfGlyphs()}})}}},
       {10, 20},
       {11}},
      {"a legacy kerning table", {{{"kern", legacyKern}}}, {5, 6}, {7}},
      {"a legacy table beside GPOS kerning",
       {{{"kern", legacyKern}, {"GPOS", LayoutTable({{"kern", 0}}, {{2, PairOfGlyphs()}})}}},
       {10, 20},
       {5, 6}},
      {"no tables", {}, {}, {0, 1, 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContextGlyphs glyphs = c.font.Read();
    // Checked first, because a reading that gave up puts any glyph in context and would satisfy
    // the inContext list without proving anything.
    EXPECT_FALSE(glyphs.All());
    for (const int g : c.inContext) EXPECT_TRUE(glyphs.InContext(static_cast<quint32>(g))) << g;
    for (const int g : c.alone) EXPECT_FALSE(glyphs.InContext(static_cast<quint32>(g))) << g;
  }
}

// What cannot be bounded or read puts every glyph in context.
TEST(ContextGlyphs, WhatCannotBeBoundedIsAllInContext) {
  const QByteArray pairs = LayoutTable({{"kern", 0}}, {{2, PairOfGlyphs()}});
  struct Case {
    const char* name;
    Font font;
  };
  // Class 0 holds the glyphs that no range names, so a value of -30 there would move nearly any
  // glyph pair that starts with 10. Lookup type 9 is the extension type in GPOS, but GSUB types
  // end at 8, which makes 9 unknown under liga.
  const Case cases[] = {
      {"a pair value for class 0", {{{"GPOS", LayoutTable({{"kern", 0}}, {{2, PairOfClasses(-30, 0)}})}}}},
      {"a table cut short", {{{"GPOS", pairs.left(pairs.size() - 3)}}}},
      {"an offset past the end", {{{"GPOS", LayoutTable({{"kern", 0}}, {{2, U16({1, 400, 4, 0, 0})}})}}}},
      {"an unknown lookup type", {{{"GSUB", LayoutTable({{"liga", 0}}, {{9, Ligature()}})}}}},
      {"an extension of an extension",
       {{{"GPOS", LayoutTable({{"kern", 0}}, {{9, U16({1, 9, 0, 8}) + U16({1, 2, 0, 8}) + PairOfGlyphs()}})}}}},
      {"an unknown coverage format",
       {{{"GSUB", LayoutTable({{"liga", 0}}, {{4, U16({1, 18, 1, 8, 1, 4, 99, 2, 41, 3, 0, 0})}})}}}},
      {"Apple's shaping tables", {{{"morx", QByteArray(8, '\0')}}}},
      {"Apple's own kerning table", {{{"kern", U16({1, 0, 0, 0})}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContextGlyphs glyphs = c.font.Read();
    EXPECT_TRUE(glyphs.All());
    EXPECT_TRUE(glyphs.InContext(12345));
  }
}

// Crafted tables of the largest sizes their counts allow end within the
// step bound, every glyph in context; a real font's tables are read whole
// within a small part of it, and cut in half they stop at the cut.
TEST(ContextGlyphs, ReadingIsBoundedOnAnyTables) {
  const QMap<QString, QByteArray> dejaVu = FontTables::OfFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_qs);
  // The halved tables below are cut from these two, and halves of empty arrays would test nothing,
  // so the test stops here without them.
  ASSERT_FALSE(dejaVu.value(u"GSUB"_qs).isEmpty());
  ASSERT_FALSE(dejaVu.value(u"GPOS"_qs).isEmpty());
  const ContextGlyphs whole = Font{dejaVu}.Read();
  EXPECT_FALSE(whole.All());
  EXPECT_LT(whole.Steps(), ContextGlyphs::kMostSteps / 16);

  struct Case {
    const char* name;
    Font font;
  };
  const QByteArray gsub = dejaVu.value(u"GSUB"_qs), gpos = dejaVu.value(u"GPOS"_qs);
  const Case cases[] = {
      {"overlapping kerning subtables", {{{"kern", FontTables::ManyKerningPairs()}}}},
      {"features of many lookups", {{{"GSUB", FontTables::ManyFeatures()}}}},
      {"a substitution table cut in half", {{{"GSUB", gsub.left(gsub.size() / 2)}}}},
      {"a positioning table cut in half", {{{"GPOS", gpos.left(gpos.size() / 2)}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContextGlyphs glyphs = c.font.Read();
    EXPECT_TRUE(glyphs.All());
    EXPECT_LE(glyphs.Steps(), ContextGlyphs::kMostSteps + 1);
  }
}
