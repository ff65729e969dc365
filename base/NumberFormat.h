#pragma once

#include <QString>
#include <QtGlobal>

// Numbers written with a pattern such as "#,0", "#,0.#", "0.00" or
// "#,##0.###", in the default locale's separators:
//   "0"  a digit always written (leading zeros pad the integer part,
//        trailing ones fix the least number of decimals);
//   "#"  a digit written only when needed;
//   ","  anywhere in the integer part: group the digits in threes;
//   "."  the decimal point (the count of "0" and "#" after it is the most
//        decimals; the value is rounded to it).
// Text before the first and after the last of these characters is copied
// as it stands. A negative value gets a leading "-" unless it rounds to 0.
namespace NumberFormat {

QString Format(qint64 value, const QString& pattern);
QString Format(double value, const QString& pattern);

}  // namespace NumberFormat
