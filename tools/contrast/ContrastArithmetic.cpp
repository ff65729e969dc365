#include "tools/contrast/ContrastArithmetic.h"

#include "app/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace ContrastArithmetic {
namespace {

double Linearised(int channel) {
  const double s = channel / 255.0;
  return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

}  // namespace

double Luminance(const Rgb& color) {
  return 0.2126 * Linearised(color.red) + 0.7152 * Linearised(color.green) + 0.0722 * Linearised(color.blue);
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
  const Rgb target = Luminance(background) > 0.18 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  for (int i = 1; i <= 100; ++i) {
    const Rgb candidate = Blend(text, target, i / 100.0);
    if (ContrastRatio(candidate, background) >= kAA) return candidate;
  }
  return target;
}

QString Rating(double ratio) {
  if (ratio >= 7) return QStringLiteral("Excellent. Passes every level.");
  if (ratio >= 4.5) return QStringLiteral("Good. Passes AA for all text.");
  if (ratio >= 3) return QStringLiteral("Only suitable for large text and graphics.");
  return QStringLiteral("Too low for text.");
}

QString RatioText(double ratio) { return NumberFormat::Format(ratio, QStringLiteral("0.00")) + QStringLiteral(" : 1"); }

}  // namespace ContrastArithmetic
