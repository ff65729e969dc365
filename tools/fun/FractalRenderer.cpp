/*
 * Draws a fractal into an image in bands short enough to keep a window responsive, and maps
 * between pixels and the plane. The view is a centre plus a scale in plane units per pixel, and
 * zoom is startScale divided by scale. EnsurePicture has to create the image before rows are drawn
 * or pixels mapped. BeginPasses then starts a coarse and a fine pass, and RenderBand is called
 * until it returns true.
 */
#include "tools/fun/FractalRenderer.h"

#include "base/NumberFormat.h"
#include "tools/fun/FractalMath.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

void FractalRenderer::ResetView(int canvasWidth) {
  switch (kind) {
    case Fractal::kJulia:
      centerX = 0;
      centerY = 0;
      startWidth = 3.2;
      break;
    case Fractal::kBurningShip:
      centerX = -0.5;
      centerY = -0.5;
      startWidth = 4.0;
      break;
    default:
      centerX = -0.5;
      centerY = 0;
      startWidth = 3.5;
      break;
  }
  // A width of 3.5 on a canvas of 700 pixels gives 0.005 per pixel. Equal scales mean zoom 1.
  scale = startWidth / std::max(1, canvasWidth);
  startScale = scale;
}

// Keeps the pixels when the size is unchanged. Otherwise it starts a new black picture, which has
// to be rendered again.
void FractalRenderer::EnsurePicture(int width, int height, double pixelRatio) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (!mPicture.isNull() && mPicture.width() == width && mPicture.height() == height) {
    if (mPicture.devicePixelRatio() != pixelRatio) mPicture.setDevicePixelRatio(pixelRatio);
    return;
  }
  if (!mPicture.isNull()) {
    const double w0 = mPicture.width();
    // Keeps the visible plane width: 800 pixels at 0.004 span 3.2, so 1000 pixels get 0.0032.
    // Scaling startScale alike leaves the zoom unchanged.
    scale = w0 * scale / width;
    startScale = w0 * startScale / width;
  }
  mPicture = QImage(width, height, QImage::Format_RGB32);
  mPicture.setDevicePixelRatio(pixelRatio);
  mPicture.fill(Qt::black);
}

bool FractalRenderer::CanZoom(double factor) const {
  const double zoom = startScale / (scale / factor);
  return !(zoom > kDeepestZoom) && !(zoom < kWidestZoom);
}

// Keeps the plane point under (px, py) in place by moving the centre by the offset times the
// change of scale. It checks no limits, so CanZoom has to be asked first.
void FractalRenderer::ZoomAbout(double factor, double px, double py) {
  const double next = scale / factor;
  centerX += (px - mPicture.width() / 2.0) * (scale - next);
  centerY += (py - mPicture.height() / 2.0) * (scale - next);
  scale = next;
}

// Subtracts, so that the picture follows the pointer: dragging right moves the centre left.
void FractalRenderer::Pan(double dx, double dy) {
  centerX -= dx * scale;
  centerY -= dy * scale;
}

double FractalRenderer::PlaneX(double x) const { return centerX + (x - mPicture.width() / 2.0) * scale; }

double FractalRenderer::PlaneY(double y) const { return centerY + (y - mPicture.height() / 2.0) * scale; }

