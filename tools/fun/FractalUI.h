#pragma once

#include "app/views/ToolView.h"
#include "tools/fun/FractalRenderer.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QSize>

class Canvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QSlider;
class QTimer;
class RoundedCard;

// The Fractal Explorer view. Every change starts a render: a coarse preview
// at once, then a timer refines the picture in bands of about 40 ms each, so
// the window stays responsive. Dragging pans with previews only, at most one
// per frame; releasing starts the full render. Shift-click on the Mandelbrot
// set opens the Julia set of the clicked point.
class FractalUI : public ToolView {
  Q_OBJECT
 public:
  // Drag events closer together than this share one preview.
  static constexpr int kFrameMs = 16;

  explicit FractalUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* FractalLabel() const { return mFractalLabel; }
  QComboBox* FractalMenu() const { return mFractalMenu; }
  QLabel* JuliaLabel() const { return mJuliaLabel; }
  QComboBox* JuliaMenu() const { return mJuliaMenu; }
  QLabel* PaletteLabel() const { return mPaletteLabel; }
  QComboBox* PaletteMenu() const { return mPaletteMenu; }
  QLabel* IterLabel() const { return mIterLabel; }
  QSlider* IterSlider() const { return mIterSlider; }
  QLabel* IterValue() const { return mIterValue; }
  QCheckBox* AutoCheck() const { return mAutoCheck; }
  QPushButton* ZoomInButton() const { return mZoomInButton; }
  QPushButton* ZoomOutButton() const { return mZoomOutButton; }
  QPushButton* ResetButton() const { return mResetButton; }
  QPushButton* SaveButton() const { return mSaveButton; }
  Canvas* FractalCanvas() const { return mFractalCanvas; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  QTimer* RenderTimer() const { return mRenderTimer; }

  const FractalRenderer& Renderer() const { return mRender; }
  bool Ready() const { return mReady; }

  // One band of the render under way.
  void RenderTimer_Action();

 protected:
  void Opening() override;
  void Arrange() override;
  void FileError(const QString& message) override;

 private:
  void BuildForm();

  void FractalMenu_SelectionChanged();
  void JuliaMenu_SelectionChanged();
  void PaletteMenu_SelectionChanged();
  void IterSlider_ValueChanged();
  void AutoCheck_ValueChanged();
  void ZoomInButton_Pressed();
  void ZoomOutButton_Pressed();
  void ResetButton_Pressed();
  void SaveButton_Pressed();
  void FractalCanvas_Paint(QPainter& g);
  bool FractalCanvas_MouseDown(QPoint at);
  void FractalCanvas_MouseDrag(QPoint at);
  void FractalCanvas_MouseUp();
  bool FractalCanvas_MouseWheel(QPoint at, int deltaY);

  void BuildPalette();
  // The picture has one pixel per device pixel of the canvas, so it is
  // sharp on a scaled screen; pointer positions in points are turned into
  // picture pixels.
  double PixelRatio() const;
  QSize PictureSize() const;
  QPointF ToPicture(QPoint at) const;
  void ResetView();
  void StartRender(bool progressive);
  void RequestPreview();
  void UpdateStatus(bool done);
  void ZoomBy(double factor, double x, double y);

  FractalRenderer mRender;
  bool mReady = false;
  qint64 mDragX = 0;
  qint64 mDragY = 0;
  QElapsedTimer mStarted;
  QElapsedTimer mLastPreview;

  RoundedCard* mCard1 = nullptr;
  QLabel* mFractalLabel = nullptr;
  QComboBox* mFractalMenu = nullptr;
  QLabel* mJuliaLabel = nullptr;
  QComboBox* mJuliaMenu = nullptr;
  QLabel* mPaletteLabel = nullptr;
  QComboBox* mPaletteMenu = nullptr;
  QLabel* mIterLabel = nullptr;
  QSlider* mIterSlider = nullptr;
  QLabel* mIterValue = nullptr;
  QCheckBox* mAutoCheck = nullptr;
  QPushButton* mZoomInButton = nullptr;
  QPushButton* mZoomOutButton = nullptr;
  QPushButton* mResetButton = nullptr;
  QPushButton* mSaveButton = nullptr;
  Canvas* mFractalCanvas = nullptr;
  QLabel* mStatusLabel = nullptr;
  QTimer* mRenderTimer = nullptr;
  QTimer* mPreviewTimer = nullptr;
};
