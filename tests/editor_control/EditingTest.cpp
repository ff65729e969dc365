/*
 * Drives a live editor widget with synthesised key and input-method events, and checks the text,
 * caret, selection, line records and host events that result. The harness gives each test a fresh
 * editor without an undo manager, so a test that needs history calls WithUndo() before it edits.
 * The tick clock is the harness's `now`, which stands still until a test moves it, and that
 * decides which keystrokes share an undo step. Table-driven tests run their cases on one editor,
 * so each case loads its own text first.
 */
#include "tests/editor_control/EditorHarness.h"

#include "editor/model/PreparedText.h"

#include <string>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

const QString CR = QStringLiteral("\r");

class Editing : public EditorHarness {};

TEST_F(Editing, TypedTextGoesInAtTheCaretAndNewLinesBecomeCR) {
  Type(QStringLiteral("ab"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("c"));
  EXPECT_EQ(Text(), QStringLiteral("ab\rc"));
  EXPECT_EQ(Caret(), 4);
  EXPECT_EQ(editor->LineCount(), 2);
}

TEST_F(Editing, InputMethodCommitsReplaceTheCharacterBeforeTheCaretOnlyWhenARangeIsGiven) {
  Type(QStringLiteral("ab"));
  Commit(QStringLiteral("x"));
  EXPECT_EQ(Text(), QStringLiteral("abx"));
  // The range counts from the caret: start -1 and length 1 name the one character before it, here
  // the x at offset 2.
  Commit(QStringLiteral("\u00e9"), -1, 1);  // an accent composed over the x
  EXPECT_EQ(Text(), QStringLiteral("ab\u00e9"));
  Select(0, 2);
  Commit(QStringLiteral("Z"), -1, 1);  // with a selection only the selection goes
  // The selection "ab" gives way to Z and the accented letter after it stays, so the range was
  // dropped and not applied on top of the selection.
  EXPECT_EQ(Text(), QStringLiteral("Z\u00e9"));
}

TEST_F(Editing, TextOutsideTheBasicPlaneCountsAsOneCharacter) {
  Type(QStringLiteral("a"));
  // Goes in as one commit because Type() sends each QChar as its own key press and would split the
  // surrogate pair.
  Commit(QStringLiteral("\U0001F600"));
  Type(QStringLiteral("b"));
  // The QString holds four UTF-16 units, but the editor counts the pair as one, so Left goes from
  // 3 to 2 and Backspace there removes both halves.
  EXPECT_EQ(editor->TextLength(), 3);
  EXPECT_EQ(Caret(), 3);
  Key(Qt::Key_Left);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), QStringLiteral("ab"));
}

TEST_F(Editing, BackspaceAndDeleteTakeAWholeCRLFLineEnd) {
  editor->SetText(QStringLiteral("ab\r\ncd"));
  // Offsets count CR and LF separately: a 0, b 1, CR 2, LF 3, c 4. Removing only the LF would
  // leave a lone CR, which is still a line end.
  editor->SetCaretPos(4);  // start of "cd"
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), QStringLiteral("abcd"));
  editor->SetText(QStringLiteral("ab\r\ncd"));
  // The caret stands before the CR, so Delete has to look one character further and take the LF as
  // well.
  editor->SetCaretPos(2);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), QStringLiteral("abcd"));
}

TEST_F(Editing, DeletingAtTheEdgesOfTheTextChangesNothing) {
  editor->SetText(QStringLiteral("ab"));
  editor->SetCaretPos(0);
  Key(Qt::Key_Backspace);
  editor->SetCaretPos(2);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), QStringLiteral("ab"));
}

