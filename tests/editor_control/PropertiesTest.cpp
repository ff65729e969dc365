/*
 * Drives a live editor through the harness and checks what its setters, host events and keys do to
 * its state and text. Tests feed input with Type, Key, Select and Paint, then read back the text,
 * caret or a property. Symbols, fold marks and placeholders appear only while the event loop runs,
 * so the fixtures built on Definitions pump events until a condition holds before they check it.
 * Event handlers are set before the action that raises them, because several are called from
 * inside that action. The lifecycle test makes its own editor, to see the defaults without the
 * harness.
 */
#include "tests/editor_control/EditorHarness.h"

#include "editor/control/CodeEditors.h"
#include "editor/model/DocumentSymbol.h"
#include "editor/model/EditorTheme.h"
#include "editor/model/Exceptions.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/TokenStyle.h"

#include <QCoreApplication>

using DerizeVizo::RGB;
using DerizeVizo::TokenStyle;
using EditorTesting::EditorHarness;

namespace {

// The tests compare the pointers, so each call gives a style distinct from all others even when
// the colour is the same.
std::shared_ptr<TokenStyle> Style(DerizeVizo::Color c) {
  return std::make_shared<TokenStyle>(c, false, false, false, 0, false);
}

class Properties : public EditorHarness {};

// 0 and -3 both land on the lower bound of 1, while 8 passes through unchanged.
TEST_F(Properties, TabWidthBelowOneIsStoredAsOne) {
  editor->SetTabWidth(0);
  EXPECT_EQ(editor->TabWidth(), 1);
  editor->SetTabWidth(-3);
  EXPECT_EQ(editor->TabWidth(), 1);
  editor->SetTabWidth(8);
  EXPECT_EQ(editor->TabWidth(), 8);
}

// Repaint suspension is a count, not a flag: two true calls make 2, one false leaves 1, so the
// editor still ignores repaints. Redraw(true) takes away that last level.
TEST_F(Properties, IgnoreRepaintNestsAndAForcedRedrawReleasesOneLevel) {
  ASSERT_FALSE(editor->IgnoreRepaint());
  editor->SetIgnoreRepaint(true);
  editor->SetIgnoreRepaint(true);
  editor->SetIgnoreRepaint(false);
  EXPECT_TRUE(editor->IgnoreRepaint());
  editor->Redraw(true);
  EXPECT_FALSE(editor->IgnoreRepaint());
  editor->SetIgnoreRepaint(false);  // never below zero
  // Shows that the surplus release above was dropped. Had the count gone to -1, this call would
  // only bring it back to 0 and the next check would fail.
  editor->SetIgnoreRepaint(true);
  EXPECT_TRUE(editor->IgnoreRepaint());
  editor->SetIgnoreRepaint(false);
}

TEST_F(Properties, TextHeightIsTheMeasuredHeightPlusOneUntilSet) {
  // Read before any height is set, so it already includes the extra one and can be compared
  // directly with the value after the reset.
  const double measured = editor->TextHeight();
  EXPECT_GT(measured, 1);
  editor->SetTextHeight(20);
  EXPECT_EQ(editor->TextHeight(), 21);
  // Zero is not stored as a height: it returns the editor to the measured one. By contrast 20
  // reads back as 21.
  editor->SetTextHeight(0);
  EXPECT_EQ(editor->TextHeight(), measured);
}

TEST_F(Properties, FontNameIgnoresLetterCaseAndRulerTextFollowsItsColumn) {
  editor->SetFontName(QStringLiteral("Menlo"));
  // The set height serves as a probe: if the font name in capitals counted as a change, the height
  // would be measured again and 31 would be lost.
  editor->SetTextHeight(30);
  editor->SetFontName(QStringLiteral("MENLO"));  // the same name: nothing re-measured
  EXPECT_EQ(editor->TextHeight(), 31);
  editor->SetVerticalRulerPosition(3);
  EXPECT_EQ(editor->VerticalRulerPosition(), 3);
}

TEST_F(Properties, TheGutterWidthIsCachedUntilItsInputsChange) {
  editor->SetDisplayGutter(true);
  const qint64 width = editor->GutterWidth();
  editor->SetLineNumberOffset(400);  // assigning only clears the cache
  EXPECT_EQ(editor->GutterWidth(), width);
  // The font size does enter the width: larger digits need a wider gutter, so a stale cached value
  // would fail the check below.
  editor->SetLineNumbersFontSize(30);
  EXPECT_GT(editor->GutterWidth(), width);
  editor->SetDisplayGutter(false);
  EXPECT_EQ(editor->GutterWidth(), 0);
}

TEST_F(Properties, TheRightMarginDefaultsToAPageWidth) {
  // 8.5 inches at 72 points each make 612. The default follows the locale, so under one with
  // another paper size this number would differ.
  EXPECT_EQ(editor->RightMarginAtPixel(), 612);  // US Letter in points, for the en_US locale
  editor->SetRightMarginAtPixel(500);
  EXPECT_EQ(editor->RightMarginAtPixel(), 500);
}

TEST_F(Properties, SelectionTextReplacesTheSelectionAsItsOwnStep) {
  WithUndo();
  Type(QStringLiteral("hello"));
  now += 1;
  // Covers "ell", offsets 1 to 4. Putting "EY" there gives "hEYo", with the caret behind the new
  // text at 1 + 2 = 3. One Undo must then bring back "hello" and not also take away the typing.
  Select(1, 3);
  editor->SetSelectionText(QStringLiteral("EY"));
  EXPECT_EQ(Text(), QStringLiteral("hEYo"));
  EXPECT_EQ(Caret(), 3);
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("hello"));
}

