#pragma once

#include "tools/colour/HexColor.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The Color Picker's notations: hexadecimal, RGB, HSL and HSV text read into
// channels and written back, and the arithmetic behind them. Readers answer
// false for text they cannot read and then leave the caller's channels as
// they were; they never report anything themselves.
namespace ColorNotation {

bool ParseHex(const QString& text, qint64& red, qint64& green, qint64& blue);
// Three numbers 0 to 255, with or without "rgb(", commas or spaces.
bool ParseRGB(const QString& text, qint64& red, qint64& green, qint64& blue);
// Hue (any number of degrees), saturation and lightness 0 to 100.
bool ParseHSL(const QString& text, qint64& red, qint64& green, qint64& blue);
// Hue, saturation and value 0 to 100.
bool ParseHSV(const QString& text, qint64& red, qint64& green, qint64& blue);

// The numbers in `text`, in order: runs of ASCII digits and points, a "-"
// only where a number starts; anything else separates. A number too large
// to be finite comes back as infinity, which every reader refuses.
QList<double> Numbers(const QString& text);

// Channels of a hue (degrees, wrapped into 0-360), a chroma and the offset
// added to every channel.
void FromHue(double hue, double chroma, double offset, qint64& red, qint64& green, qint64& blue);
// Hue in degrees, from 0 up to 360; 0 for greys.
double HueOf(qint64 red, qint64 green, qint64 blue);
// Linear-light value 0 to 1 of a channel, with the WCAG threshold 0.03928.
double Linear(qint64 channel);
// Rounded (halves away from zero) and clamped to 0-255.
qint64 Clamp255(double value);
QString HexByte(qint64 value);

// Everything the view shows for one colour.
struct Shown {
  QString hex;  // "#2E7DD2", also the swatch label
  QString rgb;  // "rgb(46, 125, 210)"
  QString hsl;  // "hsl(211, 65%, 50%)"
  QString hsv;  // "hsv(211, 78%, 82%)"
  // Relative luminance; the swatch label is black above 0.179, else white.
  double luminance = 0;
  bool blackLabel = false;
  // "Contrast: 4.22:1 with white text, 4.98:1 with black text."
  QString contrast;
};
Shown Show(qint64 red, qint64 green, qint64 blue);

// "Paste and Detect" score: 85 for "#" and three or six characters, 80 for
// text beginning "rgb(" or "hsl(", else 0; single lines of at most 40
// characters only.
qint64 Detect(const QString& text);

}  // namespace ColorNotation
