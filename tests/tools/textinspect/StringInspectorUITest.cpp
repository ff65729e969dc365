/*
 * Drives the text inspector's view as a user would, with key presses, clicks, chosen files and
 * received text, and reads the outcome back from its widgets. Text reaches the analysis along two
 * paths: typing starts a countdown that must run out first, while the sample, a received text or
 * an opened file is analysed at once. Both paths end in the same summary list and characters list,
 * of which the view switch shows one at a time. File choices come from a hook in place of the
 * dialog, and that hook must be removed again after a test.
 */
#include "tools/textinspect/StringInspectorTool.h"
#include "tools/textinspect/StringInspectorUI.h"

#include "platform/Dialogs.h"
#include "editor/control/Editor.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

using namespace ViewTesting;

// Shown whenever the input is empty: on opening and again after Clear.
const QString kPrompt = QStringLiteral("Type or paste some text to inspect it.");

class StringInspectorUITest : public ToolViewFixture<StringInspectorTool, StringInspectorUI> {
 protected:
  // The base set-up has to run first because mUI is used right after it. The view is shown here
  // since the tests check isVisible() and keyboard focus, which need a shown window.
  void SetUp() override {
    ToolViewFixture::SetUp();
    Show(*mUI);
  }
  // The hooks capture locals of a test by reference. Removing the hook here, which also runs when
  // an ASSERT ends a test early, keeps it from being called after those locals are gone.
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  // Finds a statistic by the exact text of its label, so the tests don't depend on the row order.
  // A label that isn't in the list gives "(none)", which can't be mistaken for an empty or zero
  // value.
  QString Stat(const char* label) const {
    for (int r = 0; r < mUI->SummaryList()->topLevelItemCount(); ++r) {
      const QTreeWidgetItem* item = mUI->SummaryList()->topLevelItem(r);
      if (item->text(0) == QLatin1String(label)) return item->text(1);
    }
    return QStringLiteral("(none)");
  }
  QString Status() const { return mUI->StatusLabel()->text(); }
  bool StatusIsError() const { return ShowsError(mUI->StatusLabel()); }
};

TEST_F(StringInspectorUITest, OpensWithTheEmptyTextSummary) {
  // The rows are there before any text is: an empty input gives zeros, not an empty list. The
  // characters list, in contrast, has a row per character and so starts with none.
  EXPECT_EQ(mUI->SummaryList()->topLevelItemCount(), 19);
  EXPECT_EQ(Stat("Lines"), "0");
  EXPECT_EQ(Stat("Whitespace"), "0  (0 tabs)");
  EXPECT_EQ(mUI->CharsList()->topLevelItemCount(), 0);
  EXPECT_EQ(mUI->HintLabel()->text(), "Categories are approximate.");
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_FALSE(StatusIsError());
  EXPECT_TRUE(mUI->SummaryList()->isVisible());
  EXPECT_FALSE(mUI->CharsList()->isVisible());
  EXPECT_EQ(mUI->ViewMenu()->SelectedSegment(), 0);
  EXPECT_EQ(mUI->CharsList()->columnCount(), 8);
  EXPECT_EQ(mUI->CharsList()->headerItem()->text(7), "Name / HTML entity");
  // The timer doesn't exist until something is typed, so a caller has to allow for null.
  EXPECT_EQ(mUI->AnalyzeTimer(), nullptr);
  EXPECT_TRUE(mUI->CanOpenFile());
}

