/*
 * Exercises the text comparison view through its own widgets: text goes in by clipboard and button
 * clicks, by drag events or through a file dialog hook, and the checks read the boxes, the list,
 * the summary, the status and the line colours back. A comparison either finishes inside the click
 * that starts it or runs on a worker, depending on the size threshold in BackgroundFrom, which
 * several tests set to 0 to force the worker. After a change that goes to the worker, WaitForWork
 * must come before any check of the final result. The clipboard, the palette and the dialog hook
 * are application-wide, so a test that changes the palette puts it back and the fixture clears the
 * hook.
 */
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/RoundedCard.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReadableText.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "editor/control/Editor.h"
#include "tools/text/TextDiffTool.h"
#include "tools/text/TextDiffUI.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <QUrl>

#include <algorithm>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

using namespace ViewTesting;

// Expected both when the view opens and after Clear, when there is nothing to compare.
const QString kPrompt = QStringLiteral("Enter or paste the two texts to compare.");
// These exact values hold for a white list. On other backgrounds the shades differ, so the palette
// test measures contrast and hue instead of comparing with them.
const QColor kGreenOnWhite(38, 135, 56);
const QColor kRedOnWhite(216, 59, 49);
// The limit is on the product of the two line counts. 2,000 by 2,000 gives 4,000,000 and is
// compared; 2,001 by 2,000 gives 4,002,000 and is refused; 900,000 by 1 passes.
const QString kTooLong = QStringLiteral("These texts are too long to compare (about 2,000 lines each is the limit).");

// Puts breaks between lines and none after the last, so Lines(3, "a") is "a0\na1\na2" and `count`
// is exactly the line count the view reports. Two calls with the prefixes used here share no line,
// which makes a whole list of changes.
QString Lines(int count, const QString& prefix) {
  QStringList lines;
  // Numbering keeps the lines of one text distinct, so none can match a repeat of itself
  // elsewhere.
  for (int k = 0; k < count; ++k) lines << prefix + QString::number(k);
  return lines.join('\n');
}

class TextDiffUITest : public ToolViewFixture<TextDiffTool, TextDiffUI> {
 protected:
  void SetUp() override {
    ToolViewFixture::SetUp();
    // Keyboard focus follows the active window, so without this setFocus() would not show in
    // QApplication::focusWidget(), which several tests check.
    QApplication::setActiveWindow(mUI);
  }
  // The hooks set by tests capture local variables by reference. One left installed would refer to
  // destroyed variables once its test had ended.
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  // Replaces whatever the clipboard held and presses the real button. Pasting both boxes therefore
  // starts two comparisons, the first of them against the other box's older text. An empty string
  // still counts as clipboard text, so PasteLeft("") empties the box, unlike a cleared clipboard,
  // which leaves it as it was.
  void PasteLeft(const QString& text) {
    QApplication::clipboard()->setText(text);
    Click(mUI->PasteLeftButton());
  }
  void PasteRight(const QString& text) {
    QApplication::clipboard()->setText(text);
    Click(mUI->PasteRightButton());
  }
  // A click toggles a box, so it is sent only where the state differs from the one wanted;
  // clicking regardless would undo a setting left by the previous case.
  void SetChecks(bool ignoreCase, bool ignoreSpace) {
    if (mUI->IgnoreCaseCheck()->isChecked() != ignoreCase) Click(mUI->IgnoreCaseCheck());
    if (mUI->IgnoreSpaceCheck()->isChecked() != ignoreSpace) Click(mUI->IgnoreSpaceCheck());
  }
  // Drops local files on an area as a file manager does; true when the
  // area took the drag.
  static bool DropFiles(DerizeVizo::Editor* area, const QStringList& paths) {
    // The events hold just a pointer to the mime data, so it has to live until both have been
    // delivered.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, the child widget of a scrolling area that receives its drag events.
    // sendEvent delivers at once, so the answer can be read on the next line.
    QApplication::sendEvent(area->viewport(), &enter);
    // A widget that turns down the enter event gets no drop from Qt either, so none is sent here.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &drop);
    // True says that the drag was accepted, not that the file could be used: a folder or an
    // unreadable file shows up in the status instead.
    return true;
  }
  // The QFile closes as the function returns, which flushes the bytes before the caller hands the
  // path on. The directory has to outlive the use of that path, since QTemporaryDir deletes its
  // contents when destroyed.
  static QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  // The colour of each line of the difference list that has one of its own.
  struct Coloured {
    // Counted from 0, as the editor counts lines.
    qint64 line;
    QColor colour;
    // Lets whole vectors of these be compared in a single EXPECT_EQ, so a missing, extra or
    // misplaced colour fails alike.
    bool operator==(const Coloured&) const = default;
  };
  // Asks the list's own colour callback about each line and keeps those it answers true for. Lines
  // without a colour are left out, so an empty result means a plain list, whether the callback is
  // unset or declines.
  std::vector<Coloured> Colours() const {
    std::vector<Coloured> out;
    DerizeVizo::Editor* area = mUI->DiffArea();
    for (qint64 line = 0; line < area->LineCount(); ++line) {
      DerizeVizo::Color colour = 0;
      if (area->Events.UseTextColorForLine && area->Events.UseTextColorForLine(line, colour))
        out.push_back({line, DerizeVizo::ToQColor(colour)});
    }
    return out;
  }

  QString Diff() const { return mUI->DiffArea()->Text(); }
  QString Left() const { return mUI->LeftArea()->Text(); }
  QString Right() const { return mUI->RightArea()->Text(); }
  QString Summary() const { return mUI->SummaryLabel()->text(); }
  QString Status() const { return mUI->StatusLabel()->text(); }
  bool StatusIsError() const { return ShowsError(mUI->StatusLabel()); }
};

