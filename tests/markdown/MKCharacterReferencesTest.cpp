/*
 * Checks how character references, backslash escapes and link labels turn into plain code points.
 * The table of names is compared in both directions with a JSON fixture, then ReplaceEntities and
 * DecodeMarkdownText are run over short texts that pin down which spellings decode. The last test
 * covers NormaliseLinkLabel and the case folding that lets two labels match. The tests share no
 * state, and text passes between UTF-8 literals and UTF-32 through the support helpers.
 */
#include "markdown/entities/CaseFolding.h"
#include "markdown/entities/CharacterReferences.h"
#include "markdown/model/MKEntities.h"
#include "markdown/model/MKLinkLabels.h"
#include "tests/markdown/MKTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

std::u32string Name(const QString& name) { return ToUtf32(name); }

// The compiled table against the standard's own table as Python ships it
// (html.entities.html5, dumped to the fixture by generate_tables.py).
TEST(MKCharacterReferences, TableMatchesTheHtml5Names) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/markdown/html5-entities.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject html5 = QJsonDocument::fromJson(file.readAll()).object();
  // The 2231 names split into 2125 that end in ";" and 106 that do not.
  ASSERT_EQ(html5.size(), 2231);

  int withSemicolon = 0, twoCodePoints = 0;
  for (auto it = html5.begin(); it != html5.end(); ++it) {
    const QString name = it.key();
    const std::u32string expansion = ToUtf32(it.value().toString());
    if (!name.endsWith(';')) {
      // A legacy name without ";" is present through its ";" form, which
      // expands the same.
      EXPECT_EQ(html5.value(name + ';').toString(), it.value().toString()) << name.toStdString();
      continue;
    }
    ++withSemicolon;
    ASSERT_GE(expansion.size(), 1u);
    ASSERT_LE(expansion.size(), 2u);
    if (expansion.size() == 2) ++twoCodePoints;
    // The table stores names without their ";", so the last character is cut before the search.
    const auto found = CharacterReferences::Find(Name(name.chopped(1)));
    ASSERT_TRUE(found) << name.toStdString();
    // For the 93 names with two code points, the table holds just the first.
    EXPECT_EQ(*found, expansion[0]) << name.toStdString();
  }
  EXPECT_EQ(withSemicolon, 2125);
  EXPECT_EQ(twoCodePoints, 93);
  // Nothing beyond the ";" names.
  EXPECT_EQ(CharacterReferences::Entries().size(), 2125u);
  // With the sizes already equal, this reverse check shows that no entry carries a name the
  // fixture lacks.
  for (const auto& entry : CharacterReferences::Entries()) {
    EXPECT_TRUE(html5.contains(QString::fromLatin1(entry.Name.data(), qsizetype(entry.Name.size())) + ';'));
  }
}

// Picks names that are easily confused: "lt" and "LT" give 60 while "Lt" gives 0x226A, and "emsp"
// is a prefix of "emsp13". HTML5 expands nvlt, NotEqualTilde, fjlig and ThickSpace to two code
// points, of which the first is expected here.
TEST(MKCharacterReferences, TellingNames) {
  struct Case {
    const char* name;
    char32_t value;
  } cases[] = {{"amp", 38},
               {"AMP", 38},
               {"lt", 60},
               {"LT", 60},
               {"Lt", 0x226A},
               {"nvlt", 60},
               {"NotEqualTilde", 0x2242},
               {"fjlig", 0x66},
               {"ThickSpace", 0x205F},
               {"MediumSpace", 0x205F},
               {"emsp13", 0x2004},
               {"emsp14", 0x2005},
               {"emsp", 0x2003},
               {"sup1", 0xB9},
               {"sup", 0x2283},
               {"CounterClockwiseContourIntegral", 0x2233},
               {"Afr", 0x1D504},
               {"zopf", 0x1D56B},
               {"Copf", 0x2102},
               {"Tab", 9},
               {"NewLine", 10},
               {"NegativeVeryThinSpace", 0x200B}};
  for (const Case& c : cases) {
    const auto found = CharacterReferences::Find(U32(c.name));
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(*found, c.value) << c.name;
  }
  // A search needs the exact name: other case, a leftover "&" or ";", an empty name or one extra
  // letter finds nothing.
  for (const char* missing : {"Amp", "amp;", "&amp", "", "ampx", "CounterClockwiseContourIntegralX"}) {
    EXPECT_FALSE(CharacterReferences::Find(U32(missing))) << missing;
  }
}

