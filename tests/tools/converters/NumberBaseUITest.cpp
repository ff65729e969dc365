/*
 * Works the number base view through real key presses, mouse clicks and the clipboard. Editing any
 * of the five fields converts its text and rewrites the other four, while the edited field keeps
 * exactly what was typed. If the text cannot be read, only the status line changes and the other
 * fields keep the last good number; if it is blank, they are emptied. The remaining tests cover
 * the custom base menu, copying, clearing, text received from elsewhere and the layout.
 */
#include "tools/converters/NumberBaseTool.h"
#include "tools/converters/NumberBaseUI.h"

#include "app/widgets/RoundedCard.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>
#include <ostream>

namespace {

using namespace ViewTesting;

const QString kEightBits = QStringLiteral("The magnitude needs 8 bits (values are signed 64-bit).");
const QString kEmpty = QStringLiteral("Enter a number in any field.");

// Adds typing and pasting helpers to the shared fixture. Its own Type() hides the one from
// ViewTesting inside these tests, so calls here send single keys.
class NumberBaseUITest : public ToolViewFixture<NumberBaseTool, NumberBaseUI> {
 protected:
  // Replaces the field's text by typing, as a user selecting all and typing over it.
  void Type(QLineEdit* field, const QString& text) {
    // Each character is a separate edit and so a separate conversion: typing -FF passes through a
    // lone minus sign, which is an error, before the final value is reached.
    field->setFocus();
    field->selectAll();
    // Typing an empty text would send no keys and leave the selection in place, so the selected
    // text is deleted instead.
    if (text.isEmpty()) {
      QTest::keyClick(field, Qt::Key_Delete);
    } else {
      QTest::keyClicks(field, text);
    }
  }

  // Replaces the field's text in one change, as pasting over a selection does.
  void Paste(QLineEdit* field, const QString& text) {
    // Goes through the system clipboard and overwrites what was there. The whole text arrives as
    // one edit, so no shorter prefix of it is converted on the way.
    QApplication::clipboard()->setText(text);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  }

