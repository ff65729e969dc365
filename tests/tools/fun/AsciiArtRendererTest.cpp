/*
 * Checks how pictures become text, from the character ramps and the character chosen for a pixel,
 * through the row count, to the finished lines. Later tests build on earlier ones: the text
 * expected from Render follows from the ramp ends and the row rule. The tests share no state; most
 * pictures are made in memory, while the JPEG and PNG live in a temporary folder.
 */
#include "tools/fun/AsciiArtRenderer.h"

#include "base/CodePoints.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

namespace {

// A new QImage holds undefined pixels, so it must be filled before use. The default RGB32 format
// keeps no alpha; a test that needs transparency has to pass ARGB32.
QImage Filled(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32) {
  QImage image(w, h, format);
  image.fill(colour);
  return image;
}

TEST(AsciiArt, RampsRunFromDarkToLight) {
  EXPECT_EQ(AsciiArt::RampNames(), (QStringList{"Standard", "Detailed", "Simple", "Blocks", "Binary"}));
  EXPECT_EQ(AsciiArt::Ramp(0), "@%#*+=-:. ");
  EXPECT_EQ(AsciiArt::Ramp(1).size(), 67);
  EXPECT_TRUE(AsciiArt::Ramp(1).endsWith("`. "));
  EXPECT_EQ(AsciiArt::Ramp(2), "#+-. ");
  EXPECT_EQ(AsciiArt::Ramp(3), QString::fromUtf8("\u2588\u2593\u2592\u2591 "));
  EXPECT_EQ(AsciiArt::Ramp(4), "10");
  EXPECT_EQ(AsciiArt::Ramp(-1), AsciiArt::Ramp(0));
  EXPECT_EQ(AsciiArt::Ramp(9), AsciiArt::Ramp(0));
}

// Which Standard character a pixel gets, by lightness, contrast and invert.
TEST(AsciiArt, PixelsPickTheirCharacter) {
  const QString ramp = AsciiArt::Ramp(0);
  const struct {
    QRgb pixel;
    int contrast;
    bool invert;
    QChar expected;
  } cases[] = {
      {qRgb(0, 0, 0), 50, false, '@'},
      {qRgb(255, 255, 255), 50, false, ' '},
      {qRgb(128, 128, 128), 50, false, '='},
      {qRgb(255, 214, 10), 50, false, ':'},
      {qRgb(255, 214, 10), 50, true, '#'},
      {qRgb(255, 255, 255), 50, true, '@'},
      // At the lowest contrast every lightness lands between 0.4 and 0.6.
      {qRgb(0, 0, 0), 10, false, '+'},
      {qRgb(255, 255, 255), 10, false, '='},
      // At the highest, a quarter and three quarters are the ends.
      {qRgb(64, 64, 64), 100, false, '@'},
      {qRgb(192, 192, 192), 100, false, ' '},
  };
  // The expected characters fit lightness stretched about one half by contrast / 50, then
  // multiplied by 9 and rounded. Yellow has a lightness of about 0.796, so 7.16 gives index 7,
  // ':'; inverted, 0.204 gives 1.84 and index 2, '#'.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pixel << " contrast " << std::dec << c.contrast);
    EXPECT_EQ(ramp[AsciiArt::RampIndex(c.pixel, c.contrast, c.invert, 10)], c.expected);
  }
  // The Binary ramp: "1" below one half, "0" above.
  EXPECT_EQ(AsciiArt::RampIndex(qRgb(100, 100, 100), 50, false, 2), 0);
  EXPECT_EQ(AsciiArt::RampIndex(qRgb(160, 160, 160), 50, false, 2), 1);
}

TEST(AsciiArt, RowsFollowTheProportionsWithinLimits) {
  // Rows are half of columns * height / width: 100 * 200 / 300 / 2 = 33.3, so 33. The next two
  // would come to 0.01 and 10000 and are held to 1 and 1000.
  EXPECT_EQ(AsciiArt::RowCount(100, 300, 200), 33);
  EXPECT_EQ(AsciiArt::RowCount(20, 10000, 10), 1);
  EXPECT_EQ(AsciiArt::RowCount(200, 10, 1000), 1000);
  EXPECT_EQ(AsciiArt::RowCount(100, 1, 1), 50);
}

