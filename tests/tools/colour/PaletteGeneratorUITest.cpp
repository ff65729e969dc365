/*
 * Drives the palette view from its base field, scheme menu, canvas and colour panel through to the
 * palette, CSS text, status line and clipboard. The base text and the scheme together determine
 * the palette, and a change to either rebuilds it. A base that can't be read shows an error and
 * leaves the last palette usable. The tests press canvas positions and paint into an image to tie
 * the swatches to the same colours, then cover cancelling the panel, keyboard focus and resizing.
 */
#include "tools/colour/PaletteGeneratorTool.h"
#include "tools/colour/PaletteGeneratorUI.h"

#include "app/widgets/Canvas.h"
#include "app/widgets/ColorPanel.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using ViewTesting::ShowsError;
using ViewTesting::Type;

// Hexes reads the palette the view currently holds, not the painted pixels. Press clicks in canvas
// coordinates at a fixed height, since the horizontal position alone selects the swatch.
class PaletteGeneratorUITest : public ViewTesting::ToolViewFixture<PaletteGeneratorTool, PaletteGeneratorUI> {
 protected:
  QStringList Hexes() const {
    QStringList hexes;
    for (const Rgb& c : mUI->Colors()) hexes << HexColor::Of(c);
    return hexes;
  }
  void Press(int x) { QTest::mouseClick(mUI->PaletteCanvas(), Qt::LeftButton, {}, QPoint(x, 40)); }
};

// The base colour is the middle of the five.
const QStringList kAnalogous = {"#2ED283", "#2ECFD2", "#2E7DD2", "#312ED2", "#832ED2"};

TEST_F(PaletteGeneratorUITest, OpensOnAnalogousFromTheStartColour) {
  QStringList rows;
  for (int i = 0; i < mUI->SchemeMenu()->count(); ++i) rows << mUI->SchemeMenu()->itemText(i);
  EXPECT_EQ(rows, (QStringList{"Complementary", "Analogous", "Triadic", "Split complementary", "Square",
                               "Monochromatic", "Shades (toward black)", "Tints (toward white)"}));
  EXPECT_EQ(mUI->SchemeMenu()->currentIndex(), 1);
  EXPECT_EQ(Hexes(), kAnalogous);
  EXPECT_EQ(mUI->CssArea()->toPlainText(),
            "--color-1: #2ED283;\n--color-2: #2ECFD2;\n--color-3: #2E7DD2;\n--color-4: #312ED2;\n--color-5: #832ED2;");
  EXPECT_EQ(mUI->StatusLabel()->text(), "5 colors. Click a swatch to copy its hex value.");
  EXPECT_TRUE(mUI->CssArea()->isReadOnly());
  EXPECT_EQ(mUI->PaletteCanvas()->focusPolicy(), Qt::NoFocus);
}

TEST_F(PaletteGeneratorUITest, SchemeAndBaseRegenerateAndUnreadableBasesKeepThePalette) {
  mUI->SchemeMenu()->setCurrentIndex(0);
  EXPECT_EQ(Hexes(), (QStringList{"#2E7DD2", "#D2832E"}));
  EXPECT_EQ(mUI->CssArea()->toPlainText(), "--color-1: #2E7DD2;\n--color-2: #D2832E;");
  EXPECT_EQ(mUI->StatusLabel()->text(), "2 colors. Click a swatch to copy its hex value.");

  // Just hex is accepted here, so even a valid rgb() text is refused. The palette and the CSS must
  // stay as the complementary scheme left them.
  for (const char* text : {"", "#", "#12", "#1234", "#2E7DD2FF", "#2E 7DD2", "red", "rgb(46, 125, 210)"}) {
    SCOPED_TRACE(text);
    // Pasted whole: typed, "#123" on the way to "#1234" would be a colour.
    mUI->BaseField()->selectAll();
    mUI->BaseField()->insert(QString::fromLatin1(text));
    EXPECT_EQ(mUI->StatusLabel()->text(), "Enter the base color as hex, like #2E7DD2.");
    EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
    EXPECT_EQ(Hexes(), (QStringList{"#2E7DD2", "#D2832E"}));
    EXPECT_EQ(mUI->CssArea()->toPlainText(), "--color-1: #2E7DD2;\n--color-2: #D2832E;");
  }
  // Clicks still copy from the last good palette.
  Press(5);
  EXPECT_EQ(QApplication::clipboard()->text(), "#2E7DD2");

  Type(mUI->BaseField(), "#27d");
  // The short form is expanded, 2 7 D to 22 77 DD, and in the complementary scheme the base comes
  // first.
  EXPECT_EQ(Hexes().first(), "#2277DD");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
}

