#pragma once

#include "tools/colour/HexColor.h"

#include <QString>

// WCAG 2.x relative luminance and contrast ratio, and the search for a text
// colour that reaches 4.5:1 on a background. Pure functions.
namespace ContrastArithmetic {

inline constexpr int kRows = 5;
// The ratio each criteria row needs: normal text AA and AAA, large text AA
// and AAA, graphics and UI.
inline constexpr double kThresholds[kRows] = {4.5, 7, 3, 4.5, 3};
inline constexpr double kAA = 4.5;

double Luminance(const Rgb& color);
// Symmetric; from 1 (equal luminance) to 21 (black on white).
double ContrastRatio(const Rgb& first, const Rgb& second);
// Channels start + (end - start) * fraction, truncated toward zero.
Rgb Blend(const Rgb& start, const Rgb& end, double fraction);

// The first blend of `text` toward black (on a background of luminance above
// 0.18) or white, in steps of 1 %, whose ratio to `background` reaches 4.5;
// the target itself when none does.
Rgb PassingTextColor(const Rgb& text, const Rgb& background);

// "Excellent. Passes every level." down to "Too low for text.".
QString Rating(double ratio);
// "7.00 : 1".
QString RatioText(double ratio);

}  // namespace ContrastArithmetic