TEST(AsciiArt, RenderBuildsLinesWithoutEndingSpaces) {
  const AsciiArt::Result white = AsciiArt::Render(Filled(40, 40, Qt::white), {.columns = 20});
  EXPECT_EQ(white.rows, 10);
  // All ten lines are trimmed to nothing, which leaves the nine breaks between them; no break
  // follows the last line.
  EXPECT_EQ(white.text, QString(9, QLatin1Char('\n')));

  const AsciiArt::Result black = AsciiArt::Render(Filled(1, 1, Qt::black), {.columns = 100});
  EXPECT_EQ(black.rows, 50);
  const QStringList lines = black.text.split('\n');
  ASSERT_EQ(lines.size(), 50);
  EXPECT_EQ(lines.first(), QString(100, QLatin1Char('@')));
  EXPECT_EQ(lines.count(lines.first()), 50);

  // Transparent parts count as white.
  const AsciiArt::Result clear =
      AsciiArt::Render(Filled(20, 20, Qt::transparent, QImage::Format_ARGB32), {.columns = 20});
  EXPECT_EQ(clear.text, QString(9, QLatin1Char('\n')));

  // A white left half keeps its spaces, so the columns stay aligned.
  QImage half = Filled(40, 40, Qt::white);
  // The temporary painter ends with this statement, before the image is read. At two pixels a
  // column, x = 20 puts the edge between columns 9 and 10.
  QPainter(&half).fillRect(20, 0, 20, 40, Qt::black);
  const AsciiArt::Result margin = AsciiArt::Render(half, {.columns = 20});
  EXPECT_EQ(margin.text.split('\n').first(), QString(10, ' ') + QString(10, '@'));

  // Blocks are counted by character.
  const AsciiArt::Result blocks = AsciiArt::Render(Filled(4, 4, Qt::black), {.columns = 20, .rampRow = 3});
  EXPECT_EQ(CodePoints::Count(blocks.text.split('\n').first()), 20);
  EXPECT_EQ(blocks.text.at(0), QChar(0x2588));
}

TEST(AsciiArt, FontSizeFitsTheColumnsIntoTheArea) {
  EXPECT_NEAR(AsciiArt::FontSize(720, 100), 11.344, 0.001);
  EXPECT_NEAR(AsciiArt::FontSize(720, 200), 5.672, 0.001);
  // Doubling the columns halves the size until a limit steps in: 20 columns would want about 56.7
  // and get 24.
  EXPECT_EQ(AsciiArt::FontSize(720, 20), 24.0f);
  EXPECT_EQ(AsciiArt::FontSize(20, 100), 3.0f);
}

TEST(AsciiArt, SampleIsASmileOnAGradient) {
  const QImage sample = AsciiArt::MakeSample();
  EXPECT_EQ(sample.size(), QSize(300, 200));
  EXPECT_EQ(sample.pixel(0, 0), qRgb(3, 5, 10));
  EXPECT_EQ(sample.pixel(0, 199), qRgb(19, 29, 59));
  // The gradient changes in bands four rows high, so row 3 still matches row 0.
  EXPECT_EQ(sample.pixel(0, 3), sample.pixel(0, 0));
  EXPECT_NE(sample.pixel(0, 4), sample.pixel(0, 0));
  EXPECT_EQ(sample.pixel(150, 40), qRgb(255, 214, 10));
  EXPECT_EQ(sample.pixel(120, 70), qRgb(0, 0, 0));
  EXPECT_EQ(sample.pixel(150, 140), qRgb(0, 0, 0));
  const AsciiArt::Result art = AsciiArt::Render(sample, {});
  EXPECT_EQ(art.columns, 100);
  EXPECT_EQ(art.rows, 33);
  EXPECT_TRUE(art.text.contains(':'));
}

}  // namespace

namespace {

// A large JPEG is read reduced, keeping its own size for the row count and
// the status; other pictures are read whole.
TEST(AsciiArt, LargeJpegsAreReadReduced) {
  QTemporaryDir dir;
  QImage photo(1600, 1200, QImage::Format_RGB32);
  photo.fill(QColor(200, 200, 200));
  // The edge at x = 800 falls between two cells in both sizes, 8 pixels a column when whole and 2
  // when reduced, so no cell mixes black with grey.
  QPainter(&photo).fillRect(0, 0, 800, 1200, Qt::black);
  const QString jpeg = dir.filePath("photo.jpg");
  ASSERT_TRUE(photo.save(jpeg, "JPEG"));
  const QString png = dir.filePath("photo.png");
  ASSERT_TRUE(photo.save(png, "PNG"));

  const AsciiArt::Picture reduced = AsciiArt::ReadPicture(jpeg);
  EXPECT_EQ(reduced.size, QSize(1600, 1200));
  EXPECT_EQ(reduced.image.size(), QSize(400, 300));
  const AsciiArt::Picture whole = AsciiArt::ReadPicture(png);
  EXPECT_EQ(whole.image.size(), QSize(1600, 1200));
  // Both give the same art: the reduction averages what the cells average.
  const AsciiArt::Options options{.columns = 200, .sourceSize = reduced.size};
  EXPECT_EQ(AsciiArt::Render(reduced.image, options).text, AsciiArt::Render(whole.image, {.columns = 200}).text);
  // The rows come from the size in the options: 200 * 1200 / 1600 / 2 = 75.
  EXPECT_EQ(AsciiArt::Render(reduced.image, options).rows, 75);

  EXPECT_TRUE(AsciiArt::ReadPicture(dir.filePath("missing.png")).image.isNull());
}

}  // namespace
