/*
 * Exercises the placeholder text view by typing, clicking and pressing Return, then reading its
 * output, count field and status. A fixture builds and shows a new view for each of its tests, so
 * they start from the view's defaults. Clicking a unit segment or an option makes new text at once
 * with the count then in the field, whereas typing waits for Return or a button. Separate tests
 * cover the reuse of one random generator, the tool's record and the tab order.
 */
#include "tools/generators/LoremIpsumTool.h"
#include "tools/generators/LoremIpsumUI.h"

#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

using namespace ViewTesting;

const QString kOpening = "Lorem ipsum dolor sit amet, consectetur adipiscing elit.";

class LoremIpsumUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    mView = std::make_unique<LoremIpsumUI>();
    Show(*mView);
  }
  // Segments are 0 for paragraphs, 1 for sentences and 2 for words. A click regenerates even if
  // the segment is already selected.
  void Press(int unit) { QTest::mouseClick(mView->UnitMenu()->Segment(unit), Qt::LeftButton); }
  QString Output() const { return mView->OutputArea()->toPlainText(); }
  QString Status() const { return mView->StatusLabel()->text(); }

  std::unique_ptr<LoremIpsumUI> mView;
};

TEST_F(LoremIpsumUITest, OpensWithThreeParagraphs) {
  const QStringList paragraphs = Output().split("\n\n");
  ASSERT_EQ(paragraphs.size(), 3);
  EXPECT_TRUE(paragraphs[0].startsWith(kOpening + " "));
  EXPECT_EQ(mView->CountField()->text(), "3");
  EXPECT_EQ(Status(), "Generated 3 paragraphs.");
  EXPECT_TRUE(mView->StartCheck()->isChecked());
  EXPECT_FALSE(mView->HtmlCheck()->isChecked());
  EXPECT_EQ(mView->OutputArea()->font().pixelSize(), 14);
}

// The clamped count is written back and becomes the input of the next run. So 400 sentences cut to
// 100 paragraphs stay 100 when sentences are chosen again; the 400 is lost.
TEST_F(LoremIpsumUITest, CountsAreClampedPerUnitAndWrittenBack) {
  Type(mView->CountField(), "10000");
  Press(2);
  EXPECT_EQ(mView->CountField()->text(), "5000");
  // The status groups thousands, but the count field shows plain digits so that it can be read
  // again.
  EXPECT_EQ(Status(), "Generated 5,000 words.");
  EXPECT_EQ(Output().count(' '), 4999);

  Type(mView->CountField(), "400");
  Press(1);
  EXPECT_EQ(Status(), "Generated 400 sentences.");
  Press(0);
  EXPECT_EQ(mView->CountField()->text(), "100");
  EXPECT_EQ(Output().split("\n\n").size(), 100);
  Press(1);
  EXPECT_EQ(mView->CountField()->text(), "100");

  for (const char* count : {"0", "-4", "", "abc"}) {
    Type(mView->CountField(), count);
    mView->GenerateButton()->click();
    EXPECT_EQ(mView->CountField()->text(), "1");
    EXPECT_EQ(Status(), "Generated 1 sentence.");
  }
  // The unit is still sentences and the start option is on, so a count of 1 gives the opening
  // sentence alone.
  EXPECT_EQ(Output(), kOpening);
  // A corrected count is not an error, so the status keeps the colour of an ordinary label.
  EXPECT_EQ(TextColour(mView->StatusLabel()), TextColour(mView->CountLabel()));
}

TEST_F(LoremIpsumUITest, OptionsRegenerateAtOnce) {
  Type(mView->CountField(), "2");
  mView->HtmlCheck()->click();
  // In HTML form there is one paragraph per line, so two lines mean two paragraphs.
  const QStringList lines = Output().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("<p>" + kOpening));
  EXPECT_TRUE(lines[1].startsWith("<p>") && lines[1].endsWith("</p>"));

  mView->StartCheck()->click();
  EXPECT_FALSE(Output().startsWith("<p>" + kOpening));
  // The typed count alone changes nothing; the click on the sentence segment applies it. HTML is
  // still on and the opening is off from the steps above.
  Type(mView->CountField(), "1");
  Press(1);
  Press(1);
  EXPECT_FALSE(Output().contains('\n'));
  EXPECT_TRUE(Output().startsWith("<p>") && Output().endsWith(".</p>"));
}

TEST_F(LoremIpsumUITest, TypingStartsNothingReturnGenerates) {
  const QString before = Output();
  Type(mView->CountField(), "7");
  EXPECT_EQ(Output(), before);
  QTest::keyClick(mView->CountField(), Qt::Key_Return);
  EXPECT_EQ(Status(), "Generated 7 paragraphs.");
}

// The status still describes the last generation after a copy.
TEST_F(LoremIpsumUITest, CopyLeavesTheStatus) {
  mView->CopyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text(), Output());
  EXPECT_EQ(Status(), "Generated 3 paragraphs.");
}

// The button and the option each make new text, yet the factory may run only once for the life of
// the view.
TEST(LoremIpsumUI, OneGeneratorPerView) {
  auto script = std::make_shared<RangeScript>();
  LoremIpsumUI view(ScriptedFactory(script));
  view.GenerateButton()->click();
  view.HtmlCheck()->click();
  EXPECT_EQ(script->made, 1);
}

TEST(LoremIpsumTool, Record) {
  LoremIpsumTool tool;
  EXPECT_EQ(tool.ToolName(), "Lorem Ipsum");
  EXPECT_EQ(tool.Category(), "Generators");
  EXPECT_EQ(tool.Description(), "Generate placeholder text in paragraphs, sentences or words");
  EXPECT_EQ(tool.Keywords(), "lorem ipsum placeholder dummy text filler latin paragraph");
  EXPECT_EQ(tool.IconText(), "Lo");
  EXPECT_EQ(tool.Detect("lorem ipsum"), 0);
  std::unique_ptr<ToolView> view(tool.CreateView());
  EXPECT_NE(dynamic_cast<LoremIpsumUI*>(view.get()), nullptr);
}

}  // namespace

namespace {

TEST_F(LoremIpsumUITest, UnitSegmentsFollowTheCountFieldInTabOrder) {
  mView->activateWindow();
  mView->CountField()->setFocus(Qt::TabFocusReason);
  // The focus chain also holds widgets that cannot take focus, so these are skipped before
  // comparing. The first one left is where Tab would go.
  QWidget* next = mView->CountField()->nextInFocusChain();
  while (next != nullptr && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
  EXPECT_EQ(next, mView->UnitMenu()->Segment(0));
}

}  // namespace
