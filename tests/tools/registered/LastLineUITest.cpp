// Every editor box of the registered tools' real views, in the window sizes a
// user gives it, with about as many lines as the box holds: the last line
// can always be brought wholly into view, by the scroll bar, the wheel,
// Ctrl+End and the caret keys. Rows are drawn a little further apart than
// the font is tall, so a range counted in the font's height falls short of
// the rows by a few pixels a screen, enough to hide the last line with no
// bar to reach it. The tools' read-only text areas take a reader to either
// end and select with the same keys.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/ToolRegistry.h"
#include "app/views/ToolView.h"
#include "app/widgets/ExactText.h"
#include "editor/control/Editor.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"
#include "tests/support/ReadableText.h"
#include "tests/tools/registered/ShownViews.h"
#include "tests/support/ShellTesting.h"
#include "tests/support/WaitForWork.h"
#include "tests/support/WaitScale.h"
#include "tools/AllTools.h"
#include "tools/preview/PreviewScheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <cmath>
#include <functional>

QApplication* CreateTestApplication(int& argc, char** argv) {
  PreviewScheme::Register();
  auto* app = new App(argc, argv);
  app->SetVersionData();
  return app;
}

namespace {

class LastLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShellTesting::Start(&mMessages);
    ToolRegistry::SetToolTable(AllTools());
  }
  void TearDown() override { ShellTesting::Finish(); }

  QStringList mMessages;
};

// Paints the box as the window would, so what it measured is current, and
// lets the event loop run until the work it left for later (rows of a
// wrapped line, a caret that waits for them) is done, however many turns
// that takes on a busy machine.
void Paint(DerizeVizo::Editor* box) {
  box->grab();
  QApplication::processEvents();
  QDeadlineTimer deadline(TestTiming::Scaled(60000));
  while (box->WorkLeftForTesting() && !deadline.hasExpired())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_FALSE(box->WorkLeftForTesting()) << "the box's work was not done in time";
  box->grab();
  QApplication::processEvents();
}

// How far the last line's text reaches past the foot of the box (0 or less
// when it shows whole), or why it is nowhere in view.
double CutOff(DerizeVizo::Editor* box, QString& why) {
  Paint(box);
  const qint64 last = box->LineCount() - 1;
  const qint64 offset = box->TextLength();
  double x = 0, y = 0;
  box->XYAtCharPos(offset, x, y);
  // (y is the foot of the row the place stands in; the row's text is the
  // font's height from its top.)
  const double top = y - box->RowPitch();
  if (top < 0) why = "the last line is above the view";
  if (box->CharPosAtXY(5, static_cast<qint64>(top + 1)) < box->PrivateLines()->GetLine(last)->Offset())
    why = "no row of the last line at its place";
  return top + box->LineHeight() - box->viewport()->height();
}

void Wheel(DerizeVizo::Editor* box, int delta) {
  const QPointF at(10, 10);
  QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(box->viewport(), &wheel);
}

