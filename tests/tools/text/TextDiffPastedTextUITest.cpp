// What Text Diff compares is what the user gave each box, whichever way it
// came in: the keys' paste into a box and the Paste buttons agree, NUL and
// U+0001 included.
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "editor/control/Editor.h"
#include "tools/text/TextDiffTool.h"
#include "tools/text/TextDiffUI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using namespace ViewTesting;

class TextDiffPastedTextUITest : public ToolViewFixture<TextDiffTool, TextDiffUI> {
 protected:
  void SetUp() override {
    ToolViewFixture::SetUp();
    QApplication::setActiveWindow(mUI);
  }
};

TEST_F(TextDiffPastedTextUITest, TheKeysPasteWhatThePasteButtonsPaste) {
  const QString texts[] = {QString::fromUtf16(u"a\0b", 3), QString::fromUtf16(u"a\u0001b"),
                           QString::fromUtf16(u"x\0\n\0y", 5)};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toUtf8().toHex().toStdString());
    QApplication::clipboard()->setText(text);
    mUI->LeftArea()->setFocus();
    mUI->LeftArea()->SelectAll();
    QTest::keyClick(mUI->LeftArea(), Qt::Key_V, Qt::ControlModifier);
    Click(mUI->PasteRightButton());
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(mUI->LeftArea()->Text(), text);
    EXPECT_EQ(mUI->RightArea()->Text(), text);
    EXPECT_EQ(mUI->SummaryLabel()->text(), QStringLiteral("No differences"));
  }
}

}  // namespace
