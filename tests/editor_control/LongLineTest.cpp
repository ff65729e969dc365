// Typing into a very long line re-tokenizes only around the caret: what the
// editor then shows must be what an editor given the same text shows.

#include "tests/editor_control/EditorHarness.h"

#include "editor/control/CodeEditors.h"
#include "editor/model/CompactRuns.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineHighlighter.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "editor/model/TextLine.h"
#include "tests/support/WaitScale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

using EditorTesting::EditorHarness;

namespace {

// Minified JSON on one line: nested objects, strings with escapes and
// braces, numbers, literals.
QString LongJson() {
  QString s = QStringLiteral("[");
  for (int i = 0; s.size() < 60000; ++i) {
    if (i > 0) s += QLatin1Char(',');
    s += QStringLiteral(
             "{\"id\":%1,\"name\":\"Customer %1 \\\"q\\\"\",\"geo\":[51.%1,-0.5e3],\"ok\":%2,"
             "\"note\":\"{not: [a key]} \\\\ end\",\"sub\":{\"k\":null}}")
             .arg(i)
             .arg(i % 2 ? QStringLiteral("true") : QStringLiteral("false"));
  }
  return s + QLatin1Char(']');
}

class LongLine : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
  }
  // Lets the highlighter finish: its run has ended with no line waiting and
  // every line highlighted whole, the long line's width is measured whole
  // (not guessed from its start, which would place the view elsewhere), and
  // what the end sent has arrived. How many turns that takes depends on the
  // machine's load; the time bound is reached only by work that never ends.
  static void Settle(DerizeVizo::Editor* e) {
    const auto finished = [e] {
      if (e->WorkLeftForTesting()) return false;
      DerizeVizo::LineHighlighter* highlighter = e->PrivateHighlighter();
      if (highlighter == nullptr) return true;
      if (highlighter->IsRunning() || highlighter->ChangedLines->RangeCount() > 0) return false;
      const auto lines = e->PrivateLines();
      for (qint64 i = 0; i < lines->Count(); ++i) {
        const auto line = lines->GetLine(i);
        if (!line->IsHighlighted() || line->HighlightUnfinished()) return false;
      }
      return true;
    };
    QElapsedTimer clock;
    clock.start();
    while (!finished() && clock.elapsed() < TestTiming::Scaled(120000))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(finished()) << "the highlighting did not end";
    // The end's notices (queued) and the redraw they ask for.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
};

// The runs of a line as the editor paints them.
QStringList Runs(DerizeVizo::Editor* e, qint64 lineIndex) {
  QStringList out;
  for (const auto& w : e->PrivateLines()->GetLine(lineIndex)->Words())
    out << QStringLiteral("%1+%2 %3 %4 %5%6%7")
               .arg(w->Offset())
               .arg(w->Length())
               .arg(w->Type)
               .arg(w->TextColor, 0, 16)
               .arg(w->Bold)
               .arg(w->Italic)
               .arg(w->Underline);
  return out;
}

}  // namespace