TEST_F(TextDiffUITest, OpensWithTheComparisonPromptAndNoFileCommand) {
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_FALSE(StatusIsError());
  EXPECT_EQ(Diff(), "");
  EXPECT_EQ(Summary(), "");
  EXPECT_FALSE(mUI->IgnoreCaseCheck()->isChecked());
  EXPECT_FALSE(mUI->IgnoreSpaceCheck()->isChecked());
  // The box named here as primary input is the original one, which is also where received text
  // goes and where Sample and Clear put the focus.
  EXPECT_EQ(mUI->PrimaryInput.data(), mUI->LeftArea());
  for (DerizeVizo::Editor* area : {mUI->LeftArea(), mUI->RightArea(), mUI->DiffArea()}) {
    EXPECT_TRUE(IsMonospace(Fonts::Resolved(area->FontName())));
    EXPECT_EQ(area->FontSize(), 12);
  }
  EXPECT_TRUE(mUI->DiffArea()->ReadOnly());
  EXPECT_FALSE(mUI->LeftArea()->ReadOnly());
  EXPECT_FALSE(mUI->CanOpenFile());
  EXPECT_EQ(mTool.Detect("a\nb\nc\nd"), 0);
}

// The card's two rows stand where designed, in the view's coordinates;
// the buttons carry their captions.
TEST_F(TextDiffUITest, TheCardHoldsTwoRowsOfControls) {
  struct Case {
    QAbstractButton* control;
    QRect designed;
    const char* caption;
  };
  const Case cases[] = {
      {mUI->PasteLeftButton(), {12, 12, 120, 20}, "Paste Original"},
      {mUI->PasteRightButton(), {140, 12, 120, 20}, "Paste Changed"},
      {mUI->SwapButton(), {268, 12, 70, 20}, "Swap"},
      {mUI->SampleButton(), {346, 12, 80, 20}, "Sample"},
      {mUI->ClearButton(), {434, 12, 70, 20}, "Clear"},
      {mUI->OpenLeftButton(), {12, 46, 132, 20}, "Open Original\u2026"},
      {mUI->OpenRightButton(), {152, 46, 132, 20}, "Open Changed\u2026"},
      {mUI->IgnoreCaseCheck(), {296, 47, 110, 20}, "Ignore case"},
      {mUI->IgnoreSpaceCheck(), {412, 47, 150, 20}, "Ignore whitespace"},
  };
  QWidget* card = mUI->Card1();
  // DesignRect belongs to AnchorLayout, so the cast relies on the card using that layout.
  const auto* cardLayout = static_cast<const AnchorLayout*>(card->layout());
  for (const Case& c : cases) {
    // Stops here on a wrong parent, because the layout can give a designed rectangle only for a
    // control it holds.
    ASSERT_EQ(c.control->parentWidget(), card) << c.caption;
    // The layout's rectangles are relative to the card while the table uses the view's
    // coordinates, 4 pixels further on both ways: (8, 8) in the card is (12, 12) in the table.
    EXPECT_EQ(cardLayout->DesignRect(c.control).translated(4, 4), c.designed) << c.caption;
    EXPECT_EQ(c.control->text(), QString::fromUtf8(c.caption));
  }
  // Each box has its own Open button, so the view must not also carry a general file button that
  // would leave the target box unclear.
  EXPECT_EQ(mUI->findChild<QPushButton*>("SelectFileButton"), nullptr);
}

// The cases fix the line rules. An empty text has 0 lines, while "\n" has one empty line, because
// a final break ends a line rather than starting another. CR, LF and CRLF all end a line. Within a
// change, removed lines come before added ones. A line equal under the options is shown as the
// left box has it, so "Hello" against "HELLO" lists "Hello". Ignoring whitespace drops spaces and
// tabs but keeps a no-break space significant.
TEST_F(TextDiffUITest, ComparesLineByLine) {
  const struct {
    const char* left;
    const char* right;
    bool ignoreCase, ignoreSpace;
    const char* diff;
    const char* summary;
    const char* status;
  } cases[] = {
      {"", "a\nb", false, false, "+ a\n+ b", "+2 added   -0 removed   0 unchanged", "Compared 0 and 2 lines."},
      {"\n", "", false, false, "- ", "+0 added   -1 removed   0 unchanged", "Compared 1 and 0 lines."},
      {"a\nb\nc", "a\nb\nc\n", false, false, "  a\n  b\n  c", "No differences", "Compared 3 and 3 lines."},
      {"a\nb\nc", "a\nx\nc", false, false, "  a\n- b\n+ x\n  c", "+1 added   -1 removed   2 unchanged",
       "Compared 3 and 3 lines."},
      {"a\nb", "b\na", false, false, "- a\n  b\n+ a", "+1 added   -1 removed   1 unchanged", "Compared 2 and 2 lines."},
      {"a", "x\na", false, false, "+ x\n  a", "+1 added   -0 removed   1 unchanged", "Compared 1 and 2 lines."},
      {"a\r\nb", "a\rb", false, false, "  a\n  b", "No differences", "Compared 2 and 2 lines."},
      {"a\n\n", "a", false, false, "  a\n- ", "+0 added   -1 removed   1 unchanged", "Compared 2 and 1 lines."},
      {"a b\na\tb\n   ", "ab\nab\n\n", false, true, "  a b\n  a\tb\n     ", "No differences",
       "Compared 3 and 3 lines."},
      {"a\xC2\xA0"
       "b",
       "ab", false, true,
       "- a\xC2\xA0"
       "b\n+ ab",
       "+1 added   -1 removed   0 unchanged", "Compared 1 and 1 lines."},
      {"Hello", "HELLO", true, false, "  Hello", "No differences", "Compared 1 and 1 lines."},
      {"Hello", "HELLO", false, false, "- Hello\n+ HELLO", "+1 added   -1 removed   0 unchanged",
       "Compared 1 and 1 lines."},
      {"\xF0\x9F\x98\x80 A",
       "\xF0\x9F\x98\x80"
       "a",
       true, true, "  \xF0\x9F\x98\x80 A", "No differences", "Compared 1 and 1 lines."},
  };
  // At once, and again with every text compared on the worker.
  for (const qsizetype backgroundFrom : {mUI->BackgroundFrom, qsizetype{0}})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.left) + " | " + c.right + " from " + std::to_string(backgroundFrom));
      // The loop's list read the default threshold before the first assignment, so the first pass
      // really runs with the default and the second with 0.
      mUI->BackgroundFrom = backgroundFrom;
      // The checks go first, so that the comparison started by the last paste already uses this
      // case's options.
      SetChecks(c.ignoreCase, c.ignoreSpace);
      PasteLeft(QString::fromUtf8(c.left));
      PasteRight(QString::fromUtf8(c.right));
      // Needed for the pass on the worker, where the list is still empty at this point.
      ASSERT_TRUE(WaitForWork());
      EXPECT_EQ(Diff(), QString::fromUtf8(c.diff));
      EXPECT_EQ(Summary(), QString::fromUtf8(c.summary));
      EXPECT_EQ(Status(), QString::fromUtf8(c.status));
      EXPECT_FALSE(StatusIsError());
    }
}

