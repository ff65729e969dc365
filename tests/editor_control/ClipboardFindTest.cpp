/*
 * Covers copy, cut, paste, dragging out, the contextual menu and Find. The clipboard tests share
 * the application's one clipboard, so each puts there what it relies on, and they compare the text
 * held inside the editor with what other programs would receive. Tests that undo call WithUndo
 * before they edit. The Find tests call the search directly and expect a character index, or -1
 * for no match.
 */
#include "tests/editor_control/EditorHarness.h"

#include <QClipboard>
#include <QDrag>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <functional>

using EditorTesting::EditorHarness;

namespace {

class Clipboard : public EditorHarness {
 protected:
  QClipboard* clipboard() { return QGuiApplication::clipboard(); }
};

TEST_F(Clipboard, CopyAndCutTakeTheSelectionAndPasteInsertsAsCopied) {
  WithUndo();
  editor->SetText(QStringLiteral("alpha beta"));
  Select(6, 4);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard()->text(), QStringLiteral("beta"));
  Select(0, 6);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(clipboard()->text(), QStringLiteral("alpha "));
  EXPECT_EQ(Text(), QStringLiteral("beta"));
  // The cut left "beta"; with the caret at its end the paste appends "alpha " with its trailing
  // space.
  editor->SetCaretPos(4);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("betaalpha "));
}

TEST_F(Clipboard, CutAndCopyWithNothingSelectedLeaveTheClipboardAlone) {
  clipboard()->setText(QStringLiteral("kept"));
  editor->SetText(QStringLiteral("abc"));
  editor->Cut();
  editor->Copy();
  EXPECT_EQ(clipboard()->text(), QStringLiteral("kept"));
  EXPECT_EQ(Text(), QStringLiteral("abc"));
}

TEST_F(Clipboard, PasteKeepsLeadingWhiteSpaceEvenWithDrawnIndentation) {
  // The case means something only while indentation is drawn by the editor, so that is required
  // first.
  ASSERT_TRUE(editor->IndentVisually());
  clipboard()->setText(QStringLiteral("    four\n  two"));
  editor->Paste();
  EXPECT_EQ(Text(), QStringLiteral("    four\r  two"));
}

TEST_F(Clipboard, TheNulCharacterTravelsAsU0001InsideTheEditor) {
  // The length is passed because fromUtf16 would otherwise stop at the NUL and give just "a".
  clipboard()->setText(QString::fromUtf16(u"a\0b", 3));
  editor->Paste();
  EXPECT_EQ(Text(), QString::fromUtf16(u"a\u0001b"));
  editor->SelectAll();
  editor->Copy();
  EXPECT_EQ(clipboard()->text(), QString::fromUtf16(u"a\0b", 3));
}