TEST_F(Properties, AHostCanTakeKeysBeforeTheEditor) {
  // Returning true consumes the key, so "q" never reaches the text; "a" and "b" get false and are
  // typed as usual.
  editor->Events.KeyDown = [](const QString& key) { return key == QLatin1String("q"); };
  Type(QStringLiteral("aqb"));
  EXPECT_EQ(Text(), QStringLiteral("ab"));
}

TEST_F(Properties, TheInputMethodIsToldTheCaretRectangle) {
  editor->SetText(QStringLiteral("abc"));
  editor->SetCaretPos(2);
  double x = 0, y = 0;
  editor->XYAtCharPos(2, x, y);
  const QRectF rect = static_cast<QWidget*>(editor)->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
  // XYAtCharPos answers in the viewport's coordinates, while an input method expects the widget's
  // own. The viewport's origin inside the editor makes up the difference.
  const QPoint origin = editor->viewport()->mapTo(editor, QPoint(0, 0));
  EXPECT_EQ(rect, QRectF(x + origin.x(), y + origin.y(), 20, 20));
  EXPECT_TRUE(static_cast<QWidget*>(editor)->inputMethodQuery(Qt::ImEnabled).toBool());
  // A read-only editor must report input methods as disabled, or the platform could offer
  // composition for text that cannot be entered.
  editor->SetReadOnly(true);
  EXPECT_FALSE(static_cast<QWidget*>(editor)->inputMethodQuery(Qt::ImEnabled).toBool());
}

// ---- Token styles and themes ----

class Styles : public EditorHarness {};

// The three lookups take the three branches in turn: the name itself in another letter case, the
// fallback when "string" is unknown, and the default when neither is known. A null style is
// refused with an exception instead of being stored.
TEST_F(Styles, LookUpByNameThenFallbackThenDefaultIgnoringCase) {
  const auto keyword = Style(RGB(1, 2, 3));
  editor->AddTokenStyle(QStringLiteral("keyword"), keyword);
  EXPECT_EQ(editor->StyleForToken(QStringLiteral("KEYWORD"), QString()), keyword);
  EXPECT_EQ(editor->StyleForToken(QStringLiteral("string"), QStringLiteral("keyword")), keyword);
  EXPECT_EQ(editor->StyleForToken(QStringLiteral("string"), QStringLiteral("comment")), editor->DefaultTokenStyle());
  EXPECT_THROW(editor->AddTokenStyle(QStringLiteral("x"), nullptr), DerizeVizo::NilObjectException);
}

