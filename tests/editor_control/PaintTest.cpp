#include "tests/editor_control/EditorHarness.h"

#include "editor/model/Colors.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <vector>

using DerizeVizo::Color;
using DerizeVizo::RGB;
using EditorTesting::EditorHarness;

namespace {

class Painting : public EditorHarness {
 protected:
  static Color Pixel(const QImage& image, double x, double y) {
    const QColor c = image.pixelColor(static_cast<int>(x * image.devicePixelRatio()),
                                      static_cast<int>(y * image.devicePixelRatio()));
    return RGB(c.red(), c.green(), c.blue());
  }
  static int Alpha(const QImage& image, double x, double y) {
    return image
        .pixelColor(static_cast<int>(x * image.devicePixelRatio()), static_cast<int>(y * image.devicePixelRatio()))
        .alpha();
  }
  // Turns the event loop until the blink timer flips the caret's phase, and
  // once more for the paint that follows; false when it never does.
  bool WaitForBlink() {
    const bool phase = editor->CaretVisibleForTesting();
    QElapsedTimer waited;
    waited.start();
    while (editor->CaretVisibleForTesting() == phase && waited.elapsed() < 3000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (editor->CaretVisibleForTesting() == phase) return false;
    QApplication::processEvents();
    return true;
  }
};

TEST_F(Painting, FoldMarksAreTrianglesInTheirColours) {
  const Color marker = RGB(0x55, 0x55, 0x55), folded = RGB(0xFF, 0x80, 0x00);
  editor->SetBlockFoldMarkerColor(marker);
  editor->SetBlockFoldedColor(folded);
  struct Case {
    const char* name;
    const QImage& image;
    Color color;
    QPointF inside, outside;
  };
  const Case cases[] = {
      {"start points down", editor->BlockStartImage(), marker, {4.5, 1}, {0.5, 8.5}},
      {"end points up", editor->BlockEndImage(), marker, {4.5, 8}, {0.5, 0.5}},
      {"folded points right", editor->BlockFoldedImage(), folded, {1, 4.5}, {8.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.image.width() / c.image.devicePixelRatio(), 9);
    EXPECT_EQ(c.image.height() / c.image.devicePixelRatio(), 9);
    EXPECT_EQ(Pixel(c.image, c.inside.x(), c.inside.y()), c.color);
    EXPECT_EQ(Alpha(c.image, c.inside.x(), c.inside.y()), 255);
    EXPECT_LT(Alpha(c.image, c.outside.x(), c.outside.y()), 64);
  }
}

TEST_F(Painting, GutterImagesAreRemadeInANewColour) {
  editor->SetBookmarkColor(RGB(0, 0, 255));
  Paint();
  const QImage& blue = editor->BookmarkImage();
  const double h = blue.height() / blue.devicePixelRatio();
  EXPECT_EQ(blue.width() / blue.devicePixelRatio(), 16);
  EXPECT_EQ(Pixel(blue, 4, h / 2), RGB(0, 0, 255));
  EXPECT_LT(Alpha(blue, 15, 1), 64);  // the tag's point leaves the corners clear
  editor->SetBookmarkColor(RGB(255, 0, 0));
  EXPECT_EQ(Pixel(editor->BookmarkImage(), 4, h / 2), RGB(255, 0, 0));
}

TEST_F(Painting, TheFoldedTrailIsThreeDotsOnTheRowsMiddle) {
  editor->SetBlockFoldedEllipsisColor(RGB(0xAA, 0xAA, 0xAA));
  Paint();
  const QImage& trail = editor->BlockFoldedTrailImage();
  const double h = editor->LineHeight();
  EXPECT_EQ(trail.width() / trail.devicePixelRatio(), static_cast<int>(1.4 * h + 4));
  for (double left : {2.0, 2.0 + h / 2, 2.0 + h}) {
    EXPECT_EQ(Pixel(trail, left + h / 6, h / 2), RGB(0xAA, 0xAA, 0xAA)) << left;
  }
  EXPECT_LT(Alpha(trail, 1, 1), 64);
}

TEST_F(Painting, TheGutterIsWideEnoughForTheLineNumbers) {
  editor->SetDisplayGutter(true);
  editor->SetText(QStringLiteral("1\r2\r3"));
  const qint64 narrow = editor->GutterWidth();
  EXPECT_GE(narrow, 30);
  QString many;
  for (int i = 0; i < 12000; ++i) many += QStringLiteral("x\r");
  editor->SetText(many);
  EXPECT_GT(editor->GutterWidth(), narrow);
  editor->SetEnableLineFolding(true);
  editor->SetText(QStringLiteral("1\r2\r3"));
  EXPECT_EQ(editor->GutterWidth(), narrow + 9 + 2);
  EXPECT_EQ(editor->FoldingOffset(), 11);
}

TEST_F(Painting, TheGutterTheTextAreaAndTheCaretLineHaveTheirColours) {
  editor->SetDisplayGutter(true);
  editor->SetGutterBackColor(RGB(200, 200, 200));
  editor->SetBackColor(RGB(255, 255, 255));
  editor->SetText(QStringLiteral("first\rsecond\rthird"));
  editor->SetCaretPos(8);  // on line 1
  const QImage image = Paint();
  const double rh = editor->TextHeight();
  const double gutter = editor->GutterWidth();
  EXPECT_EQ(Pixel(image, 2, 2), RGB(200, 200, 200));
  EXPECT_EQ(Pixel(image, 2, rh + 2), DerizeVizo::DarkerColor(RGB(200, 200, 200), 20, true));
  EXPECT_EQ(Pixel(image, gutter + 200, 2), RGB(255, 255, 255));
  // Below the last row the text area is cleared to the background.
  EXPECT_EQ(Pixel(image, gutter + 5, image.height() - 2), RGB(255, 255, 255));
}

TEST_F(Painting, ASelectionIsFilledBehindTheText) {
  editor->SetUseSystemTextSelectionColor(false);
  editor->SetTextSelectionColor(RGB(0, 200, 0));
  editor->SetBackColor(RGB(255, 255, 255));
  editor->SetText(QStringLiteral("                    "));
  Select(2, 10);
  const QImage image = Paint();
  double x1 = 0, x2 = 0, y = 0;
  editor->XYAtCharPos(2, x1, y);
  editor->XYAtCharPos(12, x2, y);
  EXPECT_EQ(Pixel(image, (x1 + x2) / 2, y - 3), RGB(0, 200, 0));
  EXPECT_EQ(Pixel(image, x2 + 5, y - 3), RGB(255, 255, 255));
}

TEST_F(Painting, TextIsDrawnInTheEditorsFontWhereTheCaretPositionsPlaceIt) {
  // Lines are painted in the editor's font and size, the font that caret
  // positions and clicks are measured with: the ink of the last letter ends
  // where the position after it lies, in any size.
  editor->SetBackColor(RGB(255, 255, 255));
  editor->SetTextColor(RGB(0, 0, 0));
  editor->SetDisplayGutter(false);
  editor->SetText(QStringLiteral("mmmmmmmmmmmmmmmmmmmm"));
  for (qint64 size : {13, 20}) {
    editor->SetFontSize(size);
    editor->SetCaretPos(0);
    const QImage image = Paint();
    double end = 0, y = 0;
    editor->XYAtCharPos(20, end, y);
    const double middle = y - editor->TextHeight() / 3;
    int ink = -1;
    for (int x = 0; x < image.width() / static_cast<int>(image.devicePixelRatio()); ++x)
      if (Pixel(image, x, middle) != RGB(255, 255, 255)) ink = x;
    EXPECT_NEAR(ink, end, 3) << "size " << size;
  }
}

TEST_F(Painting, TheCaretShowsOnlyWithFocusAndBlinksByItsTimerAlone) {
  editor->SetBackColor(RGB(255, 255, 255));
  editor->SetCaretColor(RGB(0, 0, 0));
  editor->SetText(QStringLiteral("abc"));
  editor->SetCaretPos(1);
  ASSERT_TRUE(editor->hasFocus());
  double x = 0, y = 0;
  editor->XYAtCharPos(1, x, y);
  const QImage first = Paint();
  const QImage second = Paint();  // another paint keeps the phase
  EXPECT_EQ(Pixel(first, x - 1, y - 4), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(second, x - 1, y - 4), RGB(0, 0, 0));
  EXPECT_TRUE(editor->CaretVisibleForTesting());
}

TEST_F(Painting, AReadOnlyEditorsCaretStandsStill) {
  editor->SetText(QStringLiteral("abc"));
  EXPECT_TRUE(editor->BlinkerRunningForTesting());
  editor->SetReadOnly(true);
  EXPECT_FALSE(editor->BlinkerRunningForTesting());
  editor->SetCaretPos(2);
  EXPECT_FALSE(editor->BlinkerRunningForTesting());
  editor->SetReadOnly(false);
  EXPECT_TRUE(editor->BlinkerRunningForTesting());
}

// Turning read-only paints again only when the caret goes or comes: it
// goes from a focused editor's paint, and an editor without focus, which
// shows none, is not painted again at all.
TEST_F(Painting, TurningReadOnlyPaintsAgainOnlyWhenTheCaretGoesOrComes) {
  editor->SetBackColor(RGB(255, 255, 255));
  editor->SetCaretColor(RGB(0, 0, 0));
  editor->SetText(QStringLiteral("abc"));
  editor->SetCaretPos(1);
  ASSERT_TRUE(editor->hasFocus());
  double x = 0, y = 0;
  editor->XYAtCharPos(1, x, y);
  ASSERT_EQ(Pixel(Paint(), x - 1, y - 4), RGB(0, 0, 0));
  ASSERT_FALSE(editor->RedrawEverythingForTesting());
  editor->SetReadOnly(true);
  EXPECT_TRUE(editor->RedrawEverythingForTesting());
  EXPECT_NE(Pixel(Paint(), x - 1, y - 4), RGB(0, 0, 0));
  editor->SetReadOnly(true);  // no change
  EXPECT_FALSE(editor->RedrawEverythingForTesting());
  editor->SetReadOnly(false);
  EXPECT_TRUE(editor->RedrawEverythingForTesting());
  EXPECT_EQ(Pixel(Paint(), x - 1, y - 4), RGB(0, 0, 0));

  editor->clearFocus();
  QApplication::processEvents();
  const QImage before = Paint();
  editor->SetReadOnly(true);
  EXPECT_FALSE(editor->RedrawEverythingForTesting());
  EXPECT_EQ(Paint(), before);
  editor->SetReadOnly(false);
  EXPECT_FALSE(editor->RedrawEverythingForTesting());
}

TEST_F(Painting, BordersAreDrawnOnTheOutermostPixels) {
  editor->SetBackColor(RGB(255, 255, 255));
  editor->SetBorderColor(RGB(255, 0, 0));
  editor->SetHasTopBorder(true);
  editor->SetHasLeftBorder(true);
  editor->SetHasRightBorder(true);
  editor->SetHasBottomBorder(true);
  const QImage image = Paint();
  const int w = image.width(), h = image.height();
  EXPECT_EQ(Pixel(image, 0, h / 2), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(image, w - 1, h / 2), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(image, w / 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(image, w / 2, h - 1), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(image, w / 2, h / 2), RGB(255, 255, 255));
}

// A translucent border (as the code editors have) blends once along each
// edge, twice where two borders meet, and leaves the pixels next to it.
TEST_F(Painting, TranslucentBordersBlendOnceAlongEdgesAndTwiceInCorners) {
  const Color border = (90u << 24) | RGB(160, 0, 0);
  editor->SetBackColor(RGB(255, 255, 255));
  editor->SetBorderColor(border);
  editor->SetHasTopBorder(true);
  editor->SetHasLeftBorder(true);
  editor->SetHasRightBorder(true);
  editor->SetHasBottomBorder(true);
  const QImage image = Paint();
  QImage once(1, 1, image.format());
  once.fill(Qt::white);
  QPainter(&once).fillRect(0, 0, 1, 1, DerizeVizo::ToQColor(border));
  QImage twice = once.copy();
  QPainter(&twice).fillRect(0, 0, 1, 1, DerizeVizo::ToQColor(border));
  ASSERT_NE(Pixel(once, 0, 0), Pixel(twice, 0, 0));
  const double w = image.width() / image.devicePixelRatio(), h = image.height() / image.devicePixelRatio();
  for (const QPointF edge : {QPointF(0, h / 2), QPointF(w - 1, h / 2), QPointF(w / 2, 0), QPointF(w / 2, h - 1)})
    EXPECT_EQ(Pixel(image, edge.x(), edge.y()), Pixel(once, 0, 0)) << edge.x() << "," << edge.y();
  for (const QPointF corner : {QPointF(0, 0), QPointF(w - 1, 0), QPointF(0, h - 1), QPointF(w - 1, h - 1)})
    EXPECT_EQ(Pixel(image, corner.x(), corner.y()), Pixel(twice, 0, 0)) << corner.x() << "," << corner.y();
  for (const QPointF inside : {QPointF(1, h / 2), QPointF(w - 2, h / 2), QPointF(w / 2, 1), QPointF(w / 2, h - 2)})
    EXPECT_EQ(Pixel(image, inside.x(), inside.y()), RGB(255, 255, 255)) << inside.x() << "," << inside.y();
}

TEST_F(Painting, AZeroSizedPaintDrawsNothingAndKeepsItsRequests) {
  editor->SetText(QStringLiteral("some text\rto paint"));
  QImage image(60, 40, QImage::Format_ARGB32);
  image.fill(Qt::magenta);
  const QImage untouched = image.copy();
  editor->Redraw(false);
  {
    QPainter painter(&image);
    editor->DrawContents(painter, 0, image.height());
    editor->DrawContents(painter, image.width(), 0);
  }
  EXPECT_EQ(image, untouched);
  EXPECT_TRUE(editor->RedrawEverythingForTesting());

  // The kept request is served by the next paint that has room.
  {
    QPainter painter(&image);
    editor->DrawContents(painter, image.width(), image.height());
  }
  EXPECT_NE(image, untouched);
}

// A caret blink repaints the caret's rectangle alone, from what the last
// full paint left under it: no row is painted again (so no line is walked
// or measured), the caret comes and goes, and the rest of the view stays
// as it was, in a wrapping area and in a code editor alike.
class PaintRegions : public QObject {
 public:
  std::vector<QRect> areas;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(e)->region().boundingRect());
    return false;
  }
};

TEST_F(Painting, ABlinkRepaintsOnlyTheCaretsRectangle) {
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapping" : "code editor");
    editor->SetWrapLines(wrap);
    editor->SetBackColor(RGB(255, 255, 255));
    editor->SetCaretColor(RGB(0, 0, 0));
    editor->SetText(u"words and e\u0301\u0301 marks "_qs.repeated(200));
    int rowsPainted = 0;
    editor->Events.UseBackgroundColorForLine = [&](qint64, Color&) {
      ++rowsPainted;
      return false;
    };
    editor->SetSelectionLength(0);
    editor->SetCaretPos(1500);
    editor->RevealOffset(1500);
    QApplication::processEvents();
    ASSERT_GT(rowsPainted, 0);
    const QPoint caret = At(1500);
    PaintRegions regions;
    editor->viewport()->installEventFilter(&regions);
    const auto screen = [&] { return QApplication::primaryScreen()->grabWindow(window->winId()).toImage(); };
    const QImage before = screen();
    // Two blinks of the timer itself, each waited for and painted.
    std::vector<QImage> after;
    rowsPainted = 0;
    for (int blink = 0; blink < 2; ++blink) {
      ASSERT_TRUE(WaitForBlink());
      after.push_back(screen());
    }
    editor->viewport()->removeEventFilter(&regions);
    EXPECT_EQ(rowsPainted, 0);
    ASSERT_FALSE(regions.areas.empty());
    for (const QRect& area : regions.areas) {
      EXPECT_LE(area.width(), 6) << area.x();
      EXPECT_LE(area.height(), editor->TextHeight() + 2);
      EXPECT_TRUE(area.contains(QPoint(caret.x() - 1, caret.y()))) << area.x() << " " << caret.x();
    }
    // The first blink hid the caret and changed nothing beside it; the
    // second put it back as the full paint had drawn it.
    const QPoint origin = editor->viewport()->mapTo(window.get(), QPoint(0, 0));
    const QPoint onScreen = origin + QPoint(caret.x() - 1, caret.y());
    EXPECT_EQ(Pixel(before, onScreen.x(), onScreen.y()), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(after[0], onScreen.x(), onScreen.y()), RGB(255, 255, 255));
    EXPECT_EQ(after[1], before);
    const QRect caretArea = regions.areas.front().translated(origin);
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x) {
        if (caretArea.contains(x, y)) continue;
        ASSERT_EQ(before.pixel(x, y), after[0].pixel(x, y)) << x << "," << y;
      }
    editor->Events.UseBackgroundColorForLine = nullptr;
  }
}

