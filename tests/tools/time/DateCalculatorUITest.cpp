/*
 * Drives the date calculator's view at a fixed time and checks what its three modes show, read and
 * report. A change to a field, a menu or the check box recalculates at once: either the result
 * area is filled and the status is empty, or the status shows an error and the area is emptied. A
 * test opens the view itself, so it can set the instant and the zone first. The view keeps reading
 * that time source afterwards, which lets a test move the clock while the view is open.
 */
#include "tools/time/DateCalculatorTool.h"
#include "tools/time/DateCalculatorUI.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/RoundedCard.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/time/TimeTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

namespace {

using namespace TimeTesting;
using ViewTesting::ShowsError;

class DateCalculatorUITest : public ::testing::Test {
 protected:
  // Has to be called before Lines() and Status(), which use the view it makes. The source stays
  // tied to mTime: changes made after opening show when a Today button is clicked.
  DateCalculatorUI& Open() {
    mView = std::make_unique<DateCalculatorUI>(mTime.Source());
    ViewTesting::Show(*mView);
    return *mView;
  }
  // Empty lines are kept, so an index here is the row number in the report.
  QStringList Lines() const { return mView->ResultArea()->toPlainText().split('\n'); }
  QString Status() const { return mView->StatusLabel()->text(); }
  // The whole text at once, as a paste: typed, every prefix is read too.
  static void Put(QLineEdit* field, const QString& text) {
    // Inserting replaces the selection in one step, and inserting an empty text just deletes it,
    // which is how the tests empty a field.
    field->selectAll();
    field->insert(text);
  }

  // Declared before the view so that it is destroyed after it, as the view's time source refers to
  // it.
  FixedTime mTime;
  std::unique_ptr<DateCalculatorUI> mView;
};

TEST_F(DateCalculatorUITest, OpensOnThirtyDaysFromToday) {
  DateCalculatorTool tool;
  EXPECT_EQ(tool.Detect("2026-10-19"), 0);
  auto& view = Open();
  EXPECT_EQ(view.ModeMenu()->count(), 3);
  EXPECT_EQ(view.ModeMenu()->itemText(2), "About a date");
  EXPECT_EQ(view.UnitMenu()->itemText(4), "Business days");
  EXPECT_EQ(view.DirMenu()->itemText(1), "Subtract");
  EXPECT_EQ(view.Field1()->text(), "2026-10-19");
  // 30 days after October 19: 12 to the end of the month and 18 in November.
  EXPECT_EQ(view.Field2()->text(), "2026-11-18");
  EXPECT_EQ(view.AmountField()->text(), "30");
  EXPECT_EQ(Lines()[0], "From  Monday, October 19, 2026");
  EXPECT_EQ(Lines()[4], "Total days:             30");
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(view.Field2()->isVisible());
  // The amount is already filled in while hidden and is used as soon as the mode changes.
  EXPECT_FALSE(view.AmountField()->isVisible());
  EXPECT_EQ(view.Field1()->placeholderText(), "yyyy-mm-dd");
}

// Each date row: its label, the field and its Today button, on the card at
// their designed places (view coordinates; the card stands at (4, 4)).
TEST_F(DateCalculatorUITest, DateRowsStandWhereDesigned) {
  auto& view = Open();
  struct Case {
    QWidget* control;
    QRect designed;
    const char* name;
  };
  const Case cases[] = {
      {view.Label1(), {308, 13, 70, 20}, "Label1"},
      {view.Field1(), {380, 11, 100, 22}, "Field1"},
      {view.Today1Button(), {486, 12, 56, 20}, "Today1Button"},
      {view.Label2(), {12, 47, 60, 20}, "Label2"},
      {view.Field2(), {76, 45, 100, 22}, "Field2"},
      {view.Today2Button(), {182, 46, 56, 20}, "Today2Button"},
  };
  QWidget* card = view.Card1();
  // The cast isn't checked at run time, so the card must keep an AnchorLayout. Its design
  // rectangles are relative to the card, hence the shift by (4, 4) below.
  const auto* cardLayout = static_cast<const AnchorLayout*>(card->layout());
  for (const Case& c : cases) {
    // Stops the test here, because the card's layout can only be asked about the card's own
    // children.
    ASSERT_EQ(c.control->parentWidget(), card) << c.name;
    EXPECT_EQ(c.control->objectName(), c.name);
    EXPECT_EQ(cardLayout->DesignRect(c.control).translated(4, 4), c.designed) << c.name;
  }
  EXPECT_EQ(view.Label2()->text(), "End date");
  EXPECT_EQ(view.Today1Button()->text(), "Today");
  EXPECT_EQ(view.Field2()->placeholderText(), "yyyy-mm-dd");
}

TEST_F(DateCalculatorUITest, ModesShowTheirControlsAndResults) {
  auto& view = Open();
  // Mode 0 compares two dates, 1 adds or subtracts and 2 tells about one date.
  view.ModeMenu()->setCurrentIndex(2);
  EXPECT_EQ(view.Label1()->text(), "Date");
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{view.Label2(), view.Field2(), view.Today2Button(), view.IncludeCheck(),
                                       view.AmountLabel(), view.AmountField(), view.UnitMenu(), view.DirMenu()})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  EXPECT_EQ(Lines()[8], "Compared with today:    Today");
  // The end date is not read here.
  Put(view.Field2(), "garbage");
  EXPECT_EQ(Status(), "");

