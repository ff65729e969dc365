#pragma once

// Colour values and the colour arithmetic the editor's painting shares.
// A `Color` is &hAARRGGBB: the top byte is transparency (00 opaque, FF fully
// transparent), then red, green and blue. Every colour computed here is opaque;
// only AdjustColorForDarkMode can hand out the system's own colours.

#include <QColor>
#include <QString>

#include <cstdint>

namespace DerizeVizo {

using Color = std::uint32_t;

inline constexpr Color kBlack = 0x00000000u;
inline constexpr Color kWhite = 0x00FFFFFFu;

inline constexpr int Red(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int Blue(Color c) { return static_cast<int>(c & 0xFF); }
inline constexpr int Transparency(Color c) { return static_cast<int>((c >> 24) & 0xFF); }
inline constexpr Color RGB(int r, int g, int b) {
  return (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8) | static_cast<Color>(b & 0xFF);
}

QColor ToQColor(Color c);
Color FromQColor(const QColor& c);

// "&h" and eight upper-case hexadecimal digits, transparency first.
QString ColorText(Color c);

double Luminence(Color c);
double Lerp(double a, double b, double t);
Color LerpColor(Color from, Color to, double t);
Color InvertedModeColor(Color c);
Color AdjustColorForDarkMode(Color c);
Color InvertColor(Color c);
Color DarkerColor(Color c, qint64 amount, bool invertInDarkMode);
Color LighterColor(Color c, qint64 amount, bool invertInDarkMode);

}  // namespace DerizeVizo
