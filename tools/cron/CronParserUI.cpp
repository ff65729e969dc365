/*
 * Shows a cron expression's explanation, its fields and its next runs, and recomputes them
 * whenever an input changes. BuildForm creates and connects the controls, then Opening fills the
 * menus and makes the first calculation. The handlers for text, dialect, zone, count, examples,
 * clearing and received text all end in Recalculate, which rebuilds both lists and the text that
 * Copy puts on the clipboard. While code changes a menu itself, mUpdatingMenus keeps the menu
 * handlers from reacting.
 */
#include "tools/cron/CronParserUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/ListBox.h"
#include "app/widgets/SegmentedButton.h"
#include "base/ZoneTimes.h"
#include "tools/cron/CronDisplay.h"
#include "tools/cron/CronSchedule.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

namespace {

// These texts are both the menu's rows and the identifiers given to QTimeZone, so each must be a
// valid zone identifier.
const char* const kZones[] = {"America/New_York",  "America/Chicago", "America/Denver", "America/Los_Angeles",
                              "America/Sao_Paulo", "Europe/London",   "Europe/Paris",   "Europe/Berlin",
                              "Asia/Dubai",        "Asia/Kolkata",    "Asia/Shanghai",  "Asia/Tokyo",
                              "Australia/Sydney"};

// Parallel to the segments of the count menu: the same order and the same numbers as their
// captions.
const qint64 kCounts[] = {5, 10, 25};

QLabel* RightAligned(QLabel* label) {
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// An empty clock or zone source is replaced by the system's, so both can be called later without a
// test. The clock returns seconds since the epoch with a fraction, not milliseconds.
CronParserUI::CronParserUI(Clock clock, ZoneSource localZone, QWidget* parent)
    : InputCardView(parent), mClock(std::move(clock)), mLocalZone(std::move(localZone)) {
  if (!mClock) mClock = [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
  if (!mLocalZone) mLocalZone = [] { return QTimeZone::systemTimeZone(); };
  BuildForm();
}

void CronParserUI::BuildForm() {
  setObjectName(QStringLiteral("CronParserUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  // Clipboard and Clear begin the card's row as the dialects begin the row
  // below; no file and no sample.
  AnchorLayout* card = PlaceInputCard(layout, 76, {.sampleWidth = 0});
  // Subtracted from every position in the card: the dialect menu, written at (12, 46), is placed
  // at (8, 42).
  const QPoint origin(4, 4);

  // The examples' caption moves with its menu at the right, so at any width
  // the two read as one; the menu's face says what it offers while no
  // example is chosen, which is always (a choice is loaded, then cleared).
  mExamplesLabel = RightAligned(Label(QStringLiteral("ExamplesLabel"), QStringLiteral("Examples"), LabelColors::Panel));
  card->Place(mExamplesLabel, QRect(QPoint(300, 14) - origin, QSize(66, 20)), kTopRight);
  mExamplesMenu = new QComboBox;
  mExamplesMenu->setObjectName(QStringLiteral("ExamplesMenu"));
  mExamplesMenu->setPlaceholderText(QStringLiteral("Choose an example\u2026"));
  card->Place(mExamplesMenu, QRect(QPoint(372, 11) - origin, QSize(352, 22)), kTopRight);
  Guarded::Connect(mExamplesMenu, &QComboBox::currentIndexChanged, this, [this] { ExamplesMenu_SelectionChanged(); });

  // The second row fits the window's narrowest view: the dialects and the
  // counts as wide as their captions need, the zone menu as wide as its
  // longest zone.
  mDialectMenu = new SegmentedButton;
  mDialectMenu->setObjectName(QStringLiteral("DialectMenu"));
  // The selected segment's index is handed to CronSchedule::Parse as the dialect, so the order of
  // these segments must agree with the values Parse expects.
  mDialectMenu->AddSegment(QStringLiteral("Auto"), true);
  mDialectMenu->AddSegment(QStringLiteral("Standard"));
  mDialectMenu->AddSegment(QStringLiteral("Quartz"));
  mDialectMenu->SetTabStop(false);
  card->Place(mDialectMenu, QRect(QPoint(12, 46) - origin, QSize(210, 24)), kLeftTop);
  Guarded::Connect(mDialectMenu, &SegmentedButton::Pressed, this, [this] { DialectMenu_Pressed(); });

  mZoneLabel = RightAligned(Label(QStringLiteral("ZoneLabel"), QStringLiteral("Time zone"), LabelColors::Panel));
  card->Place(mZoneLabel, QRect(QPoint(234, 48) - origin, QSize(64, 20)), kLeftTop);
  mZoneMenu = new QComboBox;
  mZoneMenu->setObjectName(QStringLiteral("ZoneMenu"));
  card->Place(mZoneMenu, QRect(QPoint(304, 45) - origin, QSize(180, 22)), kLeftTop);
  Guarded::Connect(mZoneMenu, &QComboBox::currentIndexChanged, this, [this] { ZoneMenu_SelectionChanged(); });

  mCountLabel = RightAligned(Label(QStringLiteral("CountLabel"), QStringLiteral("Show"), LabelColors::Panel));
  card->Place(mCountLabel, QRect(QPoint(568, 48) - origin, QSize(36, 20)), kTopRight);
  mCountMenu = new SegmentedButton;
  mCountMenu->setObjectName(QStringLiteral("CountMenu"));
  mCountMenu->AddSegment(QStringLiteral("5"));
  mCountMenu->AddSegment(QStringLiteral("10"), true);
  mCountMenu->AddSegment(QStringLiteral("25"));
  mCountMenu->SetTabStop(false);
  card->Place(mCountMenu, QRect(QPoint(610, 46) - origin, QSize(114, 24)), kTopRight);
  Guarded::Connect(mCountMenu, &SegmentedButton::Pressed, this, [this] { CountMenu_Pressed(); });

  // At 18 pixels in the monospace font, set before the text: a field sets
  // out its text again at each font.
  mExprField = Field(QStringLiteral("ExprField"), QString());
  mExprField->setFont(Fonts::Named(MonospaceFontName(), 18));
  // Set before textChanged is connected. Otherwise the signal would run Recalculate while the
  // explanation label and both lists do not exist yet.
  mExprField->setText(QStringLiteral("*/15 9-17 * * 1-5"));
  mExprField->setPlaceholderText(QStringLiteral("*/15 9-17 * * 1-5"));
  layout->Place(mExprField, QRect(12, 92, 720, 32), kLeftTopRight);
  Guarded::Connect(mExprField, &QLineEdit::textChanged, this, [this] { ExprField_TextChanged(); });

  mExplainLabel = Label(QStringLiteral("ExplainLabel"), QString(), LabelColors::Panel);
  mExplainLabel->setWordWrap(true);
  mExplainLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mExplainLabel->setFont(Fonts::Named(QStringLiteral("System"), 15));
  layout->Place(mExplainLabel, QRect(12, 132, 720, 48), kLeftTopRight);

  mFieldsLabel = Label(QStringLiteral("FieldsLabel"), QStringLiteral("Fields"), LabelColors::Panel);
  layout->Place(mFieldsLabel, QRect(12, 190, 300, 20), kLeftTop);
  mFieldsList = new ListBox;
  mFieldsList->setObjectName(QStringLiteral("FieldsList"));
  mFieldsList->SetColumnWidths(QStringLiteral("130,150,*"));
  layout->Place(mFieldsList, QRect(12, 210, 720, 150), kLeftTopRight);

  mRunsLabel = Label(QStringLiteral("RunsLabel"), QStringLiteral("Next runs"), LabelColors::Panel);
  layout->Place(mRunsLabel, QRect(12, 370, 300, 20), kLeftTop);
  mRunsList = new ListBox;
  mRunsList->setObjectName(QStringLiteral("RunsList"));
  mRunsList->SetColumnWidths(QStringLiteral("46,300,*"));
  // Anchored on all sides, unlike the fields list above, so a taller window gives its extra height
  // to the runs.
  layout->Place(mRunsList, QRect(12, 390, 720, 306), kAll);

  mCopyButton = Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &CronParserUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(100, 714, 632, 20), kLeftRightBottom);

  // The two segmented buttons are left out here, matching their tab stops switched off above.
  TabOrder(
      {ClipboardButton(), ClearButton(), mExamplesMenu, mZoneMenu, mExprField, mFieldsList, mRunsList, mCopyButton});
}

// Each entry is a caption, a bar and the expression. The menu shows the captions in this order,
// and a chosen row is looked up here by its index, so no caption may contain a bar.
QStringList CronParserUI::Examples() {
  return {
      QStringLiteral("Every minute|* * * * *"),
      QStringLiteral("Every 5 minutes|*/5 * * * *"),
      QStringLiteral("Every 15 minutes, 9 to 5 on weekdays|*/15 9-17 * * 1-5"),
      QStringLiteral("Every hour|0 * * * *"),
      QStringLiteral("Every day at midnight|0 0 * * *"),
      QStringLiteral("Every day at 6:30|30 6 * * *"),
      QStringLiteral("Weekdays at 9:00|0 9 * * 1-5"),
      QStringLiteral("Sundays at 3:00|0 3 * * 0"),
      QStringLiteral("First of every month|0 0 1 * *"),
      QStringLiteral("Every quarter|0 0 1 */3 *"),
      QStringLiteral("Every January 1|0 0 1 1 *"),
      QStringLiteral("@daily shortcut|@daily"),
      QStringLiteral("Quartz: every 30 seconds|*/30 * * * * ?"),
      QStringLiteral("Quartz: weekdays at 10:15|0 15 10 ? * MON-FRI"),
      QStringLiteral("Quartz: last day of the month at noon|0 0 12 L * ?"),
      QStringLiteral("Quartz: third Friday at 14:00|0 0 14 ? * 6#3"),
      QStringLiteral("Quartz: last weekday of the month|0 0 9 LW * ?"),
  };
}

// The lists get their headings and the menus their rows before Recalculate runs, since it reads
// the zone menu and fills the lists.
void CronParserUI::Opening() {
  PrimaryInput = mExprField;
  // Fonts before headings: a list's header measures all its sections again
  // at once when its font changes, and has one section yet.
  const QFont mono = Fonts::Named(MonospaceFontName());
  mFieldsList->setFont(mono);
  mRunsList->setFont(mono);
  mFieldsList->SetHeadings({QStringLiteral("Field"), QStringLiteral("Value"), QStringLiteral("Meaning")});
  mRunsList->SetHeadings({QStringLiteral("#"), QStringLiteral("When"), QStringLiteral("From now")});

  // A combo box signals on its first row and on code's own selections.
  mUpdatingMenus = true;
  for (const QString& entry : Examples()) mExamplesMenu->addItem(entry.section(QLatin1Char('|'), 0, 0));
  // With no row selected the combo box shows its placeholder text.
  mExamplesMenu->setCurrentIndex(-1);
  // CurrentZone relies on these positions: row 0 is the local zone, row 1 is UTC, and later rows
  // are read by their text.
  mZoneMenu->addItem(QStringLiteral("Local time"));
  mZoneMenu->addItem(QStringLiteral("UTC"));
  for (const char* zone : kZones) mZoneMenu->addItem(QString::fromLatin1(zone));
  mZoneMenu->setCurrentIndex(0);
  mUpdatingMenus = false;
  Recalculate();
}

QTimeZone CronParserUI::CurrentZone() const {
  const int row = mZoneMenu->currentIndex();
  // Also covers -1, which a combo box reports when nothing is selected.
  if (row <= 0) return mLocalZone();
  const QTimeZone zone(row == 1 ? QByteArrayLiteral("UTC") : mZoneMenu->currentText().toLatin1());
  // An identifier the system does not know falls back to the computer's zone.
  return zone.isValid() ? zone : mLocalZone();
}

void CronParserUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

// The kind is the number of a CronDisplay::Kind and is cast without a check, so pass only 0, 4 or
// 5.
void CronParserUI::AddFieldRow(const CronField& field, const QString& text, qint64 kind) {
  const int row = mFieldsList->AddRow(field.Label);
  mFieldsList->SetCell(row, 1, text);
  mFieldsList->SetCell(row, 2, CronDisplay::FieldMeaning(field, static_cast<CronDisplay::Kind>(kind)));
}

// Everything old is cleared first, because the method has several early returns and none of them
// may leave rows or copy text from the previous expression.
void CronParserUI::Recalculate() {
  mFieldsList->RemoveAllRows();
  mRunsList->RemoveAllRows();
  mCopyText.clear();

  const QString text = ExactText::Get(mExprField);
  // An empty field is a normal state, so it gets a hint and not an error.
  if (text.trimmed().isEmpty()) {
    ShowStatus(mExplainLabel, QStringLiteral("Type a cron expression, or choose one from Examples."), false);
    mCopyButton->setEnabled(false);
    SetStatus(QString(), false);
    return;
  }
  const CronSchedule schedule = CronSchedule::Parse(text, mDialectMenu->SelectedSegment());
  if (!schedule.Valid) {
    ShowStatus(mExplainLabel, schedule.ErrorMessage, true);
    mCopyButton->setEnabled(false);
    SetStatus(QString(), false);
    return;
  }
  const QString description = schedule.Describe();
  ShowStatus(mExplainLabel, description, false);
  mCopyButton->setEnabled(true);
  // A reboot schedule has no clock times, so it leaves before the fields are read and runs are
  // sought. Its description alone can be copied.
  if (schedule.IsReboot) {
    SetStatus(QString(), false);
    mCopyText = description;
    return;
  }

  // The seconds row appears only for the Quartz dialect, which begins with that field.
  if (schedule.Quartz) AddFieldRow(*schedule.Second, schedule.Second->Text, 0);
  AddFieldRow(*schedule.Minute, schedule.Minute->Text, 0);
  AddFieldRow(*schedule.Hour, schedule.Hour->Text, 0);
  AddFieldRow(*schedule.Dom, schedule.Dom->Text, 0);
  // 4 and 5 select month names and weekday names for the meaning column; 0 leaves plain numbers.
  AddFieldRow(*schedule.Mon, schedule.Mon->Text, 4);
  AddFieldRow(*schedule.Dow, schedule.Dow->Text, 5);
  // The year is optional, so its pointer is tested before use.
  if (schedule.Year) AddFieldRow(*schedule.Year, schedule.Year->Text, 0);

  const QTimeZone zone = CurrentZone();
  const int countIndex = mCountMenu->SelectedSegment();
  // An index outside the three segments falls back to 1, which means 10 runs.
  const qint64 count = kCounts[countIndex >= 0 && countIndex <= 2 ? countIndex : 1];
  const QList<QDateTime> runs = schedule.NextRuns(count, zone, mClock());
  // One "now" for every row of this recalculation.
  const double now = mClock();

  // The copied text is the description, an empty line, then one line for each run.
  QStringList lines{description, QString()};
  for (int i = 0; i < runs.size(); ++i) {
    // Seconds are shown only for Quartz, since a standard expression has no field for them.
    const QString when = CronDisplay::FormatWhen(runs[i], schedule.Quartz);
    // Run times are in milliseconds and the clock in seconds, so they are divided first. A run 90
    // seconds ahead gives 90.0, and FromNow words it "in 1 minute".
    const QString fromNow = CronDisplay::FromNow(static_cast<double>(runs[i].toMSecsSinceEpoch()) / 1000.0 - now);
    const int row = mRunsList->AddRow(QString::number(i + 1));
    mRunsList->SetCell(row, 1, when);
    mRunsList->SetCell(row, 2, fromNow);
    lines << when + QStringLiteral("   (") + fromNow + QStringLiteral(")");
  }
  // Set before the test for no runs, so a schedule that finds none can still have its description
  // copied.
  mCopyText = lines.join(QLatin1Char('\n'));

  if (runs.isEmpty()) {
    SetStatus(QStringLiteral("This schedule never fires in the next 12 years."), true);
    return;
  }
  const QString zoneName =
      mZoneMenu->currentIndex() <= 0 ? QStringLiteral("your local time") : mZoneMenu->currentText();
  // The abbreviation is the one in force at the first run, not now. Where daylight saving changes
  // between runs, later rows may fall under another abbreviation.
  const QString abbreviation = ZoneTimes::At(zone, runs.first().toSecsSinceEpoch()).abbreviation;
  QString line = QStringLiteral("Times are in ") + zoneName;
  if (!abbreviation.isEmpty()) line += QStringLiteral(" (") + abbreviation + QStringLiteral(")");
  line += schedule.Quartz ? QStringLiteral(", Quartz dialect.") : QStringLiteral(", standard cron.");
  SetStatus(line, false);
}

// Loads the chosen expression into the field, then deselects the row. The guard stops the signal
// from that deselection and those sent while Opening fills the menu.
void CronParserUI::ExamplesMenu_SelectionChanged() {
  if (mUpdatingMenus) return;
  const int row = mExamplesMenu->currentIndex();
  if (row < 0) return;
  const QString entry = Examples().value(row);
  const qsizetype bar = entry.indexOf(QLatin1Char('|'));
  // The part after the bar is the expression; an entry without a bar would be used whole.
  ExactText::Set(mExprField, bar >= 0 ? entry.mid(bar + 1) : entry);
  // Called directly because QLineEdit sends no textChanged when the new text equals the old, as
  // when the same example is picked twice.
  Recalculate();
  // No row stays chosen, so the same example can be chosen again.
  mUpdatingMenus = true;
  mExamplesMenu->setCurrentIndex(-1);
  mUpdatingMenus = false;
}

void CronParserUI::DialectMenu_Pressed() { Recalculate(); }

// Opening adds rows and selects the first one under the flag, so those signals cause no
// calculation before the lists are ready.
void CronParserUI::ZoneMenu_SelectionChanged() {
  if (mUpdatingMenus) return;
  Recalculate();
}

void CronParserUI::CountMenu_Pressed() { Recalculate(); }

// Runs at every edit, so half-typed expressions pass through Recalculate and show their parse
// error until they are complete.
void CronParserUI::ExprField_TextChanged() { Recalculate(); }

// Copies what the last Recalculate prepared; the button is disabled while the expression is empty
// or invalid. The message replaces the zone line until the next calculation.
void CronParserUI::CopyButton_Pressed() {
  QGuiApplication::clipboard()->setText(mCopyText);
  SetStatus(QStringLiteral("Copied."), false);
}

// An empty field takes Recalculate through its first branch, which shows the hint and disables
// Copy.
void CronParserUI::ClearRequested() {
  ExactText::Set(mExprField, QString());
  Recalculate();
}

// Keeps only the first line of the received text, whichever line ending it uses. Trimming comes
// first, so leading blank lines are skipped: "\n\n0 9 * * *\nabc" gives "0 9 * * *". Text that is
// blank throughout leaves the current expression in place.
void CronParserUI::TextReceived(const QString& text) {
  QString cleaned = text.trimmed();
  cleaned.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  cleaned.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (!cleaned.isEmpty()) ExactText::Set(mExprField, cleaned.section(QLatin1Char('\n'), 0, 0).trimmed());
  Recalculate();
}
