#include "tests/editor_control/EditorHarness.h"
#include "tests/support/ToolkitRow.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

const QString kHebrew =
    u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D0\u05D7\u05EA \u05E9\u05EA\u05D9\u05D9\u05DD "_qs;
const QString kArabic =
    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0643\u064A\u0641 "_qs;
const QString kMixed = u"abc \u0645\u0631\u062D\u0628\u0627 def 123 \u0643\u064A\u0641 (x) "_qs;

QString RowOf(const QString& words, int length) {
  QString row;
  while (row.size() < length) row += words;
  return row.left(length);
}

class RightToLeft : public EditorHarness {
 protected:
  // The toolkit's layout of a whole row in the editor's font.
  std::unique_ptr<ToolkitRow> Whole(const QString& text) {
    return std::make_unique<ToolkitRow>(text, QFont(editor->EditorFont(), &surface));
  }
  // Where the row's text begins in the view.
  double CaretX(qint64 offset) {
    double x = 0, y = 0;
    editor->XYAtCharPos(offset, x, y);
    return x;
  }
  QImage surface{8, 8, QImage::Format_ARGB32};
};

}  // namespace

// The caret before each character stands where the toolkit's layout of the
// whole row puts it (a right-to-left word's first letter at its right end),
// on a row of the code editor and on a wrapped row alike.
TEST_F(RightToLeft, TheCaretStandsWhereTheToolkitPutsIt) {
  struct Case {
    const char* name;
    QString text;
  };
  const Case cases[] = {
      {"hebrew", RowOf(kHebrew, 20)},
      {"arabic", RowOf(kArabic, 20)},
      {"latin and arabic", RowOf(kMixed, 73)},
      {"latin and arabic, short", RowOf(kMixed, 40)},
      {"json value", u"{\"msg\": \""_qs + RowOf(kHebrew, 40) + u"\"}"_qs},
      {"a long hebrew line", RowOf(kHebrew, 300)},
  };
  for (const bool wrap : {false, true}) {
    for (const Case& c : cases) {
      if (wrap && c.text.size() > 40) continue;  // (one row)
      SCOPED_TRACE(std::string(c.name) + (wrap ? ", wrapped" : ""));
      editor->SetWrapLines(wrap);
      editor->SetText(c.text);
      Paint();
      const auto whole = Whole(c.text);
      int wrong = 0;
      for (int p = 0; p <= c.text.size(); ++p) {
        if (!whole->layout.isValidCursorPosition(p)) continue;
        const double expected = std::trunc(Origin() + whole->line.cursorToX(p));
        if (std::abs(CaretX(p) - expected) > 0 && ++wrong <= 3)
          ADD_FAILURE() << "caret before " << p << " at " << CaretX(p) << ", not " << expected;
      }
    }
  }
}

// A click just past the middle of a character puts the caret where the
// toolkit's layout says, in a row of right-to-left words and in a mixed one;
// arrow keys still step through the characters in their own order.
TEST_F(RightToLeft, AClickLandsWhereTheToolkitSaysAndArrowsStepInOrder) {
  for (const QString& text : {RowOf(kHebrew, 30), RowOf(kMixed, 40)}) {
    SCOPED_TRACE(text.toStdString());
    editor->SetText(text);
    Paint();
    const auto whole = Whole(text);
    const int y = At(0).y();
    for (int p = 0; p < text.size(); p += 3) {
      const double lead = whole->line.cursorToX(p), trail = whole->line.cursorToX(p, QTextLine::Trailing);
      if (lead == trail) continue;
      const int x = static_cast<int>(std::floor(Origin() + lead + 0.6 * (trail - lead)));
      now += 1000;
      Click(QPoint(x, y));
      EXPECT_EQ(Caret(), whole->line.xToCursor(x - Origin())) << "click at " << x;
    }
  }
  editor->SetText(RowOf(kHebrew, 12));
  Select(0, 0);
  for (const qint64 expected : {1, 2, 3}) {
    Key(Qt::Key_Right);
    EXPECT_EQ(Caret(), expected);
  }
  Key(Qt::Key_Left);
  EXPECT_EQ(Caret(), 2);
}

