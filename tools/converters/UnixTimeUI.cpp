/*
 * Builds the form and carries text between its widgets and a UnixTimeConversion, which does the
 * parsing and formatting. Typing, a unit press, Now, Clear and received text all end in Convert,
 * which reads the input line and the selected segment afresh, so no parsed value is kept between
 * calls. Results reach their rows by position alone, and BuildForm must have run before any other
 * method, because they use its widgets without a null check.
 */
#include "tools/converters/UnixTimeUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

namespace {

// The order must match the order in which ShowTime appends its texts, and the fixed mRows indexes
// in the header's accessors. Each name also forms object names: "Utc" gives UtcLabel, UtcField and
// CopyUtcButton.
const char* const kRowNames[UnixTimeConversion::kFieldCount] = {"Local",     "Utc",  "Relative", "Seconds", "Millis",
                                                                "DayOfYear", "Week", "Weekday",  "Leap"};
const char* const kRowCaptions[UnixTimeConversion::kFieldCount] = {"Local time",   "UTC (ISO 8601)",    "Relative",
                                                                   "Unix seconds", "Unix milliseconds", "Day of year",
                                                                   "Week of year", "Day of week",       "Leap year?"};

}  // namespace

UnixTimeUI::UnixTimeUI(UnixTimeConversion conversion, QWidget* parent)
    : InputCardView(parent), mConversion(std::move(conversion)) {
  // Only the widgets are made here; the first conversion waits for Opening.
  BuildForm();
}

