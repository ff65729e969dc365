/*
 * Shows one signed 64-bit number in five bases and lets any of the fields be edited. An edit
 * reaches Changed, which parses the source field in its base and rewrites the other four. While it
 * does so mUpdating is set, which keeps their change signals from starting the work again. The
 * last valid number stays in mValue, with mHasValue telling whether it still stands, so that
 * another custom base can be shown without parsing again. Opening, Clear and received text come in
 * through SetFieldText and take the same path.
 */
#include "tools/converters/NumberBaseUI.h"

#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/converters/NumberBaseConversion.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormControls;

namespace {

// Copies the field as it stands, even when its text is no valid number.
void CopyText(const QLineEdit* field) { QApplication::clipboard()->setText(field->text()); }

}  // namespace

NumberBaseUI::NumberBaseUI(QWidget* parent) : ToolView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftTopRight = leftTop | Qt::RightEdge;
  const Qt::Edges topRight = Qt::TopEdge | Qt::RightEdge;

  mCard1 = Card(QStringLiteral("Card1"), this);
  layout->Place(mCard1, QRect(4, 8, 736, 206), leftTopRight);

  // One table entry for each fixed base. The double pointers lead to the view's own members, so
  // the loop below both creates the controls and stores them.
  struct Row {
    const char* name;
    const char* caption;
    int top;
    QLabel** label;
    QLineEdit** field;
    QPushButton** copy;
    void (NumberBaseUI::*changed)();
    void (NumberBaseUI::*pressed)();
  };
  const Row rows[] = {
      {"Decimal", "Decimal (10)", 20, &mDecimalLabel, &mDecimalField, &mCopyDecimalButton,
       &NumberBaseUI::DecimalField_TextChanged, &NumberBaseUI::CopyDecimalButton_Pressed},
      {"Hex", "Hexadecimal (16)", 60, &mHexLabel, &mHexField, &mCopyHexButton, &NumberBaseUI::HexField_TextChanged,
       &NumberBaseUI::CopyHexButton_Pressed},
      {"Binary", "Binary (2)", 100, &mBinaryLabel, &mBinaryField, &mCopyBinaryButton,
       &NumberBaseUI::BinaryField_TextChanged, &NumberBaseUI::CopyBinaryButton_Pressed},
      {"Octal", "Octal (8)", 140, &mOctalLabel, &mOctalField, &mCopyOctalButton, &NumberBaseUI::OctalField_TextChanged,
       &NumberBaseUI::CopyOctalButton_Pressed},
  };
  for (const Row& row : rows) {
    const QString name = QString::fromLatin1(row.name);
    *row.label = Label(name + QStringLiteral("Label"), QString::fromLatin1(row.caption), LabelColors::Panel, this);
    layout->Place(*row.label, QRect(12, row.top + 1, 124, 20), leftTop);
    *row.field = Field(name + QStringLiteral("Field"), QString(), this);
    layout->Place(*row.field, QRect(140, row.top, 500, 22), leftTopRight);
    // The field is created empty before this, so no change is reported until the view is opened.
    Guarded::Connect(*row.field, &QLineEdit::textChanged, this, row.changed);
    *row.copy = Button(QStringLiteral("Copy") + name + QStringLiteral("Button"), QStringLiteral("Copy"), this,
                       row.pressed, this);
    layout->Place(*row.copy, QRect(652, row.top + 1, 80, 20), topRight);
  }

  mCustomBaseMenu = new QComboBox(this);
  mCustomBaseMenu->setObjectName(QStringLiteral("CustomBaseMenu"));
  for (int base = 2; base <= 36; ++base) mCustomBaseMenu->addItem(QStringLiteral("Base %1").arg(base));
  // The list starts at base 2, so index 34 is base 36.
  mCustomBaseMenu->setCurrentIndex(34);
  layout->Place(mCustomBaseMenu, QRect(12, 180, 124, 22), leftTop);
  // Connected once the rows exist: a combo box signals while it is filled.
  Guarded::Connect(mCustomBaseMenu, &QComboBox::currentIndexChanged, this,
                   &NumberBaseUI::CustomBaseMenu_SelectionChanged);

  mCustomField = Field(QStringLiteral("CustomField"), QString(), this);
  layout->Place(mCustomField, QRect(140, 180, 500, 22), leftTopRight);
  Guarded::Connect(mCustomField, &QLineEdit::textChanged, this, &NumberBaseUI::CustomField_TextChanged);

  mCopyCustomButton = Button(QStringLiteral("CopyCustomButton"), QStringLiteral("Copy"), this,
                             &NumberBaseUI::CopyCustomButton_Pressed, this);
  layout->Place(mCopyCustomButton, QRect(652, 181, 80, 20), topRight);

  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(12, 230, 720, 20), leftTop);

  mClearButton =
      Button(QStringLiteral("ClearButton"), QStringLiteral("Clear"), this, &NumberBaseUI::ClearButton_Pressed, this);
  layout->Place(mClearButton, QRect(12, 262, 80, 20), leftTop);

  TabOrder({mDecimalField, mCopyDecimalButton, mHexField, mCopyHexButton, mBinaryField, mCopyBinaryButton, mOctalField,
            mCopyOctalButton, mCustomBaseMenu, mCustomField, mCopyCustomButton, mClearButton});
}

