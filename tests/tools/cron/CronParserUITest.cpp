// The Cron Parser view and tool, driven through their controls with a fixed
// clock and a fixed local zone.
#include "tools/cron/CronParserTool.h"
#include "tools/cron/CronParserUI.h"
#include "tools/cron/CronSchedule.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/ListBox.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "platform/Fonts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimeZone>
#include <QtTest/QTest>

#include <memory>

namespace {

using ViewTesting::Click;
using ViewTesting::ShowsError;
using ViewTesting::Type;

// Sunday 15 March 2026, 10:15:42 UTC.
const double kNow = QDateTime(QDate(2026, 3, 15), QTime(10, 15, 42), QTimeZone::utc()).toSecsSinceEpoch();

// The clock and the local zone are handed to the view as functions, so the expected dates and
// distances stay the same wherever and whenever the tests run. Each test gets a new fixture, so
// the count of clock reads starts at 0.
class CronParserUITest : public ::testing::Test {
 protected:
  std::unique_ptr<CronParserUI> Open(const char* zone = "UTC") {
    // The zone lambda may run after Open() has returned, so it takes its own copy of the name and
    // not the pointer.
    const QByteArray id(zone);
    // The clock function refers to this fixture, so the view must be destroyed first; a local
    // variable of the test body is.
    auto view = std::make_unique<CronParserUI>(
        [this] {
          ++mClockReads;
          return mNow;
        },
        [id] { return QTimeZone(id); });
    ViewTesting::Show(*view);
    return view;
  }

  static QStringList Column(const ListBox* list, int column) {
    QStringList cells;
    for (int row = 0; row < list->RowCount(); ++row) cells << list->Cell(row, column);
    return cells;
  }

  // The name must be one of the menu's entries: findText() gives -1 for an unknown one, and
  // setting index -1 clears the selection.
  static void ChooseZone(CronParserUI& view, const QString& zone) {
    view.ZoneMenu()->setCurrentIndex(view.ZoneMenu()->findText(zone));
  }

