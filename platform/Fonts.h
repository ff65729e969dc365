#pragma once

#include <QFont>
#include <QString>

class QFontMetricsF;

// Fonts by the names the views use: "Menlo" is the monospace font, "System"
// the desktop's general font. This is the one place a name becomes a real
// font; views, the editor and the windows all ask here.
//
// "Menlo" (or any name that is not "System") becomes the first of these that
// is fixed-pitch: the named family itself when it is installed,
// "DejaVu Sans Mono", the desktop's fixed font, then "monospace". A font the
// font library lists as monospace is taken as it is; any other is measured,
// not judged by its own flag: some monospace fonts (Noto Sans Mono) are not
// listed as such, and some aliases resolve to a proportional font.
//
// Sizes are pixels: the layouts were drawn for a point per pixel, so a
// desktop that counts 96 dots per inch (13 points would be 17 pixels) or a
// larger desktop font would outgrow every fixed width.
namespace Fonts {

// The size of the application's default font and of a named font given no
// size of its own.
inline constexpr int kDefaultPixelSize = 13;

// The font `name` stands for, its size left as the desktop's. The family is
// worked out once per name and kept.
QFont Resolved(const QString& name);

// `pixelSize` 0 gives kDefaultPixelSize; fractions round to whole pixels.
QFont Named(const QString& name, qreal pixelSize = 0, bool bold = false);

// True when every printable ASCII character has the same advance in
// `metrics`: such text can be measured as count times one advance.
bool MeasuresFixedPitch(const QFontMetricsF& metrics);

}  // namespace Fonts
