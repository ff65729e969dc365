#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <vector>

// The Fractal Explorer's picture and view state, and its progressive
// render: a 6-pixel preview drawn at once, then bands of 2-pixel blocks and
// bands of single pixels, each band sized so that it computes for about
// 40 ms. The view drives the bands from a timer; this class only renders.
//
// Pixel (x, y) samples the plane point
//   centerX + (x - W/2) * scale  +  i * (centerY + (y - H/2) * scale),
// with exact halves, so the imaginary part grows downwards.
class FractalRenderer {
 public:
  // What the pixels show.
  int kind = 0;
  double juliaX = 0;
  double juliaY = 0;
  std::vector<QRgb> palette;

  // The view: plane point at the centre, plane units per pixel, and the
  // scale and width right after the last reset (zoom = startScale / scale).
  double centerX = 0;
  double centerY = 0;
  double scale = 0;
  double startScale = 0;
  double startWidth = 0;

  qint64 iterations = 0;  // budget of the render under way
  qint64 chunk = 4;       // block rows per band; kept from render to render
  qint64 nextRow = 0;
  int pass = 0;  // 0: 2 x 2 blocks, 1: every pixel

  static constexpr double kDeepestZoom = 1e13;
  static constexpr double kWidestZoom = 0.25;
  static constexpr qint64 kTargetMicros = 40000;

  const QImage& Picture() const { return mPicture; }
  double Zoom() const { return startScale / scale; }

  // The reset view of `kind` for a canvas `canvasWidth` wide (0 counts as 1).
  void ResetView(int canvasWidth);
  // Makes the picture `width` x `height` pixels (each at least 1), to be
  // shown at `pixelRatio` pixels a point. A new width rescales so that the
  // plane width across the canvas stays the same.
  void EnsurePicture(int width, int height, double pixelRatio = 1);
  // Whether a zoom by `factor` stays within 0.25 to 10^13 of the reset view.
  bool CanZoom(double factor) const;
  // Zooms by `factor` keeping the plane point at picture position (px, py)
  // in place. Call only when CanZoom.
  void ZoomAbout(double factor, double px, double py);
  // Moves the centre so the content follows a pointer moved by (dx, dy)
  // picture pixels.
  void Pan(double dx, double dy);
  // The plane point under picture position (x, y).
  double PlaneX(double x) const;
  double PlaneY(double y) const;

  // Renders rows firstRow to lastRow in blocks of `step` pixels (pixel by
  // pixel for 1 or less), with `iterations` as the budget.
  void RenderRows(qint64 firstRow, qint64 lastRow, qint64 step);
  // The whole picture in 6 x 6 blocks.
  void RenderPreview();
  // Starts the two timed passes at row 0.
  void BeginPasses();
  // Renders the next band of the current pass, timing it, and retunes
  // `chunk`; returns true when the full pass has ended.
  bool RenderBand();
  // The rows the next band covers: [nextRow, BandEnd()].
  qint64 BandEnd() const;
  // Advances past a band that took `elapsedMicros`; returns true when the
  // full pass has ended.
  bool FinishBand(qint64 last, qint64 elapsedMicros);

  // round(chunk x 40000 / elapsed) within 1 to 400; an elapsed time of 0
  // counts as 1 microsecond.
  static qint64 NextChunk(qint64 chunk, qint64 elapsedMicros);

 private:
  QImage mPicture;
};

namespace Fractal {

// The status line: "<name>, zoom <#,0.##>x, <n> iterations" followed by the
// drawing time when done, else by the usage hint.
QString StatusText(const QString& name, double zoom, qint64 iterations, int kind, bool done, double seconds);

}  // namespace Fractal
