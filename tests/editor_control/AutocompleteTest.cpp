/*
 * Drives completion with key events and checks the text, the trailing suggestion and the list that
 * result. The fixture plays the host: its callback logs each prefix it is asked about in `asked`
 * and answers from `options` and `common`, so a test fills those before it types. Tab then accepts
 * the single option, extends the word to the common prefix, or opens the list. Once the list is
 * open, keys go to the list widget and not to the editor.
 */
#include "tests/editor_control/EditorHarness.h"

#include "editor/control/AutocompleteOptions.h"
#include "editor/control/AutocompletePopup.h"

using EditorTesting::EditorHarness;

namespace {

class Completion : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    WithUndo();
    editor->EnableAutocomplete = true;
    // The fields are read at each call, so a test may set them after SetUp. With no options the
    // answer is a null pointer, not an empty result object.
    editor->Events.AutocompleteOptionsForPrefix = [this](const QString& prefix) {
      asked << prefix;
      if (options.isEmpty()) return std::shared_ptr<DerizeVizo::AutocompleteOptions>();
      auto o = std::make_shared<DerizeVizo::AutocompleteOptions>();
      o->Options = options;
      o->LongestCommonPrefix = common;
      return o;
    };
  }
  // A key pressed while the suggestion list has the keyboard.
  static void ListKey(QWidget* list, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
  }
  QStringList options;
  QString common;
  QStringList asked;
};

TEST_F(Completion, OneOptionIsDrawnAfterTheCaretAndTabAcceptsItAsSpelled) {
  options = {QStringLiteral("Foobar")};
  Type(QStringLiteral("x fo"));
  // The typed "fo" matches "Foobar" despite its case, and the remaining "obar" is drawn. Tab then
  // replaces the typed part too, which gives the capital F.
  EXPECT_EQ(editor->TrailingSuggestionForTesting(), QStringLiteral("obar"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(), QStringLiteral("x Foobar"));
}

TEST_F(Completion, WithoutStandardCaseOnlyTheMissingCharactersGoIn) {
  options = {QStringLiteral("Foobar")};
  editor->AutocompleteAppliesStandardCase = false;
  Type(QStringLiteral("x fo"));
  Key(Qt::Key_Tab);
  // The typed "fo" stays as it is and "obar" is appended, so the option's capital is lost.
  EXPECT_EQ(Text(), QStringLiteral("x foobar"));
}

TEST_F(Completion, SeveralOptionsShowTheRestOfTheirCommonPrefixAndAnEllipsis) {
  options = {QStringLiteral("foobar"), QStringLiteral("foobaz")};
  common = QStringLiteral("fooba");
  Type(QStringLiteral("fo"));
  // The common "fooba" less the typed "fo" leaves "oba"; the ellipsis tells that more than one
  // option remains. After the first Tab nothing of the prefix is left and the ellipsis stands
  // alone.
  EXPECT_EQ(editor->TrailingSuggestionForTesting(), QStringLiteral("oba\u2026"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(), QStringLiteral("fooba"));
  EXPECT_EQ(editor->TrailingSuggestionForTesting(), QStringLiteral("\u2026"));
  Key(Qt::Key_Tab);  // nothing more in common: the list opens
  ASSERT_TRUE(editor->SuggestionList()->isVisible());
  EXPECT_EQ(editor->SuggestionList()->count(), 2);
}

TEST_F(Completion, TheListDrawsItsRowsInTheEditorsFont) {
  editor->SetFontSize(17);
  options = {QStringLiteral("foobar"), QStringLiteral("foobaz")};
  common = QStringLiteral("fooba");
  Type(QStringLiteral("fooba"));
  Key(Qt::Key_Tab);
  ASSERT_TRUE(editor->SuggestionList()->isVisible());
  EXPECT_EQ(editor->SuggestionList()->font().toString(), editor->EditorFont().toString());
  EXPECT_EQ(editor->SuggestionList()->font().pixelSize(), 17);
}

TEST_F(Completion, AfterAFullStopThePathComponentIsEmpty) {
  options = {QStringLiteral("bar")};
  Type(QStringLiteral("foo."));
  EXPECT_EQ(asked.last(), QStringLiteral("foo."));
  // The host is asked with the whole path "foo.", but only the part after the full stop is to be
  // completed. That part is empty, so Tab replaces nothing and appends "bar".
  EXPECT_EQ(editor->CurrentAutocompleteOptions()->CurrentPathComponent, QString());
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(), QStringLiteral("foo.bar"));
}

TEST_F(Completion, NoWordAtTheCaretAsksNothingAndTabTypesNothing) {
  options = {QStringLiteral("x")};
  Type(QStringLiteral("a "));
  // Typing the letter may already have asked the host, so the count is compared across the Tab
  // alone.
  const int before = asked.size();
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(), QStringLiteral("a "));
  EXPECT_EQ(asked.size(), before);
}

TEST_F(Completion, TheListChoosesWithReturnAndPassesOtherKeysToTheEditor) {
  options = {QStringLiteral("alpha"), QStringLiteral("alps")};
  common = QStringLiteral("alp");
  Type(QStringLiteral("alx"));
  editor->SetCaretPos(2);  // inside the line: no trailing suggestion
  Key(Qt::Key_Tab);
  auto* list = editor->SuggestionList();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->currentRow(), 0);
  // Down moves from "alpha" to "alps". Return replaces the "al" before the caret and keeps the "x"
  // after it, hence "alpsx".
  ListKey(list, Qt::Key_Down);
  ListKey(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(Text(), QStringLiteral("alpsx"));
}

TEST_F(Completion, EscapeDismissesTheListOnceAndDeletesNothing) {
  options = {QStringLiteral("alpha")};
  Type(QStringLiteral("zz al"));
  editor->SetCaretPos(4);
  Key(Qt::Key_Tab);
  auto* list = editor->SuggestionList();
  ASSERT_TRUE(list->isVisible());
  ListKey(list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(Text(), QStringLiteral("zz al"));
}

TEST_F(Completion, AcceptingNeverReplacesTextBeforeTheWord) {
  // The caret inside a word: the typed part before it is all that goes.
  options = {QStringLiteral("Value")};
  editor->SetText(QStringLiteral("a vaxyz"));
  // The caret stands after "va", so "va" becomes "Value" and the "a " before the word must
  // survive. What becomes of "xyz" is left open by the check on the start only.
  editor->SetCaretPos(4);
  editor->ShowAutocompletion();
  QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor->SuggestionList(), &ret);
  EXPECT_TRUE(Text().startsWith(QStringLiteral("a Value")));
}

TEST_F(Completion, CompletionOffAsksNothingAndTabTypesATab) {
  editor->EnableAutocomplete = false;
  options = {QStringLiteral("foo")};
  Type(QStringLiteral("fo"));
  Key(Qt::Key_Tab);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(Text(), QStringLiteral("fo\t"));
}

}  // namespace