  double mNow = kNow;
  // A recalculation that lists runs reads the clock twice, so the tests use this count to tell how
  // often the view recalculated.
  int mClockReads = 0;
};

TEST_F(CronParserUITest, OpensOnTheDesignedExpression) {
  const auto view = Open();
  EXPECT_EQ(view->ExprField()->text(), "*/15 9-17 * * 1-5");
  EXPECT_EQ(view->ExprField()->placeholderText(), "*/15 9-17 * * 1-5");
  EXPECT_EQ(view->ExplainLabel()->text(),
            "Every 15 minutes, from 09:00 through 17:59, on weekdays (Monday through Friday)");
  EXPECT_EQ(view->DialectMenu()->SelectedSegment(), 0);
  // Segment 1 asks for ten runs; other tests press 0 for five and 2 for twenty-five.
  EXPECT_EQ(view->CountMenu()->SelectedSegment(), 1);
  EXPECT_EQ(view->ExamplesMenu()->count(), 17);
  // With no entry selected, picking any example is a change of index and so is noticed.
  EXPECT_EQ(view->ExamplesMenu()->currentIndex(), -1);
  EXPECT_EQ(view->ZoneMenu()->count(), 15);
  EXPECT_EQ(view->ZoneMenu()->currentText(), "Local time");
  EXPECT_EQ(view->ZoneMenu()->itemText(14), "Australia/Sydney");
  EXPECT_EQ(view->FieldsList()->headerItem()->text(2), "Meaning");
  EXPECT_EQ(view->RunsList()->headerItem()->text(1), "When");
  EXPECT_EQ(Column(view->FieldsList(), 0), (QStringList{"Minute", "Hour", "Day of month", "Month", "Day of week"}));
  EXPECT_EQ(Column(view->FieldsList(), 2),
            (QStringList{"0, 15, 30, 45", "9, 10, 11, 12, 13, 14, 15, 16, 17", "every value (1 to 31)",
                         "every value (1 to 12)", "Mon, Tue, Wed, Thu, Fri"}));
  // Monday 16 March is the first weekday after the present.
  ASSERT_EQ(view->RunsList()->RowCount(), 10);
  EXPECT_EQ(view->RunsList()->Cell(0, 0), "1");
  EXPECT_EQ(view->RunsList()->Cell(0, 1), "Mon Mar 16, 2026   09:00");
  // From Sunday 10:15:42 to Monday 09:00 is 22 h 44 min 18 s; the seconds are dropped.
  EXPECT_EQ(view->RunsList()->Cell(0, 2), "in 22 h 44 min");
  // Four runs an hour: 09:00 to 09:45, 10:00 to 10:45, then 11:00 and 11:15 make ten.
  EXPECT_EQ(view->RunsList()->Cell(9, 1), "Mon Mar 16, 2026   11:15");
  EXPECT_EQ(view->StatusLabel()->text(), "Times are in your local time (UTC), standard cron.");
  EXPECT_TRUE(view->CopyButton()->isEnabled());
  EXPECT_EQ(view->DialectMenu()->Segment(0)->focusPolicy(), Qt::NoFocus);
  // The expression and the lists in the monospace font, the expression large.
  for (const auto& [control, pixels] :
       {std::pair<QWidget*, int>{view->ExprField(), 18}, {view->FieldsList(), 13}, {view->RunsList(), 13}}) {
    EXPECT_EQ(control->font().pixelSize(), pixels) << control->objectName().toStdString();
    EXPECT_TRUE(Fonts::MeasuresFixedPitch(QFontMetricsF(control->font()))) << control->objectName().toStdString();
  }
  // Filling the menus recalculates nothing; opening recalculates once (one
  // read of the clock for the search, one for "From now").
  EXPECT_EQ(mClockReads, 2);
}

// Each list shows its columns at their designed widths under a header as
// tall as a list given its font and headings in one go measures it, whatever
// order the opening sets them in.
TEST_F(CronParserUITest, ListsOpenWithTheirColumnsAndHeader) {
  const auto view = Open();
  // Layout work still waiting in the event queue has to be done before the header is measured.
  QApplication::processEvents();
  struct Case {
    ListBox* list;
    QStringList headings;
    QString widths;
    int first, second;
  };
  for (const Case& c : {Case{view->FieldsList(), {"Field", "Value", "Meaning"}, "130,150,*", 130, 150},
                        Case{view->RunsList(), {"#", "When", "From now"}, "46,300,*", 46, 300}}) {
    SCOPED_TRACE(c.list->objectName().toStdString());
    const QHeaderView* header = c.list->header();
    EXPECT_EQ(header->sectionSize(0), c.first);
    EXPECT_EQ(header->sectionSize(1), c.second);
    // The star gives the last column the width that remains, so the three fill the viewport
    // exactly.
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), c.list->viewport()->width());
    // The reference gets its headings, widths, font and size before it is shown, and is then
    // measured like the view's own list. Comparing with it avoids fixed pixel heights, which
    // depend on the fonts of the machine.
    ListBox reference;
    reference.SetHeadings(c.headings);
    reference.SetColumnWidths(c.widths);
    reference.setFont(c.list->font());
    reference.resize(c.list->size());
    ViewTesting::Show(reference);
    QApplication::processEvents();
    EXPECT_EQ(header->height(), reference.header()->height());
    EXPECT_EQ(header->sizeHint(), reference.header()->sizeHint());
  }
}

TEST_F(CronParserUITest, ControlsFollowTheViewsSize) {
  const auto view = Open();
  const QRect runs = view->RunsList()->geometry();
  const QRect fields = view->FieldsList()->geometry();
  const QRect menu = view->ExamplesMenu()->geometry();
  const QRect copy = view->CopyButton()->geometry();
  // The geometries were read before this change, and the growth of 100 by 50 shows how each
  // control is anchored: the runs grow both ways, the fields only in width, and Copy keeps its
  // size and moves down.
  view->resize(view->width() + 100, view->height() + 50);
  EXPECT_EQ(view->RunsList()->geometry(), runs.adjusted(0, 0, 100, 50));
  EXPECT_EQ(view->FieldsList()->geometry(), fields.adjusted(0, 0, 100, 0));
  // Locked to the right: it moves with the edge. Its grown caption may have
  // pushed it at the designed width; at this width it stands where designed.
  const QWidget* card = view->ExamplesMenu()->parentWidget();
  const auto* cardLayout = static_cast<const AnchorLayout*>(card->layout());
  // The full move would be 100; 6 pixels are allowed for a caption that had pushed the menu aside
  // at the designed width.
  EXPECT_GE(view->ExamplesMenu()->x(), menu.x() + 100 - 6);
  // The expected place is worked out from the designed rectangle and the two card sizes, so it
  // does not depend on where the menu stood before.
  EXPECT_EQ(view->ExamplesMenu()->geometry(),
            AnchorLayout::Resolve(cardLayout->DesignRect(view->ExamplesMenu()), Anchors::kTopRight,
                                  cardLayout->DesignSize(), card->size()));
  EXPECT_EQ(view->CopyButton()->geometry(), copy.translated(0, 50));
}