// Decoding is a single pass, so "&amp;lt;" stops at "&lt;". A decimal reference may have up to
// seven digits and a hexadecimal one up to six, leading zeros included: "&#0000065;" gives "A",
// while the same with eight digits stays as text. An odd run of backslashes before "&" keeps the
// reference, and the backslashes themselves stay in the result.
TEST(MKReplaceEntities, Decoding) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"A&B", "A&B"},
      {"&amp", "&amp"},
      {"&amp;", "&"},
      {"&AMP;", "&"},
      {"&lt;&quot;", "<\""},
      {"&Amp;", "&Amp;"},
      {"&bogus;", "&bogus;"},
      {"&amp;lt;", "&lt;"},
      {"&CounterClockwiseContourIntegral;", "\xE2\x88\xB3"},
      {"&abcdefghijklmnopqrstuvwxyzabcdef; &gt;", "&abcdefghijklmnopqrstuvwxyzabcdef; >"},
      {"&#35;&#0035;&#x23;", "###"},
      {"&#x22;&#X22;", "\"\""},
      {"&#xcab;", "\xE0\xB2\xAB"},
      {"&#0;&#0000000;&#x0;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#0000065;&#00000065;", "A&#00000065;"},
      {"&#x000041;&#x0000041;", "A&#x0000041;"},
      {"&#; &#x; &#abc; &# 35; &; & amp;", "&#; &#x; &#abc; &# 35; &; & amp;"},
      {"&am&amp;", "&am&"},
      {"\\&amp;", "\\&amp;"},
      {"\\\\&amp;", "\\\\&"},
      {"\\&amp; \\&amp;", "\\&amp; \\&amp;"},
      {"x &gt;", "x >"},
      {"x &", "x &"},
      // A backslash that decoding made escapes nothing.
      {"&#92;&amp;", "\\&"},
      // Surrogates and values beyond the last code point are no characters.
      {"&#xD800;&#55296;&#x110000;&#9999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(ReplaceEntities(U32(c.text))), c.expected) << c.text;
}

// Unlike ReplaceEntities, this decoder also removes the escaping backslashes: two backslashes
// before "&amp;" become one backslash and "&". Both steps share one pass, so a backslash that came
// from "&#92;" does not escape the "*" after it.
TEST(MKReplaceEntities, DecodeMarkdownTextReadsEscapesAndReferencesTogether) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"plain", "plain"},    {"\\*&amp;", "*&"}, {"\\&amp;", "&amp;"},           {"\\\\&amp;", "\\&"},
      {"&#92;&amp;", "\\&"}, {"&#92;*", "\\*"},  {"\\a &bogus;", "\\a &bogus;"}, {"foo\\", "foo\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(DecodeMarkdownText(U32(c.text))), c.expected) << c.text;
}

TEST(MKReplaceEntities, ManyReferencesStayLinear) {
  std::u32string text;
  for (int i = 0; i < 200000; ++i) text += U"&amp;x";
  const std::u32string decoded = ReplaceEntities(text);
  // Each six-character group "&amp;x" shrinks to "&x", so 200000 groups leave 400000 code points.
  // The time is not asserted; a decoder that moved the rest of the text at each reference would
  // show as a very slow run.
  EXPECT_EQ(decoded.size(), 400000u);
}

TEST(MKLinkLabels, NormalisationMatchesWhatCommonMarkMatches) {
  struct Case {
    const char* a;
    const char* b;
  } same[] = {
      {"Foo  bar", "foo bar"},
      {" Foo\n  BAR\t", "foo bar"},
      {"\xE1\xBA\x9E", "SS"},  // capital sharp s
      {"stra\xC3\x9F"
       "e",
       "STRASSE"},                                               // small sharp s
      {"\xCE\x91\xCE\x93\xCE\xA9", "\xCE\xB1\xCE\xB3\xCF\x89"},  // Greek
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                  // Deseret, outside the BMP
  };
  // Both sides are normalised and then compared, so a pair passes when the labels meet in one
  // form. Sharp s shows that folding may lengthen a label, since one character becomes two.
  for (const Case& c : same) {
    EXPECT_EQ(U8(NormaliseLinkLabel(U32(c.a))), U8(NormaliseLinkLabel(U32(c.b)))) << c.a;
  }
  EXPECT_EQ(U8(NormaliseLinkLabel(U"  Foo \n Bar ")), "foo bar");
  // A no-break space is not white space for labels, so it is not merged into a plain space. The
  // literal is split because "ba" would otherwise be read as further digits of the hexadecimal
  // escape.
  EXPECT_NE(NormaliseLinkLabel(U"foo\xA0"
                               U"bar"),
            NormaliseLinkLabel(U"foo bar"));
  EXPECT_EQ(U8(CaseFold(U32("\xC3\x85"
                            "ngstr\xC3\xB6m"))),
            "\xC3\xA5ngstr\xC3\xB6m");
}

}  // namespace
