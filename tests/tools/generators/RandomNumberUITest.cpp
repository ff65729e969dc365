/*
 * Tests the random number view through its fields, unique option, separator segments and buttons.
 * A fixture gives each view a scripted random source and keeps hold of the script, so tests can
 * set the next draws and count how many generators were made. A valid run replaces the output and
 * reports in the normal colour; a failed one shows its message in the error colour and leaves the
 * output alone. The separator segments, Generate and Return start a run, while typing and ticking
 * do not.
 */
#include "tools/generators/RandomNumberTool.h"
#include "tools/generators/RandomNumberUI.h"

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

class RandomNumberUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    mView = std::make_unique<RandomNumberUI>(ScriptedFactory(mScript));
    Show(*mView);
  }

  // Clicks the unique option only when its state differs, since a click toggles it. Ticking starts
  // no run, so each call makes one run, at the final click.
  void Run(const char* min, const char* max, const char* count, bool unique = false) {
    Type(mView->MinField(), min);
    Type(mView->MaxField(), max);
    Type(mView->CountField(), count);
    if (mView->UniqueCheck()->isChecked() != unique) mView->UniqueCheck()->click();
    mView->GenerateButton()->click();
  }

  QString Output() const { return mView->OutputArea()->toPlainText(); }
  QString Status() const { return mView->StatusLabel()->text(); }

  // Created with the fixture, so it exists before SetUp hands it to the view, and shared so that a
  // test can change it while the view is in use.
  std::shared_ptr<RangeScript> mScript = std::make_shared<RangeScript>();
  std::unique_ptr<RandomNumberUI> mView;
};

TEST_F(RandomNumberUITest, OpensWithTenNumbersOneToAHundred) {
  const QStringList lines = Output().split('\n');
  ASSERT_EQ(lines.size(), 10);
  for (const QString& line : lines) {
    const int n = line.toInt();
    EXPECT_TRUE(n >= 1 && n <= 100) << line.toStdString();
  }
  EXPECT_EQ(Status(), "Generated 10 numbers from 1 to 100.");
  EXPECT_EQ(mView->OutputArea()->font().pixelSize(), 14);
  // The one generator belongs to the run the view makes by itself when it opens.
  EXPECT_EQ(mScript->made, 1);
}

// Each case compares with the output from before the first failure, so a failed run can neither
// clear nor change it. The messages write the limit and the number of possible values with
// thousands separators, but the requested count without: "2000" against "1,500".
TEST_F(RandomNumberUITest, EveryMessageInTheErrorColourLeavesTheOutput) {
  const QString before = Output();
  const QColor normal = TextColour(mView->StatusLabel());
  const struct {
    const char* min;
    const char* max;
    const char* count;
    bool unique;
    const char* message;
  } cases[] = {
      {"+5", "100", "10", false, "Min, Max and Count must be whole numbers (up to 15 digits)."},
      {"1", "", "10", false, "Min, Max and Count must be whole numbers (up to 15 digits)."},
      {"1", "100", "1e3", false, "Min, Max and Count must be whole numbers (up to 15 digits)."},
      {"0000000000000001", "5", "1", false, "Min, Max and Count must be whole numbers (up to 15 digits)."},
      {"5", "1", "0", false, "Min must not be greater than Max."},
      {"1", "100", "0", false, "Count must be between 1 and 10,000."},
      {"1", "100", "10001", false, "Count must be between 1 and 10,000."},
      {"7", "7", "2", true, "Can't pick 2 different numbers from only 1 possible values."},
      {"1", "1500", "2000", true, "Can't pick 2000 different numbers from only 1,500 possible values."},
  };
  for (const auto& c : cases) {
    Run(c.min, c.max, c.count, c.unique);
    EXPECT_EQ(Status(), c.message);
    EXPECT_EQ(TextColour(mView->StatusLabel()), kErrorColor);
    EXPECT_EQ(Output(), before);
  }
  EXPECT_EQ(mScript->made, 1) << "a failed check makes no generator";

  // The status shows the bounds as parsed numbers, not as typed: " 5 " and "007" become 5 and 7.
  // This also proves that the colour returns to normal after an error.
  Run(" 5 ", "007", "1");
  EXPECT_EQ(Status(), "Generated 1 number from 5 to 7.");
  EXPECT_EQ(TextColour(mView->StatusLabel()), normal);
  Run("-5", "2000", "1000");
  // Only the count gets a thousands separator; the bounds do not.
  EXPECT_EQ(Status(), "Generated 1,000 numbers from -5 to 2000.");
  // The opening run and the two valid runs above make three.
  EXPECT_EQ(mScript->made, 3) << "one new generator for every run";
}

