/*
 * Tests the placeholder text generator from single sentences up to whole outputs. Properties that
 * hold for any draw, such as sentence length and comma position, are checked on real random
 * output. Exact texts come from a scripted range source, which supplies the drawn numbers in order
 * and records the bounds of each draw. Changing the order or number of draws in the generator
 * therefore breaks the scripted tests even if the text still looks right. Generate is checked for
 * its limits per unit, its HTML form and its reuse of one random generator.
 */
#include "tools/generators/LoremIpsumGenerator.h"

#include "tests/support/QtPrinters.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

using Lorem = LoremIpsumGenerator;

QStringList Words() { return Lorem::kWordList.split(' '); }

// Draws elsewhere use indexes 0 to 62, so the number of words must match that range. The 412
// characters include the 62 spaces between words.
TEST(LoremIpsumGenerator, WordListHas63DistinctLowerCaseWords) {
  const QStringList words = Words();
  EXPECT_EQ(words.size(), 63);
  EXPECT_EQ(Lorem::kWordList.size(), 412);
  EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), 63);
  EXPECT_EQ(Lorem::kWordList, Lorem::kWordList.toLower());
}

// Checks a drawn sentence against every rule a sentence keeps.
void ExpectDrawnSentence(const QString& sentence) {
  // The ASSERT checks below leave only this helper, not the calling test, so the trace names the
  // sentence that failed.
  SCOPED_TRACE(sentence.toStdString());
  ASSERT_TRUE(sentence.endsWith('.'));
  EXPECT_EQ(sentence.count('.'), 1);
  EXPECT_TRUE(sentence[0].isUpper());
  const QStringList words = sentence.chopped(1).split(' ');
  ASSERT_GE(words.size(), 8);
  ASSERT_LE(words.size(), 16);
  int commas = 0;
  for (int i = 0; i < words.size(); ++i) {
    if (words[i].endsWith(',')) {
      ++commas;
      // A comma has at least four words up to and including its own, and at least three after it.
      // With 10 words the allowed indexes are 3 to 6.
      EXPECT_GE(i, 3);
      EXPECT_LE(i, words.size() - 4);
    }
    if (i > 0) {
      // Case and commas are removed first, so "Lorem" followed by "lorem", or "sit," followed by
      // "sit", counts as a repeat.
      EXPECT_NE(words[i - 1].toLower().remove(','), words[i].toLower().remove(','));
    }
  }
  EXPECT_LE(commas, 1);
  if (words.size() < 10) {
    EXPECT_EQ(commas, 0);
  }
}

// The rules are checked on many sentences because one draw would rarely reach the edge cases, such
// as a comma at its first or last allowed place.
TEST(LoremIpsumGenerator, DrawnSentencesKeepTheirShape) {
  Lorem lorem;
  for (int i = 0; i < 2000; ++i) ExpectDrawnSentence(lorem.Sentence(false));
  EXPECT_EQ(lorem.Sentence(true), "Lorem ipsum dolor sit amet, consectetur adipiscing elit.");
}

TEST(LoremIpsumGenerator, SentenceDrawsInOrder) {
  auto script = std::make_shared<RangeScript>();
  // 10 words; the second word repeats the first and is drawn again; then the
  // comma draw (1: a comma) and its place (3).
  script->values = {10, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 3};
  Lorem lorem(ScriptedFactory(script));
  EXPECT_EQ(lorem.Sentence(false), "Lorem ipsum dolor sit, amet consectetur adipiscing elit sed do.");
  // One draw for the length, eleven for ten words because of the repeat, then the comma decision
  // and its place. The upper bound 6 is the word count 10 minus 4, and place 3 puts the comma
  // after the fourth word, "sit".
  const std::vector<RangeCall> expected = {{8, 16}, {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62},
                                           {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 2},  {3, 6}};
  EXPECT_EQ(script->calls, expected);

  // A comma draw of 0 asks for no comma; nine words make no comma draw.
  script->calls.clear();
  // The first sentence uses 12 values: length 10, ten words and a comma draw of 0. The second uses
  // 10: length 9 and nine words.
  script->values = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(lorem.Sentence(false), "Lorem ipsum dolor sit amet consectetur adipiscing elit sed do.");
  EXPECT_EQ(lorem.Sentence(false), "Lorem ipsum dolor sit amet consectetur adipiscing elit sed.");
  EXPECT_EQ(script->calls.size(), 12u + 10u);
}