// Pixels of `area`'s own painting near a colour.
int PixelsNear(DerizeVizo::Editor* area, const QColor& colour, int top, int bottom) {
  // Renders the editor itself, so the count reflects what is painted and not just what the colour
  // callback answers.
  const QImage image = area->RenderForTesting();
  int near = 0;
  // The band is cut to the image, so rows outside it count as no pixels instead of reading out of
  // bounds.
  for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Sums the differences of the three channels, which lets slightly blended glyph edges count.
      // Against the red (216, 59, 49), a pixel of (200, 70, 60) differs by 16 + 11 + 11 = 38 and
      // counts; white differs by 39 + 196 + 206 = 441 and does not.
      near +=
          std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) <
                  40
              ? 1
              : 0;
    }
  return near;
}

TEST_F(TextDiffUITest, ColoursAddedAndRemovedLinesWithoutTouchingTheText) {
  PasteLeft("a\nbb\nc");
  PasteRight("a\nx\nc\nd");
  EXPECT_EQ(Diff(), "  a\n- bb\n+ x\n  c\n+ d");
  // The green and red as dark as it takes to read on the white list.
  ASSERT_EQ(mUI->DiffArea()->BackColor(), DerizeVizo::kWhite);
  const QColor green = kGreenOnWhite, red = kRedOnWhite;
  EXPECT_EQ(Colours(), (std::vector<Coloured>{{1, red}, {2, green}, {4, green}}));
  // Filling the list must not leave an undo step, or undo could bring back an older comparison.
  EXPECT_FALSE(mUI->DiffArea()->CanUndo());
  // The colours are what the list paints: each row in its own.
  const int row = static_cast<int>(mUI->DiffArea()->TextHeight());
  // Row 0 holds an unchanged line. Checking for absence in one row and presence in the next shows
  // that a colour stays within its own row.
  EXPECT_EQ(PixelsNear(mUI->DiffArea(), red, 0, row), 0);
  EXPECT_GT(PixelsNear(mUI->DiffArea(), red, row, 2 * row), 0);
  EXPECT_EQ(PixelsNear(mUI->DiffArea(), green, row, 2 * row), 0);
  EXPECT_GT(PixelsNear(mUI->DiffArea(), green, 2 * row, 3 * row), 0);
  // A new comparison leaves no colour of the last one behind.
  PasteRight("a\nbb\nc");
  EXPECT_TRUE(Colours().empty());
  EXPECT_EQ(PixelsNear(mUI->DiffArea(), red, 0, 4 * row), 0);
  // Over 4,000 lines the list shows without colours.
  PasteLeft(Lines(4001, "l"));
  // The empty right side keeps the product of line counts at 0, so the comparison is not refused
  // and the 4,001 rows test the colour limit alone.
  PasteRight("");
  EXPECT_EQ(Summary(), "+0 added   -4,001 removed   0 unchanged");
  EXPECT_TRUE(Colours().empty());
  EXPECT_EQ(PixelsNear(mUI->DiffArea(), red, 0, 4 * row), 0);
  PasteLeft(Lines(4000, "l"));
  // Exactly 4,000 rows are still coloured, which places the cut-off between 4,000 and 4,001.
  EXPECT_EQ(Colours().size(), 4000u);
  // The last row has index 3,999, so the colours reach the end of the list.
  EXPECT_EQ(Colours().back(), (Coloured{3999, red}));
}