TEST_F(Editing, BackspaceInKeptIndentationJoinsTheLineToTheOneAbove) {
  editor->SetIndentVisually(false);
  // An assertion and not an expectation, because the cases below describe this mode only.
  ASSERT_TRUE(editor->KeepTextIndented());
  struct Case {
    const char* name;
    QString text;
    qint64 caret;
    int key;
    QString want;
  };
  // Backspace within the leading tabs removes everything from the line end above up to the caret.
  // In "a\r\t\tx" with the caret at 3, that is the CR and the first tab, which leaves "a\tx"; at 2
  // it is the CR alone. Delete does not mirror this: with a tab ahead it does nothing, and at 4,
  // in front of the x, it takes the x.
  const Case cases[] = {
      {"between the two tabs", QStringLiteral("a\r\t\tx"), 3, Qt::Key_Backspace, QStringLiteral("a\tx")},
      {"at the start of the line", QStringLiteral("a\r\t\tx"), 2, Qt::Key_Backspace, QStringLiteral("a\t\tx")},
      {"after a CR LF line end", QStringLiteral("a\r\n\t\tx"), 4, Qt::Key_Backspace, QStringLiteral("a\tx")},
      {"forward onto indentation deletes nothing", QStringLiteral("a\r\t\tx"), 3, Qt::Key_Delete,
       QStringLiteral("a\r\t\tx")},
      {"forward onto the line's text", QStringLiteral("a\r\t\tx"), 4, Qt::Key_Delete, QStringLiteral("a\r\t\t")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetText(c.text);
    editor->SetCaretPos(c.caret);
    Key(c.key);
    EXPECT_EQ(Text(), c.want);
  }
}

TEST_F(Editing, AutoCloseBracketsLeavesTheCaretBetweenThePair) {
  editor->AutoCloseBrackets = true;
  Type(QStringLiteral("f("));
  EXPECT_EQ(Text(), QStringLiteral("f()"));
  // The closer goes in behind the caret, so offset 2 lies between the brackets and further typing
  // lands inside them.
  EXPECT_EQ(Caret(), 2);
  Type(QStringLiteral(")"));  // an existing closer is not skipped
  EXPECT_EQ(Text(), QStringLiteral("f())"));
  Select(0, 1);
  Type(QStringLiteral("["));  // over a selection only the bracket goes in
  EXPECT_EQ(Text(), QStringLiteral("[())"));
}

TEST_F(Editing, InsertedLineEndsAndCharacterThreeBecomeCR) {
  // The literal is in two pieces because a \x escape takes every hex digit after it, and the d
  // would become part of the character's number.
  editor->Insert(0, QStringLiteral("a\r\nb\nc\x03"
                                   "d"));
  // CR LF counts as one line end and turns into a single CR, so the four letters end up on four
  // lines and not five.
  EXPECT_EQ(Text(), QStringLiteral("a\rb\rc\rd"));
  EXPECT_EQ(editor->LineCount(), 4);
}

TEST_F(Editing, TypedLineEndsFollowTheLineEndsOfTheText) {
  struct Case {
    const char* name;
    QString text;
    qint64 caret;
    QString typed;
  };
  // The order matters for the last case: it follows the CR LF text on the same editor, so getting
  // CR there shows that the delimiter is worked out anew for each text and not carried over.
  const Case cases[] = {
      {"a new editor uses CR", QString(), 0, QStringLiteral("\r")},
      {"an LF text gets LF", QStringLiteral("ab\ncd"), 2, QStringLiteral("\n")},
      {"a CR LF text gets CR LF", QStringLiteral("ab\r\ncd"), 2, QStringLiteral("\r\n")},
      {"a text without line ends keeps CR", QStringLiteral("abcd"), 2, QStringLiteral("\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetText(c.text);
    // Taken after the load and before the key, so the check below measures only what Return added.
    const qint64 lines = editor->LineCount();
    editor->SetCaretPos(c.caret);
    Key(Qt::Key_Return);
    // Return at the end of a line opens a new line, never joins the typed
    // line end to the one that was there.
    EXPECT_EQ(Text(), c.text.left(c.caret) + c.typed + c.text.mid(c.caret));
    EXPECT_EQ(editor->LineCount(), lines + 1);
    EXPECT_EQ(editor->LineDelimiter(), c.typed);
  }
  editor->SetText(QStringLiteral("ab\ncd"));
  editor->Insert(2, QStringLiteral("x\r\ny\rz"));
  // Inserted line ends are converted to the text's own: the CR LF and the CR both become LF here,
  // whereas an empty editor turns them into CR.
  EXPECT_EQ(Text(), QStringLiteral("abx\ny\nz\ncd"));
}

TEST_F(Editing, SettingTextKeepsItsOwnLineEnds) {
  editor->SetText(QStringLiteral("a\r\nb\nc"));
  // SetText keeps mixed line ends as they are, unlike Insert, which converts them. Both kinds
  // still count as one line end each, hence three lines.
  EXPECT_EQ(Text(), QStringLiteral("a\r\nb\nc"));
  EXPECT_EQ(editor->LineCount(), 3);
}

TEST_F(Editing, AReadOnlyEditorRefusesEditsButTakesWholeText) {
  editor->SetText(QStringLiteral("abc"));
  editor->SetReadOnly(true);
  editor->SetCaretPos(3);
  Type(QStringLiteral("x"));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), QStringLiteral("abc"));
  // Read-only stops the user's keys, not the host: SetText still replaces the whole text without
  // the flag being lifted.
  editor->SetText(QStringLiteral("new"));
  EXPECT_EQ(Text(), QStringLiteral("new"));
}

TEST_F(Editing, KeepSelectionShiftsTheSelectionOverAChange) {
  struct Case {
    const char* name;
    qint64 selStart, selLength, offset, length;
    QString text;
    qint64 wantStart, wantLength;
  };
  const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
  // The start moves by the growth of a change before it: 2 characters replaced by 5 add 3, so 10
  // becomes 13. A change inside alters the length instead: 20 less the 4 removed is 16. With 3
  // replaced by 3 the difference is zero and nothing moves.
  const Case cases[] = {
      {"growth before the selection moves it", 10, 5, 4, 2, QStringLiteral("12345"), 13, 5},
      {"a removal inside shrinks it", 0, 20, 5, 4, QString(), 0, 16},
      {"an equal-length change leaves it", 10, 5, 4, 3, QStringLiteral("xyz"), 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetText(twenty);
    Select(c.selStart, c.selLength);
    editor->PrivateReplace(c.offset, c.length, c.text, false, -1, true, true, true);
    EXPECT_EQ(SelStart(), c.wantStart);
    EXPECT_EQ(SelLength(), c.wantLength);
  }
}

// ---- Events ----

TEST_F(Editing, ReplacingASelectionRaisesChangedRemovedInsertedInThatOrder) {
  WithUndo();
  editor->SetText(QStringLiteral("hello"));
  // The handlers are hooked up after SetText, so the load itself does not appear in the list.
  std::vector<std::string> events;
  editor->Events.TextChanged = [&] { events.push_back("changed"); };
  editor->Events.TextRemoved = [&](qint64 o, const QString& t) { events.push_back("removed " + t.toStdString()); };
  editor->Events.TextInserted = [&](qint64 o, const QString& t) { events.push_back("inserted " + t.toStdString()); };
  Select(1, 3);
  Type(QStringLiteral("a"));
  // The order depends on the kind of edit. Typing over "ell" reports the change first and then its
  // parts, while the plain deletion below reports the removed text before the change.
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "removed ell", "inserted a"}));
  events.clear();
  Key(Qt::Key_Backspace);
  EXPECT_EQ(events, (std::vector<std::string>{"removed a", "changed"}));
}