TEST_F(StringInspectorUITest, TypingIsAnalysedOnce200msAfterTheLastKey) {
  mUI->InputArea()->setFocus();
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("abcde"));
  // Fetched after the keys, since it is null before them. The pointer is used again after the next
  // key, so the test relies on the view restarting this timer and not replacing it.
  QTimer* timer = mUI->AnalyzeTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 200);
  int analyses = 0;
  // Counts how often the countdown runs out: six keys in two bursts must end in a single timeout.
  QObject::connect(timer, &QTimer::timeout, [&analyses] { ++analyses; });
  // The countdown runs out while no event is handled: the timer is due but
  // has not fired, so nothing is analysed yet however slow the machine is.
  QTest::qSleep(250);
  // An overdue timer reports 0 and a stopped one -1, so 0 means that the timeout is still waiting
  // to be delivered.
  EXPECT_EQ(timer->remainingTime(), 0);
  EXPECT_EQ(Stat("Characters (code points)"), "0");
  // Another key starts the countdown again instead of letting the due one
  // fire: it is 200 ms away once more (unless the key itself took that long).
  QElapsedTimer sinceKey;
  // Started before the key, so the time spent handling the key is included in what is compared
  // with 200 below.
  sinceKey.start();
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("f"));
  const int left = timer->remainingTime();
  EXPECT_TRUE(left > 0 || sinceKey.elapsed() >= 200) << left;
  EXPECT_EQ(Stat("Characters (code points)"), "0");
  // Waiting handles events, which lets the timer fire at last. The 6 are "abcde" and the "f"; the
  // limit only matters when the analysis never comes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Stat("Characters (code points)") == "6"; }, TestTiming::Scaled(2000)));
  EXPECT_EQ(analyses, 1);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(Status(), "");
}

TEST_F(StringInspectorUITest, TheSampleIsAnalysedAtOnce) {
  Click(mUI->SampleButton);
  EXPECT_EQ(Stat("Characters (code points)"), "181");
  EXPECT_EQ(Stat("UTF-8 bytes"), "200");
  // A CRLF pair is counted as one line end of its own kind, not also as an LF and a CR. "(mixed)"
  // is added when more than one kind occurs.
  EXPECT_EQ(Stat("Line endings"), "LF 3,  CRLF 1,  CR 0   (mixed)");
  EXPECT_EQ(Stat("Invisible / formatting characters"), "2");
  // One row per code point, line ends and invisible characters included, so the row count equals
  // the statistic above.
  EXPECT_EQ(mUI->CharsList()->topLevelItemCount(), 181);
  EXPECT_EQ(Status(), "2 invisible or control character(s) found. See the Characters tab.");
  EXPECT_TRUE(StatusIsError());
  EXPECT_EQ(QApplication::focusWidget(), mUI->InputArea());
}

// The columns before the names are as wide as their cells and headers, no
// wider, so the names get the rest of the list's width.
TEST_F(StringInspectorUITest, TheCharacterColumnsFitTheirCellsAndTheNamesTakeTheRest) {
  Click(mUI->SampleButton);
  Click(mUI->ViewMenu()->Segment(1));
  QTreeWidget* list = mUI->CharsList();
  // Cells and headers can have different fonts, so each text is measured with the font that draws
  // it.
  const QFontMetrics metrics(list->font());
  const QFontMetrics headerMetrics(list->header()->font());
  int used = 0;
  for (int column = 0; column < 7; ++column) {
    int widest = headerMetrics.horizontalAdvance(list->headerItem()->text(column));
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      widest = std::max(widest, metrics.horizontalAdvance(list->topLevelItem(row)->text(column)));
    // The lower bound keeps texts from being cut off; the upper one allows 12 pixels for padding,
    // so that no column takes width the names could use.
    EXPECT_GE(list->columnWidth(column), widest) << column;
    EXPECT_LE(list->columnWidth(column), widest + 12) << column << " is wider than its cells need";
    used += list->columnWidth(column);
  }
  // Measured against the viewport, which leaves out the list's frame and any scroll bar.
  EXPECT_EQ(list->columnWidth(7), list->viewport()->width() - used);
  // What a wider view gives the list goes to the names: the sample's longest
  // one shows whole 100 pixels wider than designed.
  mUI->resize(844, 776);
  // The sum was taken before the resize, so this also fails if the first seven columns together
  // grow with the view.
  EXPECT_EQ(list->columnWidth(7), list->viewport()->width() - used);
  EXPECT_GE(list->columnWidth(7), metrics.horizontalAdvance("LEFT DOUBLE QUOTATION MARK   &ldquo;"));
}

