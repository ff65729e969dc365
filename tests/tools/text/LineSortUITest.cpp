#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/text/LineSortTool.h"
#include "tools/text/LineSortUI.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace {

using namespace ViewTesting;

enum Segment { None, AToZ, ZToA, Length, Numeric, Reverse, Shuffle };

class LineSortUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Make([] { return LineSorting::FreshDraw(); });
  }

  void Make(LineSortUI::DrawMaker maker) {
    mView = std::make_unique<LineSortUI>(std::move(maker));
    Show(*mView);
  }

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Click(mView->ClipboardButton());
  }
  void Set(QCheckBox* check, bool on) {
    if (check->isChecked() != on) Click(check);
  }
  void Choose(int segment) { Click(mView->SortMenu()->Segment(segment)); }
  QString Output() const { return mView->OutputArea()->Text(); }
  QString Status() const { return mView->StatusLabel()->text(); }

  std::unique_ptr<LineSortUI> mView;
};

TEST_F(LineSortUITest, OpensOnAToZWithTheListPrompt) {
  EXPECT_EQ(mView->SortMenu()->SelectedSegment(), AToZ);
  for (QCheckBox* check : {mView->DedupeCheck(), mView->IgnoreCaseCheck(), mView->TrimCheck(), mView->BlankCheck()})
    EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(Status(), "Enter or paste a list, one item per line.");
  EXPECT_FALSE(ShowsError(mView->StatusLabel()));
  EXPECT_EQ(mView->PrimaryInput.data(), mView->InputArea());
  for (DerizeVizo::Editor* area : {mView->InputArea(), mView->OutputArea()}) {
    EXPECT_TRUE(IsMonospace(Fonts::Resolved(area->FontName())));
    EXPECT_EQ(area->FontSize(), 13);
  }
  EXPECT_FALSE(mView->CanOpenFile());
}

