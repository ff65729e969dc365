#include "tests/editor_control/EditorHarness.h"

#include "editor/model/PreparedText.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

using EditorTesting::EditorHarness;

namespace {

class Scrolling : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    QString text;
    for (int i = 0; i < 100; ++i) text += QStringLiteral("line %1\r").arg(i);
    text.chop(1);
    editor->SetText(text);
    Paint();
  }
  qint64 LastTopRow() { return editor->LineCount() - editor->MaxVisibleLines(); }
  qint64 Start(int line) { return editor->PrivateLines()->GetLine(line)->Offset(); }
  // One notch of the mouse wheel over the text: up for a positive delta.
  void Wheel(int delta) {
    QWheelEvent wheel(QPointF(10, 10), editor->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->viewport(), &wheel);
  }
};

TEST_F(Scrolling, ScrollPositionIsClampedToTheLastTopRow) {
  const qint64 last = LastTopRow();
  ASSERT_GT(last, 0);
  editor->SetScrollPosition(95);
  EXPECT_EQ(editor->ScrollPosition(), last);
  editor->SetScrollPosition(-5);
  EXPECT_EQ(editor->ScrollPosition(), 0);
  editor->ScrollToEnd();
  EXPECT_EQ(editor->ScrollPosition(), last);
  editor->ScrollToHome();
  EXPECT_EQ(editor->ScrollPosition(), 0);
}

// Page Up and Page Down move the caret a page, the rows in sight less one,
// and the view with it, so the caret keeps its row in the view and its
// column; the next arrow key goes on from there without moving the view.
TEST_F(Scrolling, PageKeysMoveTheCaretAPageAndTheViewWithIt) {
  const qint64 page = editor->MaxVisibleLines() - 1;
  ASSERT_GT(page, 4);
  editor->SetCaretPos(Start(3) + 1);
  Key(Qt::Key_Right);  // the column to keep: 2
  Key(Qt::Key_PageDown);
  EXPECT_EQ(editor->ScrollPosition(), page);
  EXPECT_EQ(Caret(), Start(3 + page) + 2);
  Key(Qt::Key_Down);
  EXPECT_EQ(editor->ScrollPosition(), page);
  EXPECT_EQ(Caret(), Start(4 + page) + 2);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(editor->ScrollPosition(), 0);
  EXPECT_EQ(Caret(), Start(4) + 2);
  // On the first page the caret goes to the start; past the last top row
  // the view stays and the caret goes on, to the last line and its end.
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Caret(), 0);
  for (int k = 0; k < 100 / static_cast<int>(page) + 1; ++k) Key(Qt::Key_PageDown);
  EXPECT_EQ(editor->ScrollPosition(), LastTopRow());
  EXPECT_EQ(Caret(), editor->TextLength());

  // With Shift the selection grows by the page, the view going along; a
  // selection the page keys meet without Shift collapses first.
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 0);
  EXPECT_EQ(SelLength(), Start(page));
  EXPECT_EQ(editor->ScrollPosition(), page);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(SelLength(), 0);
  EXPECT_EQ(editor->CaretLineIndex(), 2 * page);
}