// Removed and added lines read at 4.5:1 on the background the list really
// has, light or dark, and keep their hues; a change of palette re-colours
// the list that shows.
TEST_F(TextDiffUITest, ChangedLinesReadOnTheListOnEitherPalette) {
  struct Case {
    // Used to label failures; `base` and `text` become the palette's colours for the list.
    const char* name;
    QColor base, text;
  };
  const Case cases[] = {
      {"light", QColor(255, 255, 255), QColor(0, 0, 0)},
      {"light grey", QColor(0xEF, 0xEF, 0xEF), QColor(0, 0, 0)},
      {"dark grey", QColor(0x3D, 0x3D, 0x3D), QColor(0xEE, 0xEE, 0xEE)},
      {"dark", QColor(0x1E, 0x1E, 0x1E), QColor(0xEE, 0xEE, 0xEE)},
  };
  PasteLeft("kept\nold line");
  PasteRight("kept\nnew line");
  ASSERT_EQ(Diff(), "  kept\n- old line\n+ new line");
  // The palette belongs to the whole application, so the original is kept to be put back after the
  // cases.
  const QPalette saved = QApplication::palette();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPalette palette = saved;
    // The window colour follows the lightness of the base, so each case is a consistently light or
    // dark palette rather than a dark list in a light window.
    palette.setColor(QPalette::Window, c.base.lightness() < 128 ? QColor(40, 40, 42) : QColor(239, 239, 239));
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::Text, c.text);
    QApplication::setPalette(palette);
    // Lets the palette change reach the widgets before their colours are read. No text is pasted
    // again, so the list must re-colour itself.
    QApplication::processEvents();
    const QColor background = DerizeVizo::ToQColor(mUI->DiffArea()->BackColor());
    // The contrast below means something only if the list has really taken the new background.
    ASSERT_EQ(background, c.base);
    const std::vector<Coloured> colours = Colours();
    ASSERT_EQ(colours.size(), 2u);
    // List order puts the removed line (row 1) before the added one (row 2), so index 0 is the red
    // and index 1 the green.
    const QColor removed = colours[0].colour, added = colours[1].colour;
    EXPECT_GE(ReadableText::ContrastRatio(removed, background), 4.5) << removed.name().toStdString();
    EXPECT_GE(ReadableText::ContrastRatio(added, background), 4.5) << added.name().toStdString();
    // Contrast alone would also accept plain black or white, so the strongest channel is checked
    // as well.
    EXPECT_TRUE(removed.red() > removed.green() && removed.red() > removed.blue()) << removed.name().toStdString();
    EXPECT_TRUE(added.green() > added.red() && added.green() > added.blue()) << added.name().toStdString();
    // What the rows are painted in.
    const int row = static_cast<int>(mUI->DiffArea()->TextHeight());
    EXPECT_GT(PixelsNear(mUI->DiffArea(), removed, row, 2 * row), 0);
    EXPECT_GT(PixelsNear(mUI->DiffArea(), added, 2 * row, 3 * row), 0);
  }
  QApplication::setPalette(saved);
  QApplication::processEvents();
  // Back on white, the exact shades have to return, which shows that they are worked out from the
  // current background and not from the last one.
  EXPECT_EQ(Colours(), (std::vector<Coloured>{{1, kRedOnWhite}, {2, kGreenOnWhite}}));
}

// An area shows no selection while another control has the focus; it is
// back when Shift+Tab returns. The selection itself stays.
TEST_F(TextDiffUITest, TheAreasHideTheirSelectionWithoutTheFocus) {
  PasteLeft("alpha\nbeta");
  PasteRight("alpha\ngamma");
  for (DerizeVizo::Editor* area : {mUI->LeftArea(), mUI->RightArea(), mUI->DiffArea()}) {
    SCOPED_TRACE(area->objectName().toStdString());
    area->setFocus(Qt::TabFocusReason);
    // An empty selection at the start gives the reference image of the unfocused area, taken
    // before anything is selected.
    area->ChangeSelection(0, 0, false);
    QTest::keyClick(area, Qt::Key_Tab);
    // Tab has to leave the area instead of typing into it; otherwise the image would still be that
    // of a focused editor.
    ASSERT_NE(QApplication::focusWidget(), area);
    const QImage plain = area->RenderForTesting();
    area->setFocus(Qt::TabFocusReason);
    // Selects three characters from position 1, for example "lph" in "alpha".
    area->ChangeSelection(1, 3, false);
    QTest::keyClick(area, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), area);
    // Equal images mean that no trace of the selection is painted, while the next two checks show
    // that it still exists.
    EXPECT_EQ(area->RenderForTesting(), plain);
    EXPECT_EQ(area->SelectionStart(), 1);
    EXPECT_EQ(area->SelectionLength(), 3);
    // Goes to whichever control Tab reached, since that is the one that has to hand the focus
    // back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), area);
    EXPECT_NE(area->RenderForTesting(), plain);
  }
  // The colours of the differences stay on their lines meanwhile.
  EXPECT_FALSE(Colours().empty());
}

TEST_F(TextDiffUITest, RefusesTextsWhoseLineCountsMultiplyPastTheLimit) {
  // These texts are below the size that goes to the worker, so the results can be read straight
  // after the paste.
  PasteLeft(Lines(2000, "a"));
  PasteRight(Lines(2000, "b"));
  EXPECT_EQ(Status(), "Compared 2,000 and 2,000 lines.");
  EXPECT_EQ(Summary(), "+2,000 added   -2,000 removed   0 unchanged");
  PasteLeft(Lines(2001, "a"));
  EXPECT_EQ(Status(), kTooLong);
  EXPECT_TRUE(StatusIsError());
  // A refusal also clears the older list, summary and colours; otherwise they would stand beside
  // texts they do not describe.
  EXPECT_EQ(Diff(), "");
  EXPECT_EQ(Summary(), "");
  EXPECT_TRUE(Colours().empty());
  // One empty side is never refused.
  PasteRight("");
  // 2,001 by 0 is a product of 0, so a left text that was just refused is now accepted.
  EXPECT_EQ(Status(), "Compared 2,001 and 0 lines.");
  EXPECT_FALSE(StatusIsError());
}

