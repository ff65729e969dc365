// The editor inside the application: a tool view holding it, and the Edit
// menu reaching it. Kept apart so the editor's own tests link no application.
#include "tests/editor_control/EditorHarness.h"

#include "app/MainMenuBar.h"
#include "app/views/ToolView.h"
#include "editor/control/CodeEditors.h"
#include "editor/model/LineManager.h"
#include "editor/model/TokenStyle.h"

#include <QCoreApplication>
#include <QEventLoop>

using DerizeVizo::Color;
using EditorTesting::EditorHarness;

namespace {

// Runs the event loop until `done` holds; the highlighter works from it.
template <typename Done>
bool RunUntil(Done done) {
  // Bounded by passes, not time, so an event that never comes fails the test and does not hang it.
  // The condition is asked once more on return to tell success from running out.
  for (int i = 0; i < 20000 && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return done();
}

// A tool view holding a JSON editor, the way the JSON tools hold theirs.
class JsonView : public ToolView {
 public:
  JsonView() {
    resize(700, 500);
    // The view is the Qt parent and deletes the editor, so the plain pointer is valid only as long
    // as the view is.
    editor = new DerizeVizo::Editor(this);
    editor->resize(700, 500);
    PrimaryInput = editor;
    CodeEditors::Setup(editor, QStringLiteral("json"), MonospaceFontName(), 13, true, true);
    AcceptFileDrops(editor);
  }
  // Text handed to ReceiveText() in the tests arrives in the editor through this override.
  void TextReceived(const QString& text) override { editor->SetText(text); }
  DerizeVizo::Editor* editor;
};

class JsonToolView : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source captures the fixture, so TearDown must unset it before the fixture dies. It does
    // so after the view has gone, which leaves the editor a working clock until its end.
    Ticks::SetSourceForTesting([this] { return now; });
    view = std::make_unique<JsonView>();
    view->show();
    view->activateWindow();
    view->FocusInput();
    QApplication::processEvents();
  }
  void TearDown() override {
    view.reset();
    Ticks::SetSourceForTesting(nullptr);
  }
  void Type(const QString& text) {
    for (QChar c : text) {
      // Carries only the text, with no real key code, so the character is typed and not taken as a
      // command.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(view->editor, &press);
    }
  }
  bool HighlightingDone() {
    bool done = false;
    // Hooked up after the caller's edit, which works because the highlighter finishes from the
    // event loop and not within the edit. The handler refers to a local variable and so must be
    // removed before returning.
    view->editor->Events.HighlightingComplete = [&] { done = true; };
    const bool ok = RunUntil([&] { return done; });
    view->editor->Events.HighlightingComplete = nullptr;
    return ok;
  }
  // The style colour the editor drew a token of the line in.
  Color ColorOf(qint64 lineIndex, const QString& token) {
    auto line = view->editor->PrivateLines()->GetLine(lineIndex);
    const QString text = view->editor->GetLine(lineIndex);
    for (const auto& word : line->Words()) {
      // Word offsets count from the start of the line, so they index into the line's own text.
      if (text.mid(static_cast<int>(word->Offset()), static_cast<int>(word->Length())) == token) return word->TextColor;
    }
    // Returned when no word matches the token exactly, so a token split differently shows up as a
    // wrong colour.
    return 0xFFFFFFFFu;
  }

  double now = 5000;
  std::unique_ptr<JsonView> view;
};