void NumberBaseUI::Opening() {
  PrimaryInput = mDecimalField;
  for (QLineEdit* field : AllFields()) {
    const QFont laidOut = field->font();
    field->setFont(Fonts::Named(MonospaceFontName(), laidOut.pixelSize(), laidOut.bold()));
  }
  // Set last, because the change fills the other fields: 255 appears as FF, 11111111, 377 and, in
  // base 36, as 73 (7 * 36 + 3).
  SetFieldText(mDecimalField, QStringLiteral("255"));
}

QList<QLineEdit*> NumberBaseUI::AllFields() const {
  return {mDecimalField, mHexField, mBinaryField, mOctalField, mCustomField};
}

// Index 0 is base 2. With nothing selected the index is -1, which would give 1, so the result is
// held at 2.
qint64 NumberBaseUI::CustomBase() const { return qMax<qint64>(2, mCustomBaseMenu->currentIndex() + 2); }

// Any field not named here counts as decimal.
qint64 NumberBaseUI::BaseOf(const QLineEdit* field) const {
  if (field == mHexField) return 16;
  if (field == mBinaryField) return 2;
  if (field == mOctalField) return 8;
  if (field == mCustomField) return CustomBase();
  return 10;
}

// Carries an edit of `source`, read in `base`, over to the other fields. The source is never
// rewritten, so the user's own spelling, such as a prefix or separators, stays while typing.
void NumberBaseUI::Changed(QLineEdit* source, qint64 base) {
  // Set while this class itself writes to fields; their textChanged signals arrive here too and
  // have to end here.
  if (mUpdating) return;
  if (source->text().trimmed().isEmpty()) {
    // An empty field means no number rather than an error: the others are emptied and the stored
    // value no longer counts.
    mHasValue = false;
    mUpdating = true;
    for (QLineEdit* field : AllFields()) {
      if (field != source) field->setText(QString());
    }
    mUpdating = false;
    SetStatus(QStringLiteral("Enter a number in any field."), false);
    return;
  }
  qint64 value = 0;
  const QString message = NumberBaseConversion::ParseNumber(source->text(), base, value);
  if (!message.isEmpty()) {
    // The other fields keep their former texts after an error. Clearing the flag also stops the
    // base menu from writing a number that no longer matches the source.
    mHasValue = false;
    SetStatus(message, true);
    return;
  }
  mValue = value;
  mHasValue = true;
  mUpdating = true;
  for (QLineEdit* field : AllFields()) {
    // Each field gets the value in its own base; for -255 the hexadecimal field shows "-FF".
    if (field != source) field->setText(NumberBaseConversion::ToBase(value, BaseOf(field)));
  }
  mUpdating = false;
  SetStatus(QStringLiteral("The magnitude needs ") + QString::number(NumberBaseConversion::BitsNeeded(value)) +
                QStringLiteral(" bits (values are signed 64-bit)."),
            false);
}

void NumberBaseUI::SetFieldText(QLineEdit* field, const QString& text) {
  // Setting an equal text sends no textChanged, so the work is started directly. Clear depends on
  // this when the decimal field is already empty.
  if (field->text() == text) {
    Changed(field, BaseOf(field));
  } else {
    field->setText(text);  // textChanged reads it
  }
}

// Each handler names its field and base. The custom one asks for the base at the time of the edit,
// since the menu may have changed it.
void NumberBaseUI::DecimalField_TextChanged() { Changed(mDecimalField, 10); }
void NumberBaseUI::HexField_TextChanged() { Changed(mHexField, 16); }
void NumberBaseUI::BinaryField_TextChanged() { Changed(mBinaryField, 2); }
void NumberBaseUI::OctalField_TextChanged() { Changed(mOctalField, 8); }
void NumberBaseUI::CustomField_TextChanged() { Changed(mCustomField, CustomBase()); }

void NumberBaseUI::CopyDecimalButton_Pressed() { CopyText(mDecimalField); }
void NumberBaseUI::CopyHexButton_Pressed() { CopyText(mHexField); }
void NumberBaseUI::CopyBinaryButton_Pressed() { CopyText(mBinaryField); }
void NumberBaseUI::CopyOctalButton_Pressed() { CopyText(mOctalField); }
void NumberBaseUI::CopyCustomButton_Pressed() { CopyText(mCustomField); }

// Rewrites only the custom field, from the stored number; the other bases do not depend on the
// menu. Without a valid number the field is left alone, and its text is not read again in the new
// base.
void NumberBaseUI::CustomBaseMenu_SelectionChanged() {
  if (!mHasValue) return;
  // Keeps the new text from being parsed as if the user had typed it.
  mUpdating = true;
  mCustomField->setText(NumberBaseConversion::ToBase(mValue, CustomBase()));
  mUpdating = false;
}

void NumberBaseUI::ClearButton_Pressed() {
  // Empties every field even when the decimal field is empty already and
  // another field holds text.
  SetFieldText(mDecimalField, QString());
}

void NumberBaseUI::TextReceived(const QString& text) {
  // A prefixed number goes to the field of the base its prefix names, where
  // the prefix is read; in the decimal field it could only fail.
  QLineEdit* target = mDecimalField;
  // For " -0x1F " the prefix names base 16, so the hexadecimal field receives "-0x1F" and reads it
  // as -31. Text without a prefix goes to the decimal field.
  switch (NumberBaseConversion::PrefixBase(text)) {
    case 16:
      target = mHexField;
      break;
    case 2:
      target = mBinaryField;
      break;
    case 8:
      target = mOctalField;
      break;
    default:
      break;
  }
  // Goes through SetFieldText so that receiving the text already in the field still refreshes the
  // others and the status.
  SetFieldText(target, text.trimmed());
}

void NumberBaseUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