// Whatever way the selection leaves, other programs get LF where the code
// editor ends lines with its inner CR, a CR LF the text came with, and NUL
// for the inner U+0001; a plain text area hands out its exact characters.
TEST_F(Clipboard, TextLeavesWithTheDocumentsLineEndsAndNul) {
  // One way of getting text into the editor, run by `fill`, and the exact bytes that must come out
  // of it by every route.
  struct Case {
    const char* name;
    bool plain;  // a plain text area, which keeps the line ends it was given
    std::function<void()> fill;
    QByteArray out;
  };
  // These helpers return a closure that runs later, in the loop below. It holds its own copy of
  // `t`, since the reference would dangle once the table is built.
  const auto typed = [this](const QString& t) { return [this, t] { Type(t); }; };
  const auto pasted = [this](const QString& t) {
    return [this, t] {
      clipboard()->setText(t);
      editor->Paste();
    };
  };
  const auto set = [this](const QString& t) { return [this, t] { editor->SetText(t); }; };
  // A CR LF survives only when set as the whole text: "ab\r\ncd\rx" leaves with its CR LF intact
  // and its lone CR as LF, while a pasted CR LF leaves as LF.
  const Case cases[] = {
      {"typed Return", false, typed(QStringLiteral("select 1\nfrom t")), QByteArray("select 1\nfrom t")},
      {"pasted LF", false, pasted(QStringLiteral("ab\ncd\n")), QByteArray("ab\ncd\n")},
      {"pasted CR LF", false, pasted(QStringLiteral("ab\r\ncd")), QByteArray("ab\ncd")},
      {"pasted lone CR", false, pasted(QStringLiteral("ab\rcd")), QByteArray("ab\ncd")},
      {"set with LF", false, set(QStringLiteral("ab\ncd")), QByteArray("ab\ncd")},
      {"set with CR LF", false, set(QStringLiteral("ab\r\ncd\rx")), QByteArray("ab\r\ncd\nx")},
      {"a NUL", false, pasted(QString::fromUtf16(u"ab\0c\nd", 6)), QByteArray("ab\0c\nd", 6)},
      {"plain, typed Return", true, typed(QStringLiteral("ab\ncd")), QByteArray("ab\ncd")},
      {"plain, set with lone CR", true, set(QStringLiteral("ab\rcd\r\n")), QByteArray("ab\rcd\r\n")},
  };
  WithUndo();
  QMimeData dragged;
  // Stands in for the real drag and reports that nothing took the drop. The text is copied out
  // because the drag owns its mime data.
  DerizeVizo::Editor::SetDragRunnerForTesting([&](QDrag& drag) {
    dragged.setText(drag.mimeData()->text());
    return Qt::IgnoreAction;
  });
  // Raw bytes are compared, so a NUL or a kept CR shows up exactly.
  const auto bytes = [&] { return clipboard()->mimeData()->data(QStringLiteral("text/plain")); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again before each route, since a cut empties the text and a paste case overwrites the
    // clipboard. The line end setting is made before the text goes in, because it decides what an
    // insertion keeps.
    const auto fill = [&] {
      editor->SetText(QString());
      editor->KeepInsertedLineEnds = c.plain;
      now += 1;
      c.fill();
      editor->SelectAll();
    };
    fill();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(bytes(), c.out) << "copy";
    fill();
    // Cleared after filling, so that neither the earlier copy nor a paste case's own text can pass
    // for the menu's result.
    clipboard()->clear();
    QMenu menu;
    editor->BuildContextualMenu(menu, 0, 0);
    for (QAction* a : menu.actions())
      if (a->text() == QStringLiteral("&Copy")) a->trigger();
    EXPECT_EQ(bytes(), c.out) << "the menu's Copy";
    fill();
    dragged.clear();
    // The press lands inside the selection, so the movement drags the text instead of selecting
    // anew.
    Press(At(1));
    Move(At(1) + QPoint(10, 0));
    Release(At(1) + QPoint(10, 0));
    EXPECT_EQ(dragged.text().toUtf8(), c.out) << "drag";
    fill();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(bytes(), c.out) << "cut";
    EXPECT_EQ(Text(), QString());
  }
  // The runner is static and refers to the local `dragged`, so it must be removed before this test
  // returns.
  DerizeVizo::Editor::SetDragRunnerForTesting(nullptr);
  editor->KeepInsertedLineEnds = false;
}

TEST_F(Clipboard, APasteIsItsOwnUndoStep) {
  WithUndo();
  Type(QStringLiteral("ab"));
  now += 1;
  clipboard()->setText(QStringLiteral("XY"));
  editor->Paste();
  EXPECT_EQ(Text(), QStringLiteral("abXY"));
  // One Undo takes back the paste and leaves the typed "ab".
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("ab"));
}

// A line of hundreds of thousands of characters pasted with Ctrl+V into an
// empty code editor leaves the caret at its end, where the view then stands:
// the line is drawn there before it is highlighted and after, the caret
// where its words reach, typing goes on after it, and Undo takes the paste
// back whole.
TEST_F(Clipboard, ALongLinePastedWithCtrlVShowsItsEndAndUndoesWhole) {
  ShowAs("json", QString());
  WithUndo();
  QString line = QStringLiteral("[");
  // Whole objects are added until the length reaches 300000, and arg() fills both places marked %1
  // with the same number.
  for (int i = 0; line.size() < 300000; ++i)
    line += QStringLiteral("{\"id\":%1,\"name\":\"caf\u00e9 %1\",\"ok\":true},").arg(i);
  line += QStringLiteral("{}]");
  clipboard()->setText(line);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(), line);
  EXPECT_EQ(Caret(), line.size());
  // Counts the dark pixels on one pixel row, half a text height above the caret's y. The clamp
  // keeps that row inside the image.
  const auto inkOnRow = [&](const QImage& image) {
    const int y = static_cast<int>(CaretAt(Caret()).second - editor->TextHeight() / 2);
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, std::clamp(y, 0, image.height() - 1))) < 128;
    return dark;
  };
  const double viewWidth = editor->viewport()->width();
  const QImage plain = Paint();
  const double plainX = CaretAt(Caret()).first;
  EXPECT_GE(plainX, 0);
  EXPECT_LE(plainX, viewWidth);
  EXPECT_GT(inkOnRow(plain), 10);
  bool done = false;
  editor->Events.HighlightingComplete = [&] { done = true; };
  // The bound on the rounds makes highlighting that never completes fail the assertion below
  // instead of hanging the run.
  for (int i = 0; i < 200000 && !done; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Dropped before the assertion, which may return early, because the handler refers to the local
  // `done`.
  editor->Events.HighlightingComplete = nullptr;
  ASSERT_TRUE(done);
  const QImage highlighted = Paint();
  const double highlightedX = CaretAt(Caret()).first;
  EXPECT_GE(highlightedX, 0);
  EXPECT_LE(highlightedX, viewWidth);
  EXPECT_GT(inkOnRow(highlighted), 10);
  // (Where the caret stands in the line, whichever way it was measured.)
  EXPECT_NEAR(plainX - Origin(), highlightedX - Origin(), 0.5);
  now += 1;
  Type(QStringLiteral("7"));
  EXPECT_EQ(Text(), line + QStringLiteral("7"));
  now += 1;
  // The first Undo removes only the "7", the second the whole paste.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), line);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), QString());
}