TEST_F(LongLine, TypingAndBackspaceShowWhatAFreshEditorShows) {
  // The long line opens a block that the last line closes.
  const QString text = LongJson().chopped(1) + QStringLiteral(",[\n1\n]]");
  editor->SetText(text);
  Paint();
  Settle(editor);
  // Into the middle of a string value, then past its end: a quote typed
  // there closes the string early and opens another.
  const qint64 at = text.indexOf(QStringLiteral("Customer 300 ")) + 9;
  ASSERT_GT(at, 30000);
  editor->SetCaretPos(at);
  editor->RevealOffset(at);
  Paint();
  const DerizeVizo::TextSegmentPtr early = editor->PrivateLines()->GetLine(0)->Words()[10]->Clone();
  ASSERT_GE(early->Width, 0);
  Type(QStringLiteral("ab\"c"));
  Paint();
  Key(Qt::Key_Backspace);
  Paint();
  Type(QStringLiteral("{x"));
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  Type(QStringLiteral("7"));
  const QImage typed = Paint();
  Settle(editor);
  const QImage settled = Paint();

  // Another editor, set up alike and given the resulting text.
  QWidget window;
  window.resize(640, 400);
  auto* fresh = new DerizeVizo::Editor(&window);
  fresh->resize(editor->size());
  CodeEditors::Setup(fresh, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
  window.show();
  fresh->SetText(editor->Text());
  fresh->RenderForTesting();
  Settle(fresh);
  fresh->SetCaretPos(editor->CaretPos());
  fresh->RevealOffset(editor->CaretPos());
  fresh->SetScrollPosition(editor->ScrollPosition());
  fresh->SetScrollPositionX(editor->ScrollPositionX());
  const QImage freshImage = fresh->RenderForTesting();
  Settle(fresh);

  ASSERT_EQ(editor->Text(), fresh->Text());
  // The runs before the caret were kept, not made again: still measured.
  const DerizeVizo::TextSegment& kept = *editor->PrivateLines()->GetLine(0)->Words()[10];
  EXPECT_TRUE(kept.Offset() == early->Offset() && kept.Length() == early->Length() &&
              kept.TextColor == early->TextColor && kept.Width == early->Width);
  EXPECT_EQ(Runs(editor, 0), Runs(fresh, 0));
  EXPECT_EQ(editor->PrivateLines()->GetLine(0)->Context(), fresh->PrivateLines()->GetLine(0)->Context());
  for (qint64 i = 0; i < 3; ++i) {
    const auto a = editor->PrivateLines()->GetLine(i), b = fresh->PrivateLines()->GetLine(i);
    EXPECT_EQ(a->IsBlockStart(), b->IsBlockStart()) << i;
    EXPECT_EQ(a->IsBlockEnd(), b->IsBlockEnd()) << i;
    EXPECT_EQ(a->BlockIndentation(), b->BlockIndentation()) << i;
  }
  EXPECT_TRUE(editor->PrivateLines()->GetLine(0)->IsBlockStart());
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  editor->XYAtCharPos(editor->CaretPos(), x1, y1);
  fresh->XYAtCharPos(fresh->CaretPos(), x2, y2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
  EXPECT_EQ(editor->CharPosAtXY(static_cast<qint64>(x1) + 40, static_cast<qint64>(y1)),
            fresh->CharPosAtXY(static_cast<qint64>(x2) + 40, static_cast<qint64>(y2)));
  // Painted alike, right after the keystroke and once highlighting is done.
  EXPECT_TRUE(typed == freshImage);
  EXPECT_TRUE(settled == freshImage);
}

// A line too long to be tokenized in one slice is tokenized over several:
// once highlighting is done it shows what a line tokenized at once shows,
// and the event loop kept turning meanwhile.
TEST_F(LongLine, ALineTokenizedOverSlicesEndsAsOneTokenizedAtOnce) {
  QString text = LongJson();
  while (text.size() < 400000) text = text.chopped(1) + QLatin1Char(',') + LongJson().sliced(1);
  editor->SetText(text);
  // Parts of a bounded number of steps: how many fit in a slice's time
  // depends on the machine, and a fast one walks this line in one slice.
  ASSERT_NE(editor->PrivateHighlighter(), nullptr);
  editor->PrivateHighlighter()->StepsPerPart = 2000;
  Paint();
  const auto line = editor->PrivateLines()->GetLine(0);
  // (The editor may report the end of a run that began before the text
  // came: only an end with the line highlighted counts.)
  bool done = false;
  editor->Events.HighlightingComplete = [&] { done = line->IsHighlighted() && !line->HighlightUnfinished(); };
  int turnsInParts = 0;
  for (int turns = 0; turns < 200000 && !done; ++turns) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (line->HighlightUnfinished()) ++turnsInParts;
  }
  editor->Events.HighlightingComplete = nullptr;
  ASSERT_TRUE(done);
  const QImage painted = Paint();

  // The same text tokenized in one walk, with the same definition and styles.
  DerizeVizo::GapBuffer buffer;
  buffer.SetText(text);
  DerizeVizo::TextLine once(0, buffer.Length(), 0, 4, 0, -1);
  once.Highlight(editor->SyntaxDefinition().get(), buffer, nullptr, editor->TextColor(), true);
  const auto& shown = editor->PrivateLines()->GetLine(0)->Words();
  ASSERT_EQ(shown.size(), once.Words().size());
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto& a = *shown[i];
    const auto& b = *once.Words()[i];
    ASSERT_TRUE(a.Offset() == b.Offset() && a.Length() == b.Length() && a.Type == b.Type &&
                a.TextColor == b.TextColor && a.Bold == b.Bold)
        << i;
  }
  // The event loop turned between the parts.
  EXPECT_GT(turnsInParts, 0);
  EXPECT_FALSE(painted.isNull());
}

