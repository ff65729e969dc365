#include "editor/model/SelectionColors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DerizeVizo::SelectionColors {
namespace {

double RelativeLuminance(Color c) {
  const auto channel = [](int value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(Red(c)) + 0.7152 * channel(Green(c)) + 0.0722 * channel(Blue(c));
}

Color Blend(Color from, Color to, int step, int steps) {
  const auto mix = [&](int a, int b) { return (a * (steps - step) + b * step + steps / 2) / steps; };
  return RGB(mix(Red(from), Red(to)), mix(Green(from), Green(to)), mix(Blue(from), Blue(to)));
}

}  // namespace

double Contrast(Color a, Color b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color Fill(Color highlight, Color background, Color text, std::span<const Color> inks) {
  highlight &= 0x00FFFFFFu;
  background &= 0x00FFFFFFu;
  const auto ratio = [](double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); };
  const double backLight = RelativeLuminance(background), textLight = RelativeLuminance(text);
  // A highlight that does not show against the background is first moved
  // towards the text colour, away from the background, until it does.
  constexpr int kSteps = 32;
  const Color given = highlight;
  for (int step = 1; step <= kSteps && ratio(RelativeLuminance(highlight), backLight) < kFillContrast; ++step)
    highlight = Blend(given, text, step, kSteps);
  std::vector<double> inkLights;
  inkLights.reserve(inks.size());
  for (const Color ink : inks) inkLights.push_back(RelativeLuminance(ink));
  // Blends from the highlight itself towards the background, in steps; the
  // last blend tried is the last that still shows against the background.
  // Of those, the one that needs the fewest inks replaced wins, the text
  // colour's shortfall weighing more than any number of tokens' (it is most
  // of the text), and of equals the one nearest the highlight.
  Color best = highlight;
  double bestCost = -1;
  for (int step = 0; step <= kSteps; ++step) {
    const Color fill = Blend(highlight, background, step, kSteps);
    const double fillLight = RelativeLuminance(fill);
    if (step > 0 && ratio(fillLight, backLight) < kFillContrast) break;
    double cost = ratio(textLight, fillLight) < kTextContrast ? static_cast<double>(inks.size()) + 1 : 0;
    for (const double ink : inkLights) cost += ratio(ink, fillLight) < kInkContrast ? 1 : 0;
    if (bestCost < 0 || cost < bestCost) {
      best = fill;
      bestCost = cost;
      if (cost == 0) break;
    }
  }
  return best;
}

Color Ink(Color ink, Color fill, Color text) {
  if (Contrast(ink, fill) >= kInkContrast) return ink;
  if (Contrast(text, fill) >= kInkContrast) return text;
  return Contrast(kBlack, fill) >= Contrast(kWhite, fill) ? kBlack : kWhite;
}

}  // namespace DerizeVizo::SelectionColors
