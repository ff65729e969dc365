#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <vector>

// The arithmetic of the Fractal Explorer: escape-time iteration of the
// three fractals, smooth colouring through a 512-entry cyclic palette, and
// the iteration budget that grows with the zoom.
namespace Fractal {

enum Kind { kMandelbrot = 0, kJulia = 1, kBurningShip = 2 };

inline constexpr int kPaletteSize = 512;
inline constexpr double kEscape = 256.0;  // |z|^2 beyond which a point has escaped
inline constexpr double kLn2 = 0.6931471805599453;

QStringList KindNames();
QStringList PaletteNames();

struct JuliaPreset {
  QString text;
  double x;
  double y;
};
// Seven constants and, last, "Picked from Mandelbrot", which sets none.
const std::vector<JuliaPreset>& JuliaPresets();

// The escape count of the point re + i*im, 0 to `limit` (`limit`: it did not
// escape, or lies in the Mandelbrot set's cardioid or period-2 bulb). On
// return zx2 and zy2 hold the squares of z's last value (0 after the
// shortcut), which ColorFor needs. A Julia set starts at the point with the
// constant jx + i*jy; the others start at 0 with the point as constant.
inline qint64 CountIterations(int kind, double jx, double jy, double re, double im, qint64 limit, double& zx2,
                              double& zy2) {
  double zx = 0;
  double zy = 0;
  double cx = re;
  double cy = im;
  if (kind == kJulia) {
    zx = re;
    zy = im;
    cx = jx;
    cy = jy;
  } else if (kind == kMandelbrot) {
    const double x = re - 0.25;
    const double q = x * x + im * im;
    if (q * (q + x) <= 0.25 * im * im || (re + 1) * (re + 1) + im * im <= 0.0625) {
      zx2 = 0;
      zy2 = 0;
      return limit;
    }
  }
  double a = zx * zx;
  double b = zy * zy;
  qint64 n = 0;
  if (kind == kBurningShip) {
    while (n < limit && a + b <= kEscape) {
      zy = std::fabs(2 * zx * zy) + cy;
      ++n;
      zx = a - b + cx;
      a = zx * zx;
      b = zy * zy;
    }
  } else {
    while (n < limit && a + b <= kEscape) {
      zy = 2 * zx * zy + cy;
      ++n;
      zx = a - b + cx;
      a = zx * zx;
      b = zy * zy;
    }
  }
  zx2 = a;
  zy2 = b;
  return n;
}

// Black for a point that reached the limit; otherwise the palette entry of
// four times the smooth count n + 1 - log2(ln|z|), modulo 512.
inline QRgb ColorFor(qint64 count, qint64 limit, double zx2, double zy2, const std::vector<QRgb>& palette) {
  if (count >= limit) return qRgb(0, 0, 0);
  const double l = std::log(zx2 + zy2);
  const double s = std::max(0.0, static_cast<double>(count + 1) - std::log(l / 2) / kLn2);
  const auto k = static_cast<qint64>(std::floor(4 * s));
  return palette[static_cast<std::size_t>(k % kPaletteSize)];
}

// The 512 colours blended cyclically between the stops of a palette row;
// any row other than 1 to 4 gives "Fire".
std::vector<QRgb> BuildPalette(int row);

// The budget for a render: the slider value, or, with "Auto" on and a zoom
// above 1, value x (1 + log2(zoom) / 4) capped at 5000 and truncated.
qint64 EffectiveIterations(qint64 sliderValue, bool autoOn, double zoom);

}  // namespace Fractal
