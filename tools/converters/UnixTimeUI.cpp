#include "tools/converters/UnixTimeUI.h"

#include "app/ExactText.h"
#include "app/Fonts.h"
#include "app/Guarded.h"
#include "app/PanelColors.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr Qt::Edges kLeftTop = Qt::LeftEdge | Qt::TopEdge;
constexpr Qt::Edges kLeftTopRight = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
constexpr Qt::Edges kTopRight = Qt::TopEdge | Qt::RightEdge;

// Labels and fields keep black text on white in a dark desktop too; only the
// cards follow the appearance.
const ColorPair kBlack = ColorPair::Single(QColor(0, 0, 0));
const ColorPair kWhite = ColorPair::Single(QColor(255, 255, 255));

const char* const kRowNames[UnixTimeConversion::kFieldCount] = {
    "Local", "Utc", "Relative", "Seconds", "Millis", "DayOfYear", "Week", "Weekday", "Leap"};
const char* const kRowCaptions[UnixTimeConversion::kFieldCount] = {
    "Local time",  "UTC (ISO 8601)", "Relative",    "Unix seconds", "Unix milliseconds",
    "Day of year", "Week of year",   "Day of week", "Leap year?"};

QPushButton* Button(const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption));
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLabel* Label(const QString& name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  ApplyColorPair(label, QPalette::WindowText, LabelText());
  return label;
}

QLineEdit* Field(const QString& name, bool readOnly) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setReadOnly(readOnly);
  ApplyColorPair(field, QPalette::Base, kWhite);
  ApplyColorPair(field, QPalette::Text, kBlack);
  return field;
}

}  // namespace

UnixTimeUI::UnixTimeUI(UnixTimeConversion conversion, QWidget* parent)
    : ToolView(parent), mConversion(std::move(conversion)) {
  BuildForm();
}

void UnixTimeUI::BuildForm() {
  setObjectName(QStringLiteral("UnixTimeUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  // Cards first, so the controls they hold are drawn above them. Positions
  // inside a card are the view's designed positions less the card's origin.
  mCard1 = new RoundedCard;
  mCard1->setObjectName(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 96), kLeftTopRight);
  auto* top = new AnchorLayout(mCard1, QSize(736, 96));
  const QPoint card1(4, 4);

  mClipboardButton = Button("ClipboardButton", "Clipboard");
  top->Place(mClipboardButton, QRect(QPoint(12, 12) - card1, QSize(90, 20)), kLeftTop);
  mSampleButton = Button("SampleButton", "Sample");
  top->Place(mSampleButton, QRect(QPoint(110, 12) - card1, QSize(80, 20)), kLeftTop);
  mClearButton = Button("ClearButton", "Clear");
  top->Place(mClearButton, QRect(QPoint(198, 12) - card1, QSize(70, 20)), kLeftTop);
  mNowButton = Button("NowButton", "Now");
  top->Place(mNowButton, QRect(QPoint(276, 12) - card1, QSize(70, 20)), kLeftTop);
  mInputField = Field(QStringLiteral("InputField"), false);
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
                                    "such as 2026-10-15 14:30:00"));
  top->Place(mHintLabel, QRect(QPoint(12, 74) - card1, QSize(720, 20)), kLeftTop);

  mCard2 = new RoundedCard;
  mCard2->setObjectName(QStringLiteral("Card2"));
  layout->Place(mCard2, QRect(4, 108, 736, 342), kLeftTopRight);
  auto* rows = new AnchorLayout(mCard2, QSize(736, 342));
  const QPoint card2(4, 108);
  for (int i = 0; i < UnixTimeConversion::kFieldCount; ++i) {
    const QString name = QString::fromLatin1(kRowNames[i]);
    const int top = 121 + 36 * i;
    Row& row = mRows[i];
    row.label = Label(name + QStringLiteral("Label"), QString::fromLatin1(kRowCaptions[i]));
    rows->Place(row.label, QRect(QPoint(12, top) - card2, QSize(150, 20)), kLeftTop);
    row.field = Field(name + QStringLiteral("Field"), true);
    rows->Place(row.field, QRect(QPoint(170, top - 1) - card2, QSize(470, 22)), kLeftTopRight);
    row.button = new QPushButton(QStringLiteral("Copy"));
    row.button->setObjectName(QStringLiteral("Copy") + name + QStringLiteral("Button"));
    rows->Place(row.button, QRect(QPoint(652, top) - card2, QSize(80, 20)), kTopRight);
  }

  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString());
  layout->Place(mStatusLabel, QRect(12, 462, 720, 20), kLeftTop);

  Guarded::Connect(mClipboardButton, &QPushButton::clicked, this,
                   [this] { ClipboardButton_Pressed(); });
  Guarded::Connect(mSampleButton, &QPushButton::clicked, this, [this] { SampleButton_Pressed(); });
  Guarded::Connect(mClearButton, &QPushButton::clicked, this, [this] { ClearButton_Pressed(); });
  Guarded::Connect(mNowButton, &QPushButton::clicked, this, [this] { NowButton_Pressed(); });
  Guarded::Connect(mInputField, &QLineEdit::textChanged, this, [this] { InputField_TextChanged(); });
  Guarded::Connect(mUnitMenu, &SegmentedButton::Pressed, this,
                   [this](int index) { UnitMenu_Pressed(index); });
  for (int i = 0; i < UnixTimeConversion::kFieldCount; ++i) {
    Guarded::Connect(mRows[i].button, &QPushButton::clicked, this,
                     [this, i] { CopyButton_Pressed(i); });
  }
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
  if (outcome.isError) {
    ShowUnreadable();
    return;
  }
  const QList<QLineEdit*> fields = OutputFields();
  for (qsizetype i = 0; i < fields.size(); ++i) ExactText::Set(fields[i], outcome.fields[i]);
  SetStatus(outcome.status, false);
}

void UnixTimeUI::ShowUnreadable() {
  for (QLineEdit* field : OutputFields()) ExactText::Set(field, QString());
  SetStatus(UnixTimeConversion::kUnreadableMessage, true);
}

void UnixTimeUI::SetStatus(const QString& text, bool isError) {
  ShowStatus(mStatusLabel, text, isError);
}

void UnixTimeUI::ClipboardButton_Pressed() { PasteInput(); }

void UnixTimeUI::SampleButton_Pressed() { LoadSample(); }

void UnixTimeUI::ClearButton_Pressed() { ClearInput(); }

void UnixTimeUI::NowButton_Pressed() {
  ExactText::Set(mInputField, mConversion.NowText());
  mInputField->setFocus(Qt::OtherFocusReason);
  Convert();
}

void UnixTimeUI::InputField_TextChanged() { Convert(); }

void UnixTimeUI::UnitMenu_Pressed(int) { Convert(); }

void UnixTimeUI::CopyButton_Pressed(int row) {
  QGuiApplication::clipboard()->setText(ExactText::Get(mRows[row].field));
}

void UnixTimeUI::ClearRequested() {
  ExactText::Set(mInputField, QString());
  mInputField->setFocus(Qt::OtherFocusReason);
  Convert();
}

QString UnixTimeUI::SampleRequested() { return QStringLiteral("1760000000"); }

void UnixTimeUI::TextReceived(const QString& text) {
  ExactText::Set(mInputField, text.trimmed());
  mInputField->setFocus(Qt::OtherFocusReason);
  Convert();
}
