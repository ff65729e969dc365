#include "app/widgets/PlainEditor.h"

#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <initializer_list>
#include <memory>

namespace {

// Two plain editors side by side in one shown window.
class PlainEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mWindow = std::make_unique<QWidget>();
    mWindow->resize(900, 300);
    mPlain = PlainEditor::Make(QStringLiteral("Plain"), {}, mWindow.get());
    mReference = PlainEditor::Make(QStringLiteral("Reference"), {}, mWindow.get());
    mPlain->setGeometry(0, 0, 440, 300);
    mReference->setGeometry(450, 0, 440, 300);
    for (DerizeVizo::Editor* editor : {mPlain, mReference}) PlainEditor::SetFont(editor, QStringLiteral("Menlo"), 13);
    mWindow->show();
    QApplication::processEvents();
  }

  // Sets the text of each editor and lets the event loop run until every one
  // of them has reported its highlighting done.
  static bool LoadAndSettle(std::initializer_list<DerizeVizo::Editor*> editors, const QString& text) {
    int complete = 0;
    for (DerizeVizo::Editor* editor : editors) {
      editor->Events.HighlightingComplete = [&] { ++complete; };
      editor->SetText(text);
    }
    const int wanted = static_cast<int>(editors.size());
    for (int turn = 0; turn < 100000 && complete < wanted; ++turn) QApplication::processEvents();
    for (DerizeVizo::Editor* editor : editors) editor->Events.HighlightingComplete = nullptr;
    QApplication::processEvents();
    return complete >= wanted;
  }

  static QImage Picture(DerizeVizo::Editor* editor) {
    return editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<QWidget> mWindow;
  DerizeVizo::Editor* mPlain = nullptr;
  DerizeVizo::Editor* mReference = nullptr;
};

// A plain area shows exactly what an editor highlighting the same text with
// an empty plain-text grammar shows: black characters on white, blanks,
// tabs, NUL and characters outside the BMP included, a long line too.
TEST_F(PlainEditorTest, ShowsWhatAPlainGrammarWouldShow) {
  auto grammar = DerizeVizo::HighlightDefinition::Create(mReference);
  grammar->LoadFromTOML(CodeEditors::PlainTextDefinitionText());
  mReference->SetSyntaxDefinition(grammar);

  QString longLine;
  while (longLine.size() < 70000) longLine += QStringLiteral("abc def\tghi ");
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"words and blanks", QStringLiteral("pear apple  banana\n  indented\tafter a tab\n\ntrailing   ")},
      {"NUL and control characters",
       QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(1) + QStringLiteral("c") + QChar(0x1F) +
           QStringLiteral("d\r\nnext")},
      {"outside the BMP and no-break spaces", QString::fromUtf16(u"\U0001F600 smile\u00A0here \U00010400x")},
      {"mixed line ends", QStringLiteral("one\rtwo\r\nthree\nfour")},
      {"a long line", longLine + QStringLiteral("\nshort after")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadAndSettle({mPlain, mReference}, c.text));
    const QImage plain = Picture(mPlain);
    const QImage reference = Picture(mReference);
    ASSERT_EQ(plain.size(), reference.size());
    EXPECT_TRUE(plain == reference);
    // Something was drawn: the pictures are not both blank paper.
    QImage paper(plain.size(), plain.format());
    paper.fill(Qt::white);
    EXPECT_NE(plain, paper) << "nothing painted";
  }
}

// A text of many lines is not swept by the highlighter after it is loaded:
// plain text has nothing to find, and a million lines would keep the event
// loop busy for a second.
TEST_F(PlainEditorTest, ALoadedTextIsNotSweptLineByLine) {
  QString text;
  for (int k = 0; k < 5000; ++k) text += QStringLiteral("item %1\n").arg(k);
  ASSERT_TRUE(LoadAndSettle({mPlain}, text));
  const auto lines = mPlain->PrivateLines();
  ASSERT_EQ(lines->Count(), 5001);
  qint64 highlighted = 0;
  for (qint64 k = 0; k < lines->Count(); ++k) highlighted += lines->GetLine(k)->IsHighlighted() ? 1 : 0;
  EXPECT_EQ(highlighted, 0);
  EXPECT_EQ(mPlain->Text(), text);
  // What shows is painted all the same.
  EXPECT_FALSE(lines->GetLine(0)->Words().empty());
}

}  // namespace