TEST_F(LineSortUITest, EveryOptionAndOrder) {
  const struct {
    const char* input;
    bool dedupe, ignoreCase, trim, blanks;
    int order;
    const char* output;
    const char* status;
  } cases[] = {
      {"a", false, false, false, false, AToZ, "a", "1 lines in, 1 out."},
      {"a\n", false, false, false, false, AToZ, "a", "1 lines in, 1 out."},
      {"a\n\n", false, false, false, true, AToZ, "a", "2 lines in, 1 out (1 removed)."},
      {"\n", false, false, false, false, AToZ, "", "1 lines in, 1 out."},
      {"\n", false, false, false, true, AToZ, "", "1 lines in, 0 out (1 removed)."},
      {"c\r\nb\ra\nd", false, false, false, false, None, "c\nb\na\nd", "4 lines in, 4 out."},
      {"   \n b \nx", false, false, false, true, None, " b \nx", "3 lines in, 2 out (1 removed)."},
      {"  b\nb", true, false, true, false, None, "b", "2 lines in, 1 out (1 removed)."},
      {"  b\nb", true, false, false, false, None, "  b\nb", "2 lines in, 2 out."},
      {"apple\nApple\nAPPLE", true, true, false, false, None, "apple", "3 lines in, 1 out (2 removed)."},
      {"apple\nApple\nAPPLE", true, false, false, false, None, "apple\nApple\nAPPLE", "3 lines in, 3 out."},
      {"apple\nApple\nAPPLE", false, true, false, false, None, "apple\nApple\nAPPLE", "3 lines in, 3 out."},
      {"pear\napple\npear", true, false, false, false, None, "pear\napple", "3 lines in, 2 out (1 removed)."},
      {"pear\napple\npear", true, false, false, false, Reverse, "apple\npear", "3 lines in, 2 out (1 removed)."},
      {"b\nB\na\n10\n9", false, false, false, false, AToZ, "10\n9\nB\na\nb", "5 lines in, 5 out."},
      {"b\nB\na\n10\n9", false, false, false, false, ZToA, "b\na\nB\n9\n10", "5 lines in, 5 out."},
      {"ccc\na\nbb", false, false, false, false, Length, "a\nbb\nccc", "3 lines in, 3 out."},
      // Code points, not UTF-16 units: the emoji is one character.
      {"abc\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false, false, false, false, Length,
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\nabc", "2 lines in, 2 out."},
      {"10\n9\nx\n-1", false, false, false, false, Numeric, "-1\nx\n9\n10", "4 lines in, 4 out."},
      {"nan\n2\ninf\n-0x5\n1e3", false, false, false, false, Numeric, "nan\ninf\n-0x5\n1e3\n2", "5 lines in, 5 out."},
      {"a\nb\nc", false, false, false, false, Reverse, "c\nb\na", "3 lines in, 3 out."},
      {"x\n\n \n", false, false, true, true, AToZ, "x", "3 lines in, 1 out (2 removed)."},
      {"b\na\nb\nc", true, false, false, false, ZToA, "c\nb\na", "4 lines in, 3 out (1 removed)."},
      {"b\nA\na\nB", true, true, false, false, AToZ, "A\nb", "4 lines in, 2 out (2 removed)."},
      {" b\nb \na", true, false, true, false, Numeric, "b\na", "3 lines in, 2 out (1 removed)."},
  };
  // Processed at once, and as a big input is, on the worker thread.
  for (const qsizetype backgroundFrom : {mView->BackgroundFrom, qsizetype{0}}) {
    mView->BackgroundFrom = backgroundFrom;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.input);
      SCOPED_TRACE(backgroundFrom == 0 ? "on the worker" : "at once");
      Set(mView->DedupeCheck(), c.dedupe);
      Set(mView->IgnoreCaseCheck(), c.ignoreCase);
      Set(mView->TrimCheck(), c.trim);
      Set(mView->BlankCheck(), c.blanks);
      Choose(c.order);
      Paste(QString::fromUtf8(c.input));
      ASSERT_TRUE(WaitForWork());
      EXPECT_EQ(mView->InputArea()->Text(), QString::fromUtf8(c.input));
      EXPECT_EQ(Output(), QString::fromUtf8(c.output));
      EXPECT_EQ(Status(), QString::fromUtf8(c.status));
      EXPECT_FALSE(ShowsError(mView->StatusLabel()));
    }
  }
}

// A run still working never replaces the output of a newer input or option,
// whether that newer one also runs on the worker or at once.
TEST_F(LineSortUITest, ANewerInputOrOptionWinsOverARunStillWorking) {
  mView->BackgroundFrom = 0;
  Paste("b\na");
  Paste("d\nc");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "c\nd");
  Paste("x\ny\nx");
  Set(mView->DedupeCheck(), true);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "x\ny");
  EXPECT_EQ(Status(), "3 lines in, 2 out (1 removed).");
  // A small input processed at once outlives the big one before it.
  Paste("q\np");
  mView->BackgroundFrom = qsizetype(1) << 40;
  Paste("z\ny");
  EXPECT_EQ(Output(), "y\nz");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "y\nz");
  EXPECT_EQ(Status(), "2 lines in, 2 out.");
  // Typing into a big input runs again on the worker, from the typed text.
  mView->BackgroundFrom = 0;
  mView->InputArea()->setFocus();
  mView->InputArea()->SetCaretPos(0);
  QTest::keyClicks(mView->InputArea(), "a");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "az\ny");
  // An option changed after typing sorts the typed text, not the pasted one.
  Choose(ZToA);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "y\naz");
}