TEST_F(TextDiffUITest, ArrangeSplitsTheWidthBetweenTheColumns) {
  // The columns share what 12-pixel margins and a 12-pixel gap leave. At 744 that is 744 - 24 - 12
  // = 708, or 354 each; at 745 the odd pixel goes to the right column, making it 355. The summary
  // keeps its right edge 12 pixels from the border. Extra height goes to the list: 900 is 124 more
  // than 776, and the list grows from 364 to 488.
  const struct {
    int width, height;
    QRect left, right, changed, summary, diff, copy;
  } cases[] = {
      {744,
       776,
       {12, 100, 354, 200},
       {378, 100, 354, 200},
       {378, 80, 300, 20},
       {400, 312, 332, 20},
       {12, 332, 720, 364},
       {12, 712, 100, 20}},
      {745,
       776,
       {12, 100, 354, 200},
       {378, 100, 355, 200},
       {378, 80, 300, 20},
       {401, 312, 332, 20},
       {12, 332, 721, 364},
       {12, 712, 100, 20}},
      {1000,
       900,
       {12, 100, 482, 200},
       {506, 100, 482, 200},
       {506, 80, 300, 20},
       {656, 312, 332, 20},
       {12, 332, 976, 488},
       {12, 836, 100, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    mUI->resize(c.width, c.height);
    // Places the controls for the new size straight away, so the geometry read next is current.
    mUI->ArrangeControls();
    EXPECT_EQ(mUI->LeftArea()->geometry(), c.left);
    EXPECT_EQ(mUI->RightArea()->geometry(), c.right);
    EXPECT_EQ(mUI->ChangedLabel()->geometry(), c.changed);
    EXPECT_EQ(mUI->SummaryLabel()->geometry(), c.summary);
    EXPECT_EQ(mUI->DiffArea()->geometry(), c.diff);
    EXPECT_EQ(mUI->CopyButton()->geometry(), c.copy);
  }
}

TEST_F(TextDiffUITest, PasteReplacesTheWholeBoxAndKeepsItsCharacters) {
  PasteLeft("old\nlines");
  // With the caret at the end, a paste that merely inserted would leave the old lines in front of
  // the new ones.
  mUI->LeftArea()->SetCaretPos(mUI->LeftArea()->TextLength());
  PasteLeft(QString::fromUtf8("x\xC2\xA0y\r\nz"));
  EXPECT_EQ(Left(), QString::fromUtf8("x\xC2\xA0y\r\nz"));
  // The box keeps its CRLF, but the list joins its rows with a plain line feed, and the no-break
  // space survives in both.
  EXPECT_EQ(Diff(), QString::fromUtf8("- x\xC2\xA0y\n- z"));
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("- x\xC2\xA0y\n- z"));

  // No text on the clipboard: nothing changes.
  QApplication::clipboard()->clear();
  Click(mUI->PasteRightButton());
  EXPECT_EQ(Right(), "");
  // The status still describes the earlier comparison, so the button neither loaded anything nor
  // reported an error.
  EXPECT_EQ(Status(), "Compared 2 and 0 lines.");
}

TEST_F(TextDiffUITest, SwapSampleClearAndReceivedText) {
  PasteLeft("a\nb");
  PasteRight("b\nc\nd");
  Click(mUI->SwapButton());
  EXPECT_EQ(Left(), "b\nc\nd");
  // Only "b" is common. Exchanging the sides turns additions into removals, so the counts trade
  // places and a second swap restores them.
  EXPECT_EQ(Summary(), "+1 added   -2 removed   1 unchanged");
  Click(mUI->SwapButton());
  EXPECT_EQ(Left(), "a\nb");
  EXPECT_EQ(Summary(), "+2 added   -1 removed   1 unchanged");

  // Switched on here so that the later checks can tell that Sample and Clear leave the options
  // alone.
  Click(mUI->IgnoreCaseCheck());
  // Moves the focus away from the boxes first, so that finding it in the left box afterwards shows
  // that Sample moved it.
  mUI->CopyButton()->setFocus();
  Click(mUI->SampleButton());
  // Four breaks make the five lines that the status reports.
  EXPECT_EQ(Left().count('\n'), 4);
  EXPECT_EQ(Right().count('\n'), 4);
  EXPECT_EQ(Summary(), "+3 added   -3 removed   2 unchanged");
  EXPECT_EQ(Status(), "Compared 5 and 5 lines.");
  const QStringList marks = Diff().split('\n');
  QStringList kinds;
  // Keeps just the two-character mark of each row. Two unchanged, three removed and three added
  // rows agree with five lines on each side.
  for (const QString& line : marks) kinds << line.left(2);
  EXPECT_EQ(kinds, (QStringList{"  ", "- ", "- ", "- ", "+ ", "+ ", "+ ", "  "}));
  EXPECT_TRUE(mUI->IgnoreCaseCheck()->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), mUI->LeftArea());

  mUI->CopyButton()->setFocus();
  mTool.ReceiveText(mUI, "received\r\ntext");
  EXPECT_EQ(Left(), "received\r\ntext");
  // The right box still holds the sample: received text replaces the original side alone, and it
  // leaves the focus where the user had it.
  EXPECT_EQ(Right().count('\n'), 4);
  EXPECT_EQ(QApplication::focusWidget(), mUI->CopyButton());

  Click(mUI->ClearButton());
  EXPECT_EQ(Left(), "");
  EXPECT_EQ(Right(), "");
  EXPECT_EQ(Diff(), "");
  EXPECT_EQ(Summary(), "");
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_TRUE(mUI->IgnoreCaseCheck()->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), mUI->LeftArea());
  Click(mUI->CopyButton());
  // The clipboard still held the last pasted text, so Copy with an empty list replaces it with
  // nothing instead of leaving it.
  EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST_F(TextDiffUITest, OpenedFilesLoadIntoTheirBoxWithAStatus) {
  QTemporaryDir dir;
  const QString notes = Write(dir, "notes.txt", "one\r\ntwo\n");
  QString asked;
  QString answer = notes;
  // The hook stands in for the file dialog. It captures `answer` by reference, so later steps
  // change the chosen file by assigning to it, and `asked` records which prompt was shown.
  Dialogs::SetFileHookForTesting([&](bool save, const QString& prompt) {
    EXPECT_FALSE(save);
    asked = prompt;
    return answer;
  });
  // The same two lines as the file, with other line ends and no final break, so the comparison
  // must find no differences.
  PasteLeft("one\ntwo");
  Click(mUI->OpenRightButton());
  EXPECT_EQ(asked, "Choose the changed file");
  EXPECT_EQ(Right(), "one\r\ntwo\n");
  EXPECT_EQ(Summary(), "No differences");
  // The load message takes the place of the "Compared" text that the same comparison would
  // otherwise leave in the status.
  EXPECT_EQ(Status(), "Loaded notes.txt into the changed box.");
  EXPECT_FALSE(StatusIsError());

  // Cancelled: nothing changes.
  answer.clear();
  Click(mUI->OpenLeftButton());
  EXPECT_EQ(asked, "Choose the original file");
  EXPECT_EQ(Left(), "one\ntwo");
  EXPECT_EQ(Status(), "Loaded notes.txt into the changed box.");

  // An empty file empties its box and still reports the load.
  answer = Write(dir, "empty.txt", "");
  Click(mUI->OpenLeftButton());
  EXPECT_EQ(Left(), "");
  // An empty file is a valid choice, unlike the empty path of a cancelled dialog above.
  EXPECT_EQ(Status(), "Loaded empty.txt into the original box.");
}