TEST_F(RandomNumberUITest, SeparatorSegmentsDrawAnewAndJoin) {
  Run("1", "3", "3");
  // Set after Run so that its own draws do not use up the values. Each separator click then takes
  // the next three, which shows that the numbers are drawn anew and not just joined differently.
  mScript->values = {1, 2, 3, 3, 2, 1, 2, 2, 2};
  QTest::mouseClick(mView->SeparatorMenu()->Segment(1), Qt::LeftButton);
  EXPECT_EQ(Output(), "1, 2, 3");
  QTest::mouseClick(mView->SeparatorMenu()->Segment(2), Qt::LeftButton);
  EXPECT_EQ(Output(), "3 2 1");
  QTest::mouseClick(mView->SeparatorMenu()->Segment(0), Qt::LeftButton);
  EXPECT_EQ(Output(), "2\n2\n2");
}

TEST_F(RandomNumberUITest, TypingAndTickingStartNothingReturnDoes) {
  const QString before = Output();
  Type(mView->CountField(), "3");
  mView->UniqueCheck()->click();
  EXPECT_EQ(Output(), before);
  QTest::keyClick(mView->CountField(), Qt::Key_Return);
  EXPECT_EQ(Output().split('\n').size(), 3);
}

TEST_F(RandomNumberUITest, DistinctValuesThroughTheView) {
  // Replaces the scripted view with one on its default source, as this run needs 10000 real draws
  // without repeats.
  mView = std::make_unique<RandomNumberUI>();
  Run("1", "10000", "10000", true);
  QStringList lines = Output().split('\n');
  ASSERT_EQ(lines.size(), 10000);
  QList<int> values;
  for (const QString& line : lines) values.append(line.toInt());
  std::sort(values.begin(), values.end());
  // Every value from 1 to 10000 must occur once, so a lost or doubled line anywhere in the output
  // shows up here.
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(values[i], i + 1);
}

// The failed run keeps the earlier numbers on screen, and those are what Copy takes. Copying does
// not replace the error message either.
TEST_F(RandomNumberUITest, CopyCopiesWhatIsShownAfterAFailureToo) {
  const QString shown = Output();
  Run("x", "1", "1");
  mView->CopyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text(), shown);
  EXPECT_EQ(Status(), "Min, Max and Count must be whole numbers (up to 15 digits).");
}

TEST(RandomNumberTool, Record) {
  RandomNumberTool tool;
  EXPECT_EQ(tool.ToolName(), "Random Numbers");
  EXPECT_EQ(tool.Category(), "Generators");
  EXPECT_EQ(tool.Description(), "Generate random whole numbers in a range, optionally without duplicates");
  EXPECT_EQ(tool.Keywords(), "random number integer range lottery pick");
  EXPECT_EQ(tool.IconText(), "?");
  // A plain number is valid input for many purposes, and the tool scores it 0.
  EXPECT_EQ(tool.Detect("42"), 0);
  std::unique_ptr<ToolView> view(tool.CreateView());
  EXPECT_NE(dynamic_cast<RandomNumberUI*>(view.get()), nullptr);
}

}  // namespace
