/*
 * Converts between hex colour text and Rgb; Parse checks all six digits before its first write to
 * the caller's colour, so a default put there beforehand survives a failed parse.
 */
#include "tools/colour/HexColor.h"

namespace HexColor {

bool Parse(const QString& text, Rgb* color) {
  QString digits = text.trimmed().toLower();
  if (digits.startsWith(QLatin1Char('#'))) digits.remove(0, 1);
  // Doubles each short digit, so "2ad" becomes "22aadd", channels 34, 170 and 221; a bad character
  // is doubled too and fails in the loop.
  if (digits.size() == 3) digits = QString(2, digits[0]) + QString(2, digits[1]) + QString(2, digits[2]);
  if (digits.size() != 6) return false;
  int values[6] = {};
  for (int i = 0; i < 6; ++i) {
    const char16_t c = digits[i].unicode();
    if (c >= u'0' && c <= u'9')
      values[i] = c - u'0';
    else if (c >= u'a' && c <= u'f')
      values[i] = c - u'a' + 10;
    else
      return false;
  }
  color->red = values[0] * 16 + values[1];
  color->green = values[2] * 16 + values[3];
  color->blue = values[4] * 16 + values[5];
  return true;
}

QString Byte(qint64 value) {
  QString text = QString::number(value, 16).toUpper();
  if (text.size() < 2) text.prepend(QLatin1Char('0'));
  return text;
}

QString Of(const Rgb& color) { return QLatin1Char('#') + Byte(color.red) + Byte(color.green) + Byte(color.blue); }

}  // namespace HexColor
