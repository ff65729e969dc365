/*
 * Works out how readable a text colour is on a background. Two colours become luminances, the
 * luminances a ratio, and the ratio a verdict or a display text. PassingTextColor runs Blend and
 * ContrastRatio in turn until a colour reaches kAA.
 */
#include "tools/contrast/ContrastArithmetic.h"

#include "base/NumberFormat.h"
#include "tools/colour/ColorNotation.h"

#include <algorithm>
#include <cmath>

namespace ContrastArithmetic {
double Luminance(const Rgb& color) {
  // Linear light as the colour tools compute it, so both tools agree on a colour's luminance.
  using ColorNotation::Linear;
  return 0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
}

double ContrastRatio(const Rgb& first, const Rgb& second) {
  const double a = Luminance(first), b = Luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb Blend(const Rgb& start, const Rgb& end, double fraction) {
  const auto mix = [fraction](int from, int to) { return static_cast<int>(std::trunc(from + (to - from) * fraction)); };
  return {mix(start.red, end.red), mix(start.green, end.green), mix(start.blue, end.blue)};
}

Rgb PassingTextColor(const Rgb& text, const Rgb& background) {
  // Near 0.18 black and white contrast about equally: 0.23 / 0.05 = 4.6 for black, 1.05 / 0.23 =
  // 4.57 for white. The target therefore reaches 4.5 on either side.
  const Rgb target = Luminance(background) > 0.18 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  for (int i = 1; i <= 100; ++i) {
    const Rgb candidate = Blend(text, target, i / 100.0);
    if (ContrastRatio(candidate, background) >= kAA) return candidate;
  }
  return target;
}

QString Rating(double ratio) {
  // Tested from the highest limit down, so a ratio of 7.5 stops here.
  if (ratio >= 7) return QStringLiteral("Excellent. Passes every level.");
  if (ratio >= 4.5) return QStringLiteral("Good. Passes AA for all text.");
  if (ratio >= 3) return QStringLiteral("Only suitable for large text and graphics.");
  return QStringLiteral("Too low for text.");
}

QString RatioText(double ratio) { return NumberFormat::Format(ratio, QStringLiteral("0.00")) + QStringLiteral(" : 1"); }

}  // namespace ContrastArithmetic
