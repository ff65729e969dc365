/*
 * Drives one real editor widget through the CodeEditors helpers and checks what comes out:
 * settings, syntax definitions, theme colours, painted pixels and folded lines. Tests call
 * CodeEditors::Setup first where they rely on its configuration, then load text, then act through
 * keys or direct calls. Highlighting and block detection happen later, in the event loop, so a
 * test that needs token colours or folds has to wait for them after SetText. The forced light or
 * dark appearance lives outside the editor and is shared between tests, which is why the fixture
 * resets it. The Folding fixture builds on the same setup with a fixed text of eight lines.
 */
#include "tests/editor_control/EditorHarness.h"

#include "platform/Appearance.h"
#include "editor/control/CodeEditors.h"
#include "editor/model/EditorTheme.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/SelectionColors.h"
#include "editor/model/TokenStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QPalette>
#include <QEventLoop>

#include <algorithm>

using DerizeVizo::Color;
using EditorTesting::EditorHarness;

namespace {

// Runs the event loop until `done` holds; the highlighter works from it.
template <typename Done>
bool RunUntil(Done done) {
  // The condition is tested before each pass, so one that already holds costs no events. The bound
  // counts passes, not time: processEvents returns once nothing is pending, and a condition that
  // never comes true ends in false instead of a hang.
  for (int i = 0; i < 20000 && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return done();
}

// NewDefinition must know these names, in lower and in upper case. A name outside the list gets a
// null definition, as the test over both kinds checks.
const char* const kLanguages[] = {"json", "markdown", "html", "javascript", "xml", "php", "java", "c", "sql"};

// Adds to the harness the one piece of state that would outlive a test, the forced appearance.
class CodeEditorSetup : public EditorHarness {
 protected:
  void TearDown() override {
    // Passing no value drops the forced appearance. It comes before the base class's teardown,
    // while the harness still has its editor.
    Appearance::SetDarkForTesting(std::nullopt);
    EditorHarness::TearDown();
  }
};

TEST_F(CodeEditorSetup, SetupConfiguresAnEditableEditor) {
  // The fractional size shows that the font size is cut, not rounded: 12.7 becomes 12. Line
  // numbers are drawn two sizes smaller, so 10 here, and 11 for the size 13 used with the
  // read-only editor.
  CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 12.7f, true, true);
  EXPECT_EQ(editor->FontName(), QStringLiteral("Menlo"));
  EXPECT_EQ(editor->FontSize(), 12);
  EXPECT_EQ(editor->LineNumbersFontSize(), 10);
  EXPECT_TRUE(editor->DisplayGutter());
  EXPECT_TRUE(editor->EnableLineFolding());
  EXPECT_FALSE(editor->EnableAutocomplete);
  EXPECT_FALSE(editor->AutoCloseBrackets);
  EXPECT_FALSE(editor->KeepTextIndented());
  EXPECT_TRUE(editor->AutoIndentNewLines);
  EXPECT_NE(editor->UndoManager, nullptr);
  EXPECT_FALSE(editor->ReadOnly());
  EXPECT_TRUE(editor->HasTopBorder() && editor->HasLeftBorder() && editor->HasRightBorder() &&
              editor->HasBottomBorder());
  EXPECT_EQ(editor->BorderColor(), (90u << 24) | DerizeVizo::RGB(128, 128, 128));
  ASSERT_NE(editor->SyntaxDefinition(), nullptr);
}

// Ctrl+A in a JSON editor under a light and a dark desktop: read from the
// painted pixels, the selection shows against the editor's background and
// every token on it is drawn in a colour that keeps at least 3:1 on it
// (the highlight as it comes left strings at 1.5:1 on the light desktop).
TEST_F(CodeEditorSetup, SelectedCodeStaysReadableInBothAppearances) {
  const QPalette saved = QApplication::palette();
  QPalette light = saved;
  light.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
  light.setColor(QPalette::HighlightedText, Qt::white);
  // Copied from the light palette, so the white highlighted text carries over and the other roles
  // are replaced below.
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(40, 40, 42));
  dark.setColor(QPalette::WindowText, QColor(236, 236, 236));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(236, 236, 236));
  dark.setColor(QPalette::Highlight, QColor(10, 95, 200));
  const auto contrast = [](const QColor& a, const QColor& b) {
    return DerizeVizo::SelectionColors::Contrast(DerizeVizo::FromQColor(a), DerizeVizo::FromQColor(b));
  };
  //                        0123456789012345678901234567890123456789012345678
  const QString text = QStringLiteral(R"({"key": "va\nlue", "n": 12, "t": true, "x": null})");
  // A stretch of the text from `from` up to but not including `to`, with a name for failure
  // messages.
  struct Token {
    const char* what;
    qint64 from, to;
  };
  // The text is a raw string, so the escape is two characters, a backslash at 11 and an n at 12.
  // It splits the string value into three stretches, 8 to 11, 11 to 13 and 13 to 17, because an
  // escape may have a colour of its own.
  const Token tokens[] = {{"key", 1, 6},      {"string", 8, 11}, {"escape", 11, 13}, {"string end", 13, 17},
                          {"number", 24, 26}, {"true", 33, 37},  {"null", 44, 48}};
  for (const bool isDark : {false, true}) {
    SCOPED_TRACE(isDark ? "dark" : "light");
    QApplication::setPalette(isDark ? dark : light);
    // The palette and the forced appearance are set separately, and both have to agree before
    // Setup runs, or the editor's theme and the desktop's highlight would come from different
    // modes.
    Appearance::SetDarkForTesting(isDark);
    CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, false);
    bool highlighted = false;
    // Installed before SetText, so that the end of the highlighting cannot be missed.
    editor->Events.HighlightingComplete = [&] { highlighted = true; };
    editor->SetText(text);
    ASSERT_TRUE(RunUntil([&] { return highlighted; }));
    // The handler refers to a local of this loop pass, so it is detached before that variable goes
    // out of scope.
    editor->Events.HighlightingComplete = nullptr;
    editor->setFocus();
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(editor->SelectionLength(), text.size());
    const QImage image = editor->RenderForTesting();
    const QColor back = DerizeVizo::ToQColor(editor->BackColor());
    for (const Token& token : tokens) {
      SCOPED_TRACE(token.what);
      double x1 = 0, x2 = 0, y = 0;
      editor->XYAtCharPos(token.from, x1, y);
      editor->XYAtCharPos(token.to, x2, y);
      // The y from XYAtCharPos is the bottom of the row. The sampled box stays a pixel inside it:
      // with y 20 and a text height of 20, rows 1 to 19 are read, which keeps neighbouring rows
      // out of the count.
      const int top = static_cast<int>(y - editor->TextHeight()) + 1, bottom = static_cast<int>(y) - 1;
      QMap<QRgb, int> counts;
      for (int py = top; py <= bottom; ++py)
        for (int px = static_cast<int>(x1) + 1; px < static_cast<int>(x2); ++px) ++counts[image.pixel(px, py)];
      ASSERT_FALSE(counts.isEmpty());
      // The most frequent colour is taken as the selection's fill, since glyph strokes cover less
      // of the box than what lies behind them. On a tie the lower colour value stays, as the map
      // is ordered by key.
      QRgb fill = counts.firstKey();
      for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(fill)) fill = it.key();
      EXPECT_GE(contrast(QColor(fill), back), DerizeVizo::SelectionColors::kFillContrast);
      // Starts at 1, the contrast of a colour with itself. Smoothed glyph edges are blends with
      // the fill, so the strongest contrast found stands for the token's real colour.
      double best = 1;
      for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(fill)));
      EXPECT_GE(best, 3.0) << QColor(fill).name().toStdString();
    }
  }
  QApplication::setPalette(saved);
}