TEST_F(StringInspectorUITest, ReceivedTextKeepsItsLineEndsAndSpaces) {
  // The literal is split before the d because a hex escape takes in all hex digits that follow:
  // "\xA0d" would be read as one escape.
  mTool.ReceiveText(mUI, QString::fromUtf8("a\r\nb\rc\xC2\xA0"
                                           "d"));
  EXPECT_EQ(Stat("Line endings"), "LF 0,  CRLF 1,  CR 1   (mixed)");
  // The four are CR, LF, the lone CR and the no-break space. That space doesn't separate words,
  // though: a, b and "c d" make three.
  EXPECT_EQ(Stat("Whitespace"), "4  (0 tabs)");
  EXPECT_EQ(Stat("Words"), "3");
  // Row 6 is the seventh character: a, CR, LF, b, CR and c come before it.
  EXPECT_EQ(mUI->CharsList()->topLevelItem(6)->text(7), "NO-BREAK SPACE   &nbsp;");
}

// Typing waits for a pause; replacing the input analyses at once and drops
// the countdown of the typing before it, which would only repeat the same
// analysis. Tab types a tab.
TEST_F(StringInspectorUITest, ReplacingTheInputEndsTheCountdownOfEarlierTyping) {
  mUI->InputArea()->setFocus();
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("a"));
  QTest::keyClick(mUI->InputArea(), Qt::Key_Tab);
  EXPECT_EQ(mUI->InputArea()->Text(), "a\t");
  EXPECT_EQ(QApplication::focusWidget(), mUI->InputArea());
  ASSERT_NE(mUI->AnalyzeTimer(), nullptr);
  EXPECT_TRUE(mUI->AnalyzeTimer()->isActive());
  mUI->ReceiveText(QString(300000, QChar('x')) + QStringLiteral("\r\nend"));
  // No event is handled between the call and these checks, so the results can only come from an
  // analysis made inside ReceiveText.
  EXPECT_FALSE(mUI->AnalyzeTimer()->isActive());
  // 300,000 x, two characters for the CRLF and three for "end". The input area's own length
  // agrees, so it keeps the CR as well.
  EXPECT_EQ(Stat("Characters (code points)"), "300,005");
  EXPECT_EQ(Stat("Line endings"), "LF 0,  CRLF 1,  CR 0");
  EXPECT_EQ(mUI->InputArea()->TextLength(), 300005);
}

TEST_F(StringInspectorUITest, TheSwitchShowsOneListAndCopyTakesIt) {
  mTool.ReceiveText(mUI, QStringLiteral("hi"));
  Click(mUI->CopyButton());
  const QStringList summary = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  // The header line and the 19 statistics. With the header at index 0, index 4 is the list's
  // fourth row.
  EXPECT_EQ(summary.size(), 20);
  EXPECT_EQ(summary.first(), "Statistic\tValue");
  EXPECT_EQ(summary[4], "Lines\t1");
  EXPECT_EQ(Status(), "Copied.");

  Click(mUI->ViewMenu()->Segment(1));
  EXPECT_FALSE(mUI->SummaryList()->isVisible());
  EXPECT_TRUE(mUI->CharsList()->isVisible());
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(),
            "#\tChar\tCode point\tDecimal\tUTF-8\tUTF-16\tCategory\tName / HTML entity\n"
            "1\th\tU+0068\t104\t68\t0068\tLetter\tLATIN SMALL LETTER H\n"
            "2\ti\tU+0069\t105\t69\t0069\tLetter\tLATIN SMALL LETTER I");

  // Clear empties the input but leaves the switch on the characters list, so the copy that follows
  // holds that list's header line alone.
  Click(mUI->ClearButton);
  EXPECT_EQ(Status(), kPrompt);
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(),
            "#\tChar\tCode point\tDecimal\tUTF-8\tUTF-16\tCategory\tName / HTML entity");
  Click(mUI->ViewMenu()->Segment(0));
  EXPECT_TRUE(mUI->SummaryList()->isVisible());
  EXPECT_FALSE(mUI->CharsList()->isVisible());
}

