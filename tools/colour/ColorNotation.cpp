/*
 * Turns colour text into channels of 0 to 255 and channels back into text. The number readers
 * share one path: Numbers splits the text into doubles by way of TokenValue, the reader checks
 * their count, finiteness and range, and only then are the caller's channels written, for the hue
 * notations through FromHue. Show goes the other way, using HueOf and Linear to build the strings.
 * Hexadecimal is left to HexColor, and nothing here keeps state between calls.
 */
#include "tools/colour/ColorNotation.h"

#include "base/CodePoints.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ColorNotation {
namespace {

// Reads a token of digits and points. Only its longest leading number
// counts: "1.2.3" is 1.2 and a token without digits is 0. A value beyond the
// range of doubles is infinity, so that no reader takes it for a colour.
double TokenValue(QByteArray number) {
  const qsizetype firstPoint = number.indexOf('.');
  if (firstPoint >= 0) {
    const qsizetype secondPoint = number.indexOf('.', firstPoint + 1);
    if (secondPoint >= 0) number.truncate(secondPoint);
  }
  // A lone "." or "-." gets this far, since Numbers drops only an empty token and a bare "-"; it
  // counts as 0.
  const bool hasDigit = std::any_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!hasDigit) return 0;
  double value = 0;
  // from_chars ignores the locale, so the decimal sign is a point everywhere, and it takes "-5",
  // ".5" and "5." alike.
  const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too many digits before the point is too large; otherwise it is a
    // fraction too small to tell from 0.
    const bool negative = number.startsWith('-');
    qsizetype integerEnd = number.indexOf('.');
    if (integerEnd < 0) integerEnd = number.size();
    for (qsizetype i = negative ? 1 : 0; i < integerEnd; ++i) {
      if (number[i] != '0')
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return 0;
  }
  return value;
}

bool Finite(const QList<double>& numbers) {
  return std::all_of(numbers.begin(), numbers.end(), [](double n) { return std::isfinite(n); });
}

// Reads hue, saturation and a third percentage; both percentages 0 to 100.
bool ReadHueTriple(const QString& text, double& hue, double& saturation, double& third) {
  const QList<double> numbers = Numbers(text);
  // The hue has no range check below, so the finiteness test is what keeps an infinite one out of
  // FromHue.
  if (numbers.size() != 3 || !Finite(numbers)) return false;
  if (numbers[1] < 0 || numbers[1] > 100) return false;
  if (numbers[2] < 0 || numbers[2] > 100) return false;
  hue = numbers[0];
  saturation = numbers[1] / 100;
  third = numbers[2] / 100;
  return true;
}

QString Whole(double value) { return QString::number(static_cast<qint64>(std::round(value))); }

QString TwoDecimals(double value) { return QString::number(value, 'f', 2); }

}  // namespace

// Parses into a local Rgb, so the caller's channels stay untouched when the text is refused.
bool ParseHex(const QString& text, qint64& red, qint64& green, qint64& blue) {
  Rgb color;
  if (!HexColor::Parse(text, &color)) return false;
  red = color.red;
  green = color.green;
  blue = color.blue;
  return true;
}

bool ParseRGB(const QString& text, qint64& red, qint64& green, qint64& blue) {
  const QList<double> numbers = Numbers(text);
  if (numbers.size() != 3 || !Finite(numbers)) return false;
  for (double n : numbers)
    if (n < 0) return false;
  // The range is tested before rounding: 254.6 becomes 255, but 255.4 is refused.
  for (double n : numbers)
    if (n > 255) return false;
  red = Clamp255(numbers[0]);
  green = Clamp255(numbers[1]);
  blue = Clamp255(numbers[2]);
  return true;
}

bool ParseHSL(const QString& text, qint64& red, qint64& green, qint64& blue) {
  double hue = 0, s = 0, l = 0;
  if (!ReadHueTriple(text, hue, s, l)) return false;
  // Chroma is the distance between the largest and smallest channel, centred on the lightness. For
  // hsl(211, 65%, 50%) it is 0.65 and the offset 0.175, which gives 45, 125, 210.
  const double chroma = (1 - std::fabs(2 * l - 1)) * s;
  FromHue(hue, chroma, l - chroma / 2, red, green, blue);
  return true;
}

bool ParseHSV(const QString& text, qint64& red, qint64& green, qint64& blue) {
  double hue = 0, s = 0, v = 0;
  if (!ReadHueTriple(text, hue, s, v)) return false;
  // The value is the largest channel itself, so the offset, the smallest one, is the value less
  // the chroma.
  const double chroma = v * s;
  FromHue(hue, chroma, v - chroma, red, green, blue);
  return true;
}

QList<double> Numbers(const QString& text) {
  QList<double> numbers;
  QByteArray token;
  const auto finish = [&] {
    if (!token.isEmpty() && token != "-") numbers.append(TokenValue(token));
    token.clear();
  };
  // One step past the end, as if a space followed, finishes the last number.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const char16_t c = i < text.size() ? text[i].unicode() : u' ';
    // A "-" right after a digit ends the number and is dropped, so "10-20" gives 10 and 20, not
    // -20.
    if ((c >= u'0' && c <= u'9') || c == u'.')
      token.append(static_cast<char>(c));
    else if (c == u'-' && token.isEmpty())
      token.append('-');
    else
      finish();
  }
  return numbers;
}