// Ctrl+Home and Ctrl+End go to the very start and end of the text wherever
// the view was scrolled, also with text selected, and Up and Down go on
// from the column they landed in.
TEST_F(Scrolling, CtrlHomeAndCtrlEndReachTheTextsEdgesFromAnyView) {
  const struct {
    const char* name;
    int caretLine;
    qint64 top;  // where the wheel left the view
    bool selected;
    int key;
    qint64 landing;  // offsets: where the key lands, then where Up or Down goes
    int next;
    qint64 after;
  } cases[] = {
      {"Ctrl+Home, the caret below the view", 60, 0, false, Qt::Key_Home, 0, Qt::Key_Down, Start(1)},
      {"Ctrl+Home, the caret in view", 30, 25, false, Qt::Key_Home, 0, Qt::Key_Down, Start(1)},
      {"Ctrl+Home with a selection", 60, 40, true, Qt::Key_Home, 0, Qt::Key_Down, Start(1)},
      {"Ctrl+End, the caret above the view", 5, 50, false, Qt::Key_End, editor->TextLength(), Qt::Key_Up,
       Start(98) + 7},
      {"Ctrl+End with a selection", 5, 0, true, Qt::Key_End, editor->TextLength(), Qt::Key_Up, Start(98) + 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetCaretPos(Start(c.caretLine) + 2);
    Key(Qt::Key_Right);  // remembers column 3
    if (c.selected) Key(Qt::Key_Right, Qt::ShiftModifier);
    for (int notch = 0; notch < 100 && editor->ScrollPosition() > c.top; ++notch) Wheel(120);
    for (int notch = 0; notch < 100 && editor->ScrollPosition() < c.top; ++notch) Wheel(-120);
    Key(c.key, Qt::ControlModifier);
    EXPECT_EQ(Caret(), c.landing);
    EXPECT_EQ(SelLength(), 0);
    EXPECT_EQ(editor->ScrollPosition(), c.key == Qt::Key_Home ? 0 : LastTopRow());
    Key(c.next);
    EXPECT_EQ(Caret(), c.after);
  }
}

TEST_F(Scrolling, EveryOwnScrollMovesTheScrollBarsToo) {
  Key(Qt::Key_PageDown);
  Paint();
  const int expected = static_cast<int>(editor->ScrollPosition() * editor->RowPitch());
  EXPECT_EQ(editor->verticalScrollBar()->value(), std::min(expected, editor->verticalScrollBar()->maximum()));
}

TEST_F(Scrolling, MovingTheScrollBarScrollsTheEditorToTheNearestRow) {
  const double lh = editor->RowPitch();
  ASSERT_GT(lh, 0);
  editor->verticalScrollBar()->setValue(static_cast<int>(lh * 10.6));
  EXPECT_EQ(editor->ScrollPosition(), 11);
  editor->verticalScrollBar()->setValue(static_cast<int>(lh * 10.4));
  EXPECT_EQ(editor->ScrollPosition(), 10);
}

TEST_F(Scrolling, ScrollEventsComeInOrderOnlyWhenAValueIsAskedToChange) {
  std::vector<std::string> events;
  editor->Events.HorizontalScrollValueChanged = [&] { events.push_back("h"); };
  editor->Events.VerticalScrollValueChanged = [&] { events.push_back("v"); };
  editor->Events.ScrollValuesChanged = [&] { events.push_back("both"); };
  editor->ChangeScrollValues(0, 0);
  EXPECT_TRUE(events.empty());
  editor->ChangeScrollValues(5000, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"h", "v", "both"}));
}

TEST_F(Scrolling, RevealOffsetCentresALineOutOfViewAndPlacesTheCaret) {
  const qint64 offset = editor->PrivateLines()->GetLine(80)->Offset();
  editor->RevealOffset(offset);
  EXPECT_EQ(Caret(), offset);
  EXPECT_EQ(editor->ScrollPosition(), 80 - editor->MaxVisibleLines() / 2);
  // A line already in view keeps the position.
  const qint64 top = editor->ScrollPosition();
  editor->RevealOffset(editor->PrivateLines()->GetLine(top + 1)->Offset());
  EXPECT_EQ(editor->ScrollPosition(), top);
}

TEST_F(Scrolling, RevealOffsetBringsAPlaceFarRightToTheMiddleOfALongLine) {
  // A parse error deep in a minified document: one long line.
  editor->SetText(QString(3000, QLatin1Char('x')));
  Paint();
  const double textWidth = editor->viewport()->width() - editor->LeftMarginOffset() - editor->LineNumberOffset();
  editor->RevealOffset(2000);
  Paint();
  double x = 0, y = 0;
  editor->XYAtCharPos(2000, x, y);
  EXPECT_EQ(Caret(), 2000);
  EXPECT_NEAR(x, editor->LineNumberOffset() + editor->LeftMarginOffset() + textWidth / 2, 2.0);
  EXPECT_EQ(editor->horizontalScrollBar()->value(), editor->ScrollPositionX());
  editor->RevealOffset(5);  // near the start: back to the left edge
  EXPECT_EQ(editor->ScrollPositionX(), 0);
}