// Clearing drops the named styles but leaves the default object in place, so pointers to it held
// elsewhere stay current. The name "a" then resolves to that default.
TEST_F(Styles, ClearingKeepsTheSameDefaultAndNullIsIgnored) {
  const auto before = editor->DefaultTokenStyle();
  editor->AddTokenStyle(QStringLiteral("a"), Style(1));
  editor->ClearTokenStyles();
  EXPECT_EQ(editor->DefaultTokenStyle(), before);
  EXPECT_EQ(editor->StyleForToken(QStringLiteral("a"), QString()), before);
  editor->SetDefaultTokenStyle(nullptr);
  EXPECT_EQ(editor->DefaultTokenStyle(), before);
}

TEST_F(Styles, TextColorWritesIntoTheSharedDefaultStyle) {
  const auto theme = DerizeVizo::EditorTheme::FromTOML(CodeEditors::ThemeText(false));
  editor->LoadTheme(*theme);
  EXPECT_EQ(editor->TextColor(), theme->TextColor);  // the theme's text colour wins over its default style's
  // The editor holds the theme's own default style, not a copy. Setting the text colour therefore
  // changes the theme as well, which matters to code that keeps a theme after loading it.
  editor->SetTextColor(RGB(9, 9, 9));
  EXPECT_EQ(theme->DefaultTokenStyle()->TextColor, RGB(9, 9, 9));
}

TEST_F(Styles, AThemeReadBackFromTheEditorLoadsToTheSameColoursAndStyles) {
  const auto theme = DerizeVizo::EditorTheme::FromTOML(CodeEditors::ThemeText(true));
  editor->LoadTheme(*theme);
  const auto back = editor->ToEditorTheme();
  // The editor does not hand back the name of the theme it loaded; a caller who needs it must set
  // it on the result.
  EXPECT_TRUE(back->Name.isEmpty());
  EXPECT_EQ(back->BackColor, theme->BackColor);
  EXPECT_EQ(back->GutterBorderColor, theme->GutterBorderColor);
  EXPECT_EQ(back->TokenStyles.Lookup(QStringLiteral("comment")), theme->TokenStyles.Lookup(QStringLiteral("comment")));
  EXPECT_EQ(back->DefaultTokenStyle(), editor->DefaultTokenStyle());
  // This theme shares its default style with the editor it is loaded into, so loading must cope
  // with being given the style already in use.
  editor->LoadTheme(*back);
  EXPECT_EQ(editor->BackColor(), theme->BackColor);
}

TEST_F(Styles, LoadingAThemeKeepsTheTextAndTheUndoHistory) {
  WithUndo();
  Type(QStringLiteral("abc"));
  editor->LoadTheme(*DerizeVizo::EditorTheme::FromTOML(CodeEditors::ThemeText(true)));
  EXPECT_EQ(Text(), QStringLiteral("abc"));
  EXPECT_EQ(Caret(), 3);
  EXPECT_TRUE(editor->CanUndo());
}

// ---- Definitions, symbols and highlighting events ----

class Definitions : public EditorHarness {
 protected:
  template <typename Done>
  bool RunUntil(Done done) {
    // The limit counts passes, not time, as processEvents returns at once when nothing is pending.
    // The condition is tested again after the loop, so one met on the very last pass still counts.
    // It runs many times and should have no side effects.
    for (int i = 0; i < 20000 && !done(); ++i) QCoreApplication::processEvents();
    return done();
  }
};

TEST_F(Definitions, NoDefinitionRaisesHighlightingCompleteAtOnce) {
  int complete = 0;
  editor->Events.HighlightingComplete = [&] { ++complete; };
  // No events are pumped here: with nothing to highlight, the notice must come before the setter
  // returns.
  editor->SetSyntaxDefinition(nullptr);
  EXPECT_EQ(complete, 1);
}

