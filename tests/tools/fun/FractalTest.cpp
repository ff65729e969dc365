/*
 * Checks the fractal arithmetic first and then the renderer built on it. The arithmetic turns a
 * plane point into an escape count, the count into a palette colour, and the zoom into an
 * iteration budget. The renderer maps pixels to plane points through its centre and scale, and
 * fills its picture either as a coarse preview or in timed bands over two passes. Its tests set
 * the kind, palette, budget, picture and view before drawing.
 */
#include "tools/fun/FractalMath.h"
#include "tools/fun/FractalRenderer.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Fractal;

// One input point with the count and the two squares of z expected when the loop stops; jx and jy
// are the constant for the Julia set.
struct Point {
  int kind;
  double jx, jy, re, im;
  qint64 count;
  double zx2, zy2;
};

TEST(Fractal, EscapeCountsAndLastSquares) {
  const Point cases[] = {
      // Interior shortcut: cardioid, its cusp (equality) and the bulb.
      {kMandelbrot, 0, 0, 0, 0, 200, 0, 0},
      {kMandelbrot, 0, 0, -1, 0, 200, 0, 0},
      {kMandelbrot, 0, 0, 0.25, 0, 200, 0, 0},
      {kMandelbrot, 0, 0, -0.75, 0, 200, 0, 0},
      // -2 settles at 2 without the shortcut.
      {kMandelbrot, 0, 0, -2, 0, 200, 4, 0},
      {kMandelbrot, 0, 0, 2, 0, 3, 1444, 0},
      // |z|^2 exactly 256 has not escaped.
      {kJulia, 0, 0, 2, 0, 3, 65536, 0},
      {kJulia, 0.3, 0.1, 20, 0, 0, 400, 0},
  };
  // For c = 2, z runs 0, 2, 6, 38, so the third step leaves 38 * 38 = 1444. For the Julia set with
  // constant 0, z runs 2, 4, 16, 256: 16 gives exactly 256 and goes on, and the next step leaves
  // 65536. Starting at 20, the square is 400 at once, so the count is 0.
  for (const Point& p : cases) {
    SCOPED_TRACE(testing::Message() << p.kind << " at " << p.re << "," << p.im);
    // A square cannot be negative, so -1 would reveal an output that was never written.
    double zx2 = -1, zy2 = -1;
    EXPECT_EQ(CountIterations(p.kind, p.jx, p.jy, p.re, p.im, 200, zx2, zy2), p.count);
    EXPECT_EQ(zx2, p.zx2);
    EXPECT_EQ(zy2, p.zy2);
  }
  // The Mandelbrot set is symmetric about the real axis; the Burning Ship not.
  double a, b;
  EXPECT_EQ(CountIterations(kMandelbrot, 0, 0, 0.5, 0.5, 200, a, b), 7);
  EXPECT_EQ(CountIterations(kMandelbrot, 0, 0, 0.5, -0.5, 200, a, b), 7);
  EXPECT_EQ(CountIterations(kBurningShip, 0, 0, 0.5, 0.5, 200, a, b), 6);
  EXPECT_EQ(CountIterations(kBurningShip, 0, 0, 0.5, -0.5, 200, a, b), 9);
}

TEST(Fractal, ColoursComeFromThePaletteBySmoothCount) {
  const std::vector<QRgb> fire = BuildPalette(0);
  EXPECT_EQ(ColorFor(200, 200, 4, 0, fire), qRgb(0, 0, 0));
  EXPECT_EQ(ColorFor(3, 200, 1444, 0, fire), qRgb(15, 1, 0));
  // With the same count, a larger last square means a lower smooth count, and so a colour nearer
  // the palette's dark start.
  EXPECT_EQ(ColorFor(3, 200, 65536, 0, fire), qRgb(11, 0, 0));
  EXPECT_EQ(ColorFor(0, 200, 400, 0, fire), qRgb(0, 0, 0));
  EXPECT_EQ(ColorFor(150, 200, 257, 0, fire), qRgb(161, 34, 0));
}