// A big input reaches the input area from a worker thread. Meanwhile the
// area takes no typing and a newer input, however small, wins over it.
TEST_F(LineSortUITest, ABigInputArrivesInTheInputAreaAfterItsWork) {
  mView->BackgroundFrom = 0;
  Paste("b\na\nb");
  mView->InputArea()->setFocus();
  QTest::keyClicks(mView->InputArea(), "x");
  Set(mView->DedupeCheck(), true);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mView->InputArea()->Text(), "b\na\nb");
  EXPECT_EQ(Output(), "a\nb");
  // Typed into once it is there, it sorts as typed.
  mView->InputArea()->SetCaretPos(0);
  QTest::keyClicks(mView->InputArea(), "c");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mView->InputArea()->Text(), "cb\na\nb");
  EXPECT_EQ(Output(), "a\nb\ncb");

  Paste("z\ny");
  mView->BackgroundFrom = qsizetype(1) << 40;
  Paste("q\np");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mView->InputArea()->Text(), "q\np");
  EXPECT_EQ(Output(), "p\nq");
  mView->InputArea()->setFocus();
  QTest::keyClicks(mView->InputArea(), "r");
  EXPECT_EQ(mView->InputArea()->Text(), "rq\np");
}

TEST_F(LineSortUITest, CountsAreGroupedByThousands) {
  QStringList lines;
  for (int k = 0; k < 1234; ++k) lines << QString::number(k % 1000);
  Set(mView->DedupeCheck(), true);
  Paste(lines.join('\n'));
  EXPECT_EQ(Status(), "1,234 lines in, 1,000 out (234 removed).");
}

// Every run draws a new permutation from a generator made for that run.
TEST_F(LineSortUITest, ShuffleDrawsFromAFreshGeneratorEveryRun) {
  int made = 0;
  std::vector<qsizetype> asked;
  Make([&] {
    ++made;
    return [&](qsizetype upTo) {
      asked.push_back(upTo);
      return qsizetype{0};
    };
  });
  Paste("a\nb\nc\nd");
  EXPECT_EQ(made, 0);
  Choose(Shuffle);
  // Each index from the last down to 1 swaps with index 0.
  EXPECT_EQ(Output(), "b\nc\nd\na");
  EXPECT_EQ(asked, (std::vector<qsizetype>{3, 2, 1}));
  const int before = made;
  Choose(Shuffle);
  EXPECT_EQ(made, before + 1);

  // The output shown is copied as it is, without a new run.
  Click(mView->CopyButton());
  EXPECT_EQ(made, before + 1);
  EXPECT_EQ(QApplication::clipboard()->text(), "b\nc\nd\na");
  Paste("only");
  EXPECT_EQ(Output(), "only");
  // New input is processed once, not once more for the input's change.
  EXPECT_EQ(made, before + 2);

  // A run on the worker draws from the generator made for it.
  mView->BackgroundFrom = 0;
  asked.clear();
  Paste("a\nb\nc");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(made, before + 3);
  EXPECT_EQ(asked, (std::vector<qsizetype>{2, 1}));
  EXPECT_EQ(Output(), "b\nc\na");
}

TEST_F(LineSortUITest, RealShuffleKeepsEveryLineOnce) {
  Choose(Shuffle);
  QStringList lines;
  for (int k = 0; k < 50; ++k) lines << QString::number(k);
  Paste(lines.join('\n'));
  QStringList shown = Output().split('\n');
  EXPECT_NE(shown, lines);  // 1 in 50! to fail
  shown.sort();
  QStringList sorted = lines;
  sorted.sort();
  EXPECT_EQ(shown, sorted);
}

