/*
 * Turns a picture into rows of ramp characters. Render asks RowCount for the number of rows,
 * scales the picture to one pixel per character, and lets RampIndex pick a character of the chosen
 * Ramp for each pixel. ReadPicture supplies an image that may be reduced together with the file's
 * own size, which has to reach Render as Options::sourceSize so that rows are counted from the
 * real proportions. The functions share no state; FontSize and MakeSample serve the view around
 * the rendering.
 */
#include "tools/fun/AsciiArtRenderer.h"

#include "base/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The closing 0 is needed: fromUtf16 is called without a length and reads up to it.
const char16_t kBlocks[] = {0x2588, 0x2593, 0x2592, 0x2591, 0x20, 0};

}  // namespace

namespace AsciiArt {

QStringList RampNames() {
  return {QStringLiteral("Standard"), QStringLiteral("Detailed"), QStringLiteral("Simple"), QStringLiteral("Blocks"),
          QStringLiteral("Binary")};
}

// Row numbers follow the order of RampNames, so a change to one list needs the same change in the
// other.
QString Ramp(int row) {
  switch (row) {
    case 1:
      return QStringLiteral("$@B%8&WM#*oahkbdpqwmZO0QLCJUYXzcvunxrjft/|()1{}[]?-_+~<>i!lI;:,^`. ");
    case 2:
      return QStringLiteral("#+-. ");
    case 3:
      return QString::fromUtf16(kBlocks);
    case 4:
      return QStringLiteral("10");
    default:
      return QStringLiteral("@%#*+=-:. ");
  }
}

int RowCount(int columns, int width, int height) {
  // The product is taken in double, so nothing is cut off before rounding: 100 columns of a 300 x
  // 200 picture give 33.33, hence 33 rows.
  const double rows = std::round(static_cast<double>(columns) * height / width * 0.5);
  return static_cast<int>(std::max(1.0, std::min(1000.0, rows)));
}

int RampIndex(QRgb pixel, int contrast, bool invert, int rampLength) {
  const double k = contrast / 50.0;
  const double lightness = (0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel)) / 255.0;
  // Contrast 100 gives k = 2, so lightness 0.6 moves to 0.7; the clamp catches values pushed
  // outside 0 to 1.
  const double v = std::max(0.0, std::min(1.0, (lightness - 0.5) * k + 0.5));
  const double t = invert ? 1.0 - v : v;
  // With t within 0 to 1 the index stays within 0 to rampLength - 1. For example, yellow (255,
  // 214, 10) has lightness 0.796, which at contrast 50 in the ten-character ramp gives 7.16, so
  // index 7, a colon.
  return static_cast<int>(std::lround((rampLength - 1) * t));
}

Result Render(const QImage& picture, const Options& options) {
  Result result;
  const int cols = options.columns;
  const QSize source = options.sourceSize.isEmpty() ? picture.size() : options.sourceSize;
  const int rows = RowCount(cols, source.width(), source.height());
  result.columns = cols;
  result.rows = rows;

  // One smooth scale averages the source into the grid; a picture with
  // transparency is composed over white afterwards, so that transparent
  // parts count as white.
  QImage grid;
  if (picture.hasAlphaChannel()) {
    // Premultiplied pixels keep the hidden colour of transparent ones out of the average.
    const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(cols, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    grid = QImage(cols, rows, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QPainter g(&grid);
    g.drawImage(0, 0, scaled);
  } else {
    // The second conversion guarantees 32-bit pixels whatever format the scaling returns, because
    // the loop below reads the scan lines as QRgb.
    grid = picture.convertToFormat(QImage::Format_RGB32)
               .scaled(cols, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
               .convertToFormat(QImage::Format_RGB32);
  }

  // Ramps are indexed by character: the Blocks ramp holds no surrogates, so
  // a UTF-16 unit is one character in every ramp.
  const QString ramp = Ramp(options.rampRow);
  const int n = static_cast<int>(ramp.size());
  QString text;
  text.reserve(static_cast<qsizetype>(rows) * (cols + 1));
  QString line;
  line.reserve(cols);
  for (int y = 0; y < rows; ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(grid.constScanLine(y));
    line.clear();
    for (int x = 0; x < cols; ++x) line += ramp[RampIndex(pixels[x], options.contrast, options.invert, n)];
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == QLatin1Char(' ')) --end;
    // The break goes before each row but the first, so the text has no final LF. A row of spaces
    // only is trimmed to an empty line but still counts as a row.
    if (y > 0) text += QLatin1Char('\n');
    text += QStringView(line).left(end);
  }
  result.text = text;
  return result;
}

Picture ReadPicture(const QString& path) {
  // Only a regular file: a pipe or a device would never end.
  QFile file(path);
  // A true result means the file could not be opened; the caller then sees a null image.
  if (RegularFile::Open(file)) return {};
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (reader.format() == "jpeg" && size.isValid()) {
    // Two pixels per column at 200 columns.
    constexpr int kEnough = 400;
    // The largest reduction that keeps 400 pixels of width wins: 4000 wide gives 500 at factor 8,
    // 3000 would give 375 and so stops at 4 with 750. Below 800 the factor falls to 1 and the file
    // is decoded in full.
    int factor = 8;
    while (factor > 1 && size.width() / factor < kEnough) factor /= 2;
    if (factor > 1) reader.setScaledSize(QSize(size.width() / factor, size.height() / factor));
  }
  const QImageIOHandler::Transformations turn = reader.transformation();
  Picture picture{reader.read(), size};
  // An orientation tag that turns the picture turns its size too.
  if (turn & QImageIOHandler::TransformationRotate90) picture.size.transpose();
  // Some formats don't tell their size before decoding; the decoded image's size stands in then.
  if (!picture.size.isValid()) picture.size = picture.image.size();
  return picture;
}

float FontSize(int areaWidth, int columns) {
  // An area 720 wide gives 11.3 for 100 columns and 5.7 for 200, while 20 columns would give 56.7
  // and are held at 24.
  const double size = (areaWidth - 28) / (columns * 0.61);
  return static_cast<float>(std::max(3.0, std::min(24.0, size)));
}

QImage MakeSample() {
  QImage picture(300, 200, QImage::Format_RGB32);
  QPainter g(&picture);
  g.setPen(Qt::NoPen);
  for (int y = 0; y < 200; ++y) {
    const int t = 50 * y / 200 + 10;
    g.fillRect(0, y, 300, 1, QColor(t / 3, t / 2, t));
  }
  // Filled ovals without antialiasing, so the face's colours are exact.
  const QColor yellow(255, 214, 10);
  g.setBrush(yellow);
  g.drawEllipse(70, 10, 160, 160);
  g.setBrush(Qt::black);
  g.drawEllipse(108, 55, 24, 34);
  g.drawEllipse(168, 55, 24, 34);
  g.drawEllipse(100, 78, 100, 70);
  g.setBrush(yellow);
  // Painted last on purpose: it covers the upper part of the black mouth oval, so that only a
  // crescent remains below. It also covers the bottoms of the eyes.
  g.drawEllipse(92, 66, 116, 70);
  return picture;
}

}  // namespace AsciiArt
