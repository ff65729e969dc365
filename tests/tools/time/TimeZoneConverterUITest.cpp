/*
 * Drives the time zone converter as a user would, by typing, choosing from menus and clicking,
 * then reads back the table, the status line and the saved settings. The fixture starts each test
 * with fresh settings and builds the view on a clock that the test can move, with Tokyo as the
 * computer's zone. StoredString and StoredInteger drop the settings held in memory before reading,
 * so they show what was really saved. The last part measures column widths, to make sure that no
 * heading or cell is cut off at the window's least size.
 */
#include "tools/time/TimeZoneConverterUI.h"

#include "app/MainWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReadableText.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/time/TimeTesting.h"
#include "tools/time/TimeZoneConversion.h"
#include "tools/time/TimeZones.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace TimeTesting;
using ViewTesting::ShowsError;
using ViewTesting::Type;

class TimeZoneConverterUITest : public ::testing::Test {
 protected:
  void SetUp() override { FreshSettings(); }

  TimeZoneConverterUI& Open() {
    // The new view is built before the assignment destroys the old one, and a reference from an
    // earlier Open() is dead afterwards.
    mView = std::make_unique<TimeZoneConverterUI>(mTime.Source());
    ViewTesting::Show(*mView);
    return *mView;
  }

  QStringList Column(int column) const {
    QStringList cells;
    for (int i = 0; i < mView->ZoneList()->topLevelItemCount(); ++i)
      cells << mView->ZoneList()->topLevelItem(i)->text(column);
    return cells;
  }
  QString Status() const { return mView->StatusLabel()->text(); }
  void Select(QComboBox* menu, const QString& id) {
    // Rebuilds the menus' order, "local" first and then the identifiers, because the items show
    // display names instead of ids. An id not in the list gives -1, which clears the selection.
    const QStringList ids = [] {
      QStringList all = TimeZones::Identifiers();
      all.prepend("local");
      return all;
    }();
    menu->setCurrentIndex(static_cast<int>(ids.indexOf(id)));
  }

  // The view's time source points into mTime, so mTime has to be declared first: members are
  // destroyed in reverse order, and the view goes before its clock.
  FixedTime mTime;
  std::unique_ptr<TimeZoneConverterUI> mView;
};

const QStringList kDefaultNames = {"This computer (JST)", "Los Angeles (America)", "New York (America)",
                                   "London (Europe)",     "Paris (Europe)",        "Kolkata (Asia)",
                                   "Tokyo (Asia)",        "Sydney (Australia)"};

TEST_F(TimeZoneConverterUITest, FirstStartShowsTheDefaultListAtThePresentMinute) {
  auto& view = Open();
  // The 63 identifiers and "local" in front of them.
  EXPECT_EQ(view.SourceMenu()->count(), 64);
  EXPECT_EQ(view.SourceMenu()->currentIndex(), 0);
  EXPECT_EQ(view.SourceMenu()->itemText(0), "This computer (JST)");
  EXPECT_EQ(view.AddMenu()->itemText(63), "Fiji (Pacific)");
  EXPECT_EQ(view.AddMenu()->currentIndex(), 0);
  EXPECT_EQ(view.ZoneList()->headerItem()->text(5), "Hours");
  EXPECT_EQ(view.TimeField()->text(), "2026-10-19 14:30");
  EXPECT_EQ(Column(0), kDefaultNames);
  EXPECT_EQ(Column(1),
            (QStringList{"2:30 PM", "10:30 PM", "1:30 AM", "6:30 AM", "7:30 AM", "11:00 AM", "2:30 PM", "4:30 PM"}));
  // Los Angeles is at UTC-7 in October, so 05:30 UTC is 22:30 on the day before, 16 hours behind
  // Tokyo.
  EXPECT_EQ(Column(2)[1], "Sun, Oct 18");
  EXPECT_EQ(Column(3)[5], "UTC+5:30");
  EXPECT_EQ(Column(4)[1], "-16 h");
  EXPECT_EQ(Column(5)[2], "Night");
  EXPECT_EQ(Status(), "Showing 2026-10-19 14:30 in This computer as local time in 8 zones.");
  EXPECT_FALSE(view.Hour24Check()->isChecked());
  // Opening stored nothing.
  EXPECT_EQ(StoredString("tzConvList"), "<absent>");
}