TEST_F(LineSortUITest, ButtonsReplaceTheInputAndKeepTheOptions) {
  Set(mView->DedupeCheck(), true);
  Choose(None);
  mView->CopyButton()->setFocus();
  Click(mView->SampleButton());
  const QString sample = "pear\napple\nbanana\nApple\ncherry\nbanana\n\n10\n9\npear";
  EXPECT_EQ(mView->InputArea()->Text(), sample);
  EXPECT_EQ(Output(), "pear\napple\nbanana\nApple\ncherry\n\n10\n9");
  EXPECT_EQ(Status(), "10 lines in, 8 out (2 removed).");
  EXPECT_EQ(QApplication::focusWidget(), mView->InputArea());
  Click(mView->SampleButton());
  EXPECT_EQ(mView->InputArea()->Text(), sample);

  // No text on the clipboard: nothing changes.
  QApplication::clipboard()->clear();
  Click(mView->ClipboardButton());
  EXPECT_EQ(mView->InputArea()->Text(), sample);

  mView->CopyButton()->setFocus();
  LineSortTool().ReceiveText(mView.get(), "z\ny\nz");
  EXPECT_EQ(Output(), "z\ny");
  EXPECT_EQ(QApplication::focusWidget(), mView->CopyButton());

  Click(mView->ClearButton());
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Enter or paste a list, one item per line.");
  EXPECT_TRUE(mView->DedupeCheck()->isChecked());
  EXPECT_EQ(mView->SortMenu()->SelectedSegment(), None);
  Click(mView->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST_F(LineSortUITest, NoBreakSpacesSurvivePasteSortAndCopy) {
  Paste(QString::fromUtf8("b\xC2\xA0\r\na"));
  EXPECT_EQ(mView->InputArea()->Text(), QString::fromUtf8("b\xC2\xA0\r\na"));
  EXPECT_EQ(Output(), QString::fromUtf8("a\nb\xC2\xA0"));
  Click(mView->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("a\nb\xC2\xA0"));
}

// The lists take no tabs: Tab and Shift+Tab move along the tab order.
TEST_F(LineSortUITest, TabLeavesTheListsAndTypesNothing) {
  Paste("b\na");
  struct Case {
    QWidget* from;
    Qt::Key key;
    QWidget* to;
  };
  const Case cases[] = {
      {mView->InputArea(), Qt::Key_Tab, mView->OutputArea()},
      {mView->OutputArea(), Qt::Key_Tab, mView->CopyButton()},
      {mView->OutputArea(), Qt::Key_Backtab, mView->InputArea()},
      {mView->InputArea(), Qt::Key_Backtab, mView->BlankCheck()},
  };
  for (const Case& c : cases) {
    c.from->setFocus();
    QTest::keyClick(c.from, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.to) << c.from->objectName().toStdString() << " " << c.key;
  }
  EXPECT_EQ(mView->InputArea()->Text(), "b\na");
  EXPECT_EQ(Output(), "a\nb");
}

// A line wider than the lists wraps at their width, in both: no horizontal
// bar, and the caret's row shows at the line's end.
TEST_F(LineSortUITest, ALongLineWrapsInBothLists) {
  const QString longLine = QString(300, QLatin1Char('w')) + QStringLiteral("end");
  Paste(longLine + QStringLiteral("\nshort"));
  for (DerizeVizo::Editor* area : {mView->InputArea(), mView->OutputArea()}) {
    SCOPED_TRACE(area->objectName().toStdString());
    area->grab();  // painted, as the window paints it
    QApplication::processEvents();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Home, Qt::ControlModifier);
    const qint64 first = area->GetLine(0).startsWith(QLatin1Char('w')) ? 0 : 6;
    double x = 0, y = 0, yEnd = 0;
    area->XYAtCharPos(first, x, y);
    area->XYAtCharPos(first + longLine.size(), x, yEnd);
    EXPECT_GT(yEnd, y) << "the long line takes more than one row";
    EXPECT_LT(x, area->viewport()->width() - 1);
    EXPECT_EQ(area->ScrollPositionX(), 0);
  }
}

// Typed lines end with LF, whatever line ends the editor uses inside; the
// output is read-only.
TEST_F(LineSortUITest, TypedLinesAreSortedAndTheOutputTakesNoTyping) {
  mView->InputArea()->setFocus();
  QTest::keyClicks(mView->InputArea(), "b");
  QTest::keyClick(mView->InputArea(), Qt::Key_Return);
  QTest::keyClicks(mView->InputArea(), "a");
  EXPECT_EQ(mView->InputArea()->Text(), "b\na");
  EXPECT_EQ(Output(), "a\nb");
  EXPECT_EQ(Status(), "2 lines in, 2 out.");
  mView->OutputArea()->setFocus();
  QTest::keyClicks(mView->OutputArea(), "z");
  EXPECT_EQ(Output(), "a\nb");
}

}  // namespace
