/*
 * Checks how a palette is computed from a base colour and a scheme row, and how it is then
 * described and laid out. Five schemes turn the hue, one uses fixed lightness steps, and two blend
 * toward black or white. The results feed the CSS text, the count line, and the geometry that maps
 * a press to a swatch index.
 */
#include "tools/colour/PaletteGeneration.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Comparing hex strings makes a failure readable as colours.
QStringList Hexes(const QList<Rgb>& colors) {
  QStringList hexes;
  for (const Rgb& c : colors) hexes << HexColor::Of(c);
  return hexes;
}

const Rgb kBase{46, 125, 210};

TEST(PaletteGenerationTest, EverySchemeFromTheStartColour) {
  // The rows stand in the order of SchemeNames, since the row number is the scheme passed to
  // Generate.
  const QStringList expected[] = {
      {"#2E7DD2", "#D2832E"},
      {"#2ED283", "#2ECFD2", "#2E7DD2", "#312ED2", "#832ED2"},
      {"#2E7DD2", "#D22E7D", "#7DD22E"},
      {"#2E7DD2", "#D2312E", "#CFD22E"},
      {"#2E7DD2", "#D22ECF", "#D2832E", "#2ED231"},
      {"#0E253F", "#1B4B7E", "#2970BD", "#5797DB", "#96BEE8", "#D5E5F6"},
      {"#2E7DD2", "#286DB8", "#225E9F", "#1D4F85", "#17406C", "#123152", "#0C2139"},
      {"#2E7DD2", "#478CD7", "#609CDC", "#7AACE2", "#93BCE7", "#ACCBED", "#C6DBF2"},
  };
  // Stops before the loop could index past the end of the names or the expected rows.
  ASSERT_EQ(PaletteGeneration::SchemeNames().size(), 8);
  for (int scheme = 0; scheme < 8; ++scheme) {
    SCOPED_TRACE(PaletteGeneration::SchemeNames()[scheme].toStdString());
    EXPECT_EQ(Hexes(PaletteGeneration::Generate(kBase, scheme)), expected[scheme]);
  }
  // No selection, or a row past the last, gives the tints.
  EXPECT_EQ(Hexes(PaletteGeneration::Generate(kBase, -1)), expected[7]);
  EXPECT_EQ(Hexes(PaletteGeneration::Generate(kBase, 8)), expected[7]);
}

TEST(PaletteGenerationTest, GreysRedAndExactHalves) {
  // Turning the hue of a grey changes nothing, as it has no saturation.
  const Rgb grey{128, 128, 128};
  for (int scheme = 0; scheme < 5; ++scheme)
    for (const Rgb& c : PaletteGeneration::Generate(grey, scheme)) EXPECT_EQ(c, grey) << scheme;
  // 0.30 of 255 is 76.5 exactly, rounded away from zero.
  const QStringList mono = {"#262626", "#4D4D4D", "#737373", "#999999", "#BFBFBF", "#E6E6E6"};
  // The lightness runs from 0.15 to 0.90 in steps of 0.15 whatever the base, so black, grey and
  // white give the same six greys.
  for (const Rgb& base : {grey, Rgb{0, 0, 0}, Rgb{255, 255, 255}})
    EXPECT_EQ(Hexes(PaletteGeneration::Generate(base, 5)), mono);

  const Rgb red{255, 0, 0};
  EXPECT_EQ(Hexes(PaletteGeneration::Generate(red, 0)), (QStringList{"#FF0000", "#00FFFF"}));
  // The offsets are -60, -30, 0, 30 and 60 degrees, so the base sits in the middle.
  EXPECT_EQ(Hexes(PaletteGeneration::Generate(red, 1)),
            (QStringList{"#FF00FF", "#FF0080", "#FF0000", "#FF8000", "#FFFF00"}));
}

TEST(PaletteGenerationTest, BlendTruncatesAndAddHuesNeedsOffsets) {
  // 210 + 45 * 0.4857... = 231.857..., truncated to 231.
  EXPECT_EQ(PaletteGeneration::Blend(kBase, {255, 255, 255}, 4 / 7.0 * 0.85).blue, 231);
  // 127.5 is cut to 127 here, whereas the hue schemes round.
  EXPECT_EQ(PaletteGeneration::Blend({0, 0, 0}, {255, 255, 255}, 0.5), (Rgb{127, 127, 127}));
  QList<Rgb> colors;
  PaletteGeneration::AddHues(colors, 0, 1, 0.5, std::nullopt);
  EXPECT_TRUE(colors.isEmpty());
  // Offsets wrap both ways: -40 is 320 degrees and 391 is 31.
  PaletteGeneration::AddHues(colors, 0, 1, 0.5, QList<qint64>{-40, 391});
  EXPECT_EQ(Hexes(colors), (QStringList{"#FF00AA", "#FF8400"}));
  EXPECT_EQ(PaletteGeneration::Clamp(76.4), 76);
  EXPECT_EQ(PaletteGeneration::Clamp(-4), 0);
  EXPECT_EQ(PaletteGeneration::Clamp(300), 255);
}

TEST(PaletteGenerationTest, CssAndCountTexts) {
  EXPECT_EQ(PaletteGeneration::CssText(PaletteGeneration::Generate(kBase, 0)),
            "--color-1: #2E7DD2;\n--color-2: #D2832E;");
  EXPECT_EQ(PaletteGeneration::CssText({}), "");
  EXPECT_EQ(PaletteGeneration::CountText(5), "5 colors. Click a swatch to copy its hex value.");
}

TEST(PaletteGenerationTest, SwatchGeometryAndLabels) {
  // Four gaps of 8 leave 704 of the 736 pixels, or 140.8 for each of five swatches.
  EXPECT_DOUBLE_EQ(PaletteGeneration::SwatchWidth(736, 5), 140.8);
  const struct {
    // One swatch and its gap take 148.8 pixels, so 145 lies in the first gap and still belongs to
    // swatch 0. 745 is past five such steps (744) and hits none.
    int x;
    int index;
  } presses[] = {{0, 0}, {140, 0}, {145, 0}, {149, 1}, {735, 4}, {-1, -1}, {745, -1}};
  for (const auto& p : presses) EXPECT_EQ(PaletteGeneration::SwatchAt(p.x, 736, 5), p.index) << p.x;
  EXPECT_EQ(PaletteGeneration::SwatchAt(700, 736, 1), 0);
  EXPECT_EQ(PaletteGeneration::SwatchAt(10, 736, 0), -1);

  // The limit lies between the greys 150 and 151. The channels weigh differently: pure blue counts
  // as dark, yellow as light.
  EXPECT_FALSE(PaletteGeneration::LabelIsBlack({150, 150, 150}));
  EXPECT_TRUE(PaletteGeneration::LabelIsBlack({151, 151, 151}));
  EXPECT_TRUE(PaletteGeneration::LabelIsBlack({255, 255, 255}));
  EXPECT_FALSE(PaletteGeneration::LabelIsBlack({0, 0, 255}));
  EXPECT_TRUE(PaletteGeneration::LabelIsBlack({255, 255, 0}));
}

}  // namespace