TEST_F(Editing, WithoutAnUndoManagerTypingRaisesNoTextEvents) {
  int events = 0;
  editor->Events.TextChanged = [&] { ++events; };
  editor->Events.TextInserted = [&](qint64, const QString&) { ++events; };
  Type(QStringLiteral("ab"));
  // Two characters went in and neither handler ran; with an undo manager, typing raises both
  // events.
  EXPECT_EQ(events, 0);
  Key(Qt::Key_Backspace);  // a deletion still tells the host
  EXPECT_EQ(events, 1);
}

TEST_F(Editing, SettingTextRaisesTextChangedOnce) {
  int changed = 0;
  editor->Events.TextChanged = [&] { ++changed; };
  editor->SetText(QStringLiteral("a\rb"));
  EXPECT_EQ(changed, 1);
}

// ---- Undo and redo ----

TEST_F(Editing, TypingWithin180TicksIsOneUndoStep) {
  WithUndo();
  Type(QStringLiteral("ab"));
  // The 180 ticks run from the first character of the group, not from the previous key. With a and
  // b at 1000, c at 1100 still joins them; d at 1200 comes only 100 ticks after c but 200 after a,
  // so it starts a new step.
  now += 100;
  Type(QStringLiteral("c"));
  now += 100;  // 200 ticks after the first character: a new step
  Type(QStringLiteral("d"));
  EXPECT_EQ(Text(), QStringLiteral("abcd"));
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("abc"));
  editor->Undo();
  EXPECT_EQ(Text(), QString());
  EXPECT_EQ(Caret(), 0);
  editor->Redo();
  EXPECT_EQ(Text(), QStringLiteral("abc"));
  EXPECT_EQ(Caret(), 3);
}

