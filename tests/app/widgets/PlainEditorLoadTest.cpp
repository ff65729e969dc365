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