TEST_F(TimeZoneConverterUITest, StoredSourceIsClampedAndChangesAreStored) {
  for (const auto& [stored, row] : {std::pair{4, 4}, std::pair{99, 63}, std::pair{-3, 0}}) {
    // The settings have to be in place before Open(), as the view takes its source from them when
    // it is built.
    FreshSettings({}, {{"tzConvSource", stored}});
    EXPECT_EQ(Open().SourceMenu()->currentIndex(), row) << stored;
  }
  auto& view = Open();
  Type(view.TimeField(), "2026-10-19 14:30");
  Select(view.SourceMenu(), "Asia/Tokyo");
  EXPECT_EQ(Column(1)[6], "2:30 PM");
  Select(view.SourceMenu(), "Europe/London");
  // Changing the source keeps the typed text and reads it again in the new zone: 14:30 now belongs
  // to London's row instead of Tokyo's.
  EXPECT_EQ(view.TimeField()->text(), "2026-10-19 14:30");
  EXPECT_EQ(Column(1)[3], "2:30 PM");
  EXPECT_EQ(Status(), "Showing 2026-10-19 14:30 in London as local time in 8 zones.");
  // The stored number is the menu row, counting "local" as 0. Adding an identifier ahead of others
  // would therefore change what saved numbers mean.
  EXPECT_EQ(StoredInteger("tzConvSource"), 21);
}

TEST_F(TimeZoneConverterUITest, ErrorsKeepTheLastTableAndTwentyFourHoursSwitchAtOnce) {
  auto& view = Open();
  Type(view.TimeField(), "2026-10-19 9:05");
  const QStringList good = Column(1);
  EXPECT_EQ(good[0], "9:05 AM");
  // Pasted whole: typed, "2026-02-3" on the way would convert.
  view.TimeField()->selectAll();
  view.TimeField()->insert("2026-02-30");
  EXPECT_EQ(Status(), "Enter a time like 2026-10-19 14:30, or click Now.");
  EXPECT_TRUE(ShowsError(view.StatusLabel()));
  EXPECT_EQ(Column(1), good);
  Type(view.TimeField(), "0003-06-01 12:00");
  EXPECT_EQ(Status(), "That date is too far away. Use a year from 1 to 9998.");
  Type(view.TimeField(), "2026/10/19 14:30");
  EXPECT_FALSE(ShowsError(view.StatusLabel()));
  EXPECT_EQ(Status(), "Showing 2026/10/19 14:30 in This computer as local time in 8 zones.");
  view.Hour24Check()->click();
  EXPECT_EQ(Column(1)[0], "14:30");
  EXPECT_EQ(Column(1)[1], "22:30");
  // The switch changes the table's cells only; the typed text keeps its slashes.
  EXPECT_EQ(view.TimeField()->text(), "2026/10/19 14:30");
}

