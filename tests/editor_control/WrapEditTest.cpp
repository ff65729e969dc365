// Typing and deleting in a long wrapped line keeps its rows as a fresh
// wrap of the whole text cuts them, whatever is typed where.

#include "tests/editor_control/EditorHarness.h"

#include <QScrollBar>
#include <QString>
#include <QVBoxLayout>

#include <vector>

using EditorTesting::EditorHarness;

namespace {

// The rows of each line of `text` in an editor just like the harness's,
// given the text at once (its vertical bar always shown).
std::vector<std::vector<qint64>> FreshRows(const QString& text) {
  QWidget window;
  window.resize(640, 400);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* editor = new DerizeVizo::Editor(&window);
  layout->addWidget(editor);
  editor->SetWrapLines(true);
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  window.show();
  QApplication::processEvents();
  editor->SetText(text);
  std::vector<std::vector<qint64>> rows;
  for (qint64 line = 0; line < editor->LineCount(); ++line) rows.push_back(editor->RowStartsForTesting(line));
  return rows;
}

class WrapEdit : public EditorHarness {
 protected:
  std::vector<std::vector<qint64>> Rows() {
    std::vector<std::vector<qint64>> rows;
    for (qint64 line = 0; line < editor->LineCount(); ++line) rows.push_back(editor->RowStartsForTesting(line));
    return rows;
  }
};

struct Step {
  const char* name;
  qint64 at;  // -1: the text's end; with a row, from that row's start
  int row = -1;
  QString typed;  // typed there; "\b" a Backspace, "\x7F" a Delete
};

TEST_F(WrapEdit, EditsInALongLineGiveTheRowsOfAFreshWrap) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;
  const QString texts[] = {
      u"lorem ipsum dolor sit amet, consectetur adipiscing elit "_qs.repeated(60),
      (u"e\u0301 word"_qs + family + u" \u1100\u1161\u11A8 "_qs).repeated(150),
  };
  const std::vector<Step> steps = {
      {"a letter in the middle", 700, -1, u"x"_qs},
      {"a Backspace in the middle", 701, -1, u"\b"_qs},
      {"a letter at the start", 0, -1, u"y"_qs},
      {"a Delete at the start", 0, -1, u"\x7F"_qs},
      {"a letter at the end", -1, -1, u"z"_qs},
      {"a Backspace at the end", -1, -1, u"\b"_qs},
      {"a blank", 300, -1, u" "_qs},
      {"a mark", 305, -1, u"\u0301"_qs},
      {"a word at a row's start", 0, 3, u"start"_qs},
      {"a Backspace at a row's start", 0, 5, u"\b"_qs},
      {"a line end in the middle", 900, -1, u"\n"_qs},
      {"taken back with Backspace", 901, -1, u"\b"_qs},
  };
  editor->SetWrapLines(true);
  // (A bar that comes and goes with the rows would change the width.)
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QApplication::processEvents();
  for (const QString& text : texts) {
    editor->SetText(text);
    Paint();
    ASSERT_GT(Rows().front().size(), 10u);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      qint64 at = step.at < 0 ? editor->TextLength() : step.at;
      if (step.row >= 0) at = editor->RowStartsForTesting(0)[static_cast<size_t>(step.row)] + step.at;
      editor->SetSelectionLength(0);
      editor->SetCaretPos(at);
      if (step.typed == u"\b"_qs)
        Key(Qt::Key_Backspace);
      else if (step.typed == u"\x7F"_qs)
        Key(Qt::Key_Delete);
      else
        Commit(step.typed);
      Paint();
      EXPECT_EQ(Rows(), FreshRows(Text()));
    }
  }
}

// A wrapping view does not measure its longest line (it never scrolls
// sideways); switching wrapping off measures it, so the text can be
// scrolled to its end.
TEST_F(WrapEdit, SwitchingWrappingOffMeasuresTheLongestLine) {
  editor->SetWrapLines(true);
  editor->SetText(u"a long line of words "_qs.repeated(100));
  Paint();
  editor->SetText(u"another long line, longer than the first "_qs.repeated(100));
  Paint();
  editor->SetWrapLines(false);
  Paint();
  QApplication::processEvents();
  const double lineWidth = editor->XPosForOffset(editor->PrivateLines()->GetLine(0).get(), editor->TextLength());
  EXPECT_GE(editor->horizontalScrollBar()->maximum() + editor->viewport()->width(), static_cast<int>(lineWidth));
}

}  // namespace