TEST_F(TextDiffUITest, FilesThatCannotBeUsedLeaveTheBoxAndSayWhy) {
  QTemporaryDir dir;
  PasteRight("kept");
  const QString large = dir.filePath("large.bin");
  {
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Setting the length makes a file one byte past the limit without writing 50 MB of content.
    ASSERT_TRUE(file.resize(ToolView::kFileLimit + 1));
  }
  const QString locked = Write(dir, "locked.txt", "secret");
  // Takes away every permission to make the file unreadable. Root can read it regardless, so when
  // running as root the last case uses the missing file instead.
  QFile::setPermissions(locked, QFileDevice::Permissions());
  const struct {
    QString path;
    QString status;
  } cases[] = {
      {dir.path(), "That is a folder, not a file."},
      {large, "That file is too large (the limit is 50 MB)."},
      {dir.filePath("gone.txt"), "Could not read the file: "},
      {geteuid() == 0 ? dir.filePath("gone.txt") : locked, "Could not read the file: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    DropFiles(mUI->RightArea(), {c.path});
    // Compares the beginning only, because a read failure is followed by a reason that is not
    // fixed here.
    EXPECT_TRUE(Status().startsWith(c.status)) << Status().toStdString();
    EXPECT_TRUE(StatusIsError());
    EXPECT_EQ(Right(), "kept");
  }
}

TEST_F(TextDiffUITest, DropsReadTheFirstFileIntoTheBoxDroppedOn) {
  QTemporaryDir dir;
  const QString first = Write(dir, "first.txt", "1");
  const QString second = Write(dir, "second.txt", "2");
  const QString third = Write(dir, "third.txt", "3");
  // Several files dropped together must not spill into the other box or replace one another: the
  // first one wins.
  DropFiles(mUI->RightArea(), {first, second, third});
  EXPECT_EQ(Right(), "1");
  EXPECT_EQ(Status(), "Loaded first.txt into the changed box.");
  DropFiles(mUI->LeftArea(), {third});
  EXPECT_EQ(Left(), "3");
  EXPECT_EQ(Status(), "Loaded third.txt into the original box.");
  // The list takes no file.
  EXPECT_FALSE(DropFiles(mUI->DiffArea(), {first}));
}

// A file too long to compare still loads, and the load message takes the
// status; the list and summary stay empty. The same whether the file is
// small enough to compare at once or compared on the worker.
TEST_F(TextDiffUITest, AFileTooLongToCompareLoadsWithTheLoadMessage) {
  QTemporaryDir dir;
  // 2,001 lines against the 2,000 in the right box is one line past the limit, as in the refusal
  // test, but this time the text comes from a file.
  const QString longFile = Write(dir, "many.txt", Lines(2001, "l").toUtf8());
  for (const qsizetype backgroundFrom : {mUI->BackgroundFrom, qsizetype{0}}) {
    SCOPED_TRACE(backgroundFrom);
    mUI->BackgroundFrom = backgroundFrom;
    PasteLeft("a");
    PasteRight(Lines(2000, "r"));
    ASSERT_TRUE(WaitForWork());
    // Makes sure that there is a list and a summary to be cleared, so that the empty ones checked
    // after the drop prove something.
    ASSERT_EQ(Summary(), "+2,000 added   -1 removed   0 unchanged");
    ASSERT_TRUE(DropFiles(mUI->LeftArea(), {longFile}));
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Left(), Lines(2001, "l"));
    // The load message takes precedence over the refusal, and the status must not look like an
    // error, since the file did load.
    EXPECT_EQ(Status(), "Loaded many.txt into the original box.");
    EXPECT_FALSE(StatusIsError());
    EXPECT_EQ(Diff(), "");
    EXPECT_EQ(Summary(), "");
    EXPECT_TRUE(Colours().empty());
  }
}