TEST_F(PaletteGeneratorUITest, PressingASwatchCopiesItAndAGapCountsForTheLeftOne) {
  // The press positions below hold for five swatches across exactly 736 pixels, so a different
  // size stops the test here.
  ASSERT_EQ(mUI->PaletteCanvas()->size(), QSize(736, 170));
  const struct {
    int x;
    const char* copied;
  } presses[] = {{0, "#2ED283"}, {145, "#2ED283"}, {149, "#2ECFD2"}, {735, "#832ED2"}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.x);
    Press(p.x);
    EXPECT_EQ(QApplication::clipboard()->text(), p.copied);
    EXPECT_EQ(mUI->StatusLabel()->text(), QStringLiteral("Copied %1.").arg(p.copied));
  }
  // Swatches follow the canvas's width.
  mUI->resize(1044, 776);
  // The canvas is now 1036 wide, which makes a swatch with its gap 208.8 pixels, and 900 / 208.8
  // falls in the fifth. At the old width the same press would have missed the palette.
  Press(900);
  EXPECT_EQ(QApplication::clipboard()->text(), "#832ED2");
}

TEST_F(PaletteGeneratorUITest, SwatchesArePaintedWithReadableLabels) {
  QImage image(736, 170, QImage::Format_ARGB32);
  // Starting from transparent pixels lets the gap check below tell unpainted from painted.
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image's pixels are read.
    QPainter painter(&image);
    mUI->PaintSwatches(painter, image.size());
  }
  // Swatch middles (140.8 wide, 8 apart), the gaps left unpainted.
  for (int i = 0; i < 5; ++i) {
    // 70 is about half a swatch, so the samples fall at 70, 218, 367, 516 and 665, and a height of
    // 20 keeps them clear of the labels near the bottom.
    const int x = static_cast<int>(i * 148.8 + 70);
    EXPECT_EQ(image.pixelColor(x, 20).name().toUpper(), kAnalogous[i]) << i;
  }
  EXPECT_EQ(image.pixelColor(144, 20).alpha(), 0);
  // Labels stand above the baseline at 156: white on the dark third swatch.
  bool whiteText = false;
  // The third swatch runs from 297.6 to 438.4. One pure white pixel in the label's band is enough,
  // as smoothed glyph edges blend with the background and the exact shapes depend on the font.
  for (int x = 297; x < 438; ++x)
    for (int y = 140; y < 157; ++y) whiteText |= image.pixelColor(x, y) == QColor(255, 255, 255);
  EXPECT_TRUE(whiteText);
}

TEST_F(PaletteGeneratorUITest, CopyCssChooseAndReceivedText) {
  ViewTesting::Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), mUI->CssArea()->toPlainText());
  EXPECT_EQ(mUI->StatusLabel()->text(), "Copied the CSS variables.");

  ColorPanel* panel = mUI->SystemColorPicker();
  Type(mUI->BaseField(), "");
  ViewTesting::Click(mUI->ChooseButton());
  ASSERT_TRUE(panel->IsOpen());
  // The base field is empty at this point, so the panel falls back on the last colour that could
  // be read.
  EXPECT_EQ(panel->Dialog()->currentColor(), QColor(46, 125, 210));
  EXPECT_EQ(panel->Dialog()->windowTitle(), "Choose the base color:");
  panel->Dialog()->setCurrentColor(QColor(255, 0, 0));
  EXPECT_EQ(mUI->BaseField()->text(), "#FF0000");
  // The scheme is still Analogous, so the red chosen in the panel lands in the middle.
  EXPECT_EQ(Hexes(), (QStringList{"#FF00FF", "#FF0080", "#FF0000", "#FF8000", "#FFFF00"}));

  mUI->SchemeMenu()->setCurrentIndex(6);
  mUI->ReceiveText("   #336699\n");
  EXPECT_EQ(mUI->BaseField()->text(), "#336699");
  // Received text replaces the base but leaves the scheme alone: still the shades, seven colours
  // beginning with the base itself.
  EXPECT_EQ(mUI->SchemeMenu()->currentIndex(), 6);
  EXPECT_EQ(Hexes().first(), "#336699");
  EXPECT_EQ(Hexes().size(), 7);
}

