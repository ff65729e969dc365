// What an editor leaves for later (a long line's rows below the view, the
// longest line's width) ends exactly as if it had been worked out at once:
// the rows, the caret's place after a paste, Page Down, Ctrl+End, the
// scroll bar dragged to its end and the horizontal range are those of an
// editor that did all of it at once. Here the later work goes a few rows or
// stretches at a time, so that a short text leaves most of it for later.

#include "tests/editor_control/EditorHarness.h"

#include <QScrollBar>
#include <QString>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

// Long lines of what is costly to measure: flags (some pairs no font has a
// flag for), emoji sequences with joiners, skin tones and selectors, words
// in several scripts, right-to-left words among bidi controls, and prose.
struct Shape {
  const char* name;
  QString text;
};
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"flags",
       u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EF\U0001F1F5\U0001F1E6\U0001F1E6\U0001F1F6\U0001F1F4"
       u"\U0001F1F9\U0001F1E7\U0001F1ED\U0001F1F5\U0001F1FA\U0001F1F8"_qs.repeated(120)},
      {"emoji sequences",
       u"\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467\u2764\uFE0F\U0001F600\u200D\U0001F3FB"
       u"\U0001F9D1\U0001F3FF\u200D\U0001F692\U0001F600\U0001F603\uFE0F\uFE0F"_qs.repeated(120)},
      {"scripts",
       u"word \u0441\u043B\u043E\u0432\u043E \u03BB\u03CC\u03B3\u03BF\u03C2 \u0643\u0644\u0645\u0629 "
       u"\u05DE\u05D9\u05DC\u05D4 \u0936\u092C\u094D\u0926 \u0E04\u0E33 \u5355\u8BCD \uB2E8\uC5B4 "
       u"\u3053\u3068\u3070 "_qs.repeated(90)},
      {"bidi",
       u"abc \u202B\u05E9\u05DC\u05D5\u05DD 12\u202C \u2067\u0645\u0631\u062D\u0628\u0627\u2069 "
       u"\u200Fdef\u200E "_qs.repeated(140)},
      {"prose", u"lorem ipsum dolor sit amet, consectetur adipiscing elit "_qs.repeated(120)},
  };
  return shapes;
}

// An editor like the harness's beside it, wrapping or not, that works out
// everything at once.
struct Fresh {
  explicit Fresh(QSize size, bool wrap) {
    window.resize(size);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    editor = new DerizeVizo::Editor(&window);
    layout->addWidget(editor);
    editor->SetWrapLines(wrap);
    // (A bar that comes and goes with the rows would change the width.)
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    window.show();
    window.activateWindow();
    editor->setFocus();
    QApplication::processEvents();
  }
  QWidget window;
  DerizeVizo::Editor* editor = nullptr;
};

class WorkLater : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->SetLaterStepForTesting(2);
  }

  // Turns the event loop until nothing is left for later.
  void Finish(DerizeVizo::Editor* e) {
    for (int i = 0; i < 100000 && e->WorkLeftForTesting(); ++i) QApplication::processEvents();
    ASSERT_FALSE(e->WorkLeftForTesting());
    QApplication::processEvents();
  }

  // Each editor holds one short line, and `text` is typed at once (a
  // paste) after it.
  static void PasteAfterALine(std::initializer_list<DerizeVizo::Editor*> editors, const QString& text) {
    for (DerizeVizo::Editor* e : editors) {
      e->SetText(u"before\n"_qs);
      e->SetCaretPos(e->TextLength());
      e->setFocus();
      QInputMethodEvent paste;
      paste.setCommitString(text);
      QApplication::sendEvent(e, &paste);
    }
  }

  static std::vector<std::vector<qint64>> Rows(DerizeVizo::Editor* e) {
    std::vector<std::vector<qint64>> rows;
    for (qint64 line = 0; line < e->LineCount(); ++line) rows.push_back(e->RowStartsForTesting(line));
    return rows;
  }

  // Where offsets show: the same in two editors only when their views and
  // rows agree.
  static std::vector<QPointF> Places(DerizeVizo::Editor* e, const std::vector<qint64>& offsets) {
    std::vector<QPointF> places;
    for (const qint64 offset : offsets) {
      double x = 0, y = 0;
      e->XYAtCharPos(offset, x, y);
      places.emplace_back(x, y);
    }
    return places;
  }
};

TEST_F(WorkLater, RowsWorkedOutLaterAreThoseOfAFullWrap) {
  editor->SetWrapLines(true);
  Fresh fresh(window->size(), true);
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    const QString text = u"a first line\n"_qs + shape.text + u"\n"_qs + shape.text.left(900) + u"\nlast"_qs;
    editor->SetText(text);
    Paint();
    EXPECT_TRUE(editor->WorkLeftForTesting());  // the long line's rows below the view
    Finish(editor);
    fresh.editor->SetText(text);
    Finish(fresh.editor);
    EXPECT_EQ(Rows(editor), Rows(fresh.editor));
  }
}