TEST_F(CodeEditorSetup, AReadOnlyEditorGetsNoUndoAndNoAutoIndent) {
  CodeEditors::Setup(editor, QStringLiteral("sql"), QStringLiteral("Menlo"), 13, false, false);
  EXPECT_TRUE(editor->ReadOnly());
  EXPECT_EQ(editor->UndoManager, nullptr);
  EXPECT_FALSE(editor->AutoIndentNewLines);
  EXPECT_FALSE(editor->DisplayGutter());
  EXPECT_EQ(editor->LineNumbersFontSize(), 11);
}

TEST_F(CodeEditorSetup, EveryBuiltInLanguageLoadsAndOthersArePlainText) {
  for (const char* name : kLanguages) {
    SCOPED_TRACE(name);
    EXPECT_NE(CodeEditors::NewDefinition(editor, QString::fromLatin1(name)), nullptr);
    EXPECT_NE(CodeEditors::NewDefinition(editor, QString::fromLatin1(name).toUpper()), nullptr);
    EXPECT_NO_THROW(CodeEditors::SetLanguage(editor, QString::fromLatin1(name)));
    EXPECT_NE(editor->SyntaxDefinition(), nullptr);
  }
  // No definition exists for these names, yet SetLanguage still leaves the editor with one set, so
  // code that reads SyntaxDefinition afterwards does not meet a null.
  for (const char* other : {"text", "postgresql", "wren", ""}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(CodeEditors::NewDefinition(editor, QString::fromLatin1(other)), nullptr);
    EXPECT_NO_THROW(CodeEditors::SetLanguage(editor, QString::fromLatin1(other)));
    EXPECT_NE(editor->SyntaxDefinition(), nullptr);
  }
}

