/*
 * Turns the typed dates, the amount and the menu choices into the lines of the result area, redone
 * after each change. The constructor builds and connects the controls; Opening later fills the
 * menus and dates and then sets mReady, without which Calculate does nothing. Edits go straight to
 * Calculate, while a new mode passes through ShowMode, which first swaps the visible controls.
 * Calculate parses the first date in every mode, leaves the reckoning to DateCalculation, and
 * writes either a whole result or an empty one with an error in the status label.
 */
#include "tools/time/DateCalculatorUI.h"

#include "base/DatePattern.h"
#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/time/DateCalculation.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

DateCalculatorUI::DateCalculatorUI(TimeSource time, QWidget* parent) : ToolView(parent), mTime(std::move(time)) {
  CreateControls();
}

void DateCalculatorUI::CreateControls() {
  setObjectName(QStringLiteral("DateCalculatorUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 76));
  // Positions are given in the view's coordinates. The card sits at 4, 4, so 4 comes off each: the
  // mode label at 12, 13 lands at 8, 9 inside the card.
  const auto place = [card](QWidget* control, int left, int top, int width, int height) {
    card->Place(control, QRect(left - 4, top - 4, width, height), kLeftTop);
  };
  // The menus start empty, with a current index of -1, until Opening adds their entries.
  const auto menu = [](const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
  };
  mModeLabel = Label(QStringLiteral("ModeLabel"), QStringLiteral("Calculate"), LabelColors::Panel);
  place(mModeLabel, 12, 13, 60, 20);
  mModeMenu = menu("ModeMenu");
  place(mModeMenu, 76, 11, 220, 22);
  Guarded::Connect(mModeMenu, &QComboBox::currentIndexChanged, this, &DateCalculatorUI::ModeMenu_SelectionChanged);
  // A date row: its label, a yyyy-mm-dd field that recalculates on every
  // change, and a Today button 106 to the right of the field's left edge.
  struct DateRow {
    QLabel* label;
    QLineEdit* field;
    QPushButton* today;
  };
  // Builds and connects one date row, so the two rows differ only in number, caption, place and
  // handlers. The number ends up in the object names, as in Field1 and Today1Button.
  const auto dateRow = [this, &place](char n, const QString& caption, QRect labelRect, int fieldLeft,
                                      void (DateCalculatorUI::*changed)(), void (DateCalculatorUI::*today)()) {
    const QString number = QString(QLatin1Char(n));
    DateRow row;
    row.label = Label(QStringLiteral("Label") + number, caption, LabelColors::Panel);
    place(row.label, labelRect.x(), labelRect.y(), labelRect.width(), labelRect.height());
    row.field = Field(QStringLiteral("Field") + number, QString());
    row.field->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    place(row.field, fieldLeft, labelRect.y() - 2, 100, 22);
    Guarded::Connect(row.field, &QLineEdit::textChanged, this, changed);
    row.today =
        Button(QStringLiteral("Today") + number + QStringLiteral("Button"), QStringLiteral("Today"), this, today);
    place(row.today, fieldLeft + 106, labelRect.y() - 1, 56, 20);
    return row;
  };
  const DateRow first = dateRow('1', QStringLiteral("Start date"), QRect(308, 13, 70, 20), 380,
                                &DateCalculatorUI::Field1_TextChanged, &DateCalculatorUI::Today1Button_Pressed);
  mLabel1 = first.label;
  mField1 = first.field;
  mToday1Button = first.today;
  const DateRow second = dateRow('2', QStringLiteral("End date"), QRect(12, 47, 60, 20), 76,
                                 &DateCalculatorUI::Field2_TextChanged, &DateCalculatorUI::Today2Button_Pressed);
  mLabel2 = second.label;
  mField2 = second.field;
  mToday2Button = second.today;
  mIncludeCheck = Check(QStringLiteral("IncludeCheck"), QStringLiteral("Include end date"));
  place(mIncludeCheck, 250, 46, 190, 20);
  Guarded::Connect(mIncludeCheck, &QCheckBox::toggled, this, &DateCalculatorUI::IncludeCheck_ValueChanged);
  // The amount row starts at the same 12, 47 as the end date row. They can overlap because
  // ShowMode shows each group in its own mode only.
  mAmountLabel = Label(QStringLiteral("AmountLabel"), QStringLiteral("Amount"), LabelColors::Panel);
  place(mAmountLabel, 12, 47, 60, 20);
  mAmountField = Field(QStringLiteral("AmountField"), QStringLiteral("30"));
  place(mAmountField, 76, 45, 70, 22);
  Guarded::Connect(mAmountField, &QLineEdit::textChanged, this, &DateCalculatorUI::AmountField_TextChanged);
  mUnitMenu = menu("UnitMenu");
  place(mUnitMenu, 152, 45, 130, 22);
  Guarded::Connect(mUnitMenu, &QComboBox::currentIndexChanged, this, &DateCalculatorUI::UnitMenu_SelectionChanged);
  mDirMenu = menu("DirMenu");
  place(mDirMenu, 288, 45, 110, 22);
  Guarded::Connect(mDirMenu, &QComboBox::currentIndexChanged, this, &DateCalculatorUI::DirMenu_SelectionChanged);

  AreaOptions options;
  options.wrap = QPlainTextEdit::NoWrap;
  options.horizontal = Qt::ScrollBarAlwaysOn;
  options.vertical = Qt::ScrollBarAlwaysOn;
  options.readOnlyKeepsTab = true;
  mResultArea = TextArea(QStringLiteral("ResultArea"), true, options);
  layout->Place(mResultArea, QRect(12, 92, 720, 570), kAll);
  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &DateCalculatorUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(12, 714, 70, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(92, 714, 640, 20), kLeftRightBottom);

  // One chain serves every mode, since Qt passes over hidden widgets when Tab moves the focus.
  TabOrder({mModeMenu, mField1, mToday1Button, mField2, mToday2Button, mIncludeCheck, mAmountField, mUnitMenu, mDirMenu,
            mResultArea, mCopyButton});
}

QString DateCalculatorUI::TodayText() const {
  return DatePattern::Format(mTime.LocalNow(), QStringLiteral("yyyy-MM-dd"));
}

// Filling the menus and fields raises their change signals, which have no effect while mReady is
// still false. On the first opening the result is therefore calculated once, by ShowMode at the
// end, when all inputs are in place.
void DateCalculatorUI::Opening() {
  PrimaryInput = mField1;
  // Result lines pad their labels with blanks to 24 characters, so the values line up only in a
  // fixed-width font.
  mResultArea->setFont(Fonts::Named(MonospaceFontName(), 14));
  mModeMenu->clear();
  // ShowMode and Calculate go by the index, so the order is fixed: 0 difference, 1 moving a date,
  // 2 facts.
  mModeMenu->addItems({QStringLiteral("Days between two dates"), QStringLiteral("Add or subtract time"),
                       QStringLiteral("About a date")});
  mModeMenu->setCurrentIndex(0);
  mUnitMenu->clear();
  // Calculate casts the index to DateCalculation::Unit, so the entries must keep the enum's order,
  // from Days at 0 to BusinessDays at 4.
  mUnitMenu->addItems({QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months"),
                       QStringLiteral("Years"), QStringLiteral("Business days")});
  mUnitMenu->setCurrentIndex(0);
  mDirMenu->clear();
  mDirMenu->addItems({QStringLiteral("Add"), QStringLiteral("Subtract")});
  mDirMenu->setCurrentIndex(0);
  // Read once, so both dates come from the same moment even if midnight passes in between. On
  // 2026-10-19 the second field gets 2026-11-18.
  const QDateTime now = mTime.LocalNow();
  ExactText::Set(mField1, DatePattern::Format(now, QStringLiteral("yyyy-MM-dd")));
  ExactText::Set(mField2, DatePattern::Format(now.addDays(30), QStringLiteral("yyyy-MM-dd")));
  // Has to precede ShowMode, whose Calculate call would otherwise return at once and leave the
  // result empty.
  mReady = true;
  ShowMode();
}

// Received text goes into the first date field whatever the mode; if it is no date, Calculate
// reports that.
void DateCalculatorUI::TextReceived(const QString& text) { PutDate(mField1, text.trimmed()); }

// Recalculates exactly when needed: new text does it through the field's change signal, but the
// same text raises none, so Calculate is called directly.
void DateCalculatorUI::PutDate(QLineEdit* field, const QString& text) {
  if (field->text() == text)
    Calculate();
  else
    ExactText::Set(field, text);
}

// Mode 0 shows the end date group, mode 1 the amount group, and any other index neither. The
// result is redone even if no input changed, as each mode reads the inputs differently.
void DateCalculatorUI::ShowMode() {
  const int mode = mModeMenu->currentIndex();
  mLabel1->setText(mode == 0 || mode == 1 ? QStringLiteral("Start date") : QStringLiteral("Date"));
  for (QWidget* control : std::initializer_list<QWidget*>{mLabel2, mField2, mToday2Button, mIncludeCheck})
    control->setVisible(mode == 0);
  for (QWidget* control : std::initializer_list<QWidget*>{mAmountLabel, mAmountField, mUnitMenu, mDirMenu})
    control->setVisible(mode == 1);
  Calculate();
}

void DateCalculatorUI::Calculate() {
  if (!mReady) return;
  // Empties the result along with showing the message, so an old result never stands beside an
  // error about the new input.
  const auto fail = [this](const QString& message) {
    ExactText::Set(mResultArea, QString());
    ShowStatus(mStatusLabel, message, true);
  };
  QDate start;
  // The time source goes along because the field may hold the word "today".
  if (!DateCalculation::ParseDate(ExactText::Get(mField1), mTime, start)) {
    fail(DateCalculation::kFirstDateError);
    return;
  }
  QStringList lines;
  switch (mModeMenu->currentIndex()) {
    case 0: {
      QDate end;
      if (!DateCalculation::ParseDate(ExactText::Get(mField2), mTime, end)) {
        fail(DateCalculation::kEndDateError);
        return;
      }
      DateCalculation::DifferenceLines(start, end, mIncludeCheck->isChecked(), lines);
      break;
    }
    case 1: {
      qint64 amount = DateCalculation::ReadAmount(ExactText::Get(mAmountField));
      // Subtract flips the sign of what was typed, so 30 becomes -30 and a typed -30 moves the
      // date forward by 30.
      if (mDirMenu->currentIndex() == 1) amount = -amount;
      // The bounds keep the cast within the enum; an empty menu's -1 counts as Days.
      const auto unit = static_cast<DateCalculation::Unit>(qBound(0, mUnitMenu->currentIndex(), 4));
      if (!DateCalculation::AddLines(start, amount, unit, lines)) {
        fail(DateCalculation::kTooFar);
        return;
      }
      break;
    }
    default:
      DateCalculation::AboutLines(start, DateCalculation::TodayUtc(mTime), lines);
      break;
  }
  // Reached only when every input was read, so the empty status here also clears an earlier error
  // or "Copied.".
  ExactText::Set(mResultArea, lines.join(QLatin1Char('\n')));
  ShowStatus(mStatusLabel, QString(), false);
}

void DateCalculatorUI::ModeMenu_SelectionChanged() {
  if (mReady) ShowMode();
}

void DateCalculatorUI::Field1_TextChanged() { Calculate(); }

void DateCalculatorUI::Today1Button_Pressed() { TodayButton_Pressed(mField1); }

void DateCalculatorUI::Field2_TextChanged() { Calculate(); }

void DateCalculatorUI::Today2Button_Pressed() { TodayButton_Pressed(mField2); }

void DateCalculatorUI::IncludeCheck_ValueChanged() { Calculate(); }

void DateCalculatorUI::AmountField_TextChanged() { Calculate(); }

void DateCalculatorUI::UnitMenu_SelectionChanged() { Calculate(); }

void DateCalculatorUI::DirMenu_SelectionChanged() { Calculate(); }

// Both Today buttons end here; a changed text recalculates through the field's own handler.
void DateCalculatorUI::TodayButton_Pressed(QLineEdit* field) {
  // The same text again changes nothing, as setting a field to its own text
  // raises no change.
  ExactText::Set(field, TodayText());
  // The click moved the focus to the button or left it elsewhere; this puts it in the field, ready
  // for typing.
  field->setFocus(Qt::OtherFocusReason);
}

void DateCalculatorUI::CopyButton_Pressed() {
  QGuiApplication::clipboard()->setText(ExactText::Get(mResultArea));
  // Stays until the next calculation replaces it.
  ShowStatus(mStatusLabel, QStringLiteral("Copied."), false);
}