// After a load the horizontal range reaches the end of the new longest line,
// exactly as far as in an editor that only ever held the new text: the old
// longest line may have been as long but of wider or narrower characters.
TEST_F(Scrolling, TheHorizontalRangeAfterALoadCoversTheNewLongestLineExactly) {
  const QString xs(3000, QLatin1Char('x'));
  const QString wide(3000, QChar(0x6F22));  // as many characters, each wider
  const QString tabs(3000, QLatin1Char('\t'));
  struct Case {
    const char* name;
    QString before, after;
  };
  const Case cases[] = {
      {"one long line after short lines", QString(), xs},
      {"as long, wider characters", xs, wide},
      {"as long, tabs", xs, tabs},
      {"as long, narrower characters", wide, xs},
      {"longest line in the middle", xs, QStringLiteral("a\r") + wide + QStringLiteral("\rb")},
      {"short text after a long line", wide, QStringLiteral("ab\rcd")},
  };
  auto fresh = [&](const QString& text) {
    QWidget other;
    other.resize(window->size());
    auto* e = new DerizeVizo::Editor(&other);
    e->resize(editor->size());
    other.show();
    e->SetText(text);
    return e->horizontalScrollBar()->maximum();
  };
  for (const Case& c : cases) {
    for (const bool prepared : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (prepared ? ", prepared" : ", plain"));
      if (!c.before.isEmpty()) editor->SetText(c.before);
      if (prepared) {
        DerizeVizo::PreparedText text(c.after, editor->TabWidth());
        editor->SetText(std::move(text));
      } else {
        editor->SetText(c.after);
      }
      Paint();
      EXPECT_EQ(editor->horizontalScrollBar()->maximum(), fresh(c.after));
      // Scrolled fully right, the end of the longest line is in view.
      editor->horizontalScrollBar()->setValue(editor->horizontalScrollBar()->maximum());
      const qint64 longest = editor->PrivateLines()->LongestLineIdx();
      const auto line = editor->PrivateLines()->GetLine(longest);
      double x = 0, y = 0;
      editor->XYAtCharPos(line->Offset() + line->Length(), longest, x, y);
      EXPECT_LE(x, editor->viewport()->width());
    }
  }
}

// A view at its top stays there when its height changes (a scroll bar that
// appears takes some away), also while the text is less than a line taller
// than the view; a view at its end keeps showing the end.
TEST_F(Scrolling, AViewAtItsTopStaysThereWhenItsHeightChanges) {
  const double row = editor->TextHeight();
  ASSERT_GT(row, 4);
  const int lines = static_cast<int>(editor->viewport()->height() / row) + 1;
  QString text;
  for (int i = 0; i < lines; ++i) text += QStringLiteral("line %1\r").arg(i);
  text.chop(1);
  editor->SetText(text);
  Paint();
  ASSERT_EQ(editor->ScrollPosition(), 0);
  const QSize size = window->size();
  for (int less = 1; less <= static_cast<int>(row) + 16; ++less) {
    window->resize(size.width(), size.height() - less);
    QApplication::processEvents();
    EXPECT_EQ(editor->ScrollPosition(), 0) << less << " pixels less";
  }
  editor->ScrollToEnd();
  const qint64 last = editor->ScrollPosition();
  ASSERT_GT(last, 0);
  window->resize(size.width(), size.height() - static_cast<int>(row) - 14);
  QApplication::processEvents();
  EXPECT_EQ(editor->ScrollPosition(), editor->LineCount() - editor->MaxVisibleLines());
  EXPECT_GE(editor->ScrollPosition(), last);
}

TEST_F(Scrolling, ResetScrollGoesToTheTopLeftAndKeepsTheCaret) {
  editor->SetCaretPos(30);
  editor->SetScrollPosition(40);
  editor->ResetScroll();
  EXPECT_EQ(editor->ScrollPosition(), 0);
  EXPECT_EQ(editor->ScrollPositionX(), 0);
  EXPECT_EQ(Caret(), 30);
}