TEST_F(Editing, CommandsAndCaretMovesEndATypingGroup) {
  WithUndo();
  Type(QStringLiteral("ab"));
  // One tick is far inside the typing window, so time alone would not part these edits. It is the
  // Backspace that closes the group before it and keeps the c after it separate, which gives three
  // steps to undo.
  now += 1;
  Key(Qt::Key_Backspace);
  now += 1;
  Type(QStringLiteral("c"));
  EXPECT_EQ(Text(), QStringLiteral("ac"));
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("a"));
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("ab"));
  editor->Undo();
  EXPECT_EQ(Text(), QString());
}

TEST_F(Editing, UndoKeysReachTheUndoManager) {
  WithUndo();
  Type(QStringLiteral("abc"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  // One undo empties the text because all three characters were typed at the same tick and form
  // one step.
  EXPECT_EQ(Text(), QString());
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), QStringLiteral("abc"));
}

TEST_F(Editing, UndoRaisesOneSelectionAndOneTextChangeAndNoInsertEvents) {
  WithUndo();
  Type(QStringLiteral("abc"));
  int selection = 0, changed = 0, inserted = 0;
  editor->Events.SelectionChanged = [&](qint64, qint64, qint64) { ++selection; };
  editor->Events.TextChanged = [&] { ++changed; };
  editor->Events.TextInserted = [&](qint64, const QString&) { ++inserted; };
  // Shares the counter with the insert handler, so a zero below rules out both kinds of event.
  editor->Events.TextRemoved = [&](qint64, const QString&) { ++inserted; };
  editor->Undo();
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(inserted, 0);
}

TEST_F(Editing, UndoOfADeletionPutsTheTextAndTheLineIconsBack) {
  WithUndo();
  editor->SetText(QStringLiteral("one\rtwo\rthree"));
  QImage icon(8, 8, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  editor->SetLineIcon(1, icon);
  Select(3, 4);  // "\rtwo"
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), QStringLiteral("one\rthree"));
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("one\rtwo\rthree"));
  EXPECT_FALSE(editor->LineIcon(1).isNull());
}

TEST_F(Editing, UndoPutsBackTheLineEndsThatWereThere) {
  WithUndo();
  struct Case {
    const char* name;
    QString text;
    qint64 caret, selection;
    int key;
  };
  const Case cases[] = {
      {"backspace over an LF", QStringLiteral("ab\ncd"), 3, 0, Qt::Key_Backspace},
      {"delete of an LF", QStringLiteral("ab\ncd"), 2, 0, Qt::Key_Delete},
      {"backspace over a CR LF", QStringLiteral("ab\r\ncd"), 4, 0, Qt::Key_Backspace},
      {"a selection over mixed line ends", QStringLiteral("a\nb\r\nc\rd"), 0, 8, Qt::Key_Delete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetText(c.text);
    Select(c.caret, c.selection);
    now += 1;
    Key(c.key);
    const QString edited = Text();
    // Guards the check after Undo(), which would prove nothing if the key had left the text alone.
    ASSERT_NE(edited, c.text);
    editor->Undo();
    EXPECT_EQ(Text(), c.text);
    // Each CR LF is counted once as LF and once as CR, so one is taken off per pair. For
    // "a\nb\r\nc\rd" that is 2 + 2 - 1 + 1 = 4 lines.
    EXPECT_EQ(editor->LineCount(), c.text.count(QLatin1Char('\n')) + c.text.count(QLatin1Char('\r')) -
                                       c.text.count(QStringLiteral("\r\n")) + 1);
    editor->Redo();
    EXPECT_EQ(Text(), edited);
  }
  // A whole text replaced as one step comes back as it was, too.
  editor->SetText(QStringLiteral("x\ny"));
  editor->DisableReset = true;
  editor->SetText(QStringLiteral("z"));
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("x\ny"));
}

TEST_F(Editing, SettingTextResetsTheHistoryUnlessDisableResetIsOn) {
  WithUndo();
  Type(QStringLiteral("abc"));
  editor->SetText(QStringLiteral("x"));
  EXPECT_FALSE(editor->CanUndo());
  editor->DisableReset = true;
  editor->SetText(QStringLiteral("y"));
  // The flag is good for one load: SetText clears it, so a host must set it again before each load
  // that should be undoable.
  EXPECT_FALSE(editor->DisableReset);
  ASSERT_TRUE(editor->CanUndo());
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("x"));
}