// A comparison on the worker first takes away the list, the colours and
// the summary of the older texts and says that it is comparing; its own
// result follows. Options and texts alike start one.
TEST_F(TextDiffUITest, AComparisonOnTheWorkerFirstEmptiesTheListAndSaysSo) {
  PasteLeft("a\nb");
  PasteRight("a\nC");
  ASSERT_EQ(Summary(), "+1 added   -1 removed   1 unchanged");
  ASSERT_FALSE(Colours().empty());
  // Lowered only after the first comparison, so that its result is on show when the first change
  // starts work on the worker.
  mUI->BackgroundFrom = 0;
  // The order matters: the second change works on the texts left by the first. "b" and "c" differ
  // in any case, so ignoring case starts a new comparison but gives the same list.
  const std::function<void()> changes[] = {[&] { PasteRight("a\nc"); }, [&] { Click(mUI->IgnoreCaseCheck()); }};
  const char* const diffs[] = {"  a\n- b\n+ c", "  a\n- b\n+ c"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    changes[k]();
    // Read before WaitForWork on purpose, to see the state between the start of the comparison and
    // its result.
    EXPECT_EQ(Diff(), "");
    EXPECT_EQ(Summary(), "");
    EXPECT_TRUE(Colours().empty());
    EXPECT_EQ(Status(), QString::fromUtf8("Comparing\u2026"));
    EXPECT_FALSE(StatusIsError());
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Diff(), diffs[k]);
    EXPECT_EQ(Summary(), "+1 added   -1 removed   1 unchanged");
    EXPECT_EQ(Status(), "Compared 2 and 2 lines.");
  }
}

// A new list shows from its first line, however far the older one was
// scrolled: compared at once, on the worker, and after the list was emptied
// while scrolled.
TEST_F(TextDiffUITest, ANewListShowsFromItsFirstLine) {
  DerizeVizo::Editor* list = mUI->DiffArea();
  for (const qsizetype backgroundFrom : {mUI->BackgroundFrom, qsizetype{0}})
    for (const bool emptyFirst : {false, true}) {
      SCOPED_TRACE(std::to_string(backgroundFrom) + (emptyFirst ? " emptied first" : ""));
      mUI->BackgroundFrom = backgroundFrom;
      // 300 by 300 is well within the limit, and since no lines match the list has 600 rows,
      // enough to scroll.
      PasteLeft(Lines(300, "left "));
      PasteRight(Lines(300, "right "));
      ASSERT_TRUE(WaitForWork());
      list->SetScrollPosition(300);
      // Without a real scroll first, finding position 0 at the end would prove nothing.
      ASSERT_GT(list->ScrollPosition(), 0);
      if (emptyFirst) {
        // Emptying the list while it is scrolled could leave the old position behind for the next
        // list to pick up.
        Click(mUI->ClearButton());
        ASSERT_TRUE(WaitForWork());
        ASSERT_EQ(Diff(), "");
      }
      PasteLeft(Lines(300, "first "));
      PasteRight(Lines(300, "second "));
      ASSERT_TRUE(WaitForWork());
      EXPECT_TRUE(Diff().startsWith("- first 0\n"));
      EXPECT_EQ(list->ScrollPosition(), 0);
    }
}

// While a big comparison runs, the status tells how far it has got, in
// whole percent that never go back; a big file says it is being read, and
// its load message comes with the result.
TEST_F(TextDiffUITest, ABigComparisonTellsHowFarItHasGot) {
  QString manyLines;
  // The left box is empty, so even 900,000 lines stay within the limit on the product, and the
  // work lasts long enough to be observed.
  for (int i = 0; i < 900'000; ++i) manyLines += QStringLiteral("line %1\n").arg(i);
  QTemporaryDir dir;
  const QString path = Write(dir, "lines.txt", manyLines.toUtf8());
  // Set to zero so that the test does not depend on the comparison outlasting a reporting
  // interval.
  mUI->ProgressEveryMs = 0;
  ASSERT_TRUE(DropFiles(mUI->RightArea(), {path}));
  EXPECT_EQ(Status(), QString::fromUtf8("Reading lines.txt\u2026"));
  // Anchored at both ends so that no other message matches; the captured digits are the
  // percentage.
  const QRegularExpression percent(QString::fromUtf8("^Comparing\u2026 (\\d+)%$"));
  std::vector<int> seen;
  bool comparing = false;
  // Samples the status after each round of events until no work is left, instead of using
  // WaitForWork, which would show only the end.
  while (LatestWork::Outstanding() > 0) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const QString status = Status();
    const QRegularExpressionMatch match = percent.match(status);
    // Records a value when it differs from the last one. Repeats are dropped, but a step backwards
    // is kept and makes the is_sorted check fail.
    if (match.hasMatch() && (seen.empty() || seen.back() != match.captured(1).toInt()))
      seen.push_back(match.captured(1).toInt());
    // The bare message without a number counts as comparing too, and in both forms the list and
    // summary must be empty.
    if (match.hasMatch() || status == QString::fromUtf8("Comparing\u2026")) {
      comparing = true;
      EXPECT_EQ(Diff(), "");
      EXPECT_EQ(Summary(), "");
    }
  }
  EXPECT_TRUE(comparing);
  // Without at least one percentage the order and range checks would pass on an empty vector.
  EXPECT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  for (int value : seen) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 100);
  }
  EXPECT_EQ(Summary(), "+900,000 added   -0 removed   0 unchanged");
  EXPECT_EQ(Status(), "Loaded lines.txt into the changed box.");
}

}  // namespace