// A long line typed at once (a paste) puts the caret at its end: the view
// shows it once the rows reach it, where a full wrap shows it.
TEST_F(WorkLater, APastedLineShowsItsEndWhereAFullWrapDoes) {
  editor->SetWrapLines(true);
  Fresh fresh(window->size(), true);
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    PasteAfterALine({editor, fresh.editor}, shape.text);
    Paint();
    EXPECT_TRUE(editor->WorkLeftForTesting());
    Finish(editor);
    Finish(fresh.editor);
    Paint();
    const qint64 end = editor->TextLength();
    ASSERT_EQ(Caret(), end);
    const std::vector<qint64> offsets = {end, end - 100, end - 400};
    EXPECT_EQ(Places(editor, offsets), Places(fresh.editor, offsets));
    EXPECT_GE(At(end).y(), 0);
    EXPECT_LT(At(end).y(), editor->viewport()->height());
  }
}

// A long line pasted into a view that scrolls sideways puts the caret past
// what has been measured of the line: once it has been, the view has
// scrolled to the caret, where an editor that measured it at once shows it.
TEST_F(WorkLater, APastedLongestLineShowsItsEndOnceMeasured) {
  editor->SetLaterStepForTesting(1);
  Fresh fresh(window->size(), false);
  // (A bar that comes and goes with the text would change the height.)
  for (DerizeVizo::Editor* e : {editor, fresh.editor}) e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    PasteAfterALine({editor, fresh.editor}, shape.text.repeated(3));
    Paint();
    EXPECT_TRUE(editor->WorkLeftForTesting());
    Finish(editor);
    Finish(fresh.editor);
    Paint();
    fresh.editor->RenderForTesting();
    const qint64 end = editor->TextLength();
    ASSERT_EQ(Caret(), end);
    EXPECT_NEAR(editor->horizontalScrollBar()->value(), fresh.editor->horizontalScrollBar()->value(), 1);
    EXPECT_GT(editor->horizontalScrollBar()->value(), 0);
    EXPECT_GE(At(end).x(), 0);
    EXPECT_LT(At(end).x(), editor->viewport()->width());
  }
}

// Page Down and Ctrl+End right after a load, and the scroll bar dragged to
// its end, land where a full wrap puts them, however few rows are worked
// out when they are pressed.
TEST_F(WorkLater, PageDownCtrlEndAndTheBarsEndLandWhereAFullWrapPutsThem) {
  editor->SetWrapLines(true);
  Fresh fresh(window->size(), true);
  const struct {
    const char* name;
    std::function<void(EditorHarness&, DerizeVizo::Editor*)> act;
  } moves[] = {
      {"Page Down thrice",
       [](EditorHarness&, DerizeVizo::Editor* e) {
         for (int i = 0; i < 3; ++i) {
           QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
           QApplication::sendEvent(e, &press);
         }
       }},
      {"Ctrl+End",
       [](EditorHarness&, DerizeVizo::Editor* e) {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
         QApplication::sendEvent(e, &press);
       }},
      {"the bar dragged to its end",
       [](EditorHarness&, DerizeVizo::Editor* e) {
         e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
       }},
  };
  for (const Shape& shape : Shapes()) {
    const QString text = shape.text + u"\nshort line\n"_qs + shape.text.left(1200);
    for (const auto& move : moves) {
      SCOPED_TRACE(std::string(shape.name) + ", " + move.name);
      editor->SetText(text);
      fresh.editor->SetText(text);
      Paint();
      fresh.editor->RenderForTesting();
      move.act(*this, editor);
      move.act(*this, fresh.editor);
      Finish(editor);
      Finish(fresh.editor);
      // The bar's end may have been guessed short of the rows: dragged
      // again, it lands at the end.
      if (std::string(move.name) == "the bar dragged to its end") move.act(*this, editor);
      Paint();
      fresh.editor->RenderForTesting();
      EXPECT_EQ(Caret(), fresh.editor->CaretPos());
      const qint64 length = editor->TextLength();
      const std::vector<qint64> offsets = {Caret(), length, length / 2, length - 700};
      EXPECT_EQ(Places(editor, offsets), Places(fresh.editor, offsets));
    }
  }
}

// A code editor measures its longest line a few stretches at a time: once
// done, its horizontal range covers the line as a measure at once does.
TEST_F(WorkLater, TheLongestLineMeasuredLaterGivesTheRangeOfOneMeasuredAtOnce) {
  Fresh fresh(window->size(), false);
  editor->SetLaterStepForTesting(1);
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    const QString text = u"short\n"_qs + shape.text.repeated(6) + u"\nend"_qs;
    editor->SetText(text);
    EXPECT_TRUE(editor->WorkLeftForTesting());
    Finish(editor);
    fresh.editor->SetText(text);
    Finish(fresh.editor);
    // (A line read right to left is drawn, so measured, word by word while
    // it is met; its width then adds the same widths in another grouping,
    // whose float sum may end a pixel apart.)
    EXPECT_NEAR(editor->horizontalScrollBar()->maximum(), fresh.editor->horizontalScrollBar()->maximum(), 1);
  }
}

}  // namespace
