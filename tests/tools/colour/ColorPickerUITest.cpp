/*
 * Drives the colour picker through its widgets and checks that they stay in step. One current
 * colour stands behind four notation fields, three sliders with their value fields, the swatch and
 * the contrast line. A change made through one control has to reach the others, while the field
 * being typed in keeps the user's wording. Text that can't be read leaves the last good colour in
 * force and, for the notation fields, turns the status line into an error. The colour panel and
 * received text feed the same state, and cancelling the panel has to restore what was shown
 * before.
 */
#include "tools/colour/ColorPickerTool.h"
#include "tools/colour/ColorPickerUI.h"

#include "app/widgets/Canvas.h"
#include "app/widgets/ColorPanel.h"
#include "app/widgets/RoundedCard.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>

namespace {

using ViewTesting::ShowsError;
using ViewTesting::Type;

// The helpers gather related controls into one list so that a single comparison covers the whole
// row. The order is fixed, HEX, RGB, HSL, HSV and red, green, blue, and the expected lists have to
// follow it. The tests also count on the view opening on #2E7DD2.
class ColorPickerUITest : public ViewTesting::ToolViewFixture<ColorPickerTool, ColorPickerUI> {
 protected:
  QStringList Notations() const {
    return {mUI->HexField()->text(), mUI->RgbField()->text(), mUI->HslField()->text(), mUI->HsvField()->text()};
  }
  QList<int> Sliders() const {
    return {mUI->RedSlider()->value(), mUI->GreenSlider()->value(), mUI->BlueSlider()->value()};
  }
  QStringList Values() const { return {mUI->RedValue()->text(), mUI->GreenValue()->text(), mUI->BlueValue()->text()}; }
  QColor SwatchLabelColour() const { return ViewTesting::TextColour(mUI->SwatchLabel()); }
};

TEST_F(ColorPickerUITest, OpensOnTheStartColour) {
  EXPECT_EQ(Notations(), (QStringList{"#2E7DD2", "rgb(46, 125, 210)", "hsl(211, 65%, 50%)", "hsv(211, 78%, 82%)"}));
  EXPECT_EQ(Sliders(), (QList<int>{46, 125, 210}));
  EXPECT_EQ(Values(), (QStringList{"46", "125", "210"}));
  EXPECT_EQ(mUI->SwatchLabel()->text(), "#2E7DD2");
  // The start colour's luminance is about 0.199, just above the 0.179 limit, so the swatch label
  // is black.
  EXPECT_EQ(SwatchLabelColour(), QColor(0, 0, 0));
  EXPECT_EQ(mUI->Swatch()->Fill().Current(), QColor(46, 125, 210));
  EXPECT_EQ(mUI->StatusLabel()->text(), "Contrast: 4.22:1 with white text, 4.98:1 with black text.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  // The four notation fields share one font family, which must differ from that of the channel
  // value fields.
  const QString mono = mUI->HexField()->font().family();
  EXPECT_NE(mono, mUI->RedValue()->font().family());
  for (QLineEdit* field : {mUI->RgbField(), mUI->HslField(), mUI->HsvField()}) EXPECT_EQ(field->font().family(), mono);
  EXPECT_EQ(mUI->RedValue()->maxLength(), 3);
  EXPECT_EQ(mUI->PickButton()->text(), QString::fromUtf8("Pick\u2026"));
}

TEST_F(ColorPickerUITest, ANotationKeepsTheUsersWordingAndTheRestFollow) {
  // The short form stays in its own field as typed, while the swatch label and the other notations
  // work from the expanded colour #AABBCC.
  Type(mUI->HexField(), "#abc");
  EXPECT_EQ(Notations(), (QStringList{"#abc", "rgb(170, 187, 204)", "hsl(210, 25%, 73%)", "hsv(210, 17%, 80%)"}));
  EXPECT_EQ(mUI->SwatchLabel()->text(), "#AABBCC");
  EXPECT_EQ(Sliders(), (QList<int>{170, 187, 204}));

  // Black: white label and the extreme contrast figures.
  Type(mUI->HslField(), "0 0 0");
  EXPECT_EQ(mUI->HexField()->text(), "#000000");
  EXPECT_EQ(mUI->HslField()->text(), "0 0 0");
  EXPECT_EQ(SwatchLabelColour(), QColor(255, 255, 255));
  EXPECT_EQ(mUI->StatusLabel()->text(), "Contrast: 21.00:1 with white text, 1.00:1 with black text.");

  Type(mUI->HsvField(), "hsv(0, 100%, 100%)");
  EXPECT_EQ(mUI->RgbField()->text(), "rgb(255, 0, 0)");
}

TEST_F(ColorPickerUITest, UnreadableTextReportsAndKeepsTheLastGoodColour) {
  // Only two numbers can be found here, one too few for a colour, so the other controls must go on
  // showing the start colour.
  Type(mUI->RgbField(), "rgb(1, 2");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Can't read that as a RGB color.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(mUI->HexField()->text(), "#2E7DD2");
  EXPECT_EQ(Sliders(), (QList<int>{46, 125, 210}));
  // The Copy button copies what the field shows, readable or not.
  ViewTesting::Click(mUI->CopyRgbButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "rgb(1, 2");

  // Clearing a field counts as an edit with unreadable text, and the message names the notation of
  // the field edited last.
  for (const auto& [field, source] :
       {std::pair{mUI->HexField(), "HEX"}, std::pair{mUI->HslField(), "HSL"}, std::pair{mUI->HsvField(), "HSV"}}) {
    Type(field, "");
    EXPECT_EQ(mUI->StatusLabel()->text(), QStringLiteral("Can't read that as a %1 color.").arg(source));
  }
  // One good colour clears the error and rewrites the fields left empty by the loop, since they
  // are not its source.
  Type(mUI->HexField(), "#fff");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Contrast: 1.00:1 with white text, 21.00:1 with black text.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  // Nothing that failed is rewritten until a colour is set without a source.
  EXPECT_EQ(mUI->HslField()->text(), "hsl(0, 0%, 100%)");
}

TEST_F(ColorPickerUITest, ValueFieldsTakeDigitsOnlyAndLimitTo255) {
  // The rows build on each other in one field: " 12" sets red to 12, and the refused texts after
  // it must leave that 12 alone. Accepted numbers are rewritten in plain form, so "300" becomes
  // 255 and "007" becomes 7, whereas refused ones stay as typed and raise no error.
  const struct {
    const char* typed;
    const char* shown;  // the field afterwards
    int red;            // the colour's red afterwards
  } cases[] = {
      {"300", "255", 255}, {"007", "7", 7},    {" 12", "12", 12},  {"-5", "-5", 12},
      {"+5", "+5", 12},    {"1.5", "1.5", 12}, {"12a", "12a", 12}, {"", "", 12},
  };
  const QString status = mUI->StatusLabel()->text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Pasted whole: typed digit by digit, each prefix would be read too.
    mUI->RedValue()->selectAll();
    mUI->RedValue()->insert(QString::fromLatin1(c.typed));
    EXPECT_EQ(mUI->RedValue()->text(), c.shown);
    EXPECT_EQ(mUI->RedSlider()->value(), c.red);
    EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  }
  // 0C is the 12 from the third row; green and blue still come from the start colour.
  EXPECT_EQ(mUI->HexField()->text(), "#0C7DD2");
  EXPECT_NE(mUI->StatusLabel()->text(), status);
}

TEST_F(ColorPickerUITest, MovingASliderRewritesEveryControl) {
  Type(mUI->HslField(), "hsl(1, 2");  // unreadable, then rewritten by the slider
  mUI->GreenSlider()->setFocus();
  // One page step adds 16, taking green from 125 to 141, or 8D in hex.
  QTest::keyClick(mUI->GreenSlider(), Qt::Key_PageUp);
  EXPECT_EQ(Sliders(), (QList<int>{46, 141, 210}));
  EXPECT_EQ(Values(), (QStringList{"46", "141", "210"}));
  EXPECT_EQ(Notations(), (QStringList{"#2E8DD2", "rgb(46, 141, 210)", "hsl(205, 65%, 50%)", "hsv(205, 78%, 82%)"}));
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
}

TEST_F(ColorPickerUITest, SwatchAndPickOpenThePanelOnTheCurrentColour) {
  Type(mUI->HexField(), "#102030");
  // A press on the swatch's text reaches the click area above it.
  QTest::mousePress(mUI->SwatchClick(), Qt::LeftButton, {}, mUI->SwatchClick()->rect().center());
  ColorPanel* panel = mUI->SystemColorPicker();
  ASSERT_TRUE(panel->IsOpen());
  // #102030 is 16, 32, 48, so the panel has to open on the typed colour and not on the start
  // colour.
  EXPECT_EQ(panel->Dialog()->currentColor(), QColor(16, 32, 48));
  EXPECT_EQ(panel->Dialog()->windowTitle(), "Choose a color:");
  EXPECT_FALSE(panel->Dialog()->testOption(QColorDialog::ShowAlphaChannel));
  // The panel must not block the view, because choices made in it show up in the fields while it
  // is still open.
  EXPECT_FALSE(panel->Dialog()->isModal());
  EXPECT_EQ(mUI->HexField()->text(), "#102030");  // opening the panel changes nothing
  panel->Dialog()->close();

  // A colour chosen in the panel rewrites every notation, typed ones too.
  Type(mUI->HslField(), "hsl(1");
  ViewTesting::Click(mUI->PickButton());
  ASSERT_TRUE(panel->IsOpen());
  // "hsl(1" could not be read, so the panel opens on the last good colour, still #102030.
  EXPECT_EQ(panel->Dialog()->currentColor(), QColor(16, 32, 48));
  // Setting the dialog's current colour stands in for a user's choice; the view follows at once,
  // without waiting for the dialog to be accepted. Having no source field, it also replaces the
  // unreadable HSL text.
  panel->Dialog()->setCurrentColor(QColor(255, 0, 1));
  EXPECT_EQ(Notations(), (QStringList{"#FF0001", "rgb(255, 0, 1)", "hsl(360, 100%, 50%)", "hsv(360, 100%, 100%)"}));
  EXPECT_EQ(mUI->SwatchClick()->toolTip(), "Click to choose a color");
  EXPECT_EQ(mUI->SwatchClick()->focusPolicy(), Qt::NoFocus);
}

// Cancel puts back what the view showed when the panel opened, each field's
// text exactly as typed (short hex, no blanks, an unreadable text and its
// error); a colour chosen stays.
TEST_F(ColorPickerUITest, CancelInTheColourPanelPutsBackTheTypedText) {
  // Each row starts from what the previous cancel restored. The last one is unreadable on purpose:
  // its error has to come back, together with the other fields, which still show the colour of the
  // row before.
  struct Case {
    QLineEdit* field;
    QString typed;
  } cases[] = {
      {mUI->HexField(), "#102030"}, {mUI->HexField(), "#abc"},         {mUI->RgbField(), "rgb(10,20,30)"},
      {mUI->HslField(), "0 0 0"},   {mUI->HsvField(), "hsv(1,2%,3%)"}, {mUI->HexField(), "#12"},
  };
  ColorPanel* panel = mUI->SystemColorPicker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Type(c.field, c.typed);
    // These copies are taken after typing and before the panel opens, as this is the state that
    // cancelling must bring back.
    const QStringList notations = Notations();
    const QStringList values = Values();
    const QList<int> sliders = Sliders();
    const QString status = mUI->StatusLabel()->text();
    const bool error = ShowsError(mUI->StatusLabel());
    ViewTesting::Click(mUI->PickButton());
    ASSERT_TRUE(panel->IsOpen());
    panel->Dialog()->setCurrentColor(QColor(255, 0, 1));
    // Makes sure the panel really changed the view first; otherwise the comparisons after the
    // cancel would pass without anything having been restored.
    ASSERT_EQ(mUI->HexField()->text(), "#FF0001");
    panel->Dialog()->reject();
    EXPECT_EQ(c.field->text(), c.typed);
    EXPECT_EQ(Notations(), notations);
    EXPECT_EQ(Values(), values);
    EXPECT_EQ(Sliders(), sliders);
    EXPECT_EQ(mUI->StatusLabel()->text(), status);
    EXPECT_EQ(ShowsError(mUI->StatusLabel()), error);
  }

