/*
 * Turns menu, slider, button and pointer events into changes of one FractalRenderer and paints its
 * picture on the canvas. Most changes end in StartRender, which stops both timers, fits the
 * picture to the canvas, draws the preview and, when progressive, arms the timer whose ticks draw
 * the bands. Drag moves go through RequestPreview, which spaces the previews out, and the release
 * starts the bands. The constructor builds the controls, but the menus are filled and connected in
 * Opening, and mReady holds back rendering until then.
 */
#include "tools/fun/FractalUI.h"

#include "base/FileWriting.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/fun/FractalMath.h"
#include "tools/fun/FunForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <cmath>
#include <stdexcept>

using namespace Anchors;
using namespace FormControls;

namespace {

// Carries the reason as UTF-8, which toStdString produces; SaveButton_Pressed decodes what() with
// fromUtf8, so messages outside ASCII survive the trip.
class SaveFailed : public std::runtime_error {
 public:
  explicit SaveFailed(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
// leaves an existing file at that path as it was. Failures leave this function as SaveFailed.
void SavePng(const QImage& image, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw SaveFailed(file.errorString());
  // PNG whatever extension the user typed.
  QImageWriter writer(&file, "png");
  if (!writer.write(image)) {
    // The file's own error says more (a full disk) than the writer's.
    const QString reason = file.error() != QFileDevice::NoError ? FileWriting::FailureText(file) : writer.errorString();
    // The reason has to be read before this call, because cancelling sets an error of its own on
    // the file.
    file.cancelWriting();
    throw SaveFailed(reason);
  }
  const QString failure = FileWriting::Commit(file);
  if (!failure.isEmpty()) throw SaveFailed(failure);
}

}  // namespace

FractalUI::FractalUI(QWidget* parent) : ToolView(parent) { BuildForm(); }

void FractalUI::BuildForm() {
  const FunForm::Frame frame = FunForm::BuildFrame(this, QStringLiteral("FractalUI"));
  AnchorLayout* layout = frame.Layout;
  mCard1 = frame.Card;
  // Holds the local frame by reference, so it must not outlive BuildForm; the canvas handlers
  // below capture `this` instead.
  auto onCard = [&frame](QWidget* control, QRect viewRect) { frame.OnCard(control, viewRect); };

  mFractalLabel = Label("FractalLabel", QStringLiteral("Fractal"), LabelColors::Panel);
  onCard(mFractalLabel, QRect(12, 13, 48, 20));
  mFractalMenu = FunForm::Menu(QStringLiteral("FractalMenu"), nullptr);
  onCard(mFractalMenu, QRect(62, 11, 130, 22));
  mJuliaLabel = Label("JuliaLabel", QStringLiteral("Julia c"), LabelColors::Panel);
  onCard(mJuliaLabel, QRect(204, 13, 50, 20));
  mJuliaMenu = FunForm::Menu(QStringLiteral("JuliaMenu"), nullptr);
  onCard(mJuliaMenu, QRect(256, 11, 170, 22));
  mPaletteLabel = Label("PaletteLabel", QStringLiteral("Palette"), LabelColors::Panel);
  onCard(mPaletteLabel, QRect(438, 13, 50, 20));
  mPaletteMenu = FunForm::Menu(QStringLiteral("PaletteMenu"), nullptr);
  onCard(mPaletteMenu, QRect(490, 11, 110, 22));
  mIterLabel = Label("IterLabel", QStringLiteral("Iterations"), LabelColors::Panel);
  onCard(mIterLabel, QRect(12, 46, 64, 20));
  // Runs from 50 to 2000 and starts at 200, the number the value label shows at first. The value
  // is set before the handler is connected, so building the slider starts no render.
  mIterSlider = FunForm::Slider(QStringLiteral("IterSlider"), 50, 2000, 200, 1, 100, nullptr);
  onCard(mIterSlider, QRect(78, 45, 140, 23));
  Guarded::Connect(mIterSlider, &QSlider::valueChanged, this, &FractalUI::IterSlider_ValueChanged);
  mIterValue = Label("IterValue", QStringLiteral("200"), LabelColors::Panel);
  onCard(mIterValue, QRect(220, 46, 40, 20));
  mAutoCheck = Check("AutoCheck", QStringLiteral("Auto"), true);
  onCard(mAutoCheck, QRect(264, 46, 60, 20));
  Guarded::Connect(mAutoCheck, &QCheckBox::toggled, this, &FractalUI::AutoCheck_ValueChanged);
  mZoomInButton = Button("ZoomInButton", QStringLiteral("Zoom In"), this, &FractalUI::ZoomInButton_Pressed);
  mZoomOutButton = Button("ZoomOutButton", QStringLiteral("Zoom Out"), this, &FractalUI::ZoomOutButton_Pressed);
  mResetButton = Button("ResetButton", QStringLiteral("Reset"), this, &FractalUI::ResetButton_Pressed);
  mSaveButton = Button("SaveButton", QStringLiteral("Save PNG..."), this, &FractalUI::SaveButton_Pressed);
  // The left edges come out at 336, 414, 496 and 562: each button's width plus the gap of 6 is
  // added to the edge before it.
  frame.ButtonStrip({336, 45}, 6, {{mZoomInButton, 72}, {mZoomOutButton, 76}, {mResetButton, 60}, {mSaveButton, 100}});

  mFractalCanvas = FunForm::PlaceCanvas(frame, QStringLiteral("FractalCanvas"));
  mFractalCanvas->PaintHandler = [this](QPainter& g) { FractalCanvas_Paint(g); };
  mFractalCanvas->MouseDownHandler = [this](QPoint at) { return FractalCanvas_MouseDown(at); };
  mFractalCanvas->MouseDragHandler = [this](QPoint at) { FractalCanvas_MouseDrag(at); };
  mFractalCanvas->MouseUpHandler = [this](QPoint) { FractalCanvas_MouseUp(); };
  mFractalCanvas->MouseWheelHandler = [this](QPoint at, int, int deltaY) {
    return FractalCanvas_MouseWheel(at, deltaY);
  };

  mStatusLabel = Label("StatusLabel", QString(), LabelColors::Panel);
  MessageLine::Use(mStatusLabel);
  layout->Place(mStatusLabel, QRect(12, 714, 720, 20), kLeftRightBottom);

  mRenderTimer = new QTimer(this);
  mRenderTimer->setObjectName(QStringLiteral("RenderTimer"));
  // The timer repeats, and returning to the event loop between ticks lets input in between two
  // bands. It runs until the last band is done or another render or a drag stops it.
  mRenderTimer->setInterval(1);
  Guarded::Connect(mRenderTimer, &QTimer::timeout, this, &FractalUI::RenderTimer_Action);

  mPreviewTimer = new QTimer(this);
  // Fires once for a drag move that came too soon after the last preview, so the final position of
  // a burst is still drawn.
  mPreviewTimer->setSingleShot(true);
  Guarded::Connect(mPreviewTimer, &QTimer::timeout, this, [this] { StartRender(false); });

  TabOrder({mFractalMenu, mJuliaMenu, mPaletteMenu, mIterSlider, mAutoCheck, mZoomInButton, mZoomOutButton,
            mResetButton, mSaveButton});
}

void FractalUI::Opening() {
  // The canvas takes its laid-out size before the first reset and render.
  if (layout() != nullptr) layout()->activate();
  mFractalMenu->clear();
  mFractalMenu->addItems(Fractal::KindNames());
  mFractalMenu->setCurrentIndex(0);
  mJuliaMenu->clear();
  for (const Fractal::JuliaPreset& preset : Fractal::JuliaPresets()) mJuliaMenu->addItem(preset.text);
  mJuliaMenu->setCurrentIndex(0);
  // Selecting the first row above copied no constant, since the menu is not connected yet, so the
  // renderer gets its first one here.
  mRender.juliaX = -0.8;
  mRender.juliaY = 0.156;
  mPaletteMenu->clear();
  mPaletteMenu->addItems(Fractal::PaletteNames());
  mPaletteMenu->setCurrentIndex(0);
  // Connected once filled, so filling starts no render.
  Guarded::Connect(mFractalMenu, &QComboBox::currentIndexChanged, this, &FractalUI::FractalMenu_SelectionChanged);
  Guarded::Connect(mJuliaMenu, &QComboBox::currentIndexChanged, this, &FractalUI::JuliaMenu_SelectionChanged);
  Guarded::Connect(mPaletteMenu, &QComboBox::currentIndexChanged, this, &FractalUI::PaletteMenu_SelectionChanged);
  BuildPalette();
  ResetView();
  // Set only after the palette and the reset view exist. A render started earlier would find no
  // colours and a scale of 0, which makes the zoom 0 / 0.
  mReady = true;
  StartRender(true);
}

// A new layout may have changed the canvas size; the render refits the picture to it through
// EnsurePicture.
void FractalUI::Arrange() {
  if (mReady) StartRender(true);
}

void FractalUI::FileError(const QString& message) { ShowStatus(mStatusLabel, message, true); }

// The menu row is used directly as the renderer's kind, so both must keep the same order. The kind
// is set before the reset because the reset view depends on it.
void FractalUI::FractalMenu_SelectionChanged() {
  if (!mReady) return;
  mRender.kind = mFractalMenu->currentIndex();
  ResetView();
  StartRender(true);
}

// Rows 0 to 6 index the presets, and -1 means that no row is selected. The constant is stored even
// while another fractal is shown, ready for a later switch to the Julia set.
void FractalUI::JuliaMenu_SelectionChanged() {
  if (!mReady) return;
  const int row = mJuliaMenu->currentIndex();
  // The last row stands for a constant picked by Shift-click: it sets none.
  if (row >= 0 && row < 7) {
    mRender.juliaX = Fractal::JuliaPresets()[row].x;
    mRender.juliaY = Fractal::JuliaPresets()[row].y;
  }
  // There is no reset here, so a new constant is drawn at the current centre and zoom.
  if (mRender.kind == Fractal::kJulia) StartRender(true);
}

void FractalUI::PaletteMenu_SelectionChanged() {
  if (!mReady) return;
  BuildPalette();
  StartRender(true);
}

// StartRender reads the slider itself and replaces a render under way, so each new value begins
// again with a preview.
void FractalUI::IterSlider_ValueChanged() {
  if (mReady) StartRender(true);
}

void FractalUI::AutoCheck_ValueChanged() {
  if (mReady) StartRender(true);
}

// The anchor is the middle of the picture, in picture pixels. By the pixel formula x = W/2 maps to
// centerX, for instance x = 368 in a picture 736 wide, so the zoom does not shift the view.
void FractalUI::ZoomInButton_Pressed() { ZoomBy(2, mRender.Picture().width() / 2.0, mRender.Picture().height() / 2.0); }

void FractalUI::ZoomOutButton_Pressed() {
  ZoomBy(0.5, mRender.Picture().width() / 2.0, mRender.Picture().height() / 2.0);
}

void FractalUI::ResetButton_Pressed() {
  ResetView();
  StartRender(true);
}

// The picture is read after the dialog has returned, so the file gets whatever has been drawn by
// then, coarse blocks included if the passes have not ended. A fractal name such as "Burning Ship"
// suggests "burning-ship.png".
void FractalUI::SaveButton_Pressed() {
  const QString suggested =
      mFractalMenu->currentText().replace(QLatin1Char(' '), QLatin1Char('-')).toLower() + QStringLiteral(".png");
  const QString path = Dialogs::ChooseSaveFile(suggested);
  // An empty path ends the save quietly and leaves the status line alone.
  if (path.isEmpty()) return;
  try {
    SavePng(mRender.Picture(), path);
    ShowStatus(mStatusLabel, QStringLiteral("Saved ") + QFileInfo(path).fileName() + QStringLiteral("."), false);
  } catch (const std::exception& e) {
    ShowStatus(mStatusLabel, QStringLiteral("Could not save the image: ") + QString::fromUtf8(e.what()), true);
  }
}

void FractalUI::FractalCanvas_Paint(QPainter& g) {
  // Black stays visible wherever the picture does not reach, such as before the first render.
  g.fillRect(QRect(0, 0, mFractalCanvas->width(), mFractalCanvas->height()), Qt::black);
  if (!mRender.Picture().isNull()) g.drawImage(QPointF(0, 0), mRender.Picture());
}

bool FractalUI::FractalCanvas_MouseDown(QPoint at) {
  if ((mFractalCanvas->Modifiers() & Qt::ShiftModifier) && mRender.kind == Fractal::kMandelbrot &&
      !mRender.Picture().isNull()) {
    const QPointF point = ToPicture(at);
    // The point must be read before ResetView below, which replaces the centre and scale that
    // PlaneX and PlaneY work from.
    mRender.juliaX = mRender.PlaneX(point.x());
    mRender.juliaY = mRender.PlaneY(point.y());
    {
      // The menus show the choice; their handlers would only repeat the
      // render started below.
      const QSignalBlocker juliaQuiet(mJuliaMenu);
      const QSignalBlocker fractalQuiet(mFractalMenu);
      // Row 7 is the one that sets no constant. Row 1 has to match kJulia, because the fractal
      // menu's handler takes the kind from the row.
      mJuliaMenu->setCurrentIndex(7);
      mFractalMenu->setCurrentIndex(1);
    }
    mRender.kind = Fractal::kJulia;
    ResetView();
    StartRender(true);
    return false;
  }
  // Keeps the last pointer position in canvas points; each drag event pans by the difference from
  // it and then moves it on.
  mDragX = at.x();
  mDragY = at.y();
  return true;
}

void FractalUI::FractalCanvas_MouseDrag(QPoint at) {
  // No band of the earlier render may draw at the moved centre.
  mRenderTimer->stop();
  // Pointer offsets are in points while Pan takes picture pixels: at a ratio of 2, a move of 3
  // points pans by 6 pixels.
  mRender.Pan(static_cast<double>(at.x() - mDragX) * PixelRatio(), static_cast<double>(at.y() - mDragY) * PixelRatio());
  mDragX = at.x();
  mDragY = at.y();
  RequestPreview();
}

// Refines the preview the drag left behind. StartRender also cancels a delayed preview that is
// still waiting.
void FractalUI::FractalCanvas_MouseUp() { StartRender(true); }

bool FractalUI::FractalCanvas_MouseWheel(QPoint at, int deltaY) {
  // A delta of 0 would give a factor of 1 and restart the render for an unchanged view.
  if (deltaY == 0) return false;
  const QPointF point = ToPicture(at);
  // A deltaY of -1 zooms in by 1.2 and +1 zooms out by 1 / 1.2, about 0.83, so equal steps in
  // opposite directions cancel out. The plane point under the pointer stays put.
  ZoomBy(std::pow(1.2, -deltaY), point.x(), point.y());
  return true;
}

// If the last preview ended 10 ms ago, the timer is set for the remaining 6 ms. Moves that arrive
// meanwhile return at once, but their pans have already shifted the centre, so the one delayed
// preview shows them all. With no earlier preview the wait counts as over.
void FractalUI::RequestPreview() {
  if (mPreviewTimer->isActive()) return;
  const qint64 since = mLastPreview.isValid() ? mLastPreview.elapsed() : kFrameMs;
  if (since >= kFrameMs)
    StartRender(false);
  else
    mPreviewTimer->start(static_cast<int>(kFrameMs - since));
}

void FractalUI::BuildPalette() { mRender.palette = Fractal::BuildPalette(mPaletteMenu->currentIndex()); }

double FractalUI::PixelRatio() const { return mFractalCanvas->devicePixelRatioF(); }

// Rounds each side by itself: a canvas of 736 x 618 points at a ratio of 1.25 gives 920 x 772.5,
// hence a picture of 920 x 773 pixels.
QSize FractalUI::PictureSize() const {
  const double ratio = PixelRatio();
  return {qRound(mFractalCanvas->width() * ratio), qRound(mFractalCanvas->height() * ratio)};
}

QPointF FractalUI::ToPicture(QPoint at) const { return QPointF(at) * PixelRatio(); }

// Uses the size the picture is about to have rather than its present one, since at opening no
// picture has been made yet.
void FractalUI::ResetView() { mRender.ResetView(PictureSize().width()); }

void FractalUI::StartRender(bool progressive) {
  // Both timers stop first, so neither a band of the old render nor a waiting preview can run on
  // top of the new one.
  mRenderTimer->stop();
  mPreviewTimer->stop();
  const QSize size = PictureSize();
  // Comes before the iteration budget, because a new width changes the scale and the budget is
  // worked out from the zoom.
  mRender.EnsurePicture(size.width(), size.height(), PixelRatio());
  mIterValue->setText(QString::number(mIterSlider->value()));
  mRender.iterations = Fractal::EffectiveIterations(mIterSlider->value(), mAutoCheck->isChecked(), mRender.Zoom());
  mStarted.start();
  mRender.RenderPreview();
  // Started after the preview is drawn, so even a slow preview is followed by a pause of up to
  // kFrameMs before a drag draws another.
  mLastPreview.start();
  mFractalCanvas->update();
  UpdateStatus(false);
  if (progressive) {
    // Puts the passes back at row 0 before the first tick. Without `progressive` the timer stays
    // off and the preview remains until another render.
    mRender.BeginPasses();
    mRenderTimer->start();
  }
}

// Each tick shows its band straight away. The status changes only at the end, where the hint gives
// way to the drawing time.
void FractalUI::RenderTimer_Action() {
  const bool done = mRender.RenderBand();
  mFractalCanvas->update();
  if (done) {
    mRenderTimer->stop();
    UpdateStatus(true);
  }
}

// The time counts from just before the preview, so it includes the waits between bands as well as
// the computing.
void FractalUI::UpdateStatus(bool done) {
  mStatusLabel->setText(Fractal::StatusText(mFractalMenu->currentText(), mRender.Zoom(), mRender.iterations,
                                            mRender.kind, done, static_cast<double>(mStarted.nsecsElapsed()) / 1e9));
}

// A refused zoom changes nothing and lets a running render go on: at a zoom of 0.4, halving would
// give 0.2, below the limit of 0.25. ZoomAbout relies on this check.
void FractalUI::ZoomBy(double factor, double x, double y) {
  if (mRender.Picture().isNull() || !mRender.CanZoom(factor)) return;
  mRender.ZoomAbout(factor, x, y);
  StartRender(true);
}