TEST_F(CodeEditorSetup, BothThemesLoadWithTheirTokenStyles) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    const auto theme = DerizeVizo::EditorTheme::FromTOML(CodeEditors::ThemeText(dark));
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->Name, dark ? QStringLiteral("Nova Dark") : QStringLiteral("Nova Light"));
    EXPECT_NE(theme->DefaultTokenStyle(), nullptr);
    EXPECT_EQ(theme->BackColor, dark ? DerizeVizo::RGB(0x16, 0x16, 0x16) : DerizeVizo::RGB(255, 255, 255));
  }
}

TEST_F(CodeEditorSetup, TheThemeFollowsTheAppearance) {
  Appearance::SetDarkForTesting(false);
  CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
  EXPECT_EQ(editor->BackColor(), DerizeVizo::RGB(255, 255, 255));
  // Setup is not called again and the event loop does not run in between: the new colours must be
  // there as soon as the switch returns.
  Appearance::SetDarkForTesting(true);
  EXPECT_EQ(editor->BackColor(), DerizeVizo::RGB(0x16, 0x16, 0x16));
  EXPECT_EQ(editor->TextColor(), DerizeVizo::RGB(255, 255, 255));
}

TEST_F(CodeEditorSetup, AnAppearanceSwitchKeepsTextUndoCaretSelectionAndFolds) {
  Appearance::SetDarkForTesting(false);
  CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
  editor->SetText(QStringLiteral("{\r  \"a\": [\r    1\r  ]\r}"));
  ASSERT_TRUE(RunUntil([&] { return editor->PrivateLines()->GetLine(0)->IsBlockStart(); }));
  editor->SetCaretPos(editor->TextLength());
  Type(QStringLiteral("x"));
  Select(1, 3);
  editor->ToggleLineFolding(1);
  ASSERT_FALSE(editor->PrivateLines()->GetLine(2)->Visible);

  Appearance::SetDarkForTesting(true);

  EXPECT_EQ(Text(), QStringLiteral("{\r  \"a\": [\r    1\r  ]\r}x"));
  EXPECT_EQ(SelStart(), 1);
  EXPECT_EQ(SelLength(), 3);
  EXPECT_FALSE(editor->PrivateLines()->GetLine(2)->Visible);
  ASSERT_TRUE(editor->CanUndo());
  // A single undo must take back the typed x, so the switch may not add an undo step of its own.
  editor->Undo();
  EXPECT_EQ(Text(), QStringLiteral("{\r  \"a\": [\r    1\r  ]\r}"));
}

}  // namespace