// Characters selected with Shift and the arrows are filled where they are
// drawn: across a change of direction, in the spans the toolkit's own
// selection of them takes.
TEST_F(RightToLeft, ASelectionFillsWhereItsCharactersAreDrawn) {
  const QString text = RowOf(kMixed, 40);
  editor->SetText(text);
  Paint();
  const auto whole = Whole(text);
  // (Part of an Arabic word, the blank after it and a Latin letter: the
  // word's end stands left, the blank and letter right of its first letter.)
  Select(5, 0);
  for (int i = 0; i < 6; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(SelStart(), 5);
  ASSERT_EQ(SelLength(), 6);
  const QImage image = Paint();
  // The toolkit's selection of the same characters, read along the row's top.
  const QImage reference = whole->Selected(image.width(), Origin(), 5, 11);
  double x = 0, bottom = 0;
  editor->XYAtCharPos(0, x, bottom);
  const int top = static_cast<int>(bottom - editor->TextHeight()) + 1;
  // (Filled where either of the row's two top lines is: a letter's ascender
  // may reach one.)
  const auto filled = [&](int column, const QColor& fill) {
    return image.pixelColor(column, top) == fill || image.pixelColor(column, top - 1) == fill;
  };
  int first = 0;
  while (first < reference.width() && reference.pixelColor(first, 1) != QColor(Qt::red)) ++first;
  const QColor fill = image.pixelColor(first + 1, top);
  ASSERT_NE(fill, image.pixelColor(image.width() - 5, top));  // (the selection has a colour of its own)
  int spans = 0, differing = 0;
  for (int column = editor->LineNumberOffset(); column < image.width() - 1; ++column) {
    const bool expected = reference.pixelColor(column, 1) == QColor(Qt::red);
    if (expected && reference.pixelColor(column - 1, 1) != QColor(Qt::red)) ++spans;
    // (A column on the edge of a span may go either way.)
    if (expected != filled(column, fill) && reference.pixelColor(column - 1, 1) == reference.pixelColor(column + 1, 1))
      ++differing;
  }
  EXPECT_EQ(spans, 2);
  EXPECT_EQ(differing, 0);
}

// A long isolate of Hebrew or an unclosed override of Latin puts the caret
// where one layout of the whole row does, in a fixed-pitch and in a
// proportional font (whose Latin forced right to left loses its kerning).
TEST_F(RightToLeft, LongIsolatesAndOverridesPutTheCaretWhereTheToolkitDoes) {
  struct Case {
    const char* name;
    QString text;
  };
  const Case cases[] = {
      {"an isolate", u"a \u2067"_qs + RowOf(kHebrew, 4990) + u"\u2069 b"_qs},
      {"an unclosed override", u"a \u202E"_qs + RowOf(u"lorem ipsum dolor sit amet "_qs, 4990)},
  };
  for (const char* font : {"Menlo", "System"}) {
    editor->SetFontName(QString::fromLatin1(font));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(font) + ", " + c.name);
      editor->SetText(c.text);
      Paint();
      const auto whole = Whole(c.text);
      int wrong = 0;
      // (Places spread over the row and its pieces' ends.)
      for (int p = 0; p <= c.text.size(); p += p % 2048 < 2040 ? 97 : 1) {
        if (!whole->layout.isValidCursorPosition(p)) continue;
        const double expected = std::trunc(Origin() + whole->line.cursorToX(p));
        if (std::abs(CaretX(p) - expected) > 1.5 && ++wrong <= 3)
          ADD_FAILURE() << "caret before " << p << " at " << CaretX(p) << ", not " << expected;
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// A wrapped line goes on reading inside an override opened on a row before:
// every row of a long override of Latin reads right to left, the caret
// before each later character further left (but before a blank left
// hanging at the row's end); after the override is closed, its Latin reads
// left to right again.
TEST_F(RightToLeft, WrappedRowsReadInsideAnOverrideOpenedBefore) {
  editor->SetWrapLines(true);
  const QString forced = RowOf(u"lorem ipsum dolor sit amet "_qs, 3000);
  const QString text = u"a \u202E"_qs + forced + u"\u202C"_qs + RowOf(u" consectetur adipiscing"_qs, 300);
  editor->SetText(text);
  Paint();
  const qint64 closed = 3 + forced.size();
  std::vector<std::pair<double, double>> at;  // x and y of the caret before each character
  for (qint64 p = 0; p <= text.size(); ++p) {
    double x = 0, y = 0;
    editor->XYAtCharPos(p, x, y);
    at.emplace_back(x, y);
  }
  int rows = 1, wrong = 0;
  // (From the place after the override's first letter, whose place before
  // stands where the text before the override ends; the closing character
  // is passed over likewise.)
  for (qint64 p = 5; p < text.size(); ++p) {
    const auto [x, y] = at[static_cast<size_t>(p)];
    const auto [lastX, lastY] = at[static_cast<size_t>(p - 1)];
    if (y != lastY) ++rows;
    const bool hanging = text[p] == QLatin1Char(' ') && at[static_cast<size_t>(p + 1)].second != y;
    if (y != lastY || hanging || p == closed || p == closed + 1) continue;
    if ((p <= closed ? x >= lastX : x <= lastX) && ++wrong <= 3)
      ADD_FAILURE() << "the caret before " << p << " at " << x << " after " << lastX;
  }
  EXPECT_GT(rows, 20);
  EXPECT_EQ(wrong, 0);
}