void FromHue(double hue, double chroma, double offset, qint64& red, qint64& green, qint64& blue) {
  // floor rounds down for negative hues too: -30 becomes 330.
  const double wrapped = hue - 360 * std::floor(hue / 360);
  const double h6 = wrapped / 60;
  // The middle channel rises and falls in turn from one sector to the next; at h6 = 3.5 it is half
  // the chroma.
  const double x = chroma * (1 - std::fabs(h6 - 2 * std::floor(h6 / 2) - 1));
  const double sector = std::floor(h6);
  double r = 0, g = 0, b = 0;
  if (sector == 0) {
    r = chroma, g = x;
  } else if (sector == 1) {
    r = x, g = chroma;
  } else if (sector == 2) {
    g = chroma, b = x;
  } else if (sector == 3) {
    g = x, b = chroma;
  } else if (sector == 4) {
    r = x, b = chroma;
  } else {
    // Sector 5, and 6 for a hue a hair below a multiple of 360.
    r = chroma, b = x;
  }
  red = Clamp255((r + offset) * 255);
  green = Clamp255((g + offset) * 255);
  blue = Clamp255((b + offset) * 255);
}

// The largest channel picks the pair of sectors and the other two the place within it. For 46,
// 125, 210 blue is largest: (46 - 125) / 164 + 4 is 3.52, a hue of about 211.
double HueOf(qint64 red, qint64 green, qint64 blue) {
  const double rn = red / 255.0, gn = green / 255.0, bn = blue / 255.0;
  const double max = std::max({rn, gn, bn});
  const double min = std::min({rn, gn, bn});
  const double d = max - min;
  if (d == 0) return 0;
  double h6 = 0;
  if (max == rn) {
    h6 = (gn - bn) / d;
    // Red largest with more blue than green gives a negative value; a full turn brings 255, 0, 128
    // to about 330 degrees.
    if (h6 < 0) h6 += 6;
  } else if (max == gn) {
    h6 = (bn - rn) / d + 2;
  } else {
    h6 = (rn - gn) / d + 4;
  }
  return 60 * h6;
}

double Linear(qint64 channel) {
  const double x = channel / 255.0;
  // Channels 0 to 10 take this straight part (10 / 255 is 0.0392), 11 and above the curve.
  if (x <= 0.03928) return x / 12.92;
  return std::pow((x + 0.055) / 1.055, 2.4);
}

qint64 Clamp255(double value) {
  // NaN never reaches here (readers refuse non-finite numbers); keep it safe
  // all the same, since converting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  // Clamping comes before the cast, as converting a double beyond the integer's range is
  // undefined.
  return static_cast<qint64>(std::max(0.0, std::min(rounded, 255.0)));
}

QString HexByte(qint64 value) { return HexColor::Byte(value); }

Shown Show(qint64 red, qint64 green, qint64 blue) {
  Shown shown;
  shown.hex = QLatin1Char('#') + HexByte(red) + HexByte(green) + HexByte(blue);
  shown.luminance = 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
  // Near 0.179 black and white text have equal contrast: (0.179 + 0.05) squared is about 1.05 *
  // 0.05.
  shown.blackLabel = shown.luminance > 0.179;

  const double hue = HueOf(red, green, blue);
  const double max = std::max({red, green, blue}) / 255.0;
  const double min = std::min({red, green, blue}) / 255.0;
  const double lightness = (max + min) / 2;
  const double d = max - min;
  // When the channels differ, lightness lies strictly between 0 and 1, so the divisor cannot be 0.
  const double hslSaturation = d != 0 ? d / (1 - std::fabs(2 * lightness - 1)) : 0;
  const double hsvSaturation = max != 0 ? d / max : 0;

  shown.rgb = QStringLiteral("rgb(%1, %2, %3)").arg(red).arg(green).arg(blue);
  shown.hsl = QStringLiteral("hsl(%1, %2%, %3%)").arg(Whole(hue), Whole(100 * hslSaturation), Whole(100 * lightness));
  shown.hsv = QStringLiteral("hsv(%1, %2%, %3%)").arg(Whole(hue), Whole(100 * hsvSaturation), Whole(100 * max));
  // Contrast is the lighter luminance over the darker, each plus 0.05; white's is 1 and black's 0.
  const double white = 1.05 / (shown.luminance + 0.05);
  const double black = (shown.luminance + 0.05) / 0.05;
  shown.contrast = QStringLiteral("Contrast: %1:1 with white text, %2:1 with black text.")
                       .arg(TwoDecimals(white), TwoDecimals(black));
  return shown;
}

qint64 Detect(const QString& text) {
  const QStringView trimmed = QStringView(text).trimmed();
  // Over 80 units is over 40 characters, however they pair up.
  if (trimmed.size() > 80) return 0;
  const QString t = trimmed.toString().toLower();
  const qsizetype length = CodePoints::Count(t);
  if (length > 40) return 0;
  // Trimming took the outer line breaks, so one found here separates two lines.
  if (t.contains(QLatin1Char('\n'))) return 0;
  if (t.startsWith(QLatin1Char('#')) && (length == 4 || length == 7)) return 85;
  if (t.startsWith(QLatin1String("rgb(")) || t.startsWith(QLatin1String("hsl("))) return 80;
  return 0;
}

}  // namespace ColorNotation
