#include "editor/control/CodeEditors.h"
#include "tests/editor_control/EditorHarness.h"

#include <QScrollBar>

#include <random>
#include <string>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

// A minified JSON document with Hebrew keys and Arabic values, about
// `length` characters.
QString MixedJson(int length) {
  QString json = u"{"_qs;
  for (int i = 0; json.size() < length; ++i)
    json +=
        u"\"\u05DE\u05E4\u05EA\u05D7%1\":\"\u05E2\u05E8\u05DA %1 \u05E9\u05DC\",\"\u0645\u0641\u062A\u0627\u062D%1\":["
        u"%1,\"\u0642\u064A\u0645\u0629 %1\", true],"_qs.arg(i);
  return json + u"\"end\":true}"_qs;
}

class EditedRows : public EditorHarness {
 protected:
  // Until the highlighter has gone over what the last edits changed.
  void Settle() {
    bool done = false;
    editor->Events.HighlightingComplete = [&] { done = true; };
    for (int i = 0; i < 2000 && !done; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    editor->Events.HighlightingComplete = nullptr;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    Paint();
  }
  // The view at each place the scroll bars reach, a view's width or height
  // apart, and at their ends; and how far they reach.
  std::vector<QImage> Views() {
    QScrollBar* across = editor->horizontalScrollBar();
    QScrollBar* down = editor->verticalScrollBar();
    std::vector<QImage> views;
    for (QScrollBar* bar : {across, down}) {
      for (int at = 0;; at = std::min(at + 600, bar->maximum())) {
        across->setValue(0);
        down->setValue(0);
        bar->setValue(at);
        Paint();
        views.push_back(Paint());
        if (at == bar->maximum()) break;
      }
    }
    QImage reach(2, 1, QImage::Format_ARGB32);
    reach.setPixel(0, 0, static_cast<QRgb>(across->maximum()));
    reach.setPixel(1, 0, static_cast<QRgb>(down->maximum()));
    views.push_back(reach);
    return views;
  }
};

}  // namespace

// A mixed row edited key by key (brackets, quotes, embeddings, overrides,
// isolates, paragraph separators, tabs, letters of both directions and digits
// typed at random places, erased, undone) draws, once highlighted, as the
// same text loaded afresh: in every view the scroll bars reach, and they
// reach as far. Rows shorter and longer than a piece, in every kind of
// editor.
TEST_F(EditedRows, AnEditedRowDrawsAsTheSameRowLoadedAfresh) {
  const QString typed[] = {
      u"\u05E9\u05DC\u05D5\u05DD"_qs,
      u"\u0645\u0631\u062D\u0628\u0627"_qs,
      u"ok"_qs,
      u" "_qs,
      u"12"_qs,
      u"\""_qs,
      u":"_qs,
      u","_qs,
      u"("_qs,
      u")"_qs,
      u"["_qs,
      u"]"_qs,
      u"{"_qs,
      u"}"_qs,
      u"\u2067"_qs,
      u"\u2066"_qs,
      u"\u2069"_qs,
      u"\t"_qs,
      u"\u202B"_qs,
      u"\u202E"_qs,
      u"\u202C"_qs,
      u"\u2029"_qs,
  };
  for (const char* kind : {"plain", "wrapping", "json", "markdown"}) {
    for (const int length : {300, 3000}) {
      const std::string k = kind;
      SCOPED_TRACE(k + ", " + std::to_string(length));
      std::mt19937 random(static_cast<unsigned>(length + k.size()));
      editor->setFocus();
      if (k == "json" || k == "markdown") {
        CodeEditors::Setup(editor, QString::fromLatin1(kind), QStringLiteral("Menlo"), 12, true, true);
      } else {
        WithUndo();
        editor->SetBackColor(DerizeVizo::RGB(255, 255, 255));
        editor->SetTextColor(DerizeVizo::RGB(0, 0, 0));
      }
      editor->SetWrapLines(k == "wrapping");
      // (The longer rows with their blanks and tabs shown.)
      editor->SetDisplayInvisibleCharacters(length > 1000);
      editor->SetText(MixedJson(length));
      Settle();
      for (int step = 0; step < 80; ++step) {
        // (Mostly near the start, where the first views show it.)
        const qint64 room = step % 2 ? editor->TextLength() : std::min<qint64>(editor->TextLength(), 200);
        editor->SetCaretPos(static_cast<qint64>(random() % static_cast<unsigned>(room + 1)));
        const unsigned pick = random() % 10;
        if (pick < 6)
          Type(typed[random() % std::size(typed)]);
        else if (pick < 8)
          Key(Qt::Key_Backspace);
        else
          Key(Qt::Key_Z, Qt::ControlModifier);
        Paint();
        if (step % 8 == 0) Settle();
      }
      Settle();
      // (No caret in the views.)
      editor->clearFocus();
      const QString edited = Text();
      const std::vector<QImage> before = Views();
      editor->SetText(edited);
      Settle();
      const std::vector<QImage> after = Views();
      ASSERT_EQ(before.size(), after.size());
      EXPECT_EQ(before.back(), after.back()) << "the scroll bars reach otherwise";
      for (size_t v = 0; v + 1 < before.size(); ++v) {
        int differing = 0;
        for (int y = 0; y < before[v].height(); ++y)
          for (int x = 0; x < before[v].width(); ++x) differing += before[v].pixel(x, y) != after[v].pixel(x, y);
        EXPECT_EQ(differing, 0) << "view " << v;
      }
    }
  }
}