TEST_F(LastLineTest, EveryBoxBringsItsLastLineWhollyIntoView) {
  MainWindow* window = MainWindow::Instance();
  window->ShowWindow();
  struct Way {
    const char* name;
    std::function<void(DerizeVizo::Editor*)> reach;
  };
  const Way ways[] = {
      {"Ctrl+End", [](DerizeVizo::Editor* box) { QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier); }},
      {"the scroll bar at its end",
       [](DerizeVizo::Editor* box) { box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum()); }},
      {"the wheel",
       [](DerizeVizo::Editor* box) {
         for (int notch = 0; notch < 40; ++notch) Wheel(box, -120);
       }},
      {"Down from the top",
       [](DerizeVizo::Editor* box) {
         // (A wrapped line takes a press a row.)
         for (qint64 before = -1; box->CaretPos() != before;) {
           before = box->CaretPos();
           QTest::keyClick(box, Qt::Key_Down);
         }
       }},
  };
  int boxesSeen = 0, justPastTheFontsHeight = 0;
  for (const QSize size : {QSize(1000, 800), QSize(1920, 1050), QSize(1280, 700)}) {
    MainWindow::SetDisplaysForTesting({QRect(QPoint(0, 0), size + QSize(0, 30))});
    for (ITool* tool : ToolRegistry::All()) {
      ShownViews::ShowAt(window, tool, size);
      ToolView* view = window->CurrentView();
      if (view == nullptr) continue;
      for (DerizeVizo::Editor* box : view->findChildren<DerizeVizo::Editor*>()) {
        if (!box->isVisibleTo(window) || box->viewport()->height() < 3 * box->RowPitch()) continue;
        SCOPED_TRACE(QString("%1 %2 at %3x%4")
                         .arg(tool->ToolName(), box->objectName())
                         .arg(size.width())
                         .arg(size.height())
                         .toStdString());
        ++boxesSeen;
        Paint(box);
        for (const bool wide : {false, true}) {
          // The line counts around the box's height: from those the rows
          // fill at their pitch to those the font's height alone would fit.
          const double height = box->viewport()->height();
          const int fewest = static_cast<int>(height / box->RowPitch()) - 1;
          const int most = static_cast<int>(std::ceil(height / box->LineHeight())) + 1;
          for (int lines = fewest; lines <= most; ++lines) {
            SCOPED_TRACE(QString("%1 lines%2").arg(lines).arg(wide ? ", one wider than the box" : "").toStdString());
            ASSERT_TRUE(ViewTesting::WaitForWork());
            QStringList rows;
            for (int i = 1; i <= lines; ++i) rows << QString("row %1").arg(i);
            if (wide) rows[0] += QString(400, QLatin1Char('w'));
            const QString text = rows.join(QLatin1Char('\r'));
            box->SetText(text);
            ASSERT_TRUE(ViewTesting::WaitForWork());
            // (An output box the view rewrote from its input is left be.)
            if (box->Text() != text) continue;
            Paint(box);
            // The last line past a text the font's height alone would fit:
            // the rows' pitch says it is out of view from the top.
            const double fromTop = (lines - 1) * box->RowPitch() + box->LineHeight();
            if (lines * box->LineHeight() <= box->viewport()->height() && fromTop > box->viewport()->height())
              ++justPastTheFontsHeight;
            for (const Way& way : ways) {
              SCOPED_TRACE(way.name);
              box->setFocus();
              QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
              box->ChangeScrollValues(0, 0);
              way.reach(box);
              QString why;
              const double cut = CutOff(box, why);
              if (box->Text() != text) break;
              EXPECT_TRUE(why.isEmpty()) << why.toStdString();
              EXPECT_LE(cut, 0.0) << "the last line is cut by " << cut << " px; the bar's range is "
                                  << box->verticalScrollBar()->maximum();
            }
          }
        }
      }
    }
  }
  EXPECT_GT(boxesSeen, 40);
  // Some box met a line count whose last line the font's height would hide.
  EXPECT_GT(justPastTheFontsHeight, 0);
}

// Whether the whole line from `start` to `end` (positions in the area's
// text) shows in the area, by the caret's rectangles at its two ends.
::testing::AssertionResult LineShows(QPlainTextEdit* area, int start, int end) {
  QTextCursor cursor(area->document());
  cursor.setPosition(start);
  const QRect first = area->cursorRect(cursor);
  cursor.setPosition(end);
  const QRect last = area->cursorRect(cursor);
  const QRect view = area->viewport()->rect();
  if (first.top() >= 0 && last.bottom() <= view.height() && last.left() >= 0 && last.left() <= view.width())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the line's rows reach from y " << first.top() << " to " << last.bottom()
                                       << " and its end stands at x " << last.left() << " in a view of " << view.width()
                                       << " x " << view.height();
}