TEST_F(Definitions, DocumentSymbolsComeFromHighlightedLinesWithAbsoluteOffsets) {
  CodeEditors::SetLanguage(editor, QStringLiteral("javascript"));
  editor->SetText(QStringLiteral("let a = 1;\rclass Shape {\r  area() {\r    return 1;\r  }\r}"));
  ASSERT_TRUE(RunUntil([&] { return editor->SymbolCount() >= 2; }));
  bool sawClass = false;
  for (const auto& symbol : editor->DocumentSymbols()) {
    if (symbol->Type == QLatin1String("class")) {
      sawClass = true;
      EXPECT_EQ(symbol->Offset, editor->PrivateLines()->GetLine(1)->Offset() + 0);
    }
  }
  EXPECT_TRUE(sawClass);
  editor->SetEnableLineFolding(true);
  editor->SetText(editor->Text());
  ASSERT_TRUE(RunUntil([&] { return editor->PrivateLines()->GetLine(2)->IsBlockStart(); }));
  // A line inside the method belongs to the method.
  const auto symbol = editor->SymbolAtLine(3);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->Type, QStringLiteral("method"));
  EXPECT_EQ(editor->SymbolAtLine(-1), nullptr);
}

// A line is listed once however often it is highlighted, leaves the list
// when an edit removes it, and is listed again under a new definition.
TEST_F(Definitions, SymbolLinesAreListedOnceAndLeaveWithTheirLines) {
  CodeEditors::SetLanguage(editor, QStringLiteral("javascript"));
  editor->SetText(QStringLiteral("class A {\r}\rclass B {\r}\rclass C {\r}"));
  ASSERT_TRUE(RunUntil([&] { return editor->SymbolCount() >= 3; }));
  int complete = 0;
  editor->Events.HighlightingComplete = [&] { ++complete; };
  // Highlights all six lines again. If a line were added without checking whether it is already
  // listed, the count would go from 3 to 6.
  editor->MarkAllLinesAsChanged();
  ASSERT_TRUE(RunUntil([&] { return complete > 0; }));
  EXPECT_EQ(editor->SymbolCount(), 3);
  // Lines 2 and 3 ("class B {" and "}") go.
  const qint64 from = editor->PrivateLines()->GetLine(2)->Offset();
  editor->PrivateRemove(from, editor->PrivateLines()->GetLine(4)->Offset() - from, false);
  ASSERT_TRUE(RunUntil([&] { return editor->SymbolCount() == 2; }));
  QStringList names;
  for (const auto& symbol : editor->DocumentSymbols()) names << symbol->Name;
  EXPECT_EQ(names, (QStringList{u"class A"_qs, u"class C"_qs}));
  // A new definition empties the list; highlighting under it lists the lines again.
  editor->SetSyntaxDefinition(CodeEditors::NewDefinition(editor, QStringLiteral("javascript")));
  // Checked before any event is processed, so the emptying has to happen inside the setter.
  EXPECT_EQ(editor->SymbolCount(), 0);
  ASSERT_TRUE(RunUntil([&] { return editor->SymbolCount() == 2; }));
}

// The highlighter tells of many lines in one notice: the editor answers it
// for every one of them (symbols listed, fold marks made).
TEST_F(Definitions, EveryLineOfABigTextGetsItsSymbolsAndFoldMarks) {
  CodeEditors::SetLanguage(editor, QStringLiteral("javascript"));
  editor->SetEnableLineFolding(true);
  QStringList lines;
  for (int i = 0; i < 3000; ++i) lines << QStringLiteral("class C%1 {").arg(i) << QStringLiteral("}");
  editor->SetText(lines.join(QLatin1Char('\r')));
  // Waits for at least 3000, so that a surplus ends the wait and is caught by the exact check that
  // follows.
  ASSERT_TRUE(RunUntil([&] { return editor->SymbolCount() >= 3000; }));
  EXPECT_EQ(editor->SymbolCount(), 3000);
  // Openers stand on the even lines and closers on the odd ones. ASSERT stops at the first wrong
  // line instead of reporting thousands.
  for (qint64 i = 0; i < 6000; ++i) ASSERT_EQ(editor->PrivateLines()->GetLine(i)->IsBlockStart(), i % 2 == 0) << i;
}