// Texts far past what a Qt text area lays out in good time go into the
// boxes whichever way they come, and compare on the worker: a 300 KB line
// and 10 MB of lines, pasted, received, opened and dropped.
TEST_F(TextDiffUITest, BigTextsAndLongLinesAreTakenWhicheverWayTheyCome) {
  // The accented letter and the emoji at the end are outside ASCII, and the emoji takes two UTF-16
  // units, so a cut or badly converted end of the line would show.
  const QString oneLine = QString(300'000, u'a') + QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80");
  QString otherLine = oneLine;
  // One character in the middle differs. Comparison is by whole lines, so this counts as one line
  // removed and one added.
  otherLine[150'000] = u'b';
  QString manyLines;
  for (int i = 0; i < 900'000; ++i) manyLines += QStringLiteral("line %1\n").arg(i);
  // Guards the premise of the test: the lines add up to 10,688,890 characters.
  ASSERT_GT(manyLines.size(), 10'000'000);

  PasteLeft(oneLine);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Left(), oneLine);
  EXPECT_EQ(Diff(), "- " + oneLine);
  EXPECT_EQ(Summary(), "+0 added   -1 removed   0 unchanged");
  EXPECT_EQ(Status(), "Compared 1 and 0 lines.");
  PasteRight(otherLine);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Diff(), "- " + oneLine + "\n+ " + otherLine);
  EXPECT_EQ(Summary(), "+1 added   -1 removed   0 unchanged");
  EXPECT_EQ(Colours(), (std::vector<Coloured>{{0, kRedOnWhite}, {1, kGreenOnWhite}}));

  mView->ReceiveText(manyLines);
  // Pasted while the received text may still be under comparison; the final result has to belong
  // to the newest pair of texts.
  PasteRight("");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Left(), manyLines);
  EXPECT_EQ(Summary(), "+0 added   -900,000 removed   0 unchanged");
  EXPECT_EQ(Status(), "Compared 900,000 and 0 lines.");
  EXPECT_EQ(mUI->DiffArea()->LineCount(), 900'000);
  // Reads the last row, counted from 0, to show that the list is complete and not cut short.
  EXPECT_EQ(mUI->DiffArea()->GetLine(899'999), "- line 899999");
  // 900,000 rows are far beyond the 4,000 that still get colours.
  EXPECT_TRUE(Colours().empty());

  // Opened and dropped, each file read on the worker; the load message
  // stays once the comparison shows.
  QTemporaryDir dir;
  const QString lines = Write(dir, "lines.txt", manyLines.toUtf8());
  const QString line = Write(dir, "line.json", oneLine.toUtf8());
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return lines; });
  // Empties the left box, so that the opened file is compared with nothing and every line counts
  // as added.
  PasteLeft("");
  Click(mUI->OpenRightButton());
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Right(), manyLines);
  EXPECT_EQ(Summary(), "+900,000 added   -0 removed   0 unchanged");
  EXPECT_EQ(Status(), "Loaded lines.txt into the changed box.");
  EXPECT_FALSE(StatusIsError());
  ASSERT_TRUE(DropFiles(mUI->LeftArea(), {line}));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Left(), oneLine);
  // 1 by 900,000 is below the 4,000,000 limit, so a very long text can still be compared with a
  // short one.
  EXPECT_EQ(Summary(), "+900,000 added   -1 removed   0 unchanged");
  EXPECT_EQ(Status(), "Loaded line.json into the original box.");
  EXPECT_TRUE(Diff().startsWith("- " + oneLine + "\n+ line 0\n"));

  // Swap compares the exchanged texts, once they are both in.
  Click(mUI->SwapButton());
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Left(), manyLines);
  EXPECT_EQ(Right(), oneLine);
  // The counts of the previous comparison trade places, which they could not do if one side had
  // been compared before the other was exchanged.
  EXPECT_EQ(Summary(), "+1 added   -900,000 removed   0 unchanged");
}

// A newer change supersedes a comparison still on the worker: its list
// never shows, whether the newer one compares at once or on the worker too.
TEST_F(TextDiffUITest, ANewerChangeSupersedesAComparisonOnTheWorker) {
  QString big;
  for (int i = 0; i < 60'000; ++i) big += QStringLiteral("row %1\n").arg(i);
  PasteLeft(big);
  // Clicked without waiting, so the comparison of the 60,000 rows is overtaken. Were its result
  // still taken in, the list would fill again after the prompt had appeared.
  Click(mUI->ClearButton());
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Diff(), "");
  EXPECT_EQ(Summary(), "");
  EXPECT_EQ(Status(), kPrompt);

  mUI->BackgroundFrom = 0;
  // Four changes follow without a wait, each starting a comparison on the worker. The expected
  // list fits just the last state, "a\nb" against "a\nb\nc".
  PasteLeft("a\nb");
  PasteRight("b\nc");
  PasteRight("a\nb\nc");
  Click(mUI->IgnoreCaseCheck());
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Diff(), "  a\n  b\n+ c");
  EXPECT_EQ(Summary(), "+1 added   -0 removed   2 unchanged");
  EXPECT_EQ(Status(), "Compared 2 and 3 lines.");

  // A file read on the worker is superseded by a paste into its box.
  QTemporaryDir dir;
  // The threshold is still 0, so even this four-byte file is read on the worker and the paste
  // below gets in first.
  ASSERT_TRUE(DropFiles(mUI->RightArea(), {Write(dir, "late.txt", "late")}));
  PasteRight("pasted");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Right(), "pasted");
  // Neither the late text nor its load message appears; the status belongs to the comparison of
  // "a\nb" with "pasted".
  EXPECT_EQ(Status(), "Compared 2 and 1 lines.");
}
