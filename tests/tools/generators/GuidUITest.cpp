/*
 * Drives the GUID view through its own controls and reads the results back from the output area,
 * count field, status label and clipboard. Typing only edits the count; the Generate button,
 * Return or a click on a format segment starts a batch. Tests that need exact text or the number
 * of random requests pass in a scripted byte source, while the others use the view's default
 * source and match patterns. The last test covers the tool object that describes and creates the
 * view.
 */
#include "tools/generators/GuidTool.h"
#include "tools/generators/GuidUI.h"

#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace {

using namespace ViewTesting;

// Both patterns fix the version digit at 4 and the variant digit at 8, 9, a or b, so a merely
// GUID-shaped random string does not match.
const QRegularExpression kLower("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
const QRegularExpression kBraces("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$");

// Splitting empty text still gives one empty line, so a line count of 1 alone does not prove that
// a GUID is shown.
QStringList Lines(const GuidUI& view) { return view.OutputArea()->toPlainText().split('\n'); }

TEST(GuidUI, OpensWithOneLowerCaseGuid) {
  GuidUI view;
  view.Open();
  EXPECT_EQ(view.CountField()->text(), "1");
  EXPECT_EQ(view.FormatMenu()->SelectedSegment(), 0);
  ASSERT_EQ(Lines(view).size(), 1);
  EXPECT_TRUE(kLower.match(Lines(view)[0]).hasMatch()) << Lines(view)[0].toStdString();
  EXPECT_EQ(view.StatusLabel()->text(), "Generated 1 GUID.");
  EXPECT_EQ(view.OutputArea()->font().pixelSize(), 14);
  EXPECT_TRUE(view.OutputArea()->isReadOnly());
}

// The clamped number replaces what was typed, so field, line count and status agree after each
// run. The same view serves all cases, so each one also starts from the previous result.
TEST(GuidUI, CountIsClampedAndWrittenBack) {
  GuidUI view;
  Show(view);
  const struct {
    const char* typed;
    const char* shown;
    int lines;
    const char* status;
  } cases[] = {
      {"0", "1", 1, "Generated 1 GUID."},
      {"-7", "1", 1, "Generated 1 GUID."},
      {"1001", "1000", 1000, "Generated 1000 GUIDs."},
      {"250000", "1000", 1000, "Generated 1000 GUIDs."},
      {"12", "12", 12, "Generated 12 GUIDs."},
  };
  for (const auto& c : cases) {
    Type(view.CountField(), c.typed);
    view.GenerateButton()->click();
    EXPECT_EQ(view.CountField()->text(), c.shown) << c.typed;
    EXPECT_EQ(Lines(view).size(), c.lines) << c.typed;
    EXPECT_EQ(view.StatusLabel()->text(), c.status) << c.typed;
    EXPECT_FALSE(view.OutputArea()->toPlainText().endsWith('\n'));
  }
}

TEST(GuidUI, ReturnInTheCountFieldGenerates) {
  GuidUI view;
  Show(view);
  Type(view.CountField(), "3");
  EXPECT_EQ(Lines(view).size(), 1) << "typing alone starts nothing";
  QTest::keyClick(view.CountField(), Qt::Key_Return);
  EXPECT_EQ(Lines(view).size(), 3);
}

// A format click reads the count field at that moment, so the typed 4 takes effect without
// Generate being pressed. Expected requests are one for the GUID made at the start plus four for
// the click.
TEST(GuidUI, ChoosingAFormatMakesNewGuidsWithTheEditedCount) {
  auto script = std::make_shared<ByteScript>();
  script->fill = 0x5a;
  GuidUI view(ScriptedBytes(script));
  Show(view);
  Type(view.CountField(), "4");
  QTest::mouseClick(view.FormatMenu()->Segment(3), Qt::LeftButton);
  const QStringList braces = Lines(view);
  ASSERT_EQ(braces.size(), 4);
  for (const QString& guid : braces) EXPECT_TRUE(kBraces.match(guid).hasMatch()) << guid.toStdString();
  EXPECT_EQ(script->requests.size(), 1u + 4u);

  // Pressing the selected segment again draws a new batch.
  QTest::mouseClick(view.FormatMenu()->Segment(3), Qt::LeftButton);
  EXPECT_EQ(script->requests.size(), 1u + 4u + 4u);

  // With every byte 0x5a, byte 6 becomes 0x4a and byte 8 becomes 0x9a, so the expected text is
  // exact although each click draws new bytes.
  QTest::mouseClick(view.FormatMenu()->Segment(2), Qt::LeftButton);
  EXPECT_EQ(Lines(view)[0], "5a5a5a5a5a5a4a5a9a5a5a5a5a5a5a5a");
  QTest::mouseClick(view.FormatMenu()->Segment(1), Qt::LeftButton);
  EXPECT_EQ(Lines(view)[0], "5A5A5A5A-5A5A-4A5A-9A5A-5A5A5A5A5A5A");
}

TEST(GuidUI, CopyPutsExactlyTheOutputOnTheClipboard) {
  GuidUI view;
  Type(view.CountField(), "5");
  view.GenerateButton()->click();
  // A marker text in the status label shows whether Copy writes a message of its own; it must
  // still be there afterwards.
  view.StatusLabel()->setText("kept");
  view.CopyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text(), view.OutputArea()->toPlainText());
  EXPECT_EQ(QApplication::clipboard()->text().count('\n'), 4);
  EXPECT_EQ(view.StatusLabel()->text(), "kept");
}

TEST(GuidUI, ToolRecordAndNoTextFromTheShell) {
  GuidTool tool;
  EXPECT_EQ(tool.ToolName(), "GUID Generator");
  EXPECT_EQ(tool.Category(), "Generators");
  EXPECT_EQ(tool.Description(), "Generate random version 4 GUIDs (UUIDs) in several formats");
  EXPECT_EQ(tool.Keywords(), "guid uuid unique identifier random");
  EXPECT_EQ(tool.IconText(), "ID");
  // Even a well-formed GUID scores 0.
  EXPECT_EQ(tool.Detect("6f9619ff-8b86-4d01-b42d-00cf4fc964ff"), 0);
  std::unique_ptr<ToolView> created(tool.CreateView());
  auto* view = dynamic_cast<GuidUI*>(created.get());
  ASSERT_NE(view, nullptr);
  const QString before = view->OutputArea()->toPlainText();
  // Passing "12" would be visible as a changed count or a new batch if the tool used the text;
  // both must stay as they were.
  tool.ReceiveText(view, "12");
  EXPECT_EQ(view->OutputArea()->toPlainText(), before);
  EXPECT_EQ(view->CountField()->text(), "1");
}

}  // namespace