TEST_F(Definitions, EmbeddedLanguagesAreAskedOfTheHost) {
  QStringList asked;
  // Must be set before the language, since the questions are asked while the html definition is
  // being put in place.
  editor->Events.RequestDefinitionExtension = [&](const QString& name) {
    asked << name;
    return CodeEditors::NewDefinition(editor, name);
  };
  CodeEditors::SetLanguage(editor, QStringLiteral("html"));
  EXPECT_TRUE(asked.contains(QStringLiteral("javascript")));
  EXPECT_TRUE(asked.contains(QStringLiteral("php")));
}

}  // namespace

namespace {

class Placeholders : public Definitions {
 protected:
  void SetUp() override {
    // Has to come first: the base set-up provides the editor that the next lines use.
    Definitions::SetUp();
    WithUndo();
    CodeEditors::SetLanguage(editor, QStringLiteral("xml"));
    editor->SetText(QStringLiteral("<a>{#title#}</a>"));  // the placeholder covers 3 to 12
    // The outcome is not checked here, so a test that depends on the placeholder should assert it,
    // as the next one does.
    RunUntil([&] { return editor->PrivateLines()->GetLine(0)->HasPlaceholders(); });
  }
};

// From 3, the first Right selects the nine characters of "{#title#}" instead of moving one step.
// The second collapses the selection to its end, 12. The label arrives without its delimiters.
TEST_F(Placeholders, SteppingIntoAPlaceholderSelectsItWholeAndAnnouncesItsLabel) {
  ASSERT_TRUE(editor->PrivateLines()->GetLine(0)->HasPlaceholders());
  QString label;
  editor->Events.PlaceholderSelected = [&](const QString& l, qint64, DerizeVizo::TextLine*,
                                           DerizeVizo::TextPlaceholder*, bool) { label = l; };
  editor->SetCaretPos(3);
  Key(Qt::Key_Right);
  EXPECT_EQ(SelStart(), 3);
  EXPECT_EQ(SelLength(), 9);
  EXPECT_EQ(label, QStringLiteral("title"));
  Key(Qt::Key_Right);
  EXPECT_EQ(Caret(), 12);
}

TEST_F(Placeholders, BackspaceAfterAPlaceholderRemovesItWhole) {
  editor->SetCaretPos(12);
  // One key press takes out all nine characters from 3 to 12, so no broken piece of the
  // placeholder stays behind.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), QStringLiteral("<a></a>"));
}

}  // namespace

namespace {

TEST(EditorLifecycle, AnEditorMadeWithoutSetUpHasItsDefaultsAndRaisesOpeningWhenShown) {
  QWidget window;
  // The window owns the editor as its Qt parent and deletes it at the end of the test.
  auto* editor = new DerizeVizo::Editor(&window);
  EXPECT_EQ(editor->FontName(), QStringLiteral("Menlo"));
  EXPECT_EQ(editor->FontSize(), 12);
  EXPECT_EQ(editor->LineNumbersFontName(), QStringLiteral("System"));
  EXPECT_EQ(editor->LineNumbersFontSize(), 9);
  EXPECT_EQ(editor->TabWidth(), 4);
  EXPECT_EQ(editor->StyleForToken(QStringLiteral("any"), QStringLiteral("other")), editor->DefaultTokenStyle());
  int opened = 0;
  editor->Events.Opening = [&] { ++opened; };
  window.show();
  // Hiding and showing again must not raise Opening a second time; it belongs to the first show
  // only.
  window.hide();
  window.show();
  EXPECT_EQ(opened, 1);
}

}  // namespace

