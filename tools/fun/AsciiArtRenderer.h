#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Pictures to lines of characters: the picture is scaled to one pixel per
// character cell (each cell standing for a source area twice as tall as it
// is wide), and each pixel's BT.601 lightness, stretched about middle grey
// by the contrast, picks a character of a ramp that runs from dark to light.
namespace AsciiArt {

// The character sets of the "Characters" menu, in menu order.
QStringList RampNames();
// The ramp of a menu row; any other row (also -1) gives "Standard".
QString Ramp(int row);

// rows = round(cols x height / width x 0.5), kept within 1 to 1000.
int RowCount(int columns, int width, int height);

// The ramp position for one pixel: `contrast` is the slider value (10 to
// 100, 50 leaves the lightness as it is); `rampLength` counts characters.
int RampIndex(QRgb pixel, int contrast, bool invert, int rampLength);

struct Result {
  QString text;  // lines joined by LF, trailing spaces removed
  int columns = 0;
  int rows = 0;
};

struct Options {
  int columns = 100;
  int rampRow = 0;
  int contrast = 50;
  bool invert = false;
  // The size the rows are counted from when the picture was read reduced
  // (see ReadPicture); empty: the picture's own size.
  QSize sourceSize = {};
};

// Renders a picture of at least 1 x 1 pixels; transparent parts count as
// white.
Result Render(const QImage& picture, const Options& options);

// The output font size in pixels for an area `areaWidth` pixels wide that
// must hold `columns` characters: (width - 28) / (columns x 0.61), kept
// within 3 to 24.
float FontSize(int areaWidth, int columns);

struct Picture {
  QImage image;
  QSize size;  // the file's own size, which `image` may be a reduction of
};

// Reads a picture file. A large JPEG is decoded at a half, a quarter or an
// eighth of its size, as long as it keeps at least two pixels per column of
// the widest setting: the decoder's reduction averages whole blocks, which
// is what the scaling to character cells does anyway, at a fraction of the
// cost. A null image when the file is no picture, or not a regular file.
Picture ReadPicture(const QString& path);

// The built-in 300 x 200 sample: a smiling face on a blue gradient.
QImage MakeSample();

}  // namespace AsciiArt
