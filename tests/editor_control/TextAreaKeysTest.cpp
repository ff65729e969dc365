// Word deletion with Ctrl+Backspace and Ctrl+Delete, and the keys that move
// the focus out of an editor, in the code editor and in one that stands in
// for a text area.
#include "tests/editor_control/EditorHarness.h"

#include <QLineEdit>

#include <vector>

using EditorTesting::EditorHarness;

namespace {

class WordDeletion : public EditorHarness {};

// Each row loads a text, sets the caret and presses one key. Offsets count code points, not UTF-16
// units: in the last row x, the blank, two letters and y make 5, so caret 5 is the text's end, and
// going back takes y and both letters and stops at 2.
TEST_F(WordDeletion, CtrlBackspaceAndCtrlDeleteTakeTheWordBeforeOrAfterTheCaret) {
  const struct {
    const char* name;
    QString text;
    qint64 caret;
    // True presses Ctrl+Delete, which leaves the caret where it was; false presses Ctrl+Backspace,
    // which puts it at the start of what went. From caret 8 in "foo bar " the last blank goes,
    // then "bar", but not the blank before it, so the caret ends at 4.
    bool forward;
    QString after;
    qint64 caretAfter;
  } cases[] = {
      {"a word before", "foo bar", 7, false, "foo ", 4},
      {"a blank and the word before it", "foo bar ", 8, false, "foo ", 4},
      {"inside a word, its first part", "foo barbaz", 7, false, "foo baz", 4},
      {"a word after", "foo bar", 4, true, "foo ", 4},
      {"a blank and the word after it", "foo bar", 3, true, "foo", 3},
      {"at the start nothing goes", "foo", 0, false, "foo", 0},
      {"at the end nothing goes", "foo", 3, true, "foo", 3},
      {"a CR LF line end goes whole with the word before it", "ab\r\ncd", 4, false, "cd", 0},
      {"a CR LF line end goes whole with the word after it", "ab\r\ncd", 2, true, "ab", 2},
      {"a lone CR alike", "ab\rcd", 3, false, "cd", 0},
      {"letters outside the BMP are word characters", "x \U00010400\U00010400y", 5, false, "x ", 2},
  };
  WithUndo();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetText(c.text);
    editor->SetCaretPos(c.caret);
    Key(c.forward ? Qt::Key_Delete : Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(Caret(), c.caretAfter);
  }
}

TEST_F(WordDeletion, EachDeletionIsOneUndoStepAndASelectionGoesWhole) {
  WithUndo();
  editor->SetText(QStringLiteral("one two three"));
  editor->SetCaretPos(13);
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  // `now` moves by just 1 between the deletions, yet they must stay apart: the first takes
  // "three", the second "two ", and the first Ctrl+Z brings back only "two ".
  now += 1;
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("one "));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("one two "));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("one two three"));
  Select(1, 5);  // "ne tw"
  // With a selection the word rule does not apply: the "o" of "two" stays although the selection
  // ends inside that word, which leaves "o" and "o three".
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("oo three"));
}

TEST_F(WordDeletion, AReadOnlyEditorKeepsItsText) {
  editor->SetText(QStringLiteral("foo bar"));
  // The same text, caret and key take "bar" from an editable editor, so only the read-only state
  // can keep it here.
  editor->SetCaretPos(7);
  editor->SetReadOnly(true);
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("foo bar"));
}

// A field before and one after the editor, in the window's tab order.
class FocusKeys : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    before = new QLineEdit(window.get());
    after = new QLineEdit(window.get());
    before->show();
    after->show();
    // With the editor between the two fields, a forward move lands on `after` and a backward one
    // on `before`, so the focus widget alone tells which way a key went.
    QWidget::setTabOrder(before, editor);
    QWidget::setTabOrder(editor, after);
  }

  QLineEdit* before = nullptr;
  QLineEdit* after = nullptr;
};

TEST_F(FocusKeys, TabLeavesReadOnlyEditorsAndShiftTabLeavesTextAreas) {
  enum Where { Stays, Before, After };
  struct Setup {
    const char* name;
    bool readOnly;
    bool textArea;
    bool tabMovesFocus;
    bool readOnlyKeepsTab;
    Where tab, shiftTab, ctrlTab, ctrlShiftTab;
  };
  const Setup cases[] = {
      // A code editor types tabs with Tab and Shift+Tab alike.
      {"editable code editor", false, false, false, false, Stays, Stays, After, Before},
      {"read-only code editor", true, false, false, false, After, Before, After, Before},
      {"editable text area", false, true, false, false, Stays, Before, After, Before},
      {"read-only text area", true, true, false, false, After, Before, After, Before},
      {"text area whose Tab moves the focus", false, true, true, false, After, Before, After, Before},
      {"read-only text area that keeps Tab", true, true, false, true, Stays, Before, After, Before},
  };
  struct Press {
    int key;
    Qt::KeyboardModifiers mods;
    // The column of Setup that this key is checked against, so that one loop serves every key: for
    // the editable text area, Backtab with Shift reads shiftTab and expects Before.
    Where Setup::*expected;
  };
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
  const Press presses[] = {
      {Qt::Key_Tab, Qt::NoModifier, &Setup::tab},
      {Qt::Key_Backtab, Qt::ShiftModifier, &Setup::shiftTab},
      {Qt::Key_Tab, Qt::ControlModifier, &Setup::ctrlTab},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, &Setup::ctrlShiftTab},
  };
  for (const Setup& c : cases) {
    editor->SetReadOnly(false);
    editor->ActsAsTextArea = c.textArea;
    editor->TabMovesFocus = c.tabMovesFocus;
    editor->ReadOnlyKeepsTab = c.readOnlyKeepsTab;
    for (const Press& p : presses) {
      SCOPED_TRACE(std::string(c.name) + ", key " + std::to_string(p.key) + " mods " + std::to_string(p.mods.toInt()));
      editor->SetReadOnly(false);
      editor->SetText(QStringLiteral("ab"));
      editor->SetReadOnly(c.readOnly);
      // The key before may have moved the focus away; unless it is back on the editor, the check
      // after this key proves nothing.
      editor->setFocus(Qt::OtherFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), editor);
      // Through the application, so that shortcuts get their say first.
      QKeyEvent override(QEvent::ShortcutOverride, p.key, p.mods);
      QApplication::sendEvent(editor, &override);
      Key(p.key, p.mods, p.key == Qt::Key_Tab || p.key == Qt::Key_Backtab ? QStringLiteral("\t") : QString());
      const Where expected = c.*(p.expected);
      QWidget* wanted = expected == Before  ? static_cast<QWidget*>(before)
                        : expected == After ? static_cast<QWidget*>(after)
                                            : static_cast<QWidget*>(editor);
      EXPECT_EQ(QApplication::focusWidget(), wanted);
      // A key that moved the focus typed nothing; one that stayed typed a
      // tab where the editor takes typing.
      const bool typed = expected == Stays && !c.readOnly;
      // The first literal is a tab followed by "ab": the tab goes in at the text's start. A
      // read-only text area that keeps Tab holds the focus but still shows "ab".
      EXPECT_EQ(Text(), typed ? QStringLiteral("\tab") : QStringLiteral("ab"));
    }
  }
}

}  // namespace
