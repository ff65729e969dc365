#pragma once

#include <QFont>
#include <QString>

// Fonts by the names the views use: "Menlo" is the monospace font, "System"
// the desktop's general font. Either falls back to what the desktop has.
//
// Sizes are pixels: the layouts were drawn for a point per pixel, so a
// desktop that counts 96 dots per inch (13 points would be 17 pixels) or a
// larger desktop font would outgrow every fixed width.
namespace Fonts {

// The size of the application's default font and of a named font given no
// size of its own.
inline constexpr int kDefaultPixelSize = 13;

// `pixelSize` 0 gives kDefaultPixelSize; fractions round to whole pixels.
QFont Named(const QString& name, qreal pixelSize = 0, bool bold = false);

// Makes the general system font at kDefaultPixelSize the application's
// default font; called once at start-up, after the application object exists.
void UseApplicationDefault();

}  // namespace Fonts
