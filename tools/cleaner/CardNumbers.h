#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>
#include <QStringView>

// Payment card numbers, which are secrets wherever they stand, whatever
// name they stand under or none. A card number is 12 to 19 digits that
// pass the Luhn check and begin with the prefix of a card network whose
// numbers have that length (the table in CardNumbers.cpp: Visa, Mastercard
// with its 2-series, American Express, Discover, JCB, Diners Club,
// UnionPay, Maestro, Mir). It is written whole ("4000002760003184"), or in
// groups of 3 to 6 digits (the first of 4) joined by single blanks or
// single dashes ("4000 0566 5566 5556", "3782-822463-10005").
//
// What is no card number stays: digits glued to letters, to a mask ("*",
// "•") or to a number's point ("424242******4242", "**** 4242", an IBAN,
// "ORD-4000002760003184", "1.4000002760003184"), a phone number after its
// "+", timestamps, order and tracking numbers (no network's prefix, or no
// Luhn check), a last four ("4242").
//
// Each number is proposed as one value: ungrouped or joined by dashes it
// is one word (ValueKind::Word); grouped by blanks it is the value it fills
// where it is a whole value of its own (the whole of a quoted string's
// content, the rest of a setting's line or an element's whole text, as
// the lexer reads them), and in running text ("Please charge 4000 0566 5566
// 5556 exp 12/29") its run of groups (ValueKind::DigitGroups), which
// leaves one "...". A run of groups is read whole: a card number is never
// a piece of a longer run ("4000-0566-5566-5556-77", "4000 0566 5566 5556
// 737" are some other number), and the date, code or words after it stay.
namespace CardNumbers {

// The fewest digits a card number has.
inline constexpr qsizetype kFewestDigits = 12;

// True when `digits` (digits only) is a card number: its length, its
// network's prefix and its Luhn check.
bool IsCardNumber(QStringView digits);

void Propose(const Reading& text);

}  // namespace CardNumbers