TEST_F(TimeZoneConverterUITest, AddRemoveAndResetEditAndStoreTheList) {
  FreshSettings({{"tzConvList", "local;;UTC;asia/kolkata;Mars/Base;UTC"}});
  auto& view = Open();
  // Loading drops the empty entry but keeps the repeated UTC and the stored spelling of
  // asia/kolkata. Mars/Base gets no row.
  EXPECT_EQ(Column(0), (QStringList{"This computer (JST)", "UTC", "kolkata (asia)", "UTC"}));
  EXPECT_EQ(Status(), "Showing 2026-10-19 14:30 in This computer as local time in 4 zones.");

  Select(view.AddMenu(), "Asia/Kolkata");
  ViewTesting::Click(view.AddButton());
  // The check for duplicates ignores case, since the list holds "asia/kolkata".
  EXPECT_EQ(Status(), "Kolkata is already in the list.");
  Select(view.AddMenu(), "local");
  ViewTesting::Click(view.AddButton());
  EXPECT_EQ(Status(), "This computer is already in the list.");
  EXPECT_FALSE(ShowsError(view.StatusLabel()));

  ViewTesting::Click(view.RemoveButton());
  EXPECT_EQ(Status(), "Select a zone in the list first.");
  // Row 3 is the second UTC, but entry 3 of the list is Mars/Base, which has no row. Removal goes
  // by identifier: both UTC entries disappear and Mars/Base stays.
  view.ZoneList()->setCurrentItem(view.ZoneList()->topLevelItem(3));
  ViewTesting::Click(view.RemoveButton());
  EXPECT_EQ(Column(0), (QStringList{"This computer (JST)", "kolkata (asia)"}));
  // The unknown zone stays in the list though it has no row.
  EXPECT_EQ(StoredString("tzConvList"), "local;asia/kolkata;Mars/Base");

  Select(view.AddMenu(), "Pacific/Fiji");
  ViewTesting::Click(view.AddButton());
  EXPECT_EQ(Column(0).last(), "Fiji (Pacific)");
  EXPECT_EQ(StoredString("tzConvList"), "local;asia/kolkata;Mars/Base;Pacific/Fiji");

  // Edits still store while the time cannot be read; the table waits.
  Type(view.TimeField(), "bad");
  ViewTesting::Click(view.ResetButton());
  EXPECT_EQ(StoredString("tzConvList"), TimeZoneConversion::kDefaultList);
  // The three rows from before the reset: this computer, Kolkata and Fiji. The default list
  // appears only once a readable time is typed.
  EXPECT_EQ(Column(0).size(), 3);
  EXPECT_TRUE(ShowsError(view.StatusLabel()));
  Type(view.TimeField(), "now");
  EXPECT_EQ(Column(0), kDefaultNames);

  while (view.ZoneList()->topLevelItemCount() > 0) {
    // A row has to be chosen anew for each click, as Remove does nothing but ask for one when none
    // is selected.
    view.ZoneList()->setCurrentItem(view.ZoneList()->topLevelItem(0));
    ViewTesting::Click(view.RemoveButton());
  }
  EXPECT_EQ(StoredString("tzConvList"), "");
  EXPECT_EQ(Status(), "Showing now in This computer as local time in 0 zones.");
  // An emptied list stays empty when the view is opened again; the default list does not come
  // back.
  EXPECT_EQ(Open().Zones(), QStringList{});
}

// Whether every heading and cell of `list` shows whole: each column as wide
// as Qt's own measure of its heading and cells, and the columns within the
// list's width, or a scroll bar there to reach the rest.
::testing::AssertionResult ShowsWhole(QTreeWidget* list) {
  // Widths are read only after the layouts have settled, or they could still be those from before
  // a resize.
  ReadableText::SettleLayouts();
  const QHeaderView* header = list->header();
  for (int column = 0; column < header->count(); ++column) {
    // The section hint covers the heading alone, so the cells are measured one by one below.
    if (header->sectionSize(column) < header->sectionSizeHint(column))
      return ::testing::AssertionFailure() << "the heading " << list->headerItem()->text(column).toStdString()
                                           << " is cut to " << header->sectionSize(column);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      const QModelIndex index = list->model()->index(row, column);
      // visualRect leaves out any indentation of the first column, so it gives the room the cell
      // really has, which can be less than the column's width.
      if (list->visualRect(index).width() < list->sizeHintForIndex(index).width())
        return ::testing::AssertionFailure()
               << "\"" << index.data().toString().toStdString() << "\" is cut to " << list->visualRect(index).width();
    }
  }
  // The viewport is already narrower by the vertical scroll bar when that one shows, so its room
  // is counted here too.
  if (header->length() > list->viewport()->width() && !list->horizontalScrollBar()->isVisible())
    return ::testing::AssertionFailure() << "columns " << header->length() << " wide in a list "
                                         << list->viewport()->width() << " wide, without a scroll bar";
  return ::testing::AssertionSuccess() << "columns " << header->length() << " wide in " << list->viewport()->width();
}

