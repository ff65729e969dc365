/*
 * Supplies the name lists, Julia constants, colour table and iteration budget for drawing
 * fractals. BuildPalette expands a short list of colour stops into the table that ColorFor
 * indexes, and EffectiveIterations gives the limit that CountIterations runs to. Names and data
 * are matched by position alone.
 */
#include "tools/fun/FractalMath.h"

#include <algorithm>

namespace {

// One row per entry of PaletteNames, in the same order. Stops are separated by semicolons, and
// each needs three numbers because BuildPalette reads three parts unchecked.
const char* const kStops[] = {
    "0,0,0;120,10,0;240,80,0;255,210,40;255,255,220;255,210,40;240,80,0;120,10,0",
    "0,7,40;0,60,130;0,150,200;170,240,255;0,150,200;0,60,130",
    "255,0,0;255,200,0;80,255,0;0,255,200;0,80,255;200,0,255",
    "10,0,40;80,0,160;200,60,255;255,255,255;60,200,255;0,60,160",
    "0,0,0;255,255,255",
};

}  // namespace

namespace Fractal {

QStringList KindNames() {
  return {QStringLiteral("Mandelbrot"), QStringLiteral("Julia"), QStringLiteral("Burning Ship")};
}

QStringList PaletteNames() {
  return {QStringLiteral("Fire"), QStringLiteral("Ocean"), QStringLiteral("Rainbow"), QStringLiteral("Electric"),
          QStringLiteral("Grayscale")};
}

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<JuliaPreset>& JuliaPresets() {
  static const std::vector<JuliaPreset> presets = {
      {QStringLiteral("-0.8 + 0.156i"), -0.8, 0.156},
      {QStringLiteral("-0.4 + 0.6i"), -0.4, 0.6},
      {QStringLiteral("0.285 + 0.01i"), 0.285, 0.01},
      {QStringLiteral("-0.70176 - 0.3842i"), -0.70176, -0.3842},
      {QStringLiteral("-0.835 - 0.2321i"), -0.835, -0.2321},
      {QStringLiteral("0.355 + 0.355i"), 0.355, 0.355},
      {QStringLiteral("-0.123 + 0.745i (rabbit)"), -0.123, 0.745},
      {QStringLiteral("Picked from Mandelbrot"), 0, 0},
  };
  return presets;
}

std::vector<QRgb> BuildPalette(int row) {
  const QString text = QString::fromLatin1(row >= 1 && row <= 4 ? kStops[row] : kStops[0]);
  std::vector<int> r, g, b;
  for (const QString& stop : text.split(QLatin1Char(';'))) {
    const QStringList parts = stop.split(QLatin1Char(','));
    r.push_back(parts[0].toInt());
    g.push_back(parts[1].toInt());
    b.push_back(parts[2].toInt());
  }
  const int n = static_cast<int>(r.size());
  auto blend = [](const std::vector<int>& c, int f, int next, double frac) {
    return static_cast<int>(std::trunc((c[next] - c[f]) * frac + c[f]));
  };
  std::vector<QRgb> palette(kPaletteSize);
  for (int i = 0; i < kPaletteSize; ++i) {
    const double pos = (n * i) / 512.0;
    const int f = static_cast<int>(std::floor(pos));
    // The last stop blends back into the first, which lets ColorFor wrap around without a visible
    // seam.
    const int next = (f + 1) % n;
    const double frac = pos - f;
    // In Grayscale, with two stops, entry 128 lies at 0.5 and becomes 127, entry 256 is pure
    // white, and entry 384 is back at 127.
    palette[i] = qRgb(blend(r, f, next, frac), blend(g, f, next, frac), blend(b, f, next, frac));
  }
  return palette;
}

qint64 EffectiveIterations(qint64 sliderValue, bool autoOn, double zoom) {
  // Written as a negation so that a NaN zoom also returns the plain slider value.
  if (!autoOn || !(zoom > 1)) return sliderValue;
  // A slider value of 200 at zoom 16 gives f = 2, so 400 iterations.
  const double f = 1 + (0.25 * std::log(zoom)) / kLn2;
  return static_cast<qint64>(std::min(5000.0, static_cast<double>(sliderValue) * f));
}

}  // namespace Fractal