TEST_F(LastLineTest, EveryReadOnlyAreaTakesAReaderToEitherEndAndSelectsWithTheKeys) {
  MainWindow* window = MainWindow::Instance();
  window->ShowWindow();
  MainWindow::SetDisplaysForTesting({QRect(QPoint(0, 0), QSize(1000, 830))});
  // Lines enough to scroll in any area, real text among them, and a last
  // line longer than any area is wide: it wraps in some, scrolls sideways in
  // the others.
  QStringList lines;
  for (int i = 1; i <= 300; ++i) lines << QString("row %1 \u00FCber \u6F22\u5B57 \U0001F642").arg(i);
  lines << QString("the last row ") + QString(60, QLatin1Char('w')) + QString(" words").repeated(40);
  const QString text = lines.join(QLatin1Char('\n'));

  struct Step {
    const char* keys;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool anchorAtEnd, caretAtEnd;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shiftCtrl = Qt::ControlModifier | Qt::ShiftModifier;
  // In this order: each starts where the one before left the caret.
  const Step steps[] = {
      {"Ctrl+End", Qt::Key_End, ctrl, true, true},
      {"Shift+Ctrl+Home from the end", Qt::Key_Home, shiftCtrl, true, false},
      {"Ctrl+Home", Qt::Key_Home, ctrl, false, false},
      {"Shift+Ctrl+End from the start", Qt::Key_End, shiftCtrl, false, true},
      {"Ctrl+Home over a selection", Qt::Key_Home, ctrl, false, false},
      {"Ctrl+A", Qt::Key_A, ctrl, false, true},
  };

  const QSet<QString> keepTab{"Color Palette Generator/CssArea", "Date Calculator/ResultArea"};
  QSet<QString> seen;
  for (ITool* tool : ToolRegistry::All()) {
    ShownViews::ShowAt(window, tool, QSize(1000, 800));
    ToolView* view = window->CurrentView();
    if (view == nullptr) continue;
    QApplication::setActiveWindow(window);
    for (QPlainTextEdit* area : view->findChildren<QPlainTextEdit*>()) {
      if (!area->isReadOnly() || !area->isVisibleTo(window)) continue;
      const QString name = tool->ToolName() + "/" + area->objectName();
      SCOPED_TRACE(name.toStdString());
      ASSERT_TRUE(ViewTesting::WaitForWork());
      ExactText::Set(area, text);
      area->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      ASSERT_TRUE(area->hasFocus());
      const int end = area->document()->characterCount() - 1;
      const int lastStart = area->document()->lastBlock().position();
      const int firstEnd = area->document()->firstBlock().length() - 1;
      for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        QTest::keyClick(area, step.key, step.mods);
        QApplication::processEvents();
        const QTextCursor cursor = area->textCursor();
        EXPECT_EQ(cursor.anchor(), step.anchorAtEnd ? end : 0);
        EXPECT_EQ(cursor.position(), step.caretAtEnd ? end : 0);
        if (step.key == Qt::Key_A) continue;
        EXPECT_TRUE(step.caretAtEnd ? LineShows(area, lastStart, end) : LineShows(area, 0, firstEnd));
      }
      // What Ctrl+A selected, Ctrl+C copies.
      QApplication::clipboard()->clear();
      QTest::keyClick(area, Qt::Key_C, ctrl);
      EXPECT_EQ(QApplication::clipboard()->text(), text);

      // Page Down takes the caret a page on and the view with it; Page Up
      // back to the start. Shift with the arrows selects a line at a time.
      QTest::keyClick(area, Qt::Key_Home, ctrl);
      QTest::keyClick(area, Qt::Key_PageDown);
      const int paged = area->textCursor().position();
      EXPECT_GT(area->document()->findBlock(paged).blockNumber(), 3);
      EXPECT_FALSE(area->textCursor().hasSelection());
      EXPECT_GT(area->verticalScrollBar()->value(), 0);
      EXPECT_TRUE(LineShows(area, area->document()->findBlock(paged).position(), paged));
      QTest::keyClick(area, Qt::Key_PageUp);
      EXPECT_EQ(area->textCursor().position(), 0);
      QTest::keyClick(area, Qt::Key_Down, Qt::ShiftModifier);
      QTest::keyClick(area, Qt::Key_Down, Qt::ShiftModifier);
      QTest::keyClick(area, Qt::Key_Up, Qt::ShiftModifier);
      EXPECT_EQ(area->textCursor().anchor(), 0);
      EXPECT_EQ(area->textCursor().position(), firstEnd + 1);

      // Tab leaves the area as before, but for the areas that keep it; it
      // types nothing in any.
      QTest::keyClick(area, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget() == area, keepTab.contains(name));
      EXPECT_EQ(area->toPlainText(), text);
      seen << name;
    }
  }
  for (const char* name :
       {"GUID Generator/OutputArea", "Random Numbers/OutputArea", "Random String Generator/OutputArea",
        "Dice Roller/HistoryArea", "Date Calculator/ResultArea", "ASCII Art/OutputArea",
        "Color Palette Generator/CssArea", "System Info/InfoArea", "Lorem Ipsum/OutputArea"})
    EXPECT_TRUE(seen.contains(name)) << name << " was not among the areas met";
}

}  // namespace
