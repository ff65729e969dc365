/*
 * Converts packed colours to and from QColor and text, and computes blends, inversions and darker
 * or lighter shades channel by channel. The results are packed again by RGB, which leaves the
 * transparency byte 0, so a computed shade loses the transparency of its source.
 */
#include "editor/model/Colors.h"

#include "platform/Appearance.h"
#include "editor/model/Appearance.h"

#include <algorithm>

namespace DerizeVizo {

// QColor's alpha counts opacity, so transparency 00 becomes alpha 255.
QColor ToQColor(Color c) { return QColor(Red(c), Green(c), Blue(c), 255 - Transparency(c)); }

Color FromQColor(const QColor& c) {
  const QColor rgb = c.toRgb();
  return (static_cast<Color>(255 - rgb.alpha()) << 24) | RGB(rgb.red(), rgb.green(), rgb.blue());
}

// Only the digits are upper-cased, so the prefix keeps its small h: kWhite gives &h00FFFFFF.
QString ColorText(Color c) {
  return QStringLiteral("&h") + QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

double Luminence(Color c) {
  const double r = Red(c), g = Green(c), b = Blue(c);
  // Red weighs 2, green 3 and blue 1 of 6, scaled to 0 to 1: pure green gives 0.5.
  return (r + r + b + g + g + g) / 6.0 / 255.0;
}

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

Color LerpColor(Color from, Color to, double t) {
  // Channels are cut towards zero, not rounded.
  const int r = static_cast<int>(Lerp(Red(from), Red(to), t));
  const int g = static_cast<int>(Lerp(Green(from), Green(to), t));
  const int b = static_cast<int>(Lerp(Blue(from), Blue(to), t));
  return RGB(r, g, b);
}

Color InvertedModeColor(Color c) {
  if (c == kBlack) return kWhite;
  if (c == kWhite) return kBlack;
  const double l = Luminence(c);
  // A grey of 200 has l of about 0.784, moves 0.549 of the way to black and ends at 90.
  if (l > 0.6) return LerpColor(c, kBlack, l * 0.7);
  return LerpColor(c, kWhite, (1.0 - l) * 0.7);
}

Color AdjustColorForDarkMode(Color c) {
  if (!::Appearance::IsDark()) return c;
  if (c == kWhite) return Appearance::FillColor();
  if (c == kBlack) return Appearance::TextColor();
  return InvertedModeColor(c);
}

Color InvertColor(Color c) { return RGB(255 - Red(c), 255 - Green(c), 255 - Blue(c)); }

namespace {

// Each clamp guards one end only, so amount must not be negative.
int Down(int channel, qint64 amount) { return static_cast<int>(std::max<qint64>(channel - amount, 0)); }
int Up(int channel, qint64 amount) { return static_cast<int>(std::min<qint64>(channel + amount, 255)); }

}  // namespace

Color DarkerColor(Color c, qint64 amount, bool invertInDarkMode) {
  const bool inverted = invertInDarkMode && ::Appearance::IsDark();
  if (inverted) return RGB(Up(Red(c), amount), Up(Green(c), amount), Up(Blue(c), amount));
  return RGB(Down(Red(c), amount), Down(Green(c), amount), Down(Blue(c), amount));
}

Color LighterColor(Color c, qint64 amount, bool invertInDarkMode) {
  const bool inverted = invertInDarkMode && ::Appearance::IsDark();
  if (inverted) return RGB(Down(Red(c), amount), Down(Green(c), amount), Down(Blue(c), amount));
  return RGB(Up(Red(c), amount), Up(Green(c), amount), Up(Blue(c), amount));
}

}  // namespace DerizeVizo