TEST(Fractal, PalettesBlendAroundARing) {
  const struct {
    int row;
    int entry;
    QRgb colour;
  } cases[] = {
      {4, 0, qRgb(0, 0, 0)},         {4, 1, qRgb(0, 0, 0)},         {4, 2, qRgb(1, 1, 1)},
      {4, 128, qRgb(127, 127, 127)}, {4, 256, qRgb(255, 255, 255)}, {4, 257, qRgb(254, 254, 254)},
      {4, 384, qRgb(127, 127, 127)}, {4, 511, qRgb(0, 0, 0)},       {0, 32, qRgb(60, 5, 0)},
      {0, 64, qRgb(120, 10, 0)},     {0, 256, qRgb(255, 255, 220)}, {0, 511, qRgb(1, 0, 0)},
      {1, 85, qRgb(0, 59, 129)},     {1, 86, qRgb(0, 60, 130)},     {1, 256, qRgb(170, 240, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " entry " << c.entry);
    const std::vector<QRgb> palette = BuildPalette(c.row);
    // The entries below are read without a bounds check, so a wrong size has to stop the test
    // here.
    ASSERT_EQ(palette.size(), 512u);
    // Blends are cut down to whole numbers. In row 4, entry 128 is 255 * 128 / 256 = 127.5, giving
    // 127. After the peak at 256 the ring runs back towards entry 0, so entry 384 is 127 again.
    EXPECT_EQ(palette[c.entry], c.colour);
  }
  EXPECT_EQ(BuildPalette(-1), BuildPalette(0));
  EXPECT_EQ(BuildPalette(5), BuildPalette(0));
}

TEST(Fractal, BudgetGrowsWithTheZoomWhenAuto) {
  const struct {
    qint64 slider;
    bool autoOn;
    double zoom;
    qint64 budget;
  } cases[] = {{200, false, 1e6, 200}, {200, true, 1, 200},      {200, true, 0.5, 200},
               {200, true, 16, 400},   {200, true, 1e6, 1196},   {50, true, 2, 62},
               {2000, true, 64, 5000}, {2000, true, 1e13, 5000}, {200, true, 1e13, 2359}};
  // Auto adds a quarter of the slider value per doubling: at zoom 16, 200 * (1 + 4 / 4) = 400, and
  // at zoom 2, 50 * 1.25 = 62.5 is cut to 62. Zooms below 1 do not lower the budget, and 5000 is
  // its ceiling.
  for (const auto& c : cases) EXPECT_EQ(EffectiveIterations(c.slider, c.autoOn, c.zoom), c.budget) << c.zoom;
}

TEST(Fractal, MenusListTheirRows) {
  EXPECT_EQ(KindNames(), (QStringList{"Mandelbrot", "Julia", "Burning Ship"}));
  EXPECT_EQ(PaletteNames(), (QStringList{"Fire", "Ocean", "Rainbow", "Electric", "Grayscale"}));
  ASSERT_EQ(JuliaPresets().size(), 8u);
  EXPECT_EQ(JuliaPresets()[3].text, "-0.70176 - 0.3842i");
  EXPECT_EQ(JuliaPresets()[3].y, -0.3842);
  EXPECT_EQ(JuliaPresets()[7].text, "Picked from Mandelbrot");
}

// Makes a renderer that is ready to draw. The kind must be set before ResetView, which picks the
// centre and plane width by it.
FractalRenderer Renderer(int kind, int w, int h) {
  FractalRenderer r;
  r.kind = kind;
  r.palette = BuildPalette(0);
  r.iterations = 200;
  r.EnsurePicture(w, h);
  r.ResetView(w);
  return r;
}

TEST(FractalRenderer, ResetViewsByKind) {
  const struct {
    int kind;
    double cx, cy, width;
  } cases[] = {{0, -0.5, 0, 3.5}, {1, 0, 0, 3.2}, {2, -0.5, -0.5, 4.0}, {7, -0.5, 0, 3.5}};
  for (const auto& c : cases) {
    FractalRenderer r = Renderer(c.kind, 736, 618);
    EXPECT_EQ(r.centerX, c.cx);
    EXPECT_EQ(r.centerY, c.cy);
    EXPECT_EQ(r.scale, c.width / 736);
    EXPECT_EQ(r.Zoom(), 1);
  }
  FractalRenderer narrow;
  narrow.ResetView(0);
  // A width of 0 counts as one pixel, which avoids a division by zero.
  EXPECT_EQ(narrow.scale, 3.5);
}

TEST(FractalRenderer, ZoomKeepsThePointUnderThePointer) {
  FractalRenderer r = Renderer(0, 736, 618);
  const double scale = r.scale;
  r.ZoomAbout(2, 368, 309);
  EXPECT_EQ(r.scale, scale / 2);
  EXPECT_EQ(r.centerX, -0.5);
  // The corner is worked out by hand from the centre and the halved scale, so PlaneX and PlaneY
  // are checked against an independent value.
  const double cornerX = -0.5 + (0 - 368) * r.scale;
  const double cornerY = (0 - 309) * r.scale;
  r.ZoomAbout(2, 0, 0);
  EXPECT_DOUBLE_EQ(r.PlaneX(0), cornerX);
  EXPECT_DOUBLE_EQ(r.PlaneY(0), cornerY);

  // An odd width zooms about its real centre.
  FractalRenderer odd = Renderer(0, 737, 100);
  odd.ZoomAbout(2, 368.5, 50);
  EXPECT_EQ(odd.centerX, -0.5);
}

TEST(FractalRenderer, ZoomStaysWithinItsRange) {
  FractalRenderer r = Renderer(0, 736, 618);
  int accepted = 0;
  while (r.CanZoom(2)) {
    r.ZoomAbout(2, 368, 309);
    ++accepted;
  }
  // Zoom 2^43, about 8.8e12, is still allowed and 2^44, about 1.76e13, is not. Halving a double is
  // exact here, so the zoom can be compared without a tolerance.
  EXPECT_EQ(accepted, 43);
  EXPECT_EQ(r.Zoom(), std::ldexp(1.0, 43));

  FractalRenderer out = Renderer(0, 736, 618);
  ASSERT_TRUE(out.CanZoom(0.5));
  out.ZoomAbout(0.5, 368, 309);
  ASSERT_TRUE(out.CanZoom(0.5));
  out.ZoomAbout(0.5, 368, 309);
  EXPECT_EQ(out.Zoom(), 0.25);
  EXPECT_FALSE(out.CanZoom(0.5));
}

TEST(FractalRenderer, PanMovesTheCentreAgainstThePointer) {
  FractalRenderer r = Renderer(0, 736, 618);
  r.Pan(10, 0);
  // Dragging right by 10 pixels moves the centre left by as much, so the plane follows the
  // pointer.
  EXPECT_DOUBLE_EQ(r.centerX, -0.5 - 10 * r.scale);
  r.Pan(0, 4);
  EXPECT_DOUBLE_EQ(r.centerY, -4 * r.scale);
}

TEST(FractalRenderer, ANewWidthKeepsThePlaneWidth) {
  FractalRenderer r = Renderer(0, 736, 618);
  const double scale = r.scale;
  r.EnsurePicture(1000, 618);
  // The same plane width is spread over 1000 pixels instead of 736, so each pixel covers 0.736 of
  // what it did. A new height alone, as below, leaves the scale as it was.
  EXPECT_DOUBLE_EQ(r.scale, scale * 0.736);
  EXPECT_DOUBLE_EQ(r.Zoom(), 1);
  EXPECT_EQ(r.Picture().size(), QSize(1000, 618));
  r.EnsurePicture(1000, 300);
  EXPECT_DOUBLE_EQ(r.scale, scale * 0.736);
}

TEST(FractalRenderer, PixelsSampleTheirPlanePoints) {
  FractalRenderer r = Renderer(0, 8, 8);
  r.centerX = 2;  // outside the set: pixel (4, 4) samples exactly 2 + 0i
  r.scale = 1e-9;
  // Rows are given first and last, both included, followed by the block size.
  r.RenderRows(0, 7, 1);
  EXPECT_EQ(r.Picture().pixel(4, 4), ColorFor(3, 200, 1444, 0, r.palette));
  r.centerX = 0;  // inside
  r.RenderRows(4, 4, 1);
  EXPECT_EQ(r.Picture().pixel(4, 4), qRgb(0, 0, 0));
}

TEST(FractalRenderer, PreviewBlocksAreCutAtTheEdge) {
  FractalRenderer r = Renderer(0, 10, 10);
  r.scale = 1;  // every block samples a different point
  r.RenderPreview();
  const QImage& p = r.Picture();
  // Block rows start at 0 and 6; the second is cut after row 9.
  EXPECT_EQ(p.pixel(0, 0), p.pixel(5, 5));
  EXPECT_EQ(p.pixel(0, 6), p.pixel(5, 9));
  // This block is cut on both sides: four pixels are left of six.
  EXPECT_EQ(p.pixel(6, 6), p.pixel(9, 9));
}

TEST(FractalRenderer, BandsRunThePassesInOrder) {
  FractalRenderer r = Renderer(0, 20, 21);
  r.BeginPasses();
  EXPECT_EQ(r.BandEnd(), 7);  // four block rows of two pixels
  EXPECT_FALSE(r.FinishBand(7, 40000));
  // A band that took 40000 microseconds is on target, so the size stays at 4; the next one takes
  // half that and doubles it to 8.
  EXPECT_EQ(r.nextRow, 8);
  EXPECT_EQ(r.chunk, 4);
  EXPECT_EQ(r.BandEnd(), 15);
  EXPECT_FALSE(r.FinishBand(15, 20000));
  EXPECT_EQ(r.chunk, 8);
  // Eight block rows of two pixels from row 16 would end at row 31.
  EXPECT_EQ(r.BandEnd(), 20);  // cut at the last row
  EXPECT_FALSE(r.FinishBand(20, 40000));
  EXPECT_EQ(r.pass, 1);
  EXPECT_EQ(r.nextRow, 0);
  EXPECT_EQ(r.BandEnd(), 7);  // the band size carries over, one row per block
  EXPECT_FALSE(r.FinishBand(7, 40000));
  // Only the last row of the second pass reports the render as done; the end of the first pass
  // merely starts the second.
  EXPECT_TRUE(r.FinishBand(20, 40000));
  // A full run of real bands ends with every pixel rendered.
  r.BeginPasses();
  // The limit makes a render that never finishes fail instead of hanging.
  int ticks = 0;
  while (!r.RenderBand()) ASSERT_LT(++ticks, 1000);
}

TEST(FractalRenderer, BandSizeAimsAtFortyMilliseconds) {
  EXPECT_EQ(FractalRenderer::NextChunk(100, 20000), 200);
  // The size scales by 40000 over the time taken: 10 * 40000 / 1000000 = 0.4, raised to 1 so that
  // a band still makes progress. A time of 0 is accepted as well.
  EXPECT_EQ(FractalRenderer::NextChunk(10, 1000000), 1);
  EXPECT_EQ(FractalRenderer::NextChunk(4, 0), 400);
  EXPECT_EQ(FractalRenderer::NextChunk(4, 40000), 4);
}

TEST(FractalRenderer, StatusLineTellsZoomBudgetAndTime) {
  // The zoom has at most two decimals and grouped thousands, while the iterations are not grouped.
  // Once drawn, the time replaces the hints, and Shift-click is offered for the Mandelbrot set but
  // not the Julia set.
  EXPECT_EQ(StatusText("Mandelbrot", 2.48832, 265, kMandelbrot, false, 0),
            "Mandelbrot, zoom 2.49x, 265 iterations. Drag to pan, scroll to zoom, Shift-click to see a Julia set.");
  EXPECT_EQ(StatusText("Julia", 1, 200, kJulia, false, 0),
            "Julia, zoom 1x, 200 iterations. Drag to pan, scroll to zoom.");
  EXPECT_EQ(StatusText("Burning Ship", 12345.678, 2000, kBurningShip, true, 1.372),
            "Burning Ship, zoom 12,345.68x, 2000 iterations, drawn in 1.37 s.");
}

}  // namespace