TEST_F(Scrolling, CaretMovesBelowTheViewScrollIt) {
  for (int i = 0; i < 40; ++i) Key(Qt::Key_Down);
  EXPECT_GT(editor->ScrollPosition(), 0);
  Paint();
  const qint64 row = editor->CaretLineIndex() - editor->ScrollPosition();
  EXPECT_LT(row, editor->MaxVisibleLines());
}

TEST_F(Scrolling, AWheelAtTheTopIsPassedOnNotSwallowed) {
  QWheelEvent wheel(QPointF(10, 10), editor->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(editor->viewport(), &wheel);
  EXPECT_FALSE(wheel.isAccepted());
  QWheelEvent down(QPointF(10, 10), editor->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(editor->viewport(), &down);
  EXPECT_TRUE(down.isAccepted());
  EXPECT_GT(editor->ScrollPosition(), 0);
}

TEST_F(Scrolling, MaxVisibleLinesIsAtLeastOneAndAtMostTheLineCount) {
  editor->SetText(QStringLiteral("one\rtwo"));
  EXPECT_EQ(editor->MaxVisibleLines(), 2);
  editor->SetText(QString());
  EXPECT_EQ(editor->MaxVisibleLines(), 1);
}

TEST_F(Scrolling, CharPosAtXYFollowsRowsFromTheScrollPosition) {
  editor->SetScrollPosition(10);
  const double rh = editor->TextHeight();
  const qint64 line10 = editor->PrivateLines()->GetLine(10)->Offset();
  const qint64 line11 = editor->PrivateLines()->GetLine(11)->Offset();
  EXPECT_EQ(editor->CharPosAtXY(0, 0), line10);
  EXPECT_EQ(editor->CharPosAtXY(0, static_cast<qint64>(rh) - 1), line10);
  EXPECT_EQ(editor->CharPosAtXY(0, static_cast<qint64>(rh)), line11);
}

// Rows are drawn a pitch apart (the font's height rounded up, and more): at
// every height of the view and for every count of lines around it, the
// range holds the rows as drawn, so the end of the bar and Ctrl+End show the
// last line whole, in a plain and in a wrapping view.
TEST_F(Scrolling, TheLastLineComesWhollyIntoViewAtEveryHeight) {
  // A size at which the rows stand clearly further apart than the font is
  // tall, as the views' font does (a range counted in the font's height
  // then falls a pixel short every few rows).
  double gap = 0;
  for (qint64 size = 11; size <= 24 && gap < 0.3; ++size) {
    editor->SetFontSize(size);
    Paint();
    gap = editor->RowPitch() - editor->LineHeight();
  }
  ASSERT_GE(gap, 0.3);
  const QSize size = window->size();
  for (const bool wrap : {false, true}) {
    editor->SetWrapLines(wrap);
    for (int height = 100; height <= 100 + 2 * static_cast<int>(editor->RowPitch()); ++height) {
      window->resize(size.width(), height);
      QApplication::processEvents();
      Paint();
      const double shown = editor->viewport()->height();
      const int fewest = static_cast<int>(shown / editor->RowPitch()) - 1;
      const int most = static_cast<int>(std::ceil(shown / editor->LineHeight())) + 1;
      for (int lines = fewest; lines <= most; ++lines) {
        SCOPED_TRACE(
            QStringLiteral("%1 lines in %2 px%3").arg(lines).arg(shown).arg(wrap ? ", wrapping" : "").toStdString());
        QStringList rows;
        for (int i = 0; i < lines; ++i) rows << QStringLiteral("line %1").arg(i);
        editor->SetText(rows.join(QLatin1Char('\r')));
        Paint();
        const auto lastLineFoot = [&] {
          Paint();
          double x = 0, y = 0;
          editor->XYAtCharPos(editor->TextLength(), x, y);
          return y - editor->RowPitch() + editor->LineHeight();
        };
        Key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_LE(lastLineFoot(), shown) << "after Ctrl+End";
        Key(Qt::Key_Home, Qt::ControlModifier);
        editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
        EXPECT_LE(lastLineFoot(), shown) << "with the bar at its end (" << editor->verticalScrollBar()->maximum()
                                         << ")";
      }
    }
  }
}

}  // namespace