TEST_F(StringInspectorUITest, OpenFileLoadsOrReportsTheFolder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lines.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x\ty\r\nz");
  // Closing writes out the buffered bytes; the view reads the file by its path right after this.
  file.close();
  QString chosen = path;
  // The hook captures the variable, not its value, so assigning the folder's path below changes
  // what the next click chooses.
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return chosen; });
  Click(mUI->SelectFileButton);
  EXPECT_EQ(Stat("Line endings"), "LF 0,  CRLF 1,  CR 0");
  EXPECT_EQ(Stat("Whitespace"), "3  (1 tabs)");
  chosen = dir.path();
  Click(mUI->SelectFileButton);
  EXPECT_EQ(Status(), "That is a folder, not a file.");
  EXPECT_TRUE(StatusIsError());
  // A failed open leaves the earlier text's analysis in place; only the status changes.
  EXPECT_EQ(Stat("Line endings"), "LF 0,  CRLF 1,  CR 0");
}

// An opened file's byte-order mark is a character of the text.
TEST_F(StringInspectorUITest, AnOpenedFileKeepsItsByteOrderMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bom.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xEF\xBB\xBFHello, world");
  file.close();
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return path; });
  Click(mUI->SelectFileButton);
  Dialogs::SetFileHookForTesting(nullptr);
  EXPECT_EQ(Stat("Starts with a byte order mark"), "Yes");
  // The mark counts as one character and three UTF-8 bytes: 1 + 12 characters, 3 + 12 bytes.
  EXPECT_EQ(Stat("Characters (code points)"), "13");
  EXPECT_EQ(Stat("UTF-8 bytes"), "15");
}

TEST_F(StringInspectorUITest, DetectScoresInvisibleCharacters) {
  // A zero width space inside the text scores, while a byte order mark at the very start doesn't.
  EXPECT_EQ(mTool.Detect(QString::fromUtf8("zero\xE2\x80\x8Bwidth")), 20);
  EXPECT_EQ(mTool.Detect(QString::fromUtf8("\xEF\xBB\xBFplain")), 0);
  EXPECT_EQ(mTool.Detect(QStringLiteral("plain")), 0);
}

TEST_F(StringInspectorUITest, WideningAndHeighteningFollowTheLockedEdges) {
  // 100 pixels wider than designed. Right edges keep their distance to the view: the card ends at
  // 840, and the input, the lists and the status at 832.
  mUI->resize(844, 876);
  EXPECT_EQ(mUI->Card1->geometry(), QRect(4, 4, 836, 40));
  EXPECT_EQ(mUI->InputArea()->geometry(), QRect(12, 72, 820, 150));
  EXPECT_EQ(mUI->HintLabel()->geometry(), QRect(224, 236, 508, 20));
  EXPECT_EQ(mUI->SummaryList()->geometry(), QRect(12, 268, 820, 528));
  // Both lists take the same place, since only one of them is visible at a time.
  EXPECT_EQ(mUI->CharsList()->geometry(), QRect(12, 268, 820, 528));
  EXPECT_EQ(mUI->CopyButton()->geometry(), QRect(12, 812, 80, 20));
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(100, 814, 732, 20));
  // geometry() is relative to a widget's parent, so the position is mapped to the view to be
  // comparable with the others.
  EXPECT_EQ(mUI->ClearButton->mapTo(mUI, QPoint(0, 0)), QPoint(306, 12));
}

}  // namespace
