/*
 * Runs the preview's counters, and the status lines that show those counts, over tables of short
 * texts. The first table fixes what counts as a word, a character and a line; the second fixes
 * number grouping, plurals and which counts each status shows.
 */
#include "tools/preview/PreviewCounts.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewCountsTest, WordsCharactersAndLines) {
  // Empty text has no lines; other text has one more than its line ends, with CR LF as one end but
  // two characters. So "\n\r\n\r" has three ends: 4 lines, 4 characters.
  const struct {
    QString text;
    qint64 words, characters, lines;
  } cases[] = {
      {"", 0, 0, 0},
      {"a", 1, 1, 1},
      {"hello", 1, 5, 1},
      {"hello\n", 1, 6, 2},
      {"\n\r\n\r", 0, 4, 4},
      {"one\ttwo", 1, 7, 1},   // a tab does not separate words
      {"a  b \t c", 3, 8, 1},  // a piece of only a tab is no word
      {"one\rtwo\r\nthree\nfour", 4, 19, 4},
      {QString::fromUtf8("\xF0\x9F\x98\x80 x"), 2, 3, 1},  // an emoji is one character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(PreviewCounts::Words(c.text), c.words);
    EXPECT_EQ(PreviewCounts::Characters(c.text), c.characters);
    EXPECT_EQ(PreviewCounts::Lines(c.text), c.lines);
  }
}

TEST(PreviewCountsTest, StatusTexts) {
  // Only "word" and "line" turn singular at 1. The last row's characters are 1,234 + 1 + 2,000 =
  // 3,235.
  const struct {
    QString text;
    const char* markdown;
    const char* html;
  } cases[] = {
      {"", "0 words, 0 characters, 0 lines", "0 characters, 0 lines"},
      {"x", "1 word, 1 characters, 1 line", "1 characters, 1 line"},
      {"a b\r", "2 words, 4 characters, 2 lines", "4 characters, 2 lines"},
      {QString(1234, 'x') + "\n" + QString("w ").repeated(1000), "1,001 words, 3,235 characters, 2 lines",
       "3,235 characters, 2 lines"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreviewCounts::MarkdownStatus(c.text), c.markdown);
    EXPECT_EQ(PreviewCounts::HtmlStatus(c.text), c.html);
  }
}

}  // namespace