// Draws rows firstRow to lastRow inclusive. With a step above 1, one sample at the centre of each
// block colours the whole block, and a block starting within the range may fill rows beyond
// lastRow.
void FractalRenderer::RenderRows(qint64 firstRow, qint64 lastRow, qint64 step) {
  const qint64 w = mPicture.width();
  const qint64 h = mPicture.height();
  const double halfW = w / 2.0;
  const double halfH = h / 2.0;
  lastRow = std::min(lastRow, h - 1);
  double zx2 = 0;
  double zy2 = 0;
  if (step <= 1) {
    for (qint64 y = firstRow; y <= lastRow; ++y) {
      const double im = centerY + (static_cast<double>(y) - halfH) * scale;
      auto* line = reinterpret_cast<QRgb*>(mPicture.scanLine(static_cast<int>(y)));
      for (qint64 x = 0; x < w; ++x) {
        const double re = centerX + (static_cast<double>(x) - halfW) * scale;
        const qint64 n = Fractal::CountIterations(kind, juliaX, juliaY, re, im, iterations, zx2, zy2);
        line[x] = Fractal::ColorFor(n, iterations, zx2, zy2, palette);
      }
    }
    return;
  }
  const double half = step / 2.0;
  for (qint64 y = firstRow; y <= lastRow; y += step) {
    const double im = centerY + (static_cast<double>(y) + half - halfH) * scale;
    // Blocks at the edge are cut off: with step 6 and height 100, the last one fills rows 96 to
    // 99.
    const qint64 yEnd = std::min(h, y + step);
    for (qint64 x = 0; x < w; x += step) {
      const double re = centerX + (static_cast<double>(x) + half - halfW) * scale;
      const qint64 n = Fractal::CountIterations(kind, juliaX, juliaY, re, im, iterations, zx2, zy2);
      const QRgb colour = Fractal::ColorFor(n, iterations, zx2, zy2, palette);
      const qint64 xEnd = std::min(w, x + step);
      for (qint64 yy = y; yy < yEnd; ++yy) {
        auto* line = reinterpret_cast<QRgb*>(mPicture.scanLine(static_cast<int>(yy)));
        std::fill(line + x, line + xEnd, colour);
      }
    }
  }
}

void FractalRenderer::RenderPreview() { RenderRows(0, mPicture.height() - 1, 6); }

void FractalRenderer::BeginPasses() {
  nextRow = 0;
  pass = 0;
}

qint64 FractalRenderer::BandEnd() const {
  // chunk counts rows of samples, so the coarse pass covers twice as many picture rows: a chunk of
  // 10 starting at row 0 ends at row 19.
  const qint64 s = pass == 0 ? 2 : 1;
  return std::min<qint64>(mPicture.height() - 1, nextRow + s * chunk - 1);
}

// Returns true only when the fine pass has reached the bottom; the end of the coarse pass just
// returns to the top.
bool FractalRenderer::FinishBand(qint64 last, qint64 elapsedMicros) {
  chunk = NextChunk(chunk, elapsedMicros);
  nextRow = last + 1;
  if (nextRow < mPicture.height()) return false;
  if (pass == 0) {
    pass = 1;
    nextRow = 0;
    return false;
  }
  return true;
}

bool FractalRenderer::RenderBand() {
  // Fixed before drawing, because FinishBand changes chunk and nextRow.
  const qint64 last = BandEnd();
  QElapsedTimer clock;
  clock.start();
  RenderRows(nextRow, last, pass == 0 ? 2 : 1);
  return FinishBand(last, clock.nsecsElapsed() / 1000);
}

// Scales the band by target time over measured time: a band that took twice the target is halved.
// At least 1 microsecond is assumed to avoid dividing by zero, and the result stays within 1 to
// 400.
qint64 FractalRenderer::NextChunk(qint64 chunk, qint64 elapsedMicros) {
  const double elapsed = static_cast<double>(std::max<qint64>(1, elapsedMicros));
  const auto next = static_cast<qint64>(std::llround(static_cast<double>(chunk * kTargetMicros) / elapsed));
  return std::max<qint64>(1, std::min<qint64>(400, next));
}

namespace Fractal {

QString StatusText(const QString& name, double zoom, qint64 iterations, int kind, bool done, double seconds) {
  QString text = name + QStringLiteral(", zoom ") + NumberFormat::Format(zoom, QStringLiteral("#,0.##")) +
                 QStringLiteral("x, ") + QString::number(iterations) + QStringLiteral(" iterations");
  // The seconds are used only for a finished drawing; until then the line shows mouse hints, with
  // the Shift-click one for Mandelbrot alone.
  if (done) {
    text +=
        QStringLiteral(", drawn in ") + NumberFormat::Format(seconds, QStringLiteral("0.00")) + QStringLiteral(" s.");
  } else {
    text += QStringLiteral(". Drag to pan, scroll to zoom") +
            (kind == kMandelbrot ? QStringLiteral(", Shift-click to see a Julia set.") : QStringLiteral("."));
  }
  return text;
}

}  // namespace Fractal
