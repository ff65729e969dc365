#include "app/widgets/PlainEditor.h"
#include "app/widgets/PlainEditorLoad.h"

#include "editor/control/Editor.h"
#include "editor/model/LineManager.h"
#include "editor/model/PreparedText.h"
#include "editor/undo/UndoManager.h"
#include "tests/support/WaitForWork.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace {

using ViewTesting::WaitForWork;

class PlainEditorLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mWindow = std::make_unique<QWidget>();
    mWindow->resize(500, 300);
    mEditor = PlainEditor::Make(QStringLiteral("Input"), {}, mWindow.get());
    mEditor->setGeometry(0, 0, 500, 300);
    PlainEditor::SetFont(mEditor, QStringLiteral("Menlo"), 13);
    mLoad = new PlainEditorLoad(mEditor);
    mWindow->show();
    mEditor->setFocus();
    QApplication::processEvents();
  }

  void Type(const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(mEditor, &press);
  }

  // Starts loading `text`, counting the texts handed to the editor.
  void Start(const QString& text) {
    mLoad->Start(text, [this](DerizeVizo::PreparedText& ready) {
      ++mApplied;
      mEditor->SetText(std::move(ready));
    });
  }

  std::unique_ptr<QWidget> mWindow;
  DerizeVizo::Editor* mEditor = nullptr;
  PlainEditorLoad* mLoad = nullptr;
  int mApplied = 0;
};

// Until the text arrives the area keeps its old text and takes no typing;
// then it holds the new text exactly, with its lines, and types and undoes
// as if the text had been set at once.
TEST_F(PlainEditorLoadTest, TheTextArrivesExactlyAndTheAreaTypesAgain) {
  mEditor->SetText(QStringLiteral("old"));
  const QString text = QStringLiteral("one\r\ntwo\rthree\nfour") + QChar(0xA0) + QString::fromUtf16(u"\U0001F600\n");
  Start(text);
  EXPECT_TRUE(mLoad->Pending());
  EXPECT_EQ(mLoad->PendingText(), text);
  EXPECT_TRUE(mEditor->ReadOnly());
  Type(QStringLiteral("x"));
  EXPECT_EQ(mEditor->Text(), "old");

  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mApplied, 1);
  EXPECT_FALSE(mLoad->Pending());
  EXPECT_FALSE(mEditor->ReadOnly());
  EXPECT_EQ(mEditor->Text(), text);
  EXPECT_EQ(mEditor->PrivateLines()->Count(), 5);

  mEditor->SetCaretPos(0);
  Type(QStringLiteral("x"));
  EXPECT_EQ(mEditor->Text(), "x" + text);
  mEditor->UndoManager->Undo();
  EXPECT_EQ(mEditor->Text(), text);
}

// A big text loaded while its caller keeps it behaves in the area exactly as
// the same text set at once: its characters, lines, a find, typing, undo
// and redo, a selection's text, and the next load over it; whatever its
// characters (ASCII, Latin-1, beyond, outside the plane, lone surrogates,
// CR LF), and the caller's string stays as it was.
TEST_F(PlainEditorLoadTest, ABigKeptTextBehavesAsOneSetAtOnce) {
  QString latin;
  for (int i = 0; latin.size() < (1 << 20) + 100; ++i) latin += QStringLiteral("line %1 caf\u00E9 text\r\n").arg(i);
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"ASCII", QString(latin).replace(QChar(0xE9), QLatin1Char('e'))},
      {"Latin-1 and CR LF", latin},
      {"beyond Latin-1", QString(latin).replace(QChar(0xE9), QChar(0x416))},
      {"outside the plane", QString(latin).replace(QString(QChar(0xE9)), QString::fromUtf16(u"\U0001F600"))},
      {"lone surrogates", QString(latin).replace(QChar(0xE9), QChar(0xDC00))},
  };
  auto direct = PlainEditor::Make(QStringLiteral("Direct"), {}, mWindow.get());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString kept = c.text;
    Start(kept);
    ASSERT_TRUE(WaitForWork());
    direct->SetText(c.text);
    EXPECT_EQ(mEditor->Text(), c.text);
    EXPECT_EQ(mEditor->PrivateLines()->Count(), direct->PrivateLines()->Count());
    const QString needle = QStringLiteral("line 40000 caf");
    EXPECT_EQ(mEditor->Find(needle, false, false, false, 0, true), direct->Find(needle, false, false, false, 0, true));
    EXPECT_EQ(mEditor->SelectionLength(), qint64(needle.size()));

    // Typed into the middle, then undone and redone.
    const qint64 middle = direct->TextLength() / 2;
    for (DerizeVizo::Editor* e : {mEditor, direct}) {
      e->SetCaretPos(middle);
      e->SetSelectionLength(0);
    }
    mEditor->setFocus();
    Type(QStringLiteral("x"));
    direct->SetCaretPos(middle);
    direct->SetSelectionText(QStringLiteral("x"));
    EXPECT_EQ(mEditor->Text(), direct->Text());
    mEditor->UndoManager->Undo();
    EXPECT_EQ(mEditor->Text(), c.text);
    mEditor->UndoManager->Redo();
    EXPECT_EQ(mEditor->Text(), direct->Text());
    mEditor->SetSelectionStart(middle - 5);
    mEditor->SetSelectionLength(11);
    direct->SetSelectionStart(middle - 5);
    direct->SetSelectionLength(11);
    EXPECT_EQ(mEditor->SelectionText(), direct->SelectionText());
    EXPECT_EQ(kept, c.text);
  }
  // The next load over a kept one.
  const QString again = QStringLiteral("#") + cases[0].text;
  Start(again);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mEditor->Text(), again);
}

// The newest Start or Cancel wins: a text superseded while it was made never
// reaches the editor, and a cancelled load gives typing back at once.
TEST_F(PlainEditorLoadTest, TheNewestStartOrCancelWins) {
  Start(QStringLiteral("first"));
  Start(QStringLiteral("second"));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mApplied, 1);
  EXPECT_EQ(mEditor->Text(), "second");

  Start(QStringLiteral("third"));
  mLoad->Cancel();
  EXPECT_FALSE(mLoad->Pending());
  EXPECT_FALSE(mEditor->ReadOnly());
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mApplied, 1);
  EXPECT_EQ(mEditor->Text(), "second");

  // An area that was read-only before stays so.
  mEditor->SetReadOnly(true);
  Start(QStringLiteral("fourth"));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mEditor->Text(), "fourth");
  EXPECT_TRUE(mEditor->ReadOnly());
}

}  // namespace