namespace {

class CommandKeys : public EditorHarness {};

// The host is asked in two stages. CommandReturn answering false lets the editor go on to request
// a completion, whose "}" is inserted at the caret, moving it from 8 to 9. Answering true ends the
// matter there.
TEST_F(CommandKeys, CtrlReturnAsksTheHostAndThenForACodeBlockCompletion) {
  editor->SetText(QStringLiteral("if (x) {"));
  editor->SetCaretPos(8);
  int asked = 0;
  QString lineText;
  editor->Events.CommandReturn = [&] {
    ++asked;
    return false;
  };
  editor->Events.RequestCodeBlockCompletion = [&](const QString& text, qint64 column, bool atEnd) {
    lineText = text;
    EXPECT_EQ(column, 8);
    EXPECT_TRUE(atEnd);
    return QStringLiteral("}");
  };
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(lineText, QStringLiteral("if (x) {"));
  EXPECT_EQ(Text(), QStringLiteral("if (x) {}"));
  EXPECT_EQ(Caret(), 9);
  editor->Events.CommandReturn = [] { return true; };  // the host ran it: nothing more
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("if (x) {}"));
}

TEST_F(CommandKeys, UnknownCommandsAreSwallowedAndShiftTabTypesATab) {
  editor->SetText(QStringLiteral("ab"));
  editor->SetCaretPos(1);
  // True means the command counts as handled although the editor does not know it, and the text
  // stays as it was.
  EXPECT_TRUE(editor->Event_DoCommand(QStringLiteral("transpose:")));
  EXPECT_EQ(Text(), QStringLiteral("ab"));
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Text(), QStringLiteral("a\tb"));
}

}  // namespace

namespace {

class Indentation : public Definitions {
 protected:
  void SetUp() override {
    Definitions::SetUp();
    WithUndo();
    CodeEditors::SetLanguage(editor, QStringLiteral("json"));
  }
};

// Existing white space is replaced, not added to: four spaces, none and two spaces become one, two
// and one tabs. A closing bracket takes the level of the line that opened its block.
TEST_F(Indentation, WrittenIndentationPutsOneTabPerBlockLevel) {
  editor->SetIndentVisually(false);
  editor->SetText(QStringLiteral("{\r    \"a\": [\r1\r  ]\r}"));
  editor->ReIndentText();
  EXPECT_EQ(Text(), QStringLiteral("{\r\t\"a\": [\r\t\t1\r\t]\r}"));
  editor->Undo();  // the whole re-indentation is one step
  EXPECT_EQ(Text(), QStringLiteral("{\r    \"a\": [\r1\r  ]\r}"));
}

TEST_F(Indentation, DrawnIndentationTakesLeadingWhiteSpaceOutAndIndentsInPixels) {
  ASSERT_TRUE(editor->IndentVisually());
  editor->SetText(QStringLiteral("{\r    \"a\": 1\r}"));
  editor->ReIndentText();
  EXPECT_EQ(Text(), QStringLiteral("{\r\"a\": 1\r}"));
  // The level lives in the line's Indent, in pixels: one level for the member, none for the
  // closing brace. The text itself holds no white space for it.
  EXPECT_EQ(editor->PrivateLines()->GetLine(1)->Indent(), editor->IndentPixels);
  EXPECT_EQ(editor->PrivateLines()->GetLine(2)->Indent(), 0);
}

TEST_F(Indentation, TypingTheEndOfABlockIndentsItsLineLikeTheBlocksStart) {
  editor->SetIndentVisually(false);
  editor->SetText(QStringLiteral("[\r\t[\r\t\t1,\r"));
  editor->ReindentText(0, 2);
  editor->SetCaretPos(editor->TextLength());
  Type(QStringLiteral("]"));
  EXPECT_EQ(editor->GetLine(3), QStringLiteral("\t]"));
}

TEST_F(Indentation, KeptIndentationIndentsNewLinesAtTheNextPaint) {
  editor->SetIndentVisually(false);
  editor->SetText(QStringLiteral("{"));
  editor->SetCaretPos(1);
  Key(Qt::Key_Return);
  Type(QStringLiteral("\"a\": 1"));
  // The indentation of the new line is written into the text during painting, so reading the text
  // without this call could miss the tab.
  Paint();
  EXPECT_EQ(Text(), QStringLiteral("{\r\t\"a\": 1"));
}

}  // namespace