// The card's row begins with Clipboard and Clear, in line with the dialects
// below them: the view opens no files and offers no sample, and leaves no
// empty place for either.
TEST_F(CronParserUITest, TheCardHasClipboardAndClearOnly) {
  const auto view = Open();
  // Checks the parent as well, because the designed rectangle is looked up in the card's own
  // layout. The result is shifted by 4 both ways, so the 12, 12 expected below is 8, 8 in that
  // layout.
  const auto designed = [&view](QWidget* control) {
    EXPECT_EQ(control->parentWidget(), static_cast<QWidget*>(view->Card1()));
    const auto* cardLayout = static_cast<const AnchorLayout*>(view->Card1()->layout());
    return cardLayout->DesignRect(control).translated(4, 4);
  };
  EXPECT_EQ(designed(view->ClipboardButton()), QRect(12, 12, 90, 20));
  EXPECT_EQ(designed(view->ClearButton()), QRect(110, 12, 70, 20));
  EXPECT_EQ(view->ClipboardButton()->x(), view->DialectMenu()->x());
  EXPECT_EQ(view->ClipboardButton()->text(), "Clipboard");
  EXPECT_EQ(view->findChild<QPushButton*>("SampleButton"), nullptr);
  EXPECT_EQ(view->findChild<QPushButton*>("SelectFileButton"), nullptr);
}

TEST_F(CronParserUITest, QuartzExpressionsShowSecondsAndTheYearRow) {
  const auto view = Open();
  // At 10:15:42 the next multiple of twenty seconds is the full minute, 18 seconds away. Without a
  // year part the table has six rows.
  Type(view->ExprField(), "*/20 * * * * ?");
  EXPECT_EQ(Column(view->FieldsList(), 0).first(), "Second");
  EXPECT_EQ(view->FieldsList()->RowCount(), 6);
  EXPECT_EQ(view->RunsList()->Cell(0, 1), "Sun Mar 15, 2026   10:16:00");
  EXPECT_EQ(view->RunsList()->Cell(0, 2), "in 18 seconds");
  EXPECT_EQ(view->StatusLabel()->text(), "Times are in your local time (UTC), Quartz dialect.");

  Type(view->ExprField(), "0 0 12 ? * MON-FRI 2026-2027");
  EXPECT_EQ(Column(view->FieldsList(), 0),
            (QStringList{"Second", "Minute", "Hour", "Day of month", "Month", "Day of week", "Year"}));
  // Value repeats the part as typed and Meaning gives the parsed selection, so ? stays ? here and
  // reads as no specific value there.
  EXPECT_EQ(Column(view->FieldsList(), 1), (QStringList{"0", "0", "12", "?", "*", "MON-FRI", "2026-2027"}));
  EXPECT_EQ(view->FieldsList()->Cell(3, 2), "no specific value");
  EXPECT_EQ(view->FieldsList()->Cell(5, 2), "Mon, Tue, Wed, Thu, Fri");
  EXPECT_EQ(view->RunsList()->Cell(0, 1), "Mon Mar 16, 2026   12:00:00");

  // Standard on a six-part expression: the parser's count message.
  Click(view->DialectMenu()->Segment(1));
  EXPECT_EQ(view->ExplainLabel()->text(),
            "Standard cron has 5 fields (minute hour day-of-month month day-of-week) but this has 7.");
  EXPECT_TRUE(ShowsError(view->ExplainLabel()));
  // An error leaves nothing of the previous expression behind: the lists, the status line and the
  // text for copying are empty, and Copy is disabled.
  EXPECT_EQ(view->FieldsList()->RowCount(), 0);
  EXPECT_EQ(view->RunsList()->RowCount(), 0);
  EXPECT_FALSE(view->CopyButton()->isEnabled());
  EXPECT_EQ(view->StatusLabel()->text(), "");
  EXPECT_EQ(view->CopyText(), "");
}

TEST_F(CronParserUITest, EmptyAndInvalidExpressions) {
  const auto view = Open();
  Type(view->ExprField(), "61 * * * *");
  EXPECT_EQ(view->ExplainLabel()->text(), "Minute must be from 0 to 59 (got 61).");
  EXPECT_TRUE(ShowsError(view->ExplainLabel()));

  // Blanks alone are no error: the view shows a prompt of its own, not in the error style, in
  // place of the parser's message for an empty expression.
  Type(view->ExprField(), "   ");
  EXPECT_EQ(view->ExplainLabel()->text(), "Type a cron expression, or choose one from Examples.");
  EXPECT_FALSE(ShowsError(view->ExplainLabel()));
  EXPECT_EQ(view->FieldsList()->RowCount(), 0);
  EXPECT_EQ(view->RunsList()->RowCount(), 0);
  EXPECT_FALSE(view->CopyButton()->isEnabled());
  EXPECT_EQ(view->StatusLabel()->text(), "");
}