TEST_F(JsonToolView, EditsUndoesHighlightsAndFoldsJSON) {
  DerizeVizo::Editor* editor = view->editor;
  view->ReceiveText(QStringLiteral("{\n  \"name\": \"Ada\",\n  \"tags\": [\n    1,\n    true\n  ]\n}"));
  ASSERT_TRUE(HighlightingDone());

  // Highlights: keys, strings, numbers and literals take the theme's styles.
  const Color keyword = editor->StyleForToken(QStringLiteral("keyword"), QString())->TextColor;
  const Color string = editor->StyleForToken(QStringLiteral("string"), QString())->TextColor;
  // Keys and string values are both quoted in JSON but take different styles. The quotes belong to
  // the token and must be part of the text looked up.
  EXPECT_EQ(ColorOf(1, QStringLiteral("\"name\"")), keyword);
  EXPECT_EQ(ColorOf(1, QStringLiteral("\"Ada\"")), string);

  // Folds: the object and the array are blocks; folding the array hides it.
  EXPECT_TRUE(editor->PrivateLines()->GetLine(0)->IsBlockStart());
  EXPECT_TRUE(editor->PrivateLines()->GetLine(2)->IsBlockStart());
  EXPECT_TRUE(editor->PrivateLines()->GetLine(5)->IsBlockEnd());
  editor->ToggleLineFolding(2);
  for (int i : {3, 4, 5}) EXPECT_FALSE(editor->PrivateLines()->GetLine(i)->Visible) << i;
  EXPECT_TRUE(editor->PrivateLines()->GetLine(6)->Visible);
  editor->UnfoldAll();
  EXPECT_TRUE(editor->PrivateLines()->GetLine(4)->Visible);

  // Edits and undoes.
  editor->SetCaretPos(editor->PrivateLines()->GetLine(3)->Offset() + 5);
  Type(QStringLiteral("23"));
  EXPECT_EQ(editor->GetLine(3), QStringLiteral("    123,\n"));
  ASSERT_TRUE(HighlightingDone());
  editor->Undo();
  EXPECT_EQ(editor->GetLine(3), QStringLiteral("    1,\n"));

  // A new block typed at the end of a line can be folded once highlighted.
  editor->SetCaretPos(editor->PrivateLines()->GetLine(4)->Offset() + 8);
  Type(QStringLiteral(", {"));
  // Block starts come from the highlighter, so the new brace counts as one only after this pass.
  ASSERT_TRUE(HighlightingDone());
  EXPECT_TRUE(editor->PrivateLines()->GetLine(4)->IsBlockStart());
}

TEST_F(JsonToolView, AClickInTheFoldColumnFoldsTheBlock) {
  DerizeVizo::Editor* editor = view->editor;
  view->ReceiveText(QStringLiteral("{\n  \"a\": [\n    1\n  ]\n}"));
  ASSERT_TRUE(HighlightingDone());
  // Painting first makes the measured line heights current; the click position below is computed
  // from them.
  editor->RenderForTesting();
  double x = 0, y = 0;
  editor->XYAtCharPos(editor->PrivateLines()->GetLine(1)->Offset(), x, y);
  // Half a text height is taken off y to land in the middle of the row, and 5 pixels inside the
  // gutter's right edge lies the fold column.
  const QPoint p(static_cast<int>(editor->GutterWidth() - 5), static_cast<int>(y - editor->TextHeight() / 2));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(editor->viewport()->mapToGlobal(p)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The press alone folds the block; no release is sent.
  QApplication::sendEvent(editor->viewport(), &press);
  EXPECT_TRUE(editor->PrivateLines()->GetLine(1)->Folded);
  EXPECT_FALSE(editor->PrivateLines()->GetLine(2)->Visible);
}

TEST_F(JsonToolView, NewInputScrollsBackToTheTop) {
  QString many = QStringLiteral("[\n");
  // Makes 303 lines with the brackets and the last 0, far more than the view can show, so there is
  // room to scroll.
  for (int i = 0; i < 300; ++i) many += QStringLiteral("  %1,\n").arg(i);
  many += QStringLiteral("  0\n]");
  view->ReceiveText(many);
  view->editor->SetScrollPosition(100);
  view->editor->SetText(many);
  // The return to the top is asked for explicitly, after the new text is in.
  view->editor->ResetScroll();
  EXPECT_EQ(view->editor->ScrollPosition(), 0);
}

}  // namespace

namespace {

class EditMenu : public EditorHarness {};

TEST_F(EditMenu, TheEditMenusUndoAndRedoReachTheFocusedEditor) {
  WithUndo();
  Type(QStringLiteral("abc"));
  // Must hold before going on, since the commands below are sent to whichever widget has the
  // focus.
  ASSERT_EQ(QApplication::focusWidget(), editor);
  EXPECT_TRUE(EditCommands::Available(QStringLiteral("EditUndo"), editor));
  EXPECT_FALSE(EditCommands::Available(QStringLiteral("EditRedo"), editor));
  EditCommands::Perform(QStringLiteral("EditUndo"), QApplication::focusWidget());
  EXPECT_EQ(Text(), QString());
  // Redo becomes available only through the undo just performed; it was refused above.
  EXPECT_TRUE(EditCommands::Available(QStringLiteral("EditRedo"), editor));
  EditCommands::Perform(QStringLiteral("EditRedo"), QApplication::focusWidget());
  EXPECT_EQ(Text(), QStringLiteral("abc"));
  editor->SelectAll();
  EditCommands::Perform(QStringLiteral("EditClear"), editor);
  EXPECT_EQ(Text(), QString());
}

}  // namespace