  ViewTesting::Click(mUI->PickButton());
  panel->Dialog()->setCurrentColor(QColor(255, 0, 1));
  panel->Dialog()->accept();
  EXPECT_EQ(mUI->HexField()->text(), "#FF0001");
}

TEST_F(ColorPickerUITest, ReceivedTextGoesToTheFieldOfItsNotation) {
  mUI->ReceiveText("  #fff\n");
  EXPECT_EQ(mUI->HexField()->text(), "#fff");
  EXPECT_EQ(mUI->RgbField()->text(), "rgb(255, 255, 255)");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Contrast: 1.00:1 with white text, 21.00:1 with black text.");

  // A # with three characters is enough to send the text to the HEX field, where reading it then
  // fails. The RGB field keeps the white from before.
  mUI->ReceiveText("#xyz");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Can't read that as a HEX color.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(mUI->RgbField()->text(), "rgb(255, 255, 255)");

  // Outer blanks are dropped, but the capitals stay as received.
  mUI->ReceiveText(" RGB(46, 125, 210) ");
  EXPECT_EQ(mUI->RgbField()->text(), "RGB(46, 125, 210)");
  EXPECT_EQ(mUI->HexField()->text(), "#2E7DD2");
  mUI->ReceiveText("hsl(0, 0%, 0%)");
  EXPECT_EQ(mUI->HexField()->text(), "#000000");

  // The same text again is read again: the error elsewhere gives way.
  Type(mUI->RgbField(), "x");
  // The HSL field already holds exactly this text, and a line edit emits no textChanged signal
  // when set to what it contains, so the view can't rely on that signal alone to read the colour
  // again.
  mUI->ReceiveText("hsl(0, 0%, 0%)");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(mUI->RgbField()->text(), "rgb(0, 0, 0)");
}

TEST_F(ColorPickerUITest, WideningStretchesRowsAndMovesTheirRightColumn) {
  mUI->resize(844, 876);
  EXPECT_EQ(mUI->Swatch()->geometry(), QRect(12, 12, 820, 110));
  // mapTo gives the position within the whole view, whatever widget the field sits in. The field
  // ends at 120 + 620 = 740, and the Copy buttons' column starts 12 further on at 752.
  EXPECT_EQ(mUI->HexField()->mapTo(mUI, QPoint()), QPoint(120, 176));
  EXPECT_EQ(mUI->HexField()->width(), 620);
  EXPECT_EQ(mUI->CopyHsvButton()->mapTo(mUI, QPoint()), QPoint(752, 297));
  EXPECT_EQ(mUI->BlueValue()->mapTo(mUI, QPoint()), QPoint(772, 428));
  EXPECT_EQ(mUI->BlueSlider()->width(), 700);
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(114, 136, 618, 20));
  EXPECT_EQ(mUI->PickButton()->geometry(), QRect(12, 134, 90, 20));
}

}  // namespace