  view.ModeMenu()->setCurrentIndex(1);
  EXPECT_EQ(view.Label1()->text(), "Start date");
  EXPECT_TRUE(view.AmountField()->isVisible());
  EXPECT_EQ(Lines()[1], "Add 30 days");
  EXPECT_EQ(Lines()[3], "Result:      Wednesday, November 18, 2026");
  view.DirMenu()->setCurrentIndex(1);
  // October 19 less 30 days: 19 of them lead to September 30 and 11 more to the 19th.
  EXPECT_EQ(Lines()[3], "Result:      Saturday, September 19, 2026");
  // The menu still says Subtract, so the two signs cancel out and the report says Add.
  Put(view.AmountField(), "-30");
  EXPECT_EQ(Lines()[1], "Add 30 days");
  view.UnitMenu()->setCurrentIndex(4);
  EXPECT_EQ(Lines()[1], "Add 30 business days");

  view.ModeMenu()->setCurrentIndex(0);
  EXPECT_TRUE(view.Field2()->isVisible());
  // The text put into the hidden field is still there, and it is read now that the mode needs it.
  // The error also empties the result area, so no outdated result stays beside it.
  EXPECT_EQ(view.Field2()->text(), "garbage");
  EXPECT_EQ(Status(), "Enter the end date like 2026-12-25, or click Today.");
  EXPECT_TRUE(ShowsError(view.StatusLabel()));
  EXPECT_EQ(view.ResultArea()->toPlainText(), "");
}

TEST_F(DateCalculatorUITest, MessagesForEveryFailureAndClearedOnSuccess) {
  auto& view = Open();
  // One view serves all rows, so their order matters: the first success follows a row that failed
  // and shows that the message goes away.
  const struct {
    int mode;
    const char* field1;
    const char* amount;
    int unit;
    const char* status;  // empty: success
  } cases[] = {
      {0, "", "30", 0, "Enter the first date like 2026-10-19, or click Today."},
      {2, "2026-02-30", "30", 0, "Enter the first date like 2026-10-19, or click Today."},
      {1, "2026-10-19", "3000001", 0, "That is too far away to calculate."},
      {1, "2026-10-19", "99999999999999999999999", 0, "That is too far away to calculate."},
      {1, "9999-12-31", "1", 4, "That is too far away to calculate."},
      {1, "2026-10-19", "8000", 3, "That is too far away to calculate."},
      {1, "0001-01-01", "3000000", 0, ""},
      {1, " TODAY ", "1", 2, ""},
      {2, "today", "1", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field1) + " / " + c.amount);
    // Each of these changes recalculates, so messages can come and go on the way. Only the state
    // after the last one, the first date, is checked.
    view.ModeMenu()->setCurrentIndex(c.mode);
    view.UnitMenu()->setCurrentIndex(c.unit);
    Put(view.AmountField(), QString::fromLatin1(c.amount));
    Put(view.Field1(), QString::fromLatin1(c.field1));
    EXPECT_EQ(Status(), c.status);
    // A message goes with error styling and an empty result, a success with neither.
    EXPECT_EQ(ShowsError(view.StatusLabel()), *c.status != '\0');
    EXPECT_EQ(view.ResultArea()->toPlainText().isEmpty(), *c.status != '\0');
  }
}