namespace {

// Three nested blocks, named by their zero-based opening and closing lines: 0 to 7, 1 to 6 and 3
// to 5.
class Folding : public CodeEditorSetup {
 protected:
  void SetUp() override {
    CodeEditorSetup::SetUp();
    CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
    // 0 {  1 "a": [  2 1,  3 {  4 "b": 2  5 }  6 ]  7 }
    editor->SetText(QStringLiteral("{\r\"a\": [\r1,\r{\r\"b\": 2\r}\r]\r}"));
    RunUntil([&] { return editor->PrivateLines()->GetLine(3)->IsBlockStart(); });
  }
  bool Visible(qint64 line) { return editor->PrivateLines()->GetLine(line)->Visible; }
};

TEST_F(Folding, FoldingHidesTheBlockUpToItsClosingLineAndMovesAHiddenCaret) {
  editor->SetCaretPos(editor->PrivateLines()->GetLine(4)->Offset() + 2);
  editor->ToggleLineFolding(1);
  for (qint64 i : {2, 3, 4, 5, 6}) EXPECT_FALSE(Visible(i)) << i;
  EXPECT_TRUE(Visible(7));
  EXPECT_EQ(Caret(), editor->PrivateLines()->GetLine(1)->Offset());
  editor->ToggleLineFolding(6);  // the closing line unfolds the same block
  for (qint64 i : {2, 3, 4, 5, 6}) EXPECT_TRUE(Visible(i)) << i;
}

TEST_F(Folding, FoldAllFoldsNestedBlocksAndUnfoldingTheOuterKeepsTheInnerFolded) {
  editor->FoldAll();
  EXPECT_TRUE(editor->PrivateLines()->GetLine(0)->Folded);
  EXPECT_TRUE(editor->PrivateLines()->GetLine(3)->Folded);
  editor->ToggleLineFolding(0);
  editor->ToggleLineFolding(1);
  EXPECT_TRUE(Visible(3));
  EXPECT_FALSE(Visible(4));
  editor->UnfoldAll();
  for (qint64 i = 0; i < 8; ++i) EXPECT_TRUE(Visible(i)) << i;
}

TEST_F(Folding, RowsSkipFoldedLinesWhenTheCaretMovesAndWhenPainting) {
  editor->ToggleLineFolding(3);
  editor->SetCaretPos(editor->PrivateLines()->GetLine(2)->Offset());
  Key(Qt::Key_Down);
  EXPECT_EQ(editor->CaretLineIndex(), 3);
  Key(Qt::Key_Down);
  EXPECT_EQ(editor->CaretLineIndex(), 6);
  Paint();
  double x = 0, y6 = 0, y3 = 0;
  editor->XYAtCharPos(editor->PrivateLines()->GetLine(3)->Offset(), x, y3);
  editor->XYAtCharPos(editor->PrivateLines()->GetLine(6)->Offset(), x, y6);
  EXPECT_DOUBLE_EQ(y6 - y3, editor->TextHeight());
}

TEST_F(Folding, FindingOrSelectingAHiddenLineOpensTheFoldsAroundIt) {
  editor->ToggleLineFolding(3);
  editor->ToggleLineFolding(1);
  // The line starts at 2 + 7 + 3 + 2 = 14, counting line ends. It lies inside both folded blocks,
  // so opening just one of them would leave it hidden.
  const qint64 b = editor->PrivateLines()->GetLine(4)->Offset();
  EXPECT_EQ(editor->Find(QStringLiteral("\"b\""), false, false, false, 0, true), b);
  EXPECT_EQ(SelStart(), b);
  EXPECT_EQ(SelLength(), 3);
  for (qint64 i = 0; i < 8; ++i) EXPECT_TRUE(Visible(i)) << i;

  editor->FoldAll();
  editor->SelectLine(2, false);
  EXPECT_TRUE(Visible(2));
  EXPECT_EQ(SelStart(), editor->PrivateLines()->GetLine(2)->Offset());
  EXPECT_EQ(SelLength(), 2);  // "1," without its line end
}

TEST_F(Folding, FoldBlockAtCaretFoldsTheBlockAroundTheCaret) {
  // 0 {  1 "a": [  2 1,  3 {  4 "b": 2  5 }  6 ]  7 }
  struct Case {
    qint64 caretLine, opener;
  };
  for (const Case& c : {Case{2, 1}, Case{3, 1}, Case{4, 3}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.caretLine);
    EXPECT_EQ(editor->OpeningBlockLineForLine(c.caretLine), c.opener);
  }
  editor->SetCaretPos(editor->PrivateLines()->GetLine(4)->Offset() + 1);
  editor->FoldBlockAtCaretPosition();
  EXPECT_TRUE(editor->PrivateLines()->GetLine(3)->Folded);
  EXPECT_FALSE(Visible(4));
  EXPECT_EQ(Caret(), editor->PrivateLines()->GetLine(3)->Offset());  // out of the hidden line
  editor->FoldBlockAtCaretPosition();  // the caret's line now is the opener, inside block 1
  EXPECT_TRUE(editor->PrivateLines()->GetLine(1)->Folded);
}

TEST_F(Folding, SwitchingFoldingOffOrChangingTheLanguageShowsEveryLine) {
  editor->FoldAll();
  editor->SetEnableLineFolding(false);
  for (qint64 i = 0; i < 8; ++i) EXPECT_TRUE(Visible(i)) << i;
  // The folded flag must be cleared along with the hiding.
  EXPECT_FALSE(editor->PrivateLines()->GetLine(0)->Folded);
  editor->SetEnableLineFolding(true);
  editor->FoldAll();
  ASSERT_FALSE(Visible(1));
  // Plain text has no blocks, so lines left hidden here would have no opener to unfold them by.
  CodeEditors::SetLanguage(editor, QStringLiteral("text"));
  for (qint64 i = 0; i < 8; ++i) EXPECT_TRUE(Visible(i)) << i;
}

TEST_F(Folding, DeletingTheBracketThatOpensAFoldShowsItsLinesAgain) {
  editor->ToggleLineFolding(1);
  ASSERT_FALSE(Visible(2));
  // "\"a\": [" loses its bracket: nothing opens the folded block any more.
  editor->SetCaretPos(editor->PrivateLines()->GetLine(1)->Offset() + 6);
  Key(Qt::Key_Backspace);
  ASSERT_EQ(editor->GetLine(1), QStringLiteral("\"a\": \r"));
  // The fold opens once the highlighter has gone over the edited line, not during the key press,
  // hence the wait.
  ASSERT_TRUE(RunUntil([&] { return Visible(2); }));
  for (qint64 i = 0; i < 8; ++i) EXPECT_TRUE(Visible(i)) << i;
  EXPECT_FALSE(editor->PrivateLines()->GetLine(1)->Folded);
}

TEST_F(Folding, TheGutterShowsTheFoldMarks) {
  editor->ToggleLineFolding(3);
  const QImage image = Paint();
  const QImage& folded = editor->BlockFoldedImage();
  const double gutter = editor->GutterWidth();
  double x = 0, y = 0;
  editor->XYAtCharPos(editor->PrivateLines()->GetLine(3)->Offset(), x, y);
  const double rh = editor->TextHeight();
  // The folded mark's colour appears in the fold column on the folded line.
  const double left = gutter - folded.width() / folded.devicePixelRatio() - 2;
  bool found = false;
  for (int dx = 0; dx < 9 && !found; ++dx) {
    for (int dy = 0; dy < static_cast<int>(rh) && !found; ++dy) {
      const QColor c = image.pixelColor(static_cast<int>(left) + dx, static_cast<int>(y - rh) + dy);
      found = DerizeVizo::RGB(c.red(), c.green(), c.blue()) == editor->BlockFoldedColor();
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