// A text made ready on another thread holds no string of its own; an
// undoable load of it still records the whole new text, exactly.
TEST_F(Editing, AnUndoableLoadOfAPreparedTextUndoesAndRedoes) {
  WithUndo();
  editor->SetText(QStringLiteral("x\ny"));
  // Holds a CR LF, a surrogate pair, an unpaired low surrogate and a CR. The lone surrogate is
  // built from a QChar since it is not valid Unicode, and a detour through UTF-8 would not bring
  // it back.
  const QString next = QStringLiteral("a\r\nb") + QChar(0xD83D) + QChar(0xDE00) + QChar(0xDC00) + QStringLiteral("\rc");
  editor->DisableReset = true;
  // Prepared with the editor's own tab width, so that it matches the editor that takes it.
  editor->SetText(DerizeVizo::PreparedText(next, editor->TabWidth()));
  EXPECT_EQ(Text(), next);
  ASSERT_TRUE(editor->CanUndo());
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("x\ny"));
  editor->Redo();
  EXPECT_EQ(Text(), next);
}

TEST_F(Editing, UndoingBackToTheCleanStateClearsTheChangedLineMarks) {
  WithUndo();
  editor->SetText(QStringLiteral("a\rb"));
  editor->SetCaretPos(1);
  Type(QStringLiteral("x"));
  EXPECT_TRUE(editor->PrivateLines()->GetLine(0)->IsDirty);
  // Undoing the only edit since the load returns to the clean state, so the mark must go along
  // with the x.
  editor->Undo();
  EXPECT_FALSE(editor->PrivateLines()->GetLine(0)->IsDirty);
}

TEST_F(Editing, AnEditorWithoutUndoManagerIgnoresUndoAndCannotUndo) {
  Type(QStringLiteral("ab"));
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("ab"));
  EXPECT_FALSE(editor->CanUndo());
  EXPECT_FALSE(editor->CanRedo());
}

TEST_F(Editing, AStepThatFailsToUndoLeavesTheEditorWorking) {
  // A step that fails while it is undone: the failure reaches the caller,
  // and afterwards the editor repaints and records edits again.
  class Failing : public UndoDeck::UndoableAction {
   public:
    QString Description() const override { return {}; }
    void SetDescription(const QString&) override {}
    qint64 EventID() const override { return 0; }
    void SetEventID(qint64) override {}
    void Redo() override {}
    // Throws from inside the manager's undo, so the flags checked below must be put back on the
    // way out of an exception too.
    void Undo() override { throw std::runtime_error("cannot undo"); }
  };
  WithUndo();
  editor->UndoManager->Push(std::make_shared<Failing>());
  EXPECT_THROW(editor->Undo(), std::runtime_error);
  EXPECT_FALSE(editor->IgnoreRepaint());
  EXPECT_FALSE(editor->UndoManager->IsUndoing());
  Type(QStringLiteral("a"));
  ASSERT_TRUE(editor->CanUndo());
  editor->Undo();
  // The text is empty again, so this undo reached the newly typed step and not the failing one
  // pushed earlier.
  EXPECT_EQ(Text(), QString());
}

TEST_F(Editing, UndoStepsOutliveTheirEditorHarmlessly) {
  // This second owner keeps the manager and its recorded steps alive once the editor is gone.
  auto manager = std::make_shared<UndoDeck::UndoManager>();
  editor->UndoManager = manager;
  Type(QStringLiteral("ab"));
  window.reset();
  // The window owned the editor and deleted it, so the pointer would dangle.
  editor = nullptr;
  EXPECT_NO_THROW(manager->Undo());
  EXPECT_NO_THROW(manager->Redo());
}

// ---- Folding switch for long texts ----

TEST_F(Editing, LongTextsSwitchFoldingOffAndShorterOnesBackOn) {
  editor->SetEnableLineFolding(true);
  QString many;
  for (int i = 0; i < 15000; ++i) many += QStringLiteral("x\r");  // 15001 lines
  editor->SetText(many);
  EXPECT_FALSE(editor->EnableLineFolding());
  editor->SetText(QStringLiteral("a\rb"));
  // The wish for folding outlasts the long text: nobody switches it on again, yet the shorter load
  // brings it back.
  EXPECT_TRUE(editor->EnableLineFolding());
}

}  // namespace