TEST_F(DateCalculatorUITest, TodayButtonsReceivedTextAndCopy) {
  auto& view = Open();
  Put(view.Field2(), "2026-12-25");
  // A day passes while the view is open. The button must read the clock when it is clicked: the
  // end date becomes the 20th while the first date stays the 19th, one day apart.
  mTime.now += 86400;
  // Puts the focus elsewhere first, so the check below shows that the click moves it to the field.
  view.CopyButton()->setFocus();
  ViewTesting::Click(view.Today2Button());
  EXPECT_EQ(view.Field2()->text(), "2026-10-20");
  EXPECT_EQ(QApplication::focusWidget(), view.Field2());
  EXPECT_EQ(Lines()[4], "Total days:             1");

  view.IncludeCheck()->click();
  EXPECT_EQ(Lines()[1], "To    Tuesday, October 20, 2026  (included)");

  // Received text goes to the first date without its surrounding spaces and line end. December 25
  // is later than the end date, October 20, so the dates are swapped.
  view.ReceiveText("  2026-12-25\n");
  EXPECT_EQ(view.Field1()->text(), "2026-12-25");
  EXPECT_EQ(Lines()[2], "      The dates were swapped so the start comes first.");

  ViewTesting::Click(view.CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), view.ResultArea()->toPlainText());
  EXPECT_EQ(Status(), "Copied.");
  // Emptying the date gives an error and an empty result. Copy still works then: it puts an empty
  // text on the clipboard and replaces the error with "Copied." in normal style.
  Put(view.Field1(), "");
  ViewTesting::Click(view.CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Status(), "Copied.");
  EXPECT_FALSE(ShowsError(view.StatusLabel()));
}

// In 2040, past the zone data's last written change, the view opens on the
// date the zone's rule gives: half an hour past midnight on Sydney's summer
// time, still the day before on its standard time.
TEST_F(DateCalculatorUITest, OpensOnTodayInYearsPastTheZoneData) {
  // Set before Open(), because the view fills in its dates when it is made.
  mTime.zone = "Australia/Sydney";
  mTime.now = 2210247000;  // 2040-01-15 13:30 UTC
  auto& view = Open();
  EXPECT_EQ(view.Field1()->text(), "2040-01-16");
  EXPECT_EQ(view.Field2()->text(), "2040-02-15");
  // The open view takes on the new zone as well. It is 00:30 on July 1 in New York with daylight
  // time, and would be 23:30 on June 30 without it.
  mTime.zone = "America/New_York";
  mTime.now = 2224729800;  // 2040-07-01 04:30 UTC
  ViewTesting::Click(view.Today2Button());
  EXPECT_EQ(view.Field2()->text(), "2040-07-01");
}

// The result area is read-only, yet Tab stays in it; Shift+Tab takes the
// focus back to the last control of the card (the end date's group, which
// the view opens with) and Ctrl+Tab on to Copy, and no key types.
TEST_F(DateCalculatorUITest, TabStaysInTheResultAreaAndTheOtherTabKeysLeaveIt) {
  auto& view = Open();
  QPlainTextEdit* area = view.ResultArea();
  const QString result = area->toPlainText();
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QWidget* to;
  } cases[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, area},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, view.IncludeCheck()},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, view.CopyButton()},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, view.IncludeCheck()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Focus is put back in each pass, since the key of the pass before may have moved it. The
    // ASSERT ends the test if that fails, as the key would then prove nothing.
    area->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), area);
    QTest::keyClick(area, c.key, c.mods);
    EXPECT_EQ(QApplication::focusWidget(), c.to);
    EXPECT_EQ(area->toPlainText(), result);
  }
}

TEST_F(DateCalculatorUITest, ResultAreaGrowsWithTheView) {
  auto& view = Open();
  // The result area takes the extra width and height, while the card grows only in width and Copy
  // keeps its size. The result area and the status both end at 832, 12 pixels from the view's
  // right edge.
  view.resize(844, 876);
  EXPECT_EQ(view.ResultArea()->geometry(), QRect(12, 92, 820, 670));
  EXPECT_EQ(view.StatusLabel()->geometry(), QRect(92, 814, 740, 20));
  EXPECT_EQ(view.CopyButton()->geometry(), QRect(12, 814, 70, 20));
  EXPECT_EQ(view.Card1()->geometry(), QRect(4, 4, 836, 76));
}

}  // namespace
