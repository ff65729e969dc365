/*
 * Turns one base colour into a palette and holds the arithmetic its display needs. Generate either
 * rotates the hue, steps the lightness or blends toward black or white; the first two go through
 * HslOf and FromHSL, the last stays in RGB. The functions keep no state between calls, and the
 * swatch functions must agree on one spacing for presses to land on what was drawn.
 */
#include "tools/colour/PaletteGeneration.h"

#include "tools/colour/ColorNotation.h"

#include <algorithm>
#include <cmath>

namespace PaletteGeneration {
namespace {

constexpr double kGap = 8;

const QList<qint64>* HueOffsets(int scheme) {
  static const QList<qint64> offsets[] = {
      {0, 180}, {-60, -30, 0, 30, 60}, {0, 120, 240}, {0, 150, 210}, {0, 90, 180, 270},
  };
  return scheme >= 0 && scheme < 5 ? &offsets[scheme] : nullptr;
}

}  // namespace

const QStringList& SchemeNames() {
  static const QStringList names = {
      QStringLiteral("Complementary"),
      QStringLiteral("Analogous"),
      QStringLiteral("Triadic"),
      QStringLiteral("Split complementary"),
      QStringLiteral("Square"),
      QStringLiteral("Monochromatic"),
      QStringLiteral("Shades (toward black)"),
      QStringLiteral("Tints (toward white)"),
  };
  return names;
}

Hsl HslOf(const Rgb& color) {
  const double rn = color.red / 255.0, gn = color.green / 255.0, bn = color.blue / 255.0;
  const double max = std::max({rn, gn, bn});
  const double min = std::min({rn, gn, bn});
  Hsl hsl;
  hsl.lightness = (max + min) / 2;
  const double d = max - min;
  // Greys, black and white leave here with hue and saturation 0; going on would divide by a zero
  // d.
  if (d == 0) return hsl;
  hsl.saturation = d / (1 - std::fabs(2 * hsl.lightness - 1));
  if (max == rn) {
    const double q = (gn - bn) / d;
    // Blue above green makes q negative, and the floor term wraps it into 0 to 6: q = -0.5 becomes
    // 5.5, hue 330.
    hsl.hue = 60 * (q - 6 * std::floor(q / 6));
  } else if (max == gn) {
    hsl.hue = 60 * ((bn - rn) / d + 2);
  } else {
    hsl.hue = 60 * ((rn - gn) / d + 4);
  }
  return hsl;
}

QList<Rgb> Generate(const Rgb& base, int scheme) {
  const Hsl hsl = HslOf(base);
  QList<Rgb> colors;
  if (const QList<qint64>* offsets = HueOffsets(scheme)) {
    AddHues(colors, hsl.hue, hsl.saturation, hsl.lightness, *offsets);
  } else if (scheme == 5) {
    // The base's own lightness is dropped, so the base colour itself need not appear among the
    // six.
    for (double lightness : {0.15, 0.30, 0.45, 0.60, 0.75, 0.90})
      colors.append(FromHSL(hsl.hue, hsl.saturation, lightness));
  } else {
    const Rgb end = scheme == 6 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    // k = 0 gives the base itself and k = 6 stops at about 0.73 of the way, short of pure black or
    // white: a channel of 125 going to black ends at 33.
    for (int k = 0; k <= 6; ++k) colors.append(Blend(base, end, k / 7.0 * 0.85));
  }
  return colors;
}

void AddHues(QList<Rgb>& colors, double hue, double saturation, double lightness,
             const std::optional<QList<qint64>>& offsets) {
  if (!offsets) return;
  // The sum is not wrapped here, so FromHue can be handed angles below 0 or above 360.
  for (qint64 offset : *offsets) colors.append(FromHSL(hue + static_cast<double>(offset), saturation, lightness));
}

Rgb FromHSL(double hue, double saturation, double lightness) {
  const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
  qint64 red = 0, green = 0, blue = 0;
  ColorNotation::FromHue(hue, chroma, lightness - chroma / 2, red, green, blue);
  return {int(red), int(green), int(blue)};
}

Rgb Blend(const Rgb& a, const Rgb& b, double t) {
  const auto mix = [t](int from, int to) { return static_cast<int>(std::trunc(from + (to - from) * t)); };
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

int Clamp(double value) { return int(ColorNotation::Clamp255(value)); }

QString CssText(const QList<Rgb>& colors) {
  QStringList lines;
  for (qsizetype i = 0; i < colors.size(); ++i)
    lines << QStringLiteral("--color-%1: %2;").arg(i + 1).arg(HexColor::Of(colors[i]));
  return lines.join(QLatin1Char('\n'));
}

QString CountText(qsizetype count) {
  return QString::number(count) + QStringLiteral(" colors. Click a swatch to copy its hex value.");
}

double SwatchWidth(double width, qsizetype count) {
  return (width - kGap * static_cast<double>(count - 1)) / static_cast<double>(count);
}

int SwatchAt(int x, int width, qsizetype count) {
  if (count <= 0) return -1;
  // Width 736 with 5 swatches gives s = 140.8 and a step of 148.8, so x = 145, in the first gap,
  // yields 0.
  const double s = static_cast<double>(width - 8 * static_cast<int>(count - 1)) / static_cast<double>(count);
  const double k = std::floor(x / (s + kGap));
  if (!(k >= 0 && k < static_cast<double>(count))) return -1;
  return static_cast<int>(k);
}

bool LabelIsBlack(const Rgb& color) { return 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue > 150; }

}  // namespace PaletteGeneration