TEST_F(CronParserUITest, CopyPutsTheSentenceAndTheRuns) {
  const auto view = Open();
  Type(view->ExprField(), "0 0 1 * *");
  Click(view->CountMenu()->Segment(0));
  Click(view->CopyButton());
  // Each line joins a row's When and From now texts. At 77 days the hours are gone, as they are
  // dropped from 60 days on.
  EXPECT_EQ(QApplication::clipboard()->text(),
            "At 00:00, on day 1 of the month\n\n"
            "Wed Apr 1, 2026   00:00   (in 16 days 13 h)\n"
            "Fri May 1, 2026   00:00   (in 46 days 13 h)\n"
            "Mon Jun 1, 2026   00:00   (in 77 days)\n"
            "Wed Jul 1, 2026   00:00   (in 107 days)\n"
            "Sat Aug 1, 2026   00:00   (in 138 days)");
  EXPECT_EQ(view->StatusLabel()->text(), "Copied.");
  EXPECT_FALSE(ShowsError(view->StatusLabel()));

  // Never fires: the sentence and one LF, and the window in the status line.
  Type(view->ExprField(), "0 0 30 2 *");
  // The expression is valid, so its fields are still listed although no 30 February exists; the
  // status line carries the error instead.
  EXPECT_EQ(view->FieldsList()->RowCount(), 5);
  EXPECT_EQ(view->RunsList()->RowCount(), 0);
  EXPECT_EQ(view->StatusLabel()->text(), "This schedule never fires in the next 12 years.");
  EXPECT_TRUE(ShowsError(view->StatusLabel()));
  Click(view->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "At 00:00, on day 30 of the month, in February\n");

  // @reboot: the sentence alone.
  Type(view->ExprField(), "@reboot");
  // @reboot has neither fields nor runs to show, and its status line is blank, unlike that of a
  // schedule that never fires.
  EXPECT_EQ(view->FieldsList()->RowCount(), 0);
  EXPECT_EQ(view->RunsList()->RowCount(), 0);
  EXPECT_EQ(view->StatusLabel()->text(), "");
  Click(view->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Runs once, each time the system starts up. (@reboot has no repeating schedule.)");
}

TEST_F(CronParserUITest, CountAndFewerRunsThanAsked) {
  const auto view = Open();
  // One run a year from 2035 to 2038 gives four, fewer than the 25 asked for. The last, 1 January
  // 2038, is 4,309 whole days away.
  Type(view->ExprField(), "0 0 0 1 1 ? 2035-2038");
  Click(view->CountMenu()->Segment(2));
  EXPECT_EQ(view->RunsList()->RowCount(), 4);
  EXPECT_EQ(view->RunsList()->Cell(3, 0), "4");
  EXPECT_EQ(view->RunsList()->Cell(3, 2), "in 4,309 days");
  Type(view->ExprField(), "* * * * *");
  EXPECT_EQ(view->RunsList()->RowCount(), 25);
  // Pressing the selected segment again recalculates too.
  const int reads = mClockReads;
  Click(view->CountMenu()->Segment(2));
  EXPECT_GT(mClockReads, reads);
}

TEST_F(CronParserUITest, ZonesNameTheirAbbreviation) {
  const auto view = Open();
  Type(view->ExprField(), "0 9 * * *");
  ChooseZone(*view, "Europe/Paris");
  // The first run, 16 March, is still winter time; in July it is summer time.
  EXPECT_EQ(view->RunsList()->Cell(0, 1), "Mon Mar 16, 2026   09:00");
  // The abbreviation is the one in force at the first run, not at the present moment: the clock
  // stays in March, yet the July schedule below shows CEST.
  EXPECT_EQ(view->StatusLabel()->text(), "Times are in Europe/Paris (CET), standard cron.");
  Type(view->ExprField(), "0 9 * 7 *");
  EXPECT_EQ(view->StatusLabel()->text(), "Times are in Europe/Paris (CEST), standard cron.");
  ChooseZone(*view, "Asia/Tokyo");
  EXPECT_EQ(view->RunsList()->Cell(0, 1), "Wed Jul 1, 2026   09:00");
  ChooseZone(*view, "UTC");
  EXPECT_EQ(view->StatusLabel()->text(), "Times are in UTC (UTC), standard cron.");
}

TEST_F(CronParserUITest, ExamplesReplaceTheExpressionAndCanBeChosenAgain) {
  const auto view = Open();
  const int reads = mClockReads;
  // This one choice leads to two recalculations with two clock reads each, which is where the 4
  // comes from.
  view->ExamplesMenu()->setCurrentIndex(14);
  // The field's change and the handler each recalculate once; clearing the
  // menu's selection does not.
  EXPECT_EQ(mClockReads - reads, 4);
  EXPECT_EQ(view->ExprField()->text(), "0 0 12 L * ?");
  EXPECT_EQ(view->ExplainLabel()->text(), "At 12:00, on the last day of the month");
  // Back at -1, the same entry can be chosen again; setting a combo box to the index it already
  // has sends no change signal.
  EXPECT_EQ(view->ExamplesMenu()->currentIndex(), -1);
  Type(view->ExprField(), "5 4 * * sun");
  view->ExamplesMenu()->setCurrentIndex(14);
  EXPECT_EQ(view->ExprField()->text(), "0 0 12 L * ?");
  const QStringList examples = CronParserUI::Examples();
  ASSERT_EQ(examples.size(), 17);
  for (const QString& example : examples) {
    // The expression is the part after the first bar. Dialect 0 lets standard and Quartz examples
    // stand in one list.
    EXPECT_TRUE(CronSchedule::Parse(example.section(QLatin1Char('|'), 1), 0).Valid) << example.toStdString();
  }
}

TEST_F(CronParserUITest, ClearClipboardAndReceivedText) {
  const auto view = Open();
  Click(view->ClearButton());
  EXPECT_EQ(view->ExprField()->text(), "");
  EXPECT_EQ(view->ExplainLabel()->text(), "Type a cron expression, or choose one from Examples.");
  EXPECT_TRUE(view->ExprField()->hasFocus());

  // Only the first line is taken, and the blanks around it are removed, here along with the
  // carriage return.
  QApplication::clipboard()->setText(QStringLiteral("  0 0 * * *  \r\nsecond line"));
  Click(view->ClipboardButton());
  EXPECT_EQ(view->ExprField()->text(), "0 0 * * *");
  EXPECT_EQ(view->ExplainLabel()->text(), "At 00:00, every day");

  // A picture only: nothing changes.
  auto* data = new QMimeData;
  data->setImageData(QImage(2, 2, QImage::Format_RGB32));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
  Click(view->ClipboardButton());
  EXPECT_EQ(view->ExprField()->text(), "0 0 * * *");

  // Leading blank lines are passed over: the first line with text is used.
  view->ReceiveText(QStringLiteral("\n\n  @hourly\nx"));
  EXPECT_EQ(view->ExprField()->text(), "@hourly");
  EXPECT_EQ(view->ExplainLabel()->text(), "Every hour, on the hour");
}

// A text scores only if it is one valid expression: @often and 0 0 12 * * * (Quartz with no ? in a
// day field) give 0, and so do two lines, though each alone would parse. 0 9 1-5 1,6 1-5 is valid
// too but scores just 25.
TEST(CronParserTool, DetectScores) {
  const struct {
    const char* text;
    qint64 score;
  } cases[] = {
      {"*/5 * * * *", 75},
      {"  */5 * * * *\n", 75},
      {"@daily", 75},
      {"@reboot", 75},
      {"0 9 1-5 1,6 1-5", 25},
      {"0 0 12 L * ?", 75},
      {"0 0 14 ? * 6#3", 75},
      {"0 0 12 * * *", 0},
      {"@often", 0},
      {"*/5 * * * *\n0 0 * * *", 0},
      {"", 0},
      {"   ", 0},
      {"hello world", 0},
  };
  const CronParserTool tool;
  for (const auto& c : cases) EXPECT_EQ(tool.Detect(QString::fromLatin1(c.text)), c.score) << c.text;
  // 80 characters after the trim still count; 81 do not.
  EXPECT_EQ(tool.Detect(QStringLiteral("*/5") + QString(70, QLatin1Char(' ')) + QStringLiteral("* * * *")), 75);
  // 3 characters, 71 blanks and 7 characters make 81, one more than the limit; with 70 blanks the
  // sum is 80.
  EXPECT_EQ(tool.Detect(QStringLiteral("*/5") + QString(71, QLatin1Char(' ')) + QStringLiteral("* * * *")), 0);
  EXPECT_EQ(tool.ToolName(), "Cron Parser");
  EXPECT_EQ(tool.Category(), "Converters");
  EXPECT_EQ(tool.IconText(), "CR");
}

}  // namespace