// A long line's runs are kept packed where they can be. A line kept so must
// show and answer exactly as the same line with every run kept whole: the
// colours, the blanks shown as dots, the selection, the caret, where a click
// lands, and what typing into it shows. The line is a CSV cell of prose
// turned into one JSON string (a run for each word and each blank), with a
// word longer than a packed run holds, tabs and letters beyond ASCII.
TEST_F(LongLine, RunsKeptPackedShowAndAnswerAsRunsKeptWhole) {
  QString cell;
  const QString words[] = {QStringLiteral("lorem"), QStringLiteral("caf\u00e9"), QStringLiteral("na\u00efve"),
                           QStringLiteral("x"),     QStringLiteral("tempor\t"),  QStringLiteral("\u00e9t\u00e9")};
  for (int i = 0; cell.size() < 70000; ++i) {
    cell += words[i % 6] + (i % 11 == 10 ? QStringLiteral("\\n") : QStringLiteral(" "));
    if (i == 900) cell += QString(3000, QLatin1Char('w')) + QLatin1Char(' ');
  }
  const QString text =
      QStringLiteral("[\n  {\n    \"id\": \"1\",\n    \"text\": \"") + cell + QStringLiteral("\"\n  }\n]");

  const qint64 line = 3;
  const qint64 start = text.indexOf(QStringLiteral("\"text\""));
  const qint64 longWord = text.indexOf(QString(3000, QLatin1Char('w')));
  // What the editor shows and answers at places along the line, with a
  // selection across each place.
  struct Seen {
    QStringList runs;
    std::vector<QImage> pictures;
    std::vector<double> places;  // x and y of characters around each place
    std::vector<qint64> hits;    // the character a click beside each lands on
    bool operator==(const Seen&) const = default;
  };
  const auto look = [&] {
    Seen seen{Runs(editor, line), {}, {}, {}};
    for (const qint64 at : {start + 12, longWord + 1500, start + 20001, start + 45678, text.size() - 20}) {
      editor->ChangeSelection(at - 25, 50, false);
      editor->RevealOffset(at);
      seen.pictures.push_back(Paint());
      for (const qint64 k : {at - 7, at, at + 3}) {
        double x = 0, y = 0;
        editor->XYAtCharPos(k, x, y);
        seen.places.insert(seen.places.end(), {x, y});
        seen.hits.push_back(editor->CharPosAtXY(static_cast<qint64>(x) + 5, static_cast<qint64>(y)));
      }
    }
    return seen;
  };
  // The text highlighted, then typed into in the middle of the line (a
  // blank and a word, a quote that ends the string early, a backspace).
  const auto shown = [&](bool whole) {
    editor->KeepEveryRunWhole(whole);
    std::vector<Seen> out;
    editor->SetDisplayInvisibleCharacters(true);
    editor->SetText(text);
    Paint();
    Settle(editor);
    EXPECT_GT(editor->PrivateLines()->GetLine(line)->Length(), 70000);
    out.push_back(look());
    for (const QString& typed : {QStringLiteral(" ab"), QStringLiteral("\"")}) {
      editor->SetCaretPos(start + 30001);
      Type(typed);
      Paint();
      Settle(editor);
      out.push_back(look());
    }
    editor->SetCaretPos(start + 30001);
    Key(Qt::Key_Backspace);
    Paint();
    Settle(editor);
    out.push_back(look());
    return out;
  };
  const std::vector<Seen> packed = shown(false);
  const std::vector<Seen> whole = shown(true);
  ASSERT_EQ(packed.size(), whole.size());
  for (size_t i = 0; i < packed.size(); ++i) {
    EXPECT_EQ(packed[i].runs, whole[i].runs) << i;
    EXPECT_EQ(packed[i].places, whole[i].places) << i;
    EXPECT_EQ(packed[i].hits, whole[i].hits) << i;
    EXPECT_TRUE(packed[i].pictures == whole[i].pictures) << i;
  }
  EXPECT_NE(packed[0].pictures, packed[1].pictures);
}