void UnixTimeUI::BuildForm() {
  setObjectName(QStringLiteral("UnixTimeUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  // Cards first, so the controls they hold are drawn above them. Positions
  // inside a card are the view's designed positions less the card's origin.
  auto* top = PlaceInputCard(layout, 96, false);
  // Subtracting the origin turns view positions into card positions: (276, 12) becomes (272, 8).
  const QPoint card1(4, 4);
  mNowButton = Button("NowButton", "Now", this, &UnixTimeUI::NowButton_Pressed);
  top->Place(mNowButton, QRect(QPoint(276, 12) - card1, QSize(70, 20)), kLeftTop);
  mInputField = Field(QStringLiteral("InputField"), QString());
  top->Place(mInputField, QRect(QPoint(12, 46) - card1, QSize(520, 22)), kLeftTopRight);
  mUnitMenu = new SegmentedButton;
  mUnitMenu->setObjectName(QStringLiteral("UnitMenu"));
  mUnitMenu->AddSegment(QStringLiteral("Auto"), true);
  mUnitMenu->AddSegment(QStringLiteral("Seconds"));
  mUnitMenu->AddSegment(QStringLiteral("Millis"));
  mUnitMenu->SetTabStop(false);
  top->Place(mUnitMenu, QRect(QPoint(544, 45) - card1, QSize(188, 24)), kTopRight);
  mHintLabel = Label(QStringLiteral("HintLabel"),
                     QStringLiteral("Enter a Unix timestamp (seconds or milliseconds) or a date "
                                    "such as 2026-10-15 14:30:00"),
                     LabelColors::Panel);
  top->Place(mHintLabel, QRect(QPoint(12, 74) - card1, QSize(720, 20)), kLeftTop);

  mCard2 = Card(QStringLiteral("Card2"));
  layout->Place(mCard2, QRect(4, 108, 736, 342), kLeftTopRight);
  auto* rows = new AnchorLayout(mCard2, QSize(736, 342));
  const QPoint card2(4, 108);
  for (int i = 0; i < UnixTimeConversion::kFieldCount; ++i) {
    const QString name = QString::fromLatin1(kRowNames[i]);
    // Rows are 36 apart: row 0 starts at 121 and row 8 at 409, which is 301 inside the card and
    // leaves room within its height of 342.
    const int top = 121 + 36 * i;
    Row& row = mRows[i];
    row.label = Label(name + QStringLiteral("Label"), QString::fromLatin1(kRowCaptions[i]), LabelColors::Panel);
    rows->Place(row.label, QRect(QPoint(12, top) - card2, QSize(150, 20)), kLeftTop);
    row.field = Field(name + QStringLiteral("Field"), QString());
    row.field->setReadOnly(true);
    rows->Place(row.field, QRect(QPoint(170, top - 1) - card2, QSize(470, 22)), kLeftTopRight);
    // The row index is captured by value, since the loop variable is gone by the time a button is
    // pressed.
    row.button = Button(QStringLiteral("Copy") + name + QStringLiteral("Button"), QStringLiteral("Copy"), this,
                        [this, i] { CopyButton_Pressed(i); });
    rows->Place(row.button, QRect(QPoint(652, top) - card2, QSize(80, 20)), kTopRight);
  }

  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(12, 462, 720, 20), kLeftTop);

  // Connected last, because Convert writes to every result row and to the status label.
  Guarded::Connect(mInputField, &QLineEdit::textChanged, this, [this] { InputField_TextChanged(); });
  Guarded::Connect(mUnitMenu, &SegmentedButton::Pressed, this, [this](int index) { UnitMenu_Pressed(index); });
}

QList<QLineEdit*> UnixTimeUI::OutputFields() const {
  QList<QLineEdit*> fields;
  for (const Row& row : mRows) fields.append(row.field);
  return fields;
}

void UnixTimeUI::Opening() {
  PrimaryInput = mInputField;
  const QFont mono = Fonts::Named(MonospaceFontName());
  for (QLineEdit* field : OutputFields()) field->setFont(mono);
  mInputField->setFont(mono);
  ExactText::Set(mInputField, mConversion.NowText());
  Convert();
}

void UnixTimeUI::Convert() {
  const UnixTimeConversion::Outcome outcome =
      mConversion.Convert(ExactText::Get(mInputField), mUnitMenu->SelectedSegment());
  // Empty input is not an error: it takes the normal path below with nine empty texts and the
  // prompt as status.
  if (outcome.isError) {
    ShowUnreadable();
    return;
  }
  const QList<QLineEdit*> fields = OutputFields();
  // Both lists hold kFieldCount entries, so a tenth text in ShowTime needs a tenth row as well.
  for (qsizetype i = 0; i < fields.size(); ++i) ExactText::Set(fields[i], outcome.fields[i]);
  SetStatus(outcome.status, false);
}

// Shows one fixed message and ignores outcome.status, so a second kind of error text would have to
// be passed in here to become visible.
void UnixTimeUI::ShowUnreadable() {
  for (QLineEdit* field : OutputFields()) ExactText::Set(field, QString());
  SetStatus(UnixTimeConversion::kUnreadableMessage, true);
}

void UnixTimeUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

void UnixTimeUI::NowButton_Pressed() {
  ExactText::Set(mInputField, mConversion.NowText());
  mInputField->setFocus(Qt::OtherFocusReason);
  Convert();
}

void UnixTimeUI::InputField_TextChanged() { Convert(); }

// The index is ignored because Convert asks the menu itself; this relies on the selection having
// moved before Pressed is emitted.
void UnixTimeUI::UnitMenu_Pressed(int) { Convert(); }

void UnixTimeUI::CopyButton_Pressed(int row) {
  QGuiApplication::clipboard()->setText(ExactText::Get(mRows[row].field));
}

void UnixTimeUI::ClearRequested() {
  ExactText::Set(mInputField, QString());
  mInputField->setFocus(Qt::OtherFocusReason);
  Convert();
}

// Ten digits lie below kAutoMillisFrom, so "Auto" reads this as seconds: 2025-10-09T08:53:20Z.
QString UnixTimeUI::SampleRequested() { return QStringLiteral("1760000000"); }

void UnixTimeUI::TextReceived(const QString& text) {
  ExactText::Set(mInputField, text.trimmed());
  mInputField->setFocus(Qt::OtherFocusReason);
  // QLineEdit signals only a real change, so receiving the same text again needs this direct call
  // to bring the Relative row up to date.
  Convert();
}
