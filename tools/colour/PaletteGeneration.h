#pragma once

#include "tools/colour/HexColor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The Color Palette Generator's palettes: from one base colour, by one of
// eight schemes, to two to seven colours, written as CSS custom properties.
namespace PaletteGeneration {

// The scheme menu's rows, in the order their indexes name the schemes.
const QStringList& SchemeNames();
inline constexpr int kAnalogous = 1;

// The base colour's hue (degrees 0-360), saturation and lightness (0-1).
struct Hsl {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
};
Hsl HslOf(const Rgb& color);

// The palette of `scheme` (a row index; any index past the last, or -1 for
// no selection, gives the tints).
QList<Rgb> Generate(const Rgb& base, int scheme);

// Appends FromHSL of the hue plus each offset; nothing without offsets.
void AddHues(QList<Rgb>& colors, double hue, double saturation, double lightness,
             const std::optional<QList<qint64>>& offsets);
Rgb FromHSL(double hue, double saturation, double lightness);
// Channels a + (b - a) * t, truncated toward zero.
Rgb Blend(const Rgb& a, const Rgb& b, double t);
// Rounded (halves away from zero) and clamped to 0-255.
int Clamp(double value);

// "--color-1: #2E7DD2;" lines joined by line feeds, none after the last.
QString CssText(const QList<Rgb>& colors);
// "5 colors. Click a swatch to copy its hex value."
QString CountText(qsizetype count);
inline const QString kBaseError = QStringLiteral("Enter the base color as hex, like #2E7DD2.");

// Swatch geometry for `count` swatches across `width` pixels, 8 apart.
double SwatchWidth(double width, qsizetype count);
// The swatch a press at `x` copies (a press in a gap counts for the swatch on
// its left), or -1.
int SwatchAt(int x, int width, qsizetype count);
// Black labels on light swatches (perceived brightness above 150).
bool LabelIsBlack(const Rgb& color);

}  // namespace PaletteGeneration