// Cancel puts back the base field's text the panel opened on, and so its
// palette; a colour chosen stays. Text that is no colour comes back too
// (the palette then stays the last one made, as for any such text).
TEST_F(PaletteGeneratorUITest, CancelInTheColourPanelPutsBackTheBaseColour) {
  ColorPanel* panel = mUI->SystemColorPicker();
  // The last text is no colour, so it covers cancelling back to a field that was already in error.
  for (const QString& before : {QString("#2E7DD2"), QString("#abc"), QString("zz")}) {
    Type(mUI->BaseField(), before);
    const QStringList shown = Hexes();
    ViewTesting::Click(mUI->ChooseButton());
    ASSERT_TRUE(panel->IsOpen());
    panel->Dialog()->setCurrentColor(QColor(255, 0, 0));
    // A second choice before cancelling shows that the text from when the panel opened comes back,
    // and not the choice before the last.
    panel->Dialog()->setCurrentColor(QColor(0, 255, 0));
    ASSERT_EQ(mUI->BaseField()->text(), "#00FF00");
    panel->Dialog()->reject();
    EXPECT_EQ(mUI->BaseField()->text(), before);
    // After "zz" returns there is no base to build from, so the palette remains the one made from
    // the green chosen in the panel and does not match the earlier copy.
    if (before != "zz") {
      EXPECT_EQ(Hexes(), shown) << before.toStdString();
    }
  }
  ViewTesting::Click(mUI->ChooseButton());
  panel->Dialog()->setCurrentColor(QColor(255, 0, 0));
  panel->Dialog()->accept();
  EXPECT_EQ(mUI->BaseField()->text(), "#FF0000");
}

// The CSS area is read-only, yet Tab stays in it; Shift+Tab takes the focus
// back to the scheme menu (past the canvas, which takes none) and Ctrl+Tab on
// to Copy, and no key types.
TEST_F(PaletteGeneratorUITest, TabStaysInTheCssAreaAndTheOtherTabKeysLeaveIt) {
  // Keyboard focus needs a shown window; the assertion in the loop stops the test if the area
  // could not take it.
  ViewTesting::Show(*mUI);
  QPlainTextEdit* area = mUI->CssArea();
  const QString css = area->toPlainText();
  const struct {
    const char* what;
    // Qt reports Tab with Shift held as its own key, Backtab, so the two backward rows send that
    // key along with the modifier.
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QWidget* to;
  } cases[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, area},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, mUI->SchemeMenu()},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, mUI->CopyButton()},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, mUI->SchemeMenu()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous row may have moved the focus, so each one starts again from the CSS area.
    area->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), area);
    QTest::keyClick(area, c.key, c.mods);
    EXPECT_EQ(QApplication::focusWidget(), c.to);
    // A read-only area must not gain a tab character from these keys, even when the focus stays in
    // it.
    EXPECT_EQ(area->toPlainText(), css);
  }
}

TEST_F(PaletteGeneratorUITest, GrowingTheViewStretchesTheCssAreaAndMovesTheBottomRow) {
  mUI->resize(844, 876);
  // The canvas widens but keeps its height of 170, so the added height goes to the CSS area. That
  // area ends at 256 + 550 = 806, and the bottom row follows 8 pixels below at 814.
  EXPECT_EQ(mUI->PaletteCanvas()->geometry(), QRect(4, 52, 836, 170));
  EXPECT_EQ(mUI->CssArea()->geometry(), QRect(12, 256, 820, 550));
  EXPECT_EQ(mUI->CopyButton()->geometry(), QRect(12, 814, 90, 20));
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(112, 814, 720, 20));
}

}  // namespace