TEST_F(Clipboard, PasteWithoutTextChangesNothing) {
  // Allocated on the heap because the clipboard takes ownership of it.
  auto* data = new QMimeData;
  data->setData(QStringLiteral("application/octet-stream"), QByteArray("raw"));
  clipboard()->setMimeData(data);
  editor->SetText(QStringLiteral("abc"));
  editor->Paste();
  EXPECT_EQ(Text(), QStringLiteral("abc"));
  EXPECT_FALSE(editor->CanPaste());
}

TEST_F(Clipboard, EnablingFollowsTheSelectionAndReadOnly) {
  editor->SetText(QStringLiteral("abc"));
  EXPECT_FALSE(editor->CanCopy());
  EXPECT_TRUE(editor->CanSelectAll());
  Select(0, 2);
  EXPECT_TRUE(editor->CanCopy());
  EXPECT_TRUE(editor->CanCut());
  // Copying changes no text and stays enabled; cutting and clearing do not.
  editor->SetReadOnly(true);
  EXPECT_TRUE(editor->CanCopy());
  EXPECT_FALSE(editor->CanCut());
  EXPECT_FALSE(editor->CanClear());
}

TEST_F(Clipboard, TheContextualMenuOffersTheEditItemsAfterTheHostsOwn) {
  QMenu menu;
  menu.addAction(QStringLiteral("Host item"));
  editor->BuildContextualMenu(menu, 0, 0);
  QStringList captions;
  for (QAction* a : menu.actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions, (QStringList{"Host item", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
  QMenu own;
  editor->Events.ConstructContextualMenu = [](QMenu* m, qint64, qint64) {
    m->addAction(QStringLiteral("Only mine"));
    // Returning true leaves the menu to the host alone, without the editor's own items.
    return true;
  };
  editor->BuildContextualMenu(own, 0, 0);
  EXPECT_EQ(own.actions().size(), 1);
}

// ---- Find ----

class Find : public EditorHarness {};

TEST_F(Find, FindsLiteralTextForwardAndWrapsToTheStart) {
  editor->SetText(QStringLiteral("abc abc"));
  Select(0, 3);
  EXPECT_EQ(editor->Find(QStringLiteral("abc"), false, false, false, -1, true), 4);
  EXPECT_EQ(SelStart(), 4);
  EXPECT_EQ(SelLength(), 3);
  // The match at 4 is selected and nothing follows it, so without wrapping the result is -1. With
  // the wrap flag set the next call goes round to 0.
  EXPECT_EQ(editor->Find(QStringLiteral("abc"), false, false, false, -1, true), -1);
  EXPECT_EQ(editor->Find(QStringLiteral("abc"), false, true, false, -1, true), 0);
  EXPECT_EQ(SelStart(), 0);
}

TEST_F(Find, SearchTextIsLiteralAndCaseIsOptional) {
  editor->SetText(QStringLiteral("axb a.b (x)+ a\\b HELLO"));
  struct Case {
    const char* text;
    bool ignoreCase;
    qint64 at;
  };
  // Read as a pattern, "a.b" would already match "axb" at 0; taken literally it is found at 4.
  // Empty search text finds nothing, not even at the start.
  const Case cases[] = {
      {"a.b", false, 4},   {"(x)+", false, 8},   {"a\\b", false, 13},
      {"hello", true, 17}, {"hello", false, -1}, {"", false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editor->Find(QString::fromLatin1(c.text), c.ignoreCase, false, false, 0, false), c.at) << c.text;
  }
}

TEST_F(Find, OffsetsCountCharactersNotBytesOrUnits) {
  editor->SetText(QStringLiteral("\u00e9 \U0001F600 x"));
  // The emoji counts as one character, so "x" is at 4; in UTF-16 units it would be at 5 and in
  // UTF-8 bytes at 8.
  EXPECT_EQ(editor->Find(QStringLiteral("x"), false, false, false, 0, false), 4);
}

TEST_F(Find, WithoutSelectingTheSelectionStays) {
  editor->SetText(QStringLiteral("one two"));
  Select(0, 1);
  EXPECT_EQ(editor->Find(QStringLiteral("two"), false, false, false, 0, false), 4);
  EXPECT_EQ(SelStart(), 0);
  EXPECT_EQ(SelLength(), 1);
}

}  // namespace
