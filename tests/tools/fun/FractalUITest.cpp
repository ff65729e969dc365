#include "tools/fun/FractalTool.h"
#include "tools/fun/FractalUI.h"

#include "platform/Dialogs.h"
#include "app/widgets/Canvas.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/fun/FunTesting.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace FunTesting;
using ViewTesting::Click;
using ViewTesting::ShowsError;

class FractalUITest : public ViewTesting::ToolViewFixture<FractalTool, FractalUI> {
 protected:
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  // Runs the timer's bands until the render is done.
  void Finish() {
    for (int i = 0; i < 10000 && mUI->RenderTimer()->isActive(); ++i) mUI->RenderTimer_Action();
    ASSERT_FALSE(mUI->RenderTimer()->isActive());
  }

  const FractalRenderer& R() const { return mUI->Renderer(); }
  QString Status() const { return mUI->StatusLabel()->text(); }
  // Device pixels a point: this program also runs on a screen scaled by
  // two, where the picture has twice the canvas's points each way.
  double Ratio() const { return mUI->FractalCanvas()->devicePixelRatioF(); }
  int Px(double points) const { return qRound(points * Ratio()); }
};

// The program runs at the scale its environment asks for.
TEST_F(FractalUITest, TheScreenHasTheScaleTheProgramAsksFor) {
  EXPECT_EQ(Ratio(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
}

// One picture pixel per device pixel: on a scaled screen the canvas shows
// the picture's own pixels, not each pixel blown up to a block.
TEST_F(FractalUITest, ThePictureIsDrawnAtTheScreensPixelDensity) {
  Finish();
  const QImage& picture = R().Picture();
  EXPECT_EQ(picture.size(), QSize(Px(736), Px(618)));
  EXPECT_EQ(picture.devicePixelRatio(), Ratio());
  const QImage shown = mUI->FractalCanvas()->grab().toImage();
  ASSERT_EQ(shown.size(), picture.size());
  int differ = 0;
  for (int y = 0; y < picture.height(); y += 7)
    for (int x = 0; x < picture.width(); x += 7) differ += shown.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differ, 0);
}

TEST_F(FractalUITest, OpensOnTheMandelbrotSetAndRendersInBands) {
  EXPECT_TRUE(mUI->Ready());
  EXPECT_EQ(mUI->FractalMenu()->count(), 3);
  EXPECT_EQ(mUI->JuliaMenu()->count(), 8);
  EXPECT_EQ(mUI->JuliaMenu()->currentText(), "-0.8 + 0.156i");
  EXPECT_EQ(mUI->PaletteMenu()->count(), 5);
  EXPECT_EQ(R().juliaX, -0.8);
  EXPECT_EQ(R().juliaY, 0.156);
  EXPECT_EQ(R().palette.size(), 512u);
  EXPECT_EQ(R().Picture().size(), QSize(Px(736), Px(618)));
  EXPECT_EQ(R().scale, 3.5 / Px(736));
  EXPECT_EQ(mUI->IterValue()->text(), "200");
  EXPECT_EQ(Status(),
            "Mandelbrot, zoom 1x, 200 iterations. Drag to pan, scroll to zoom, Shift-click to see a Julia set.");
  EXPECT_TRUE(mUI->RenderTimer()->isActive());
  Finish();
  EXPECT_TRUE(Status().startsWith("Mandelbrot, zoom 1x, 200 iterations, drawn in "));
  EXPECT_TRUE(Status().endsWith(" s."));
  // The set's interior is black; the far corner is not.
  EXPECT_EQ(R().Picture().pixel(Px(412), Px(309)), qRgb(0, 0, 0));
  EXPECT_NE(R().Picture().pixel(0, 0), qRgb(0, 0, 0));
  // The canvas shows the picture.
  EXPECT_EQ(mUI->FractalCanvas()->grab().toImage().pixel(0, 0), R().Picture().pixel(0, 0));
}

TEST_F(FractalUITest, ZoomButtonsAndResetKeepTheCentre) {
  Click(mUI->ZoomInButton());
  EXPECT_EQ(R().scale, 3.5 / Px(736) / 2);
  EXPECT_EQ(R().centerX, -0.5);
  EXPECT_EQ(R().centerY, 0);
  // Auto raises the budget by a quarter per doubling.
  EXPECT_TRUE(Status().startsWith("Mandelbrot, zoom 2x, 250 iterations."));
  Click(mUI->AutoCheck());
  EXPECT_TRUE(Status().startsWith("Mandelbrot, zoom 2x, 200 iterations."));
  Click(mUI->ZoomOutButton());
  Click(mUI->ZoomOutButton());
  Click(mUI->ZoomOutButton());
  EXPECT_EQ(R().Zoom(), 0.25);
  Finish();
  Click(mUI->ZoomOutButton());  // beyond the widest view: nothing at all
  EXPECT_EQ(R().Zoom(), 0.25);
  EXPECT_FALSE(mUI->RenderTimer()->isActive());
  Click(mUI->ResetButton());
  EXPECT_EQ(R().Zoom(), 1);
  EXPECT_TRUE(mUI->RenderTimer()->isActive());
}

TEST_F(FractalUITest, DragPansWithPreviewsAndReleaseRendersInFull) {
  Canvas* canvas = mUI->FractalCanvas();
  const double scale = R().scale;
  Press(canvas, {100, 100});
  Drag(canvas, {110, 100});
  EXPECT_FALSE(mUI->RenderTimer()->isActive());
  EXPECT_DOUBLE_EQ(R().centerX, -0.5 - Px(10) * scale);
  Drag(canvas, {110, 104});
  EXPECT_DOUBLE_EQ(R().centerY, -Px(4) * scale);
  QTest::qWait(FractalUI::kFrameMs * 3);  // the coalesced preview has drawn
  EXPECT_FALSE(mUI->RenderTimer()->isActive());
  EXPECT_TRUE(Status().endsWith("Shift-click to see a Julia set."));
  Release(canvas, {110, 104});
  EXPECT_TRUE(mUI->RenderTimer()->isActive());
}

TEST_F(FractalUITest, ShiftClickOpensTheJuliaSetOfThePoint) {
  Canvas* canvas = mUI->FractalCanvas();
  const double x = R().PlaneX(Px(500));
  const double y = R().PlaneY(Px(100));
  Press(canvas, {500, 100}, Qt::ShiftModifier);
  EXPECT_EQ(R().kind, 1);
  EXPECT_EQ(R().juliaX, x);
  EXPECT_EQ(R().juliaY, y);
  EXPECT_EQ(mUI->FractalMenu()->currentIndex(), 1);
  EXPECT_EQ(mUI->JuliaMenu()->currentIndex(), 7);
  EXPECT_EQ(R().centerX, 0);
  EXPECT_EQ(R().scale, 3.2 / Px(736));
  EXPECT_TRUE(Status().startsWith("Julia, zoom 1x"));
  // The press was not taken: no drag follows it.
  Drag(canvas, {520, 100});
  Release(canvas, {520, 100});
  EXPECT_EQ(R().centerX, 0);

  // On the Julia set Shift-click is a plain press that starts a drag.
  Press(canvas, {500, 100}, Qt::ShiftModifier);
  Drag(canvas, {490, 100});
  EXPECT_DOUBLE_EQ(R().centerX, Px(10) * R().scale);
  Release(canvas, {490, 100});

  // "Picked from Mandelbrot" keeps the picked constant.
  Choose(mUI->JuliaMenu(), 0);
  EXPECT_EQ(R().juliaX, -0.8);
  mUI->JuliaMenu()->setCurrentIndex(7);
  EXPECT_EQ(R().juliaX, -0.8);
}

TEST_F(FractalUITest, MenusChooseKindConstantAndPalette) {
  Finish();
  // A preset while the Mandelbrot set is shown only sets the constant.
  Choose(mUI->JuliaMenu(), 1);
  EXPECT_EQ(R().juliaX, -0.4);
  EXPECT_FALSE(mUI->RenderTimer()->isActive());
  Choose(mUI->FractalMenu(), 2);
  EXPECT_EQ(R().kind, 2);
  EXPECT_EQ(R().centerY, -0.5);
  EXPECT_TRUE(Status().startsWith("Burning Ship, zoom 1x, 200 iterations. Drag to pan, scroll to zoom."));
  Finish();
  Choose(mUI->PaletteMenu(), 4);
  EXPECT_EQ(R().palette[256], qRgb(255, 255, 255));
  EXPECT_TRUE(mUI->RenderTimer()->isActive());
  mUI->IterSlider()->setValue(1000);
  EXPECT_EQ(mUI->IterValue()->text(), "1000");
}

TEST_F(FractalUITest, TheWheelZoomsAboutThePointer) {
  const double x = R().PlaneX(Px(100));
  const double y = R().PlaneY(Px(50));
  Wheel(mUI->FractalCanvas(), {100, 50}, 0, -1);
  EXPECT_DOUBLE_EQ(R().Zoom(), 1.2);
  EXPECT_DOUBLE_EQ(R().PlaneX(Px(100)), x);
  EXPECT_DOUBLE_EQ(R().PlaneY(Px(50)), y);
  Wheel(mUI->FractalCanvas(), {100, 50}, 0, 2);
  EXPECT_DOUBLE_EQ(R().Zoom(), 1.2 / 1.44);
  Finish();
  Wheel(mUI->FractalCanvas(), {100, 50}, 3, 0);  // sideways: passed on
  EXPECT_FALSE(mUI->RenderTimer()->isActive());
}

TEST_F(FractalUITest, SavesThePictureAsPng) {
  QTemporaryDir dir;
  QString suggested;
  const QString path = dir.filePath("shot");
  Dialogs::SetFileHookForTesting([&](bool, const QString& name) {
    suggested = name;
    return path;
  });
  Choose(mUI->FractalMenu(), 2);
  Click(mUI->SaveButton());
  EXPECT_EQ(suggested, "burning-ship.png");
  EXPECT_EQ(Status(), "Saved shot.");
  QImageReader reader(path);
  EXPECT_EQ(reader.format(), "png");
  EXPECT_EQ(reader.size(), QSize(Px(736), Px(618)));

  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return dir.filePath("no/such/folder.png"); });
  Click(mUI->SaveButton());
  EXPECT_TRUE(Status().startsWith("Could not save the image: "));
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
}

TEST_F(FractalUITest, ArrangeRendersAtTheNewSizeKeepingThePlaneWidth) {
  mUI->resize(1008, 776);
  mUI->ArrangeControls();
  EXPECT_EQ(R().Picture().width(), Px(1000));
  EXPECT_DOUBLE_EQ(R().scale * Px(1000), 3.5);
  EXPECT_DOUBLE_EQ(R().Zoom(), 1);
}

}  // namespace
