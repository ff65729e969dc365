/*
 * Builds the widgets, drives them with clicks, sizes, texts and palettes, and compares signals,
 * geometry and painted pixels with worked-out numbers. The layout tests place controls at design
 * coordinates, resize and show the container, then read where the controls ended up. Where a
 * caption or font changes, pending events are processed before the geometry is read, because the
 * fitting runs through the event loop. The appearance override and the application palette belong
 * to the whole process, so the tests that set them restore them at the end; later tests would
 * otherwise see the wrong colours.
 */
#include "app/widgets/PanelColors.h"
#include "platform/Appearance.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Arranging.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/ListBox.h"
#include "platform/Fonts.h"
#include "tests/support/ReadableText.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <cstdlib>
#include <vector>

namespace {

TEST(SegmentedButtonTest, PressedOnEveryClickAlsoOnTheSelectedSegment) {
  SegmentedButton button({"Encode", "Decode"});
  button.resize(150, 24);
  button.show();
  QSignalSpy pressed(&button, &SegmentedButton::Pressed);
  // The first segment given to the constructor starts out selected, so the click on segment 0
  // below is already a click on the selected one.
  EXPECT_EQ(button.SelectedSegment(), 0);

  QTest::mouseClick(button.Segment(0), Qt::LeftButton);
  QTest::mouseClick(button.Segment(1), Qt::LeftButton);
  QTest::mouseClick(button.Segment(1), Qt::LeftButton);
  // An ASSERT, because the lines below index three recorded signals and must not run with fewer.
  ASSERT_EQ(pressed.count(), 3);
  EXPECT_EQ(pressed[0][0].toInt(), 0);
  EXPECT_EQ(pressed[1][0].toInt(), 1);
  EXPECT_EQ(pressed[2][0].toInt(), 1);
  EXPECT_EQ(button.SelectedSegment(), 1);
}

TEST(SegmentedButtonTest, SelectingFromCodeRaisesNothing) {
  SegmentedButton button;
  // The second argument selects the segment as it is added, so the step to segment 1 below is a
  // real change and still has to stay silent.
  button.AddSegment("All", true);
  button.AddSegment("\u2665 Favorites");
  QSignalSpy pressed(&button, &SegmentedButton::Pressed);
  button.SetSelectedSegment(1);
  EXPECT_EQ(button.SelectedSegment(), 1);
  // -1 stands for no selection, both when set and when read back.
  button.SetSelectedSegment(-1);
  EXPECT_EQ(button.SelectedSegment(), -1);
  // Two segments make 0 and 1 the valid indexes; 7 is out of range and leaves the selection
  // reading -1, as it did before the call.
  button.SetSelectedSegment(7);
  EXPECT_EQ(button.SelectedSegment(), -1);
  EXPECT_EQ(pressed.count(), 0);
  EXPECT_EQ(button.SegmentCaption(1), "\u2665 Favorites");
}

TEST(SegmentedButtonTest, SegmentsAreTabStopsUnlessTurnedOff) {
  // Segments added before and after the switch both follow it, and the row
  // itself is never a focus stop of its own.
  SegmentedButton button({"A"});
  button.AddSegment("B");
  EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(button.Segment(0)->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(button.Segment(1)->focusPolicy(), Qt::StrongFocus);
  button.SetTabStop(false);
  button.AddSegment("C");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(button.Segment(i)->focusPolicy(), Qt::NoFocus) << i;
}

TEST(SegmentedButtonTest, SegmentsShareTheWidth) {
  SegmentedButton button({"A", "B"});
  // 208 halves to 104 for each segment, so the row has neither margins nor a gap between segments.
  button.resize(208, 24);
  button.show();
  EXPECT_EQ(button.Segment(0)->width(), 104);
  EXPECT_EQ(button.Segment(1)->width(), 104);
}

// Channels apart, summed: how easily two faces are told apart.
int FaceDistance(const QColor& a, const QColor& b) {
  // Runs from 0 for equal colours to 765 for black against white; alpha is not counted. The two
  // faces used below, (239, 239, 239) and (58, 58, 60), are 181 + 181 + 179 = 541 apart.
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(SegmentedButtonTest, TheSelectedSegmentStandsOutInLightAndDarkPalettes) {
  // One light and one dark button face: a tint that shows on only one of them fails the other
  // round.
  for (const QColor face : {QColor(239, 239, 239), QColor(58, 58, 60)}) {
    SegmentedButton segments({"One", "Two"});
    QPalette palette;
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Highlight, QColor(10, 95, 200));
    segments.setPalette(palette);
    // Reads the segment's own palette rather than the row's, since the selected segment is told
    // apart by a Button colour of its own.
    auto faceOf = [&](int i) { return segments.Segment(i)->palette().color(QPalette::Button); };
    EXPECT_EQ(faceOf(1), face);
    // More than 60 in sum means over 20 per channel on average. The unselected segment above must
    // match the face exactly.
    EXPECT_GT(FaceDistance(faceOf(0), face), 60) << face.name().toStdString();

    segments.SetSelectedSegment(1);
    EXPECT_EQ(faceOf(0), face);
    EXPECT_GT(FaceDistance(faceOf(1), face), 60);

    // A new palette (the appearance changed) tints from its own colours.
    palette.setColor(QPalette::Button, QColor(100, 100, 100));
    // Segment 1 is still selected here, so it has to be tinted afresh from the grey while segment
    // 0 takes the plain grey, with no trace of the earlier face.
    segments.setPalette(palette);
    EXPECT_EQ(faceOf(0), QColor(100, 100, 100));
    EXPECT_GT(FaceDistance(faceOf(1), QColor(100, 100, 100)), 60);
  }
}

TEST(AnchorLayoutTest, LockedEdgesKeepTheirDistance) {
  const QSize design(744, 776);
  // 200 wider and 100 taller than the design; the expected rectangles below differ from the
  // designed ones by just these amounts.
  const QSize wider(944, 876);
  struct Case {
    QRect rect;
    Qt::Edges edges;
    QRect expected;
  };
  // Locking both opposite edges stretches: 720 + 200 = 920 wide, 288 + 100 = 388 high. Locking
  // only the far edge moves: x 700 + 200 = 900, y 712 + 100 = 812. Locking only left and top
  // changes nothing.
  const Case cases[] = {
      {{12, 100, 720, 280}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge, {12, 100, 920, 280}},
      {{12, 412, 720, 288}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge, {12, 412, 920, 388}},
      {{12, 712, 80, 20}, Qt::LeftEdge | Qt::BottomEdge, {12, 812, 80, 20}},
      {{192, 714, 540, 20}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge, {192, 814, 740, 20}},
      {{700, 10, 32, 32}, Qt::RightEdge | Qt::TopEdge, {900, 10, 32, 32}},
      {{12, 80, 300, 20}, Qt::LeftEdge | Qt::TopEdge, {12, 80, 300, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(AnchorLayout::Resolve(c.rect, c.edges, design, wider), c.expected);
}

TEST(AnchorLayoutTest, ContainerResizeMovesPlacedWidgets) {
  QWidget container;
  auto* layout = new AnchorLayout(&container, {400, 300});
  auto* child = new QWidget;
  // Designed for a width of 400, this leaves 10 free on the right. At 600 the right edge follows,
  // and the width becomes 380 + 200 = 580.
  layout->Place(child, {10, 20, 380, 30}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  container.resize(600, 300);
  container.show();
  EXPECT_EQ(child->geometry(), QRect(10, 20, 580, 30));
  // Move takes design coordinates even though the container is already 600 wide, so 340 turns into
  // 540 at once, without another resize.
  layout->Move(child, {50, 20, 340, 30});
  EXPECT_EQ(child->geometry(), QRect(50, 20, 540, 30));
}

// Moved while a view arranges itself, a widget stands where it was put for
// the container's current size, and the container needs no more than its
// design: the right half of a wide container is no design.
TEST(AnchorLayoutTest, AMoveWhileArrangingHoldsForTheCurrentSizeOnly) {
  QWidget container;
  auto* layout = new AnchorLayout(&container, {400, 300});
  auto* right = new QWidget;
  layout->Place(right, {206, 20, 182, 30});
  container.resize(1000, 300);
  container.show();
  // Inside ForCurrentSize the rectangle is taken as it stands at the present width of 1000, and
  // the stored design is left alone.
  Arranging::ForCurrentSize([&] { layout->Move(right, {506, 20, 482, 30}); });
  EXPECT_EQ(right->geometry(), QRect(506, 20, 482, 30));
  EXPECT_EQ(layout->DesignRect(right), QRect(206, 20, 182, 30));
  // The minimum comes from the designed right edge, 206 + 182 = 388, not from the moved one at 506
  // + 482 = 988, which would keep the container from shrinking again.
  EXPECT_EQ(layout->minimumSize().width(), 206 + 182);
  container.resize(400, 300);
  EXPECT_EQ(right->geometry(), QRect(206, 20, 182, 30)) << "back to its design until arranged anew";

  // Outside an arrangement a move is a new design, as hiding a panel makes.
  layout->Move(right, {506, 20, 482, 30});
  EXPECT_EQ(layout->DesignRect(right), QRect(506, 20, 482, 30));
}

// A row drawn for a narrower font than the one in use: every caption is
// too wide for its box, and the fields beside them must make room.
class AnchorLayoutTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The container is later given exactly this design size, so whatever shifts in these tests
    // comes from fitting the text and not from the anchors.
    layout = new AnchorLayout(&container, {400, 200});
    label = FormControls::Label("CountLabel", "Number of identifiers");
    field = FormControls::Field("CountField", "5");
    button = FormControls::Button("GenerateButton", "Generate them all");
    stretched = FormControls::Field("NameField");
    check = FormControls::Check("UppercaseCheck", "Uppercase letters everywhere");
    segments = new SegmentedButton({"Seconds", "Milliseconds", "Microseconds"});
    segments->setObjectName("UnitMenu");
    below = FormControls::Label("BelowLabel", "Far below");
    layout->Place(label, {8, 12, 20, 20});
    layout->Place(field, {30, 11, 40, 22});
    layout->Place(button, {76, 10, 30, 24});
    // Its designed right edge is 112 + 280 = 392, which leaves 8 free in the container. With left
    // and right locked, it can absorb the growth of the captions before it.
    layout->Place(stretched, {112, 11, 280, 22}, Anchors::kLeftTopRight);
    layout->Place(check, {8, 50, 40, 20});
    layout->Place(segments, {60, 48, 90, 24});
    layout->Place(below, {8, 150, 200, 20});
    container.resize(400, 200);
    container.show();
    // Lets the pending layout work run, so that each test starts from fitted geometry.
    QCoreApplication::processEvents();
  }

  QWidget container;
  AnchorLayout* layout = nullptr;
  QLabel* label = nullptr;
  QLineEdit* field = nullptr;
  QPushButton* button = nullptr;
  QLineEdit* stretched = nullptr;
  QCheckBox* check = nullptr;
  SegmentedButton* segments = nullptr;
  QLabel* below = nullptr;
};

TEST_F(AnchorLayoutTextTest, CaptionsGrowToTheirTextAndTheirRowMovesAside) {
  // The segments are listed one by one because each draws a caption of its own; the row as a whole
  // has none to measure.
  const std::vector<QWidget*> captions = {
      label, button, check, segments->Segment(0), segments->Segment(1), segments->Segment(2)};
  for (QWidget* caption : captions) {
    // An empty result means the whole caption is visible; otherwise it holds a description for the
    // failure message.
    const auto cut = ReadableText::CutText(caption);
    EXPECT_FALSE(cut.has_value()) << caption->objectName().toStdString() << ": " << cut.value_or("").toStdString();
  }
  // Left to right, nothing overlaps, and the designed tops stay.
  EXPECT_GT(field->x(), label->geometry().right());
  EXPECT_GT(button->x(), field->geometry().right());
  EXPECT_GT(stretched->x(), button->geometry().right());
  EXPECT_GT(segments->x(), check->geometry().right());
  // The field is pushed along but keeps its designed width, as it is neither a caption nor
  // anchored on both sides.
  EXPECT_EQ(field->width(), 40);
  EXPECT_EQ(label->y(), 12);
  EXPECT_EQ(segments->y(), 48);
  // The stretched field keeps its right edge and gives up width.
  EXPECT_EQ(stretched->geometry().right(), 391);
  // Controls in other rows, and controls that fit, keep their place.
  EXPECT_EQ(below->geometry(), QRect(8, 150, 200, 20));
}

TEST_F(AnchorLayoutTextTest, LaterTextsAndFontsAreFittedAgain) {
  label->setText("N");
  // A new text is fitted only once events are processed; geometry read before that would still be
  // the old one.
  QCoreApplication::processEvents();
  const int shortRight = label->geometry().right();
  EXPECT_EQ(field->x(), 30) << "a short caption gives the row back its design";

  QFont larger = label->font();
  larger.setPixelSize(30);
  label->setFont(larger);
  QCoreApplication::processEvents();
  EXPECT_GT(label->geometry().right(), shortRight);
  EXPECT_FALSE(ReadableText::CutText(label).has_value());
  EXPECT_GT(field->x(), label->geometry().right());

  // A button's caption likewise, measured again for each text and font,
  // and a caption it had before fits as it did.
  const int designedWidth = button->width();
  button->setText("Go");
  QCoreApplication::processEvents();
  // Kept for the end of the test, where the same caption in the same font must give the same width
  // again.
  const int shortWidth = button->width();
  button->setText("Generate every one of them");
  QCoreApplication::processEvents();
  EXPECT_GT(button->width(), designedWidth);
  EXPECT_FALSE(ReadableText::CutText(button).has_value());
  const int longWidth = button->width();
  QFont wide = button->font();
  wide.setPixelSize(26);
  button->setFont(wide);
  QCoreApplication::processEvents();
  EXPECT_GT(button->width(), longWidth);
  EXPECT_FALSE(ReadableText::CutText(button).has_value());
  EXPECT_GT(stretched->x(), button->geometry().right());
  // A default-constructed font drops the 26 pixel size, and the button goes back to the font it
  // inherits.
  button->setFont(QFont());
  button->setText("Go");
  QCoreApplication::processEvents();
  EXPECT_EQ(button->width(), shortWidth);

  // A hidden control makes no room for itself.
  label->hide();
  // With the label hidden, the field returns to its designed x of 30, although the label still has
  // its large font.
  QCoreApplication::processEvents();
  EXPECT_EQ(field->x(), 30);
}

TEST_F(AnchorLayoutTextTest, TheMinimumHoldsWhatGrewAndNoMore) {
  const int minimum = layout->minimumSize().width();
  EXPECT_GT(minimum, 400) << "the check box's caption pushes the segments past the designed width";
  container.resize(minimum, 200);
  QCoreApplication::processEvents();
  // Direct children only: the buttons inside the segmented row have positions relative to that
  // row, not to the container.
  for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_LT(child->geometry().right(), minimum) << child->objectName().toStdString();
  // The last pixel column of the container is minimum - 1, so the segments end exactly at its
  // edge.
  EXPECT_EQ(segments->geometry().right(), minimum - 1) << "not a pixel more than it needs";

  // "Up" fits the designed box, so the segments are no longer pushed and the minimum falls back to
  // 400 or less.
  check->setText("Up");
  QCoreApplication::processEvents();
  EXPECT_LE(layout->minimumSize().width(), 400) << "fitting captions need no more than the design";
}

TEST(AnchorLayoutTest, AContainerGrowsToWhatItsOwnControlsNeed) {
  QWidget outer;
  auto* layout = new AnchorLayout(&outer, {300, 200});
  auto* card = new QWidget;
  card->setObjectName("Card");
  // A layout inside a laid-out card: what the inner captions need must reach the outer minimum
  // through the card.
  auto* inner = new AnchorLayout(card, {280, 40});
  QCheckBox* check = FormControls::Check("EverywhereCheck", "Uppercase letters everywhere, always");
  QPushButton* go = FormControls::Button("GoButton", "Go");
  inner->Place(check, {8, 8, 40, 20});
  inner->Place(go, {60, 8, 40, 24});
  layout->Place(card, {10, 10, 280, 40}, Anchors::kLeftTopRight);
  QPushButton* beside = FormControls::Button("BesideButton", "Copy");
  layout->Place(beside, {10, 60, 80, 24});
  outer.resize(300, 200);
  outer.show();
  QCoreApplication::processEvents();

  const QSize minimum = layout->minimumSize();
  EXPECT_GT(minimum.width(), 300);
  // The card stands 10 from the left and ends at 290 of 300, leaving 10 on the right. If the inner
  // layout needed 330, the outer minimum would be 10 + 330 + 10 = 350.
  EXPECT_EQ(minimum.width(), 10 + inner->minimumSize().width() + 10) << "with its margin to the right edge";
  EXPECT_GE(card->width(), inner->minimumSize().width());
  outer.resize(minimum.width(), 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(card->geometry().right(), minimum.width() - 10 - 1);
  // The button's geometry is relative to the card, and so is card->rect(), which lets the two be
  // compared directly.
  EXPECT_TRUE(card->rect().contains(go->geometry()));
  EXPECT_GT(go->x(), check->geometry().right());
  // This button lies below the card's row, so the card's growth must not shift it.
  EXPECT_EQ(beside->geometry(), QRect(10, 60, 80, 24));
}

// Controls drawn on top of a card, placed in the card's container rather
// than in the card, stand inside it by design: a card that needs some width
// of its own does not push them aside, so the minimum is no wider than the
// controls themselves need.
TEST(AnchorLayoutTest, ControlsOnTopOfACardAreNotPushedByIt) {
  QWidget outer;
  auto* layout = new AnchorLayout(&outer, {300, 100});
  auto* card = new QWidget;
  card->setObjectName("Card");
  auto* inner = new AnchorLayout(card, {292, 40});
  inner->Place(FormControls::Button("ClipboardButton", "Clipboard"), {8, 8, 200, 20});
  layout->Place(card, {4, 4, 292, 40}, Anchors::kLeftTopRight);
  QCheckBox* check = FormControls::Check("PlusCheck", "Plus");
  // Placed in the outer layout, it spans x 150 to 289, within the card's 4 to 295. The overlap is
  // part of the design, so it is not something to be cleared by moving the check box.
  layout->Place(check, {150, 10, 140, 20});
  outer.resize(300, 100);
  outer.show();
  QCoreApplication::processEvents();

  EXPECT_EQ(layout->minimumSize().width(), 4 + inner->minimumSize().width() + 4) << "the card's own need";
  outer.resize(layout->minimumSize().width(), 100);
  QCoreApplication::processEvents();
  // Still at its designed place with the container at its minimum width. Had the card pushed it,
  // it would stand to the right of the card and widen the minimum.
  EXPECT_EQ(check->geometry(), QRect(150, 10, 140, 20));
  EXPECT_GE(card->width(), inner->minimumSize().width());
}

// Captions in rows one above the other that share their width push what
// stands beside them equally far, whichever is the wider.
TEST(AnchorLayoutTest, CaptionsThatShareAWidthKeepTheirRowsAligned) {
  QWidget container;
  auto* layout = new AnchorLayout(&container, {400, 100});
  QLabel* shortName = FormControls::Label("ShortLabel", "Dark");
  QLabel* longName = FormControls::Label("LongLabel", "A much longer caption");
  QPushButton* top = FormControls::Button("TopButton", "Go");
  QPushButton* bottom = FormControls::Button("BottomButton", "Go");
  layout->Place(shortName, {8, 8, 20, 20});
  layout->Place(top, {32, 8, 60, 20});
  layout->Place(longName, {8, 40, 20, 20});
  layout->Place(bottom, {32, 40, 60, 20});
  // Without this, "Dark" would grow less than the long caption and push its button less far, and
  // the two buttons, both designed at x 32, would no longer line up.
  layout->ShareWidth({shortName, longName});
  container.resize(400, 100);
  container.show();
  QCoreApplication::processEvents();

  EXPECT_EQ(shortName->width(), longName->width());
  EXPECT_GE(longName->width(), longName->sizeHint().width());
  EXPECT_EQ(top->x(), bottom->x());
  EXPECT_GT(top->x(), longName->geometry().right());
}

TEST(AnchorLayoutTest, WrappedLabelsTakeTheirLinesAndPushWhatIsBelow) {
  QWidget container;
  auto* layout = new AnchorLayout(&container, {300, 300});
  QLabel* note =
      FormControls::Label("NoteLabel", "Paste a token, or type one; its parts are decoded as you type them.");
  // With word wrap on, the label grows downwards and keeps its width of 120, unlike the one-line
  // captions above, which grow sideways.
  note->setWordWrap(true);
  QPushButton* below = FormControls::Button("CopyButton", "Copy");
  QPushButton* beside = FormControls::Button("ClearButton", "Clear");
  layout->Place(note, {8, 8, 120, 16});
  layout->Place(below, {8, 30, 80, 24});
  // At x 200 this button is clear of the label, which spans 8 to 127, so only the button beneath
  // the label has to move down.
  layout->Place(beside, {200, 30, 80, 24});
  container.resize(300, 300);
  container.show();
  QCoreApplication::processEvents();

  EXPECT_EQ(note->width(), 120);
  EXPECT_GE(note->height(), note->heightForWidth(120));
  EXPECT_FALSE(ReadableText::CutText(note).has_value()) << ReadableText::CutText(note).value_or("").toStdString();
  EXPECT_GT(below->y(), note->geometry().bottom());
  EXPECT_EQ(beside->geometry(), QRect(200, 30, 80, 24)) << "not below the label";
}

// A list box's header is laid out as Qt lays out a tree's, except that its
// captions are measured in the font they are drawn in, not in bold.
TEST(ListBoxTest, HeaderCaptionsAreMeasuredInTheirOwnFont) {
  const QFont font = Fonts::Named(QStringLiteral("System"), 15);
  const QString caption = QStringLiteral("Measured heading");
  ListBox list;
  QTreeWidget stock;
  // The cast gives both list elements one type, which the braced list needs. The two trees get the
  // same font and size, so their headers can be compared.
  for (QTreeWidget* tree : {static_cast<QTreeWidget*>(&list), &stock}) {
    tree->setFont(font);
    tree->resize(400, 200);
  }
  list.SetHeadings({caption, QStringLiteral("Value")});
  list.SetColumnWidths(QStringLiteral("150,*"));
  stock.setHeaderLabels({caption, QStringLiteral("Value")});
  list.show();
  QCoreApplication::processEvents();

  QFont bold = font;
  bold.setBold(true);
  const int boldExtra = QFontMetrics(bold).horizontalAdvance(caption) - QFontMetrics(font).horizontalAdvance(caption);
  // If bold were no wider than the plain font, the comparison below would expect a difference of 0
  // and show nothing about which font was measured.
  ASSERT_GT(boldExtra, 0);
  // The stock header reserves room for bold text. A difference of exactly the extra bold width
  // also shows that margins and other allowances are the same in both.
  EXPECT_EQ(stock.header()->sectionSizeHint(0) - list.header()->sectionSizeHint(0), boldExtra);
  EXPECT_EQ(list.header()->sizeHint().height(), stock.header()->sizeHint().height());
  EXPECT_EQ(list.header()->defaultAlignment(), stock.header()->defaultAlignment());
  EXPECT_EQ(list.headerItem()->text(0), caption);
  EXPECT_EQ(list.header()->sectionSize(0), 150);
  EXPECT_EQ(list.header()->sectionSize(1), list.header()->width() - 150) << "the * column takes what is left";
  EXPECT_FALSE(list.header()->sectionsMovable());
}

TEST(ReadableTextTest, ContrastRatioFollowsTheRelativeLuminance) {
  // Black on white gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1. One step of grey,
  // 118 to 119, moves the ratio from 4.54 to 4.48, which the tolerance of 0.01 tells apart. The
  // last row swaps its colours, as the order must not matter.
  const struct {
    QColor a;
    QColor b;
    double ratio;
  } cases[] = {{Qt::black, Qt::white, 21.0},
               {Qt::white, Qt::white, 1.0},
               {QColor(118, 118, 118), Qt::white, 4.54},
               {QColor(119, 119, 119), Qt::white, 4.48},
               {Qt::white, QColor(118, 118, 118), 4.54}};
  for (const auto& c : cases)
    EXPECT_NEAR(ReadableText::ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

TEST(PanelColorsTest, FollowTheAppearanceAndAreShared) {
  // Comparing addresses shows that repeated calls return the same object rather than an equal
  // copy.
  EXPECT_EQ(&PanelFill(), &PanelFill());
  EXPECT_EQ(&PanelBorder(), &PanelBorder());
  Appearance::SetDarkForTesting(false);
  EXPECT_EQ(PanelFill().Current(), QColor(255, 255, 255));
  EXPECT_EQ(PanelBorder().Current(), QColor(218, 218, 223));
  // The same shared objects now give other colours: Current() follows the appearance at the time
  // of the call.
  Appearance::SetDarkForTesting(true);
  EXPECT_EQ(PanelFill().Current(), QColor(47, 47, 50));
  EXPECT_EQ(PanelBorder().Current(), QColor(71, 71, 76));
  // Lifts the override, which would otherwise stay in force for the tests that run after this one.
  Appearance::SetDarkForTesting(std::nullopt);
}

TEST(AppearanceTest, ChangesAreAnnouncedOnce) {
  // Set before the spy is attached: the start is then known to be light, and this call itself is
  // not counted.
  Appearance::SetDarkForTesting(false);
  QSignalSpy changed(Appearance::Changes(), &Appearance::Notifier::Changed);
  Appearance::SetDarkForTesting(true);
  // Setting the value already in force must not be announced, so the count stays at 1.
  Appearance::SetDarkForTesting(true);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_TRUE(changed[0][0].toBool());
  EXPECT_TRUE(Appearance::IsDark());
  Appearance::SetDarkForTesting(std::nullopt);
}

TEST(AppearanceTest, DarkPaletteCountsAsDark) {
  // An override would hide the palette, so it is lifted first and the appearance is read from the
  // palette alone.
  Appearance::SetDarkForTesting(std::nullopt);
  const QPalette original = QGuiApplication::palette();
  QSignalSpy changed(Appearance::Changes(), &Appearance::Notifier::Changed);
  QPalette dark = original;
  // Only the window colour is darkened, which is enough for the appearance to count as dark.
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  QApplication::setPalette(dark);
  EXPECT_TRUE(Appearance::IsDark());
  // No events are processed in between, so the change must be announced by the time setPalette
  // returns.
  EXPECT_EQ(changed.count(), 1);
  QApplication::setPalette(original);
  // Holds only when the application starts with a light palette, which this test relies on.
  EXPECT_FALSE(Appearance::IsDark());
}

TEST(RoundedCardTest, PaintsPanelColoursOfTheAppearance) {
  RoundedCard card;
  card.resize(100, 60);
  // The same card is painted in both rounds, so it must take its colours when painting and not
  // keep those it was made with.
  for (bool dark : {false, true}) {
    Appearance::SetDarkForTesting(dark);
    QImage image(card.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents; without the fill, the check of the corner's alpha would
    // read garbage.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which render() paints by default and
    // which would cover the transparent corners.
    card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Three points of the 100 by 60 card: the middle shows the fill, the middle of the top edge
    // the border, and the corner pixel lies outside the rounding and stays clear.
    EXPECT_EQ(image.pixelColor(50, 30), PanelFill().Current()) << dark;
    EXPECT_EQ(image.pixelColor(50, 0), PanelBorder().Current()) << dark;
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << dark;
  }
  Appearance::SetDarkForTesting(std::nullopt);
}

}  // namespace
