/*
 * Guards the built-in sample texts: their line ends, their line counts, and the lines whose
 * quotes, backticks or brackets could be damaged when the text is edited in source code.
 */
#include "tools/preview/PreviewSamples.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(PreviewSamplesTest, SamplesAreLineFeedJoinedWithoutAFinalLineEnd) {
  const struct {
    QString sample;
    qsizetype lines;
    const char* first;
    const char* last;
  } cases[] = {
      {PreviewSamples::Markdown(), 23, "# Markdown Preview",
       "Open a .md file, paste from the clipboard, or just start typing."},
      {PreviewSamples::Html(), 24, "<!DOCTYPE html>", "</html>"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.sample.contains('\r'));
    // A final line feed would leave an empty last piece here, raising the count and failing the
    // check of the last line.
    const QStringList lines = c.sample.split('\n');
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.first(), c.first);
    EXPECT_EQ(lines.last(), c.last);
  }
}

TEST(PreviewSamplesTest, SampleLinesThatCarryTheirOwnPunctuation) {
  // Indexes count from zero, so adding or removing a sample line shifts each check after it.
  const QStringList markdown = PreviewSamples::Markdown().split('\n');
  EXPECT_EQ(markdown[6], "- *Emphasis*, **strong text** and `inline code`");
  // Only the two ends of this line are compared, so the link's address may change without breaking
  // the test.
  EXPECT_TRUE(markdown[7].startsWith("- [Links](https://"));
  EXPECT_TRUE(markdown[7].endsWith(") open in your browser"));
  EXPECT_EQ(markdown[16], "```json");
  EXPECT_EQ(markdown[17], "{ \"name\": \"Mossglint\", \"tools\": 18 }");
  const QStringList html = PreviewSamples::Html().split('\n');
  EXPECT_EQ(html[3], "  <meta charset=\"utf-8\">");
  EXPECT_EQ(html[20], "    <button onclick=\"this.textContent = 'Clicked!'\">Click me</button>");
  EXPECT_EQ(html[17], "      <li>Resize the preview with Tablet or Phone</li>");
}

}  // namespace