  // Fixed order for all comparisons: decimal, hex, binary, octal, custom.
  QStringList Fields() const {
    return {mUI->DecimalField()->text(), mUI->HexField()->text(), mUI->BinaryField()->text(), mUI->OctalField()->text(),
            mUI->CustomField()->text()};
  }
  QString Status() const { return mUI->StatusLabel()->text(); }
  bool StatusIsError() const { return ShowsError(mUI->StatusLabel()); }
};

TEST_F(NumberBaseUITest, OpensWith255) {
  EXPECT_EQ(Fields(), (QStringList{"255", "FF", "11111111", "377", "73"}));
  EXPECT_EQ(Status(), kEightBits);
  EXPECT_FALSE(StatusIsError());
  EXPECT_EQ(mUI->StatusLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_EQ(mUI->PrimaryInput.data(), mUI->DecimalField());
  int ownFields = 0;
  for (const QLineEdit* field : mUI->findChildren<QLineEdit*>()) {
    // The combo box may hold a line edit of its own, which a recursive search also finds; only
    // direct children of the view are counted.
    if (field->parent() != mUI) continue;  // e.g. the base menu's own editor
    ++ownFields;
    EXPECT_TRUE(IsMonospace(field->font()));
  }
  EXPECT_GE(ownFields, 5);

  QComboBox* menu = mUI->CustomBaseMenu();
  // Bases 2 to 36 make 35 entries, so the base is the index plus 2.
  ASSERT_EQ(menu->count(), 35);
  EXPECT_EQ(menu->itemText(0), QStringLiteral("Base 2"));
  EXPECT_EQ(menu->itemText(34), QStringLiteral("Base 36"));
  EXPECT_EQ(menu->currentText(), QStringLiteral("Base 36"));
}

TEST_F(NumberBaseUITest, TypingInAnyFieldRewritesTheOthers) {
  struct Row {
    const char* field;
    const char* typed;
    QStringList expected;
    int bits;
  };
  // The rows run on one view without a reset, each replacing the number left by the one before.
  // The typed field must come back letter for letter, with its prefix, separators and blanks,
  // while the others show the plain form. In the hex field 0b101 has no prefix to drop, so it is
  // B101, which is 45313 and needs 16 bits.
  const Row rows[] = {
      {"HexField", "ff", {"255", "ff", "11111111", "377", "73"}, 8},
      {"HexField", "0XFF", {"255", "0XFF", "11111111", "377", "73"}, 8},
      {"HexField", "0b101", {"45313", "0b101", "1011000100000001", "130401", "YYP"}, 16},
      {"HexField", "-FF", {"-255", "-FF", "-11111111", "-377", "-73"}, 8},
      {"DecimalField", "1_000,000", {"1_000,000", "F4240", "11110100001001000000", "3641100", "LFLS"}, 20},
      {"DecimalField", " 1 000 000 ", {" 1 000 000 ", "F4240", "11110100001001000000", "3641100", "LFLS"}, 20},
      {"DecimalField", "-10", {"-10", "-A", "-1010", "-12", "-A"}, 4},
      {"DecimalField", "-0", {"-0", "0", "0", "0", "0"}, 1},
      {"BinaryField", "0b11", {"3", "3", "0b11", "3", "3"}, 2},
      {"OctalField", "0o17", {"15", "F", "1111", "0o17", "F"}, 4},
      {"CustomField", "zz", {"1295", "50F", "10100001111", "2417", "zz"}, 11},
      {"DecimalField",
       "9223372036854775807",
       {"9223372036854775807", "7FFFFFFFFFFFFFFF", QString(63, '1'), "777777777777777777777", "1Y2P0IJ32E8E7"},
       63},
      {"DecimalField",
       "-9223372036854775808",
       {"-9223372036854775808", "-8000000000000000", "-1" + QString(63, '0'), "-1" + QString(21, '0'),
        "-1Y2P0IJ32E8E8"},
       64},
  };
  for (const Row& row : rows) {
    // Looked up by object name, so the names in the table must match those set in the view; ASSERT
    // keeps a mismatch from being used as a null pointer.
    auto* field = mUI->findChild<QLineEdit*>(QString::fromLatin1(row.field));
    ASSERT_NE(field, nullptr) << row.field;
    Type(field, QString::fromUtf8(row.typed));
    EXPECT_EQ(Fields(), row.expected) << row.field << " " << row.typed;
    EXPECT_EQ(Status(), QStringLiteral("The magnitude needs %1 bits (values are signed 64-bit).").arg(row.bits))
        << row.typed;
    EXPECT_FALSE(StatusIsError());
  }
}

TEST_F(NumberBaseUITest, AnUnreadableFieldKeepsTheLastGoodConversion) {
  struct Row {
    const char* field;
    const char* typed;
    const char* message;
  };
  const Row rows[] = {
      {"DecimalField", "0xff", "'X' is not a valid base 10 digit."},
      {"DecimalField", "12a", "'A' is not a valid base 10 digit."},
      {"DecimalField", "9223372036854775808", "That number is too large for a signed 64-bit integer."},
      {"DecimalField", "-9223372036854775809", "That number is too large for a signed 64-bit integer."},
      {"BinaryField", "2", "'2' is not a valid base 2 digit."},
      {"HexField", "0x", "Enter some digits."},
      {"DecimalField", "-", "Enter some digits."},
  };
  for (const Row& row : rows) {
    // Brings every field back to 255, so each row starts from the same last good number.
    Type(mUI->DecimalField(), QStringLiteral("255"));
    auto* field = mUI->findChild<QLineEdit*>(QString::fromLatin1(row.field));
    // Pasted, not typed: typing 12a would first convert 1 and 12 and change the other fields
    // before the error.
    Paste(field, QString::fromUtf8(row.typed));
    EXPECT_EQ(Status(), QString::fromUtf8(row.message)) << row.typed;
    EXPECT_TRUE(StatusIsError()) << row.typed;
    EXPECT_EQ(field->text(), QString::fromUtf8(row.typed));
    QStringList expected{"255", "FF", "11111111", "377", "73"};
    // Finds the edited field's position by its text. This works because no other field shows that
    // text in these rows; a new row has to keep it so.
    expected[Fields().indexOf(field->text())] = field->text();
    EXPECT_EQ(Fields(), expected) << row.typed;
  }
  // The next good reading puts the normal colour back.
  Type(mUI->HexField(), QStringLiteral("10"));
  EXPECT_EQ(mUI->DecimalField()->text(), QStringLiteral("16"));
  EXPECT_FALSE(StatusIsError());
}

TEST_F(NumberBaseUITest, EmptyingAFieldEmptiesTheOthers) {
  for (const char* blank : {"", "   "}) {
    Type(mUI->DecimalField(), QStringLiteral("255"));
    Type(mUI->OctalField(), QString::fromLatin1(blank));
    // The octal field keeps the three blanks that were typed, while the others become truly empty.
    // A blank field is not an error.
    EXPECT_EQ(Fields(), (QStringList{"", "", "", blank, ""}));
    EXPECT_EQ(Status(), kEmpty);
    EXPECT_FALSE(StatusIsError());
  }
}

TEST_F(NumberBaseUITest, ChoosingAnotherBaseRewritesOnlyTheCustomField) {
  Type(mUI->HexField(), QStringLiteral("-a"));
  mUI->CustomBaseMenu()->setCurrentIndex(0);  // "Base 2"
  // The menu rewrites the custom field alone: the hex field still holds the lower-case -a, which a
  // full rewrite would have turned into -A.
  EXPECT_EQ(Fields(), (QStringList{"-10", "-a", "-1010", "-12", "-1010"}));
  EXPECT_EQ(Status(), QStringLiteral("The magnitude needs 4 bits (values are signed 64-bit)."));
  Type(mUI->DecimalField(), QStringLiteral("255"));
  // Index 14 is base 16, so 255 now reads FF in the custom field as well.
  mUI->CustomBaseMenu()->setCurrentIndex(14);  // "Base 16"
  EXPECT_EQ(mUI->CustomField()->text(), QStringLiteral("FF"));
  EXPECT_EQ(Status(), kEightBits);

  // After a reading error the custom field keeps its text in the new base.
  Type(mUI->DecimalField(), QStringLiteral("x"));
  mUI->CustomBaseMenu()->setCurrentIndex(34);
  // With the decimal field unreadable there is no current number to rewrite, so FF stays although
  // the base is now 36, and the error message stays too.
  EXPECT_EQ(mUI->CustomField()->text(), QStringLiteral("FF"));
  EXPECT_EQ(Status(), QStringLiteral("'X' is not a valid base 10 digit."));
  // Typing in the custom field now reads it in base 36.
  Type(mUI->CustomField(), QStringLiteral("10"));
  // 10 in base 36 is 36, which proves that the new base took effect despite the earlier error.
  EXPECT_EQ(mUI->DecimalField()->text(), QStringLiteral("36"));
}

TEST_F(NumberBaseUITest, CopyPutsTheFieldOnTheClipboardAsShown) {
  // Neither z is a hex digit, so the other fields still show the opening 255, and the copy must
  // give the field's own zz, not the last good FF.
  Type(mUI->HexField(), QStringLiteral("zz"));
  const QString status = Status();
  struct Row {
    QPushButton* button;
    QString expected;
  };
  const Row rows[] = {{mUI->CopyDecimalButton(), "255"},
                      {mUI->CopyHexButton(), "zz"},
                      {mUI->CopyBinaryButton(), "11111111"},
                      {mUI->CopyOctalButton(), "377"},
                      {mUI->CopyCustomButton(), "73"}};
  for (const Row& row : rows) {
    // A known text is put in first, so a button that copies nothing is noticed.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::mouseClick(row.button, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), row.expected);
    // Copying must not replace the message, here the error left by zz.
    EXPECT_EQ(Status(), status);
  }
  // Copying an empty field empties the clipboard too; it held 73 from the last row.
  Type(mUI->OctalField(), QString());
  QTest::mouseClick(mUI->CopyOctalButton(), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(NumberBaseUITest, ClearEmptiesEveryField) {
  QTest::mouseClick(mUI->ClearButton(), Qt::LeftButton);
  EXPECT_EQ(Fields(), (QStringList{"", "", "", "", ""}));
  EXPECT_EQ(Status(), kEmpty);

  // Also when the decimal field is empty already and another field holds
  // unreadable text.
  Type(mUI->DecimalField(), QStringLiteral("7"));
  // Emptying the decimal field first means that clearing it again changes no text there, so the
  // button cannot rely on that field to empty the others or to remove the error.
  Type(mUI->DecimalField(), QString());
  Type(mUI->HexField(), QStringLiteral("xyz"));
  ASSERT_TRUE(StatusIsError());
  QTest::mouseClick(mUI->ClearButton(), Qt::LeftButton);
  EXPECT_EQ(Fields(), (QStringList{"", "", "", "", ""}));
  EXPECT_EQ(Status(), kEmpty);
  EXPECT_FALSE(StatusIsError());
}

TEST_F(NumberBaseUITest, ReceivedTextGoesToTheFieldItsPrefixNames) {
  struct Row {
    const char* received;
    const char* field;
    const char* decimal;
  };
  const Row rows[] = {
      {"0x1F", "HexField", "31"},     {"  0X1f\n", "HexField", "31"},
      {"0b101", "BinaryField", "5"},  {"0O17", "OctalField", "15"},
      {" 42 ", "DecimalField", "42"}, {"0x1F", "HexField", "31"},  // the same text again still converts
  };
  for (const Row& row : rows) {
    Type(mUI->DecimalField(), QStringLiteral("999"));
    Type(mUI->HexField(), QStringLiteral("0x1F"));  // leaves the hex field holding the text received next
    Type(mUI->DecimalField(), QStringLiteral("999"));
    mTool.ReceiveText(mUI, QString::fromUtf8(row.received));
    auto* field = mUI->findChild<QLineEdit*>(QString::fromLatin1(row.field));
    // Outer blanks are removed, but prefix and case stay: 0X1f is shown as received.
    EXPECT_EQ(field->text(), QString::fromUtf8(row.received).trimmed()) << row.received;
    // No row expects 999, so a decimal field that was never converted would fail here.
    EXPECT_EQ(mUI->DecimalField()->text(), QString::fromLatin1(row.decimal)) << row.received;
    EXPECT_FALSE(StatusIsError()) << row.received;
  }
}

TEST_F(NumberBaseUITest, ToolTextsAndScore) {
  EXPECT_EQ(mTool.ToolName(), QStringLiteral("Number Base"));
  EXPECT_EQ(mTool.Category(), QStringLiteral("Converters"));
  EXPECT_EQ(mTool.Description(),
            QStringLiteral("Convert numbers between decimal, hex, binary, octal and any base up to 36"));
  EXPECT_EQ(mTool.Keywords(), QStringLiteral("radix binary hex hexadecimal octal decimal convert"));
  EXPECT_EQ(mTool.IconText(), QStringLiteral("0x"));
  // The surrounding blanks do not matter to the tool's score, and a plain number is not claimed
  // even though the view could convert it.
  EXPECT_EQ(mTool.Detect(QStringLiteral(" 0x1f\n")), 60);
  EXPECT_EQ(mTool.Detect(QStringLiteral("255")), 0);
  EXPECT_FALSE(mUI->CanOpenFile());
}

TEST_F(NumberBaseUITest, WideningMovesOnlyWhatIsLockedRight) {
  // The extra width goes to the fields and the card. A field ends at 140 + 600 = 740, then come a
  // gap of 12 and the copy button, which ends at 832, 12 short of the edge. Labels, the base menu
  // and the clear button keep their place at the left.
  mUI->resize(844, 876);
  EXPECT_EQ(mUI->Card1()->geometry(), QRect(4, 8, 836, 206));
  EXPECT_EQ(mUI->DecimalField()->geometry(), QRect(140, 20, 600, 22));
  EXPECT_EQ(mUI->CustomField()->geometry(), QRect(140, 180, 600, 22));
  EXPECT_EQ(mUI->CopyDecimalButton()->geometry(), QRect(752, 21, 80, 20));
  EXPECT_EQ(mUI->CopyCustomButton()->geometry(), QRect(752, 181, 80, 20));
  EXPECT_EQ(mUI->DecimalLabel()->geometry(), QRect(12, 21, 124, 20));
  EXPECT_EQ(mUI->CustomBaseMenu()->geometry(), QRect(12, 180, 124, 22));
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(12, 230, 720, 20));
  EXPECT_EQ(mUI->ClearButton()->geometry(), QRect(12, 262, 80, 20));
}

}  // namespace