// The opening is cut to the count when fewer than eight words are asked for. Beyond eight, the
// remaining words are drawn.
TEST(LoremIpsumGenerator, WordsWithAndWithoutTheOpening) {
  Lorem lorem;
  EXPECT_EQ(lorem.WordsText(1, true), "Lorem");
  EXPECT_EQ(lorem.WordsText(5, true), "Lorem ipsum dolor sit amet");
  EXPECT_EQ(lorem.WordsText(8, true), "Lorem ipsum dolor sit amet consectetur adipiscing elit");
  const QStringList twelve = lorem.WordsText(12, true).split(' ');
  ASSERT_EQ(twelve.size(), 12);
  EXPECT_EQ(twelve.mid(0, 8).join(' '), "Lorem ipsum dolor sit amet consectetur adipiscing elit");

  auto script = std::make_shared<RangeScript>();
  // Index 5 is "consectetur"; only the first word of the text gets a capital.
  script->values = {5, 5, 5};
  Lorem scripted(ScriptedFactory(script));
  // No check against the word before: a word may follow itself.
  EXPECT_EQ(scripted.WordsText(3, false), "Consectetur consectetur consectetur");
}

// The limits are 100 paragraphs, 500 sentences and 5000 words, and text that is no number counts
// as 1. The noun follows the clamped count, so "0" gives the singular. An unknown unit such as 7
// is handled as words.
TEST(LoremIpsumGenerator, CountsAreClampedPerUnit) {
  const struct {
    int unit;
    const char* count;
    qint64 used;
    const char* noun;
  } cases[] = {
      {Lorem::kParagraphs, "3", 3, "paragraphs"},
      {Lorem::kParagraphs, "0", 1, "paragraph"},
      {Lorem::kParagraphs, "-4", 1, "paragraph"},
      {Lorem::kParagraphs, "", 1, "paragraph"},
      {Lorem::kParagraphs, "abc", 1, "paragraph"},
      {Lorem::kParagraphs, "250", 100, "paragraphs"},
      {Lorem::kSentences, "600", 500, "sentences"},
      {Lorem::kSentences, "1", 1, "sentence"},
      {Lorem::kWords, "10000", 5000, "words"},
      {Lorem::kWords, "1", 1, "word"},
      {7, "10000", 5000, "words"},
  };
  Lorem lorem;
  for (const auto& c : cases) {
    const auto output = lorem.Generate(c.unit, QString::fromLatin1(c.count), false, false);
    EXPECT_EQ(output.count, c.used) << c.unit << " " << c.count;
    EXPECT_EQ(output.noun, c.noun) << c.unit << " " << c.count;
  }
}

TEST(LoremIpsumGenerator, ParagraphsAndWrapping) {
  Lorem lorem;
  auto plain = lorem.Generate(Lorem::kParagraphs, "3", true, false);
  QStringList paragraphs = plain.text.split("\n\n");
  ASSERT_EQ(paragraphs.size(), 3);
  EXPECT_FALSE(plain.text.contains("\n\n\n"));
  EXPECT_TRUE(paragraphs[0].startsWith(Lorem::kOpeningSentence + " "));
  // This cannot fail by chance: the opening has eight words and a comma, and a drawn sentence of
  // eight words has no comma.
  EXPECT_FALSE(paragraphs[1].startsWith(Lorem::kOpeningSentence));
  for (const QString& p : paragraphs) {
    // Each sentence has exactly one full stop, so counting them counts sentences.
    const qsizetype sentences = p.count('.');
    EXPECT_GE(sentences, 4);
    EXPECT_LE(sentences, 7);
  }

  auto html = lorem.Generate(Lorem::kParagraphs, "4", true, true);
  // In HTML form paragraphs are separated by a single newline, not by the blank line of plain
  // text.
  const QStringList lines = html.text.split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith("<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit. "));
  for (const QString& line : lines) {
    EXPECT_TRUE(line.startsWith("<p>") && line.endsWith("</p>")) << line.toStdString();
    EXPECT_EQ(line.count("<p>"), 1);
  }

  EXPECT_EQ(lorem.Generate(Lorem::kSentences, "1", true, true).text,
            "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>");
  // Sentences and words form one paragraph, so a single pair of tags encloses the whole text
  // whatever the count.
  const auto sentences = lorem.Generate(Lorem::kSentences, "50", false, true);
  EXPECT_FALSE(sentences.text.contains('\n'));
  EXPECT_EQ(sentences.text.count("<p>"), 1);
  EXPECT_EQ(sentences.text.count('.'), 50);
  const auto words = lorem.Generate(Lorem::kWords, "5000", false, true);
  EXPECT_EQ(words.text.count(' '), 4999);
  EXPECT_FALSE(words.text.contains('.') || words.text.contains(','));
  EXPECT_TRUE(words.text.startsWith("<p>") && words.text.endsWith("</p>"));
}

// The factory is not called by the constructor but on first use, and the generator it makes is
// then kept across units.
TEST(LoremIpsumGenerator, OneGeneratorForTheWholeLife) {
  auto script = std::make_shared<RangeScript>();
  Lorem lorem(ScriptedFactory(script));
  EXPECT_EQ(script->made, 0);
  lorem.Generate(Lorem::kWords, "3", false, false);
  lorem.Generate(Lorem::kSentences, "3", false, false);
  lorem.Generate(Lorem::kParagraphs, "3", true, false);
  EXPECT_EQ(script->made, 1);
}

}  // namespace