// A caret scrolled out of sight sideways blinks without painting at all.
TEST_F(Painting, ACaretOutOfSightBlinksWithoutPainting) {
  editor->SetText(u"a long line of words "_qs.repeated(200));
  editor->SetSelectionLength(0);
  editor->SetCaretPos(0);
  editor->ChangeScrollValues(2000, 0);
  QApplication::processEvents();
  PaintRegions regions;
  editor->viewport()->installEventFilter(&regions);
  for (int blink = 0; blink < 2; ++blink) {
    ASSERT_TRUE(WaitForBlink());
  }
  editor->viewport()->removeEventFilter(&regions);
  EXPECT_TRUE(regions.areas.empty()) << regions.areas.size();
}

// Rows drawn against the clock, with no time at all, so that each paint for
// the window draws one row further than the paint before (as emoji drawn for
// the first time would stop it), in a wrapping area and in a code editor.
class RowsAgainstTheClock : public Painting {
 protected:
  // Shows the text and takes the picture a paint with time enough draws,
  // then leaves the rows no time and counts the paints from there on.
  QImage ShowThenTakeAwayTheTime(bool wrap) {
    editor->SetRowsTextBudgetForTesting(std::chrono::minutes(1));
    editor->SetWrapLines(wrap);
    editor->SetBackColor(RGB(255, 255, 255));
    const QString unit = u"tea \U0001F375 and \U0001F468\u200D\U0001F469\u200D\U0001F467 cake "_qs;
    editor->SetText(wrap ? unit.repeated(300) : (unit + u"\n"_qs).repeated(100));
    // A selection over the first rows and the next ones: an overlay drawn
    // over the rows, drawn and not yet drawn alike.
    editor->ChangeSelection(10, wrap ? 300 : 120, false);
    QApplication::processEvents();
    const QImage whole = ViewportOf(Screen());
    editor->SetRowsTextBudgetForTesting(std::chrono::nanoseconds(0));
    paints.areas.clear();
    editor->viewport()->installEventFilter(&paints);
    return whole;
  }
  QImage Screen() const {
    return QApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The viewport's part of a picture of the window.
  QImage ViewportOf(const QImage& image) const {
    const QPoint origin = editor->viewport()->mapTo(window.get(), QPoint(0, 0));
    return image.copy(QRect(origin, editor->viewport()->size()));
  }
  PaintRegions paints;
};

TEST_F(RowsAgainstTheClock, APaintOutOfTimeLeavesRowsBlankAndThePaintsItAsksForFinishThePicture) {
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapping" : "code editor");
    const QImage whole = ShowThenTakeAwayTheTime(wrap);
    editor->viewport()->repaint();
    ASSERT_EQ(paints.areas.size(), 1u);
    const QImage first = ViewportOf(Screen());
    // The first row is drawn as a paint in time draws it; below it the text
    // area holds the background alone, where the whole picture has text.
    const int rowHeight = static_cast<int>(editor->TextHeight());
    const int left = static_cast<int>(editor->LineNumberOffset()) + 1;
    EXPECT_EQ(first.copy(0, 0, first.width(), rowHeight), whole.copy(0, 0, whole.width(), rowHeight));
    bool wholeHasText = false;
    for (int y = rowHeight + 1; y < first.height(); ++y)
      for (int x = left; x < first.width(); ++x) {
        ASSERT_EQ(Pixel(first, x, y), RGB(255, 255, 255)) << x << "," << y;
        wholeHasText = wholeHasText || Pixel(whole, x, y) != RGB(255, 255, 255);
      }
    EXPECT_TRUE(wholeHasText);
    // The paints asked for draw further until the picture is whole.
    QElapsedTimer waited;
    waited.start();
    while (ViewportOf(Screen()) != whole && waited.elapsed() < 10'000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ViewportOf(Screen()), whole);
    EXPECT_GT(paints.areas.size(), 2u);
  }
}

// A picture taken of the editor (a grab) draws every row whatever the time,
// and asks for no paint after it.
TEST_F(RowsAgainstTheClock, AGrabDrawsEverythingWhateverTheTime) {
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapping" : "code editor");
    const QImage whole = ShowThenTakeAwayTheTime(wrap);
    EXPECT_EQ(editor->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32), whole);
    paints.areas.clear();
    QApplication::processEvents();
    EXPECT_TRUE(paints.areas.empty());
  }
}

}  // namespace