QList<int> Widths(const QTreeWidget* list) {
  QList<int> widths;
  for (int column = 0; column < list->columnCount(); ++column) widths << list->columnWidth(column);
  return widths;
}

// The zone list at the window's least size (its tool panel 60 narrower and
// 120 lower than designed), on any fonts and at any device pixel ratio.
TEST_F(TimeZoneConverterUITest, TheZoneListShowsEveryCellWholeAtTheWindowsLeastSize) {
  // Worked out from MainWindow's constants, so the test follows when the minimum size changes.
  // With 60 and 120 taken off, this is 684 by 596.
  const QSize least(744 - (1000 - MainWindow::kMinimumWidth), 716 - (800 - MainWindow::kMinimumHeight));
  auto& view = Open();
  QTreeWidget* list = view.ZoneList();
  // Where the list has room the columns keep their designed widths.
  view.resize(744, 776);
  ASSERT_TRUE(ShowsWhole(list));
  // The first five columns are pinned, 630 in all; the sixth, Hours, only has to show whole.
  EXPECT_EQ(Widths(list).mid(0, 5), (QList<int>{230, 90, 110, 100, 100}));
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());

  view.resize(least);
  // "Early or late" is the widest working-hours text.
  Type(view.TimeField(), "2026-10-19 17:00");
  // Makes sure the widest text is really in the table, or the width checks below would prove less.
  ASSERT_EQ(Column(5)[0], "Early or late");
  EXPECT_TRUE(ShowsWhole(list));
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  view.Hour24Check()->click();
  EXPECT_TRUE(ShowsWhole(list));
  view.Hour24Check()->click();

  // Every zone of the menu: the vertical scroll bar takes its room too.
  for (int row = 0; row < view.AddMenu()->count(); ++row) {
    // Zones already in the list are turned down with a message, so clicking through the whole menu
    // adds no second row for them.
    view.AddMenu()->setCurrentIndex(row);
    ViewTesting::Click(view.AddButton());
  }
  ReadableText::SettleLayouts();
  // Without the vertical scroll bar the next check would not cover the narrower viewport.
  ASSERT_TRUE(list->verticalScrollBar()->isVisible());
  EXPECT_TRUE(ShowsWhole(list));

  // Back at the designed size with the default list, the columns are as
  // designed again.
  view.resize(744, 776);
  EXPECT_TRUE(ShowsWhole(list));
  // The full list may need wider columns, so the designed widths are compared only after the
  // reset. They must come back, which fails if columns can grow but not shrink.
  ViewTesting::Click(view.ResetButton());
  EXPECT_TRUE(ShowsWhole(list));
  EXPECT_EQ(Widths(list).mid(0, 5), (QList<int>{230, 90, 110, 100, 100}));
}

TEST_F(TimeZoneConverterUITest, NowWritesTheSourceZonesTimeAndReceivedTextIsTrimmed) {
  auto& view = Open();
  Select(view.SourceMenu(), "Europe/London");
  Type(view.TimeField(), "x");
  // The open view sees the moved clock because its source reads mTime at each call. 06:30 UTC is
  // 07:30 in London, which is still on summer time.
  mTime.now += 3600;
  // Focus is put elsewhere first, so that finding it in the time field afterwards shows that Now
  // moved it.
  view.AddButton()->setFocus();
  ViewTesting::Click(view.NowButton());
  EXPECT_EQ(view.TimeField()->text(), "2026-10-19 07:30");
  EXPECT_EQ(QApplication::focusWidget(), view.TimeField());
  EXPECT_FALSE(ShowsError(view.StatusLabel()));

  view.ReceiveText("  2026-01-15 12:00\n");
  EXPECT_EQ(view.TimeField()->text(), "2026-01-15 12:00");
  // London is still the source, and New York is five hours behind it in January.
  EXPECT_EQ(Column(4)[2], "-5 h");
}

}  // namespace
