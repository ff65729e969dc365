/*
 * Builds the image-to-text view and keeps its output in step with the controls. A picture arrives
 * from the file dialog, a drop, the clipboard or the sample; each route stores image, size and
 * name together and then calls Render. Render reads the settings straight from the controls, so a
 * changed setting needs no more than another call. BuildForm has to run before anything else
 * touches the controls, and Opening then fills the menu, connects it and shows the sample.
 * Resizing changes only the font, not the text.
 */
#include "tools/fun/AsciiArtUI.h"

#include "platform/Dialogs.h"
#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "base/RegularFile.h"
#include "tools/fun/AsciiArtRenderer.h"
#include "tools/fun/FunForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

using namespace Anchors;
using namespace FormControls;

namespace {

const QString kNotAnImage = QStringLiteral("That file is not an image Mossglint can read.");

// The local file of a drop's first item; further files are not looked at.
QString FirstLocalFile(const QMimeData* mime) {
  // Empty means there is nothing to load here. A first item that is a web address gives empty too,
  // even when local files follow it.
  if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) return {};
  const QUrl url = mime->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// Only the controls are made here; the menu stays empty and no picture is rendered until Opening
// runs.
AsciiArtUI::AsciiArtUI(QWidget* parent) : ToolView(parent) { BuildForm(); }

void AsciiArtUI::BuildForm() {
  const FunForm::Frame frame = FunForm::BuildFrame(this, QStringLiteral("AsciiArtUI"));
  AnchorLayout* layout = frame.Layout;
  mCard1 = frame.Card;
  auto onCard = [&frame](QWidget* control, QRect viewRect) { frame.OnCard(control, viewRect); };

  mOpenButton = Button("OpenButton", QStringLiteral("Open Image..."), this, &AsciiArtUI::OpenButton_Pressed);
  mPasteButton = Button("PasteButton", QStringLiteral("Paste Image"), this, &AsciiArtUI::PasteButton_Pressed);
  mSampleButton = Button("SampleButton", QStringLiteral("Sample"), this, &AsciiArtUI::SampleButton_Pressed);
  frame.ButtonStrip({12, 12}, 8, {{mOpenButton, 110}, {mPasteButton, 100}, {mSampleButton, 70}});
  mWidthLabel = Label("WidthLabel", QStringLiteral("Width"), LabelColors::Panel);
  onCard(mWidthLabel, QRect(12, 46, 44, 20));
  mWidthSlider = FunForm::Slider(QStringLiteral("WidthSlider"), 20, 200, 100, 1, 10, nullptr);
  onCard(mWidthSlider, QRect(58, 45, 140, 23));
  // The slot runs Render, which uses WidthValue and controls created further down, so no slider
  // value may change before BuildForm has finished.
  Guarded::Connect(mWidthSlider, &QSlider::valueChanged, this, &AsciiArtUI::WidthSlider_ValueChanged);
  mWidthValue = Label("WidthValue", QStringLiteral("100"), LabelColors::Panel);
  onCard(mWidthValue, QRect(200, 46, 34, 20));
  mCharsLabel = Label("CharsLabel", QStringLiteral("Characters"), LabelColors::Panel);
  onCard(mCharsLabel, QRect(244, 46, 70, 20));
  // Left empty and unconnected here; Opening does both.
  mCharsMenu = FunForm::Menu(QStringLiteral("CharsMenu"), nullptr);
  onCard(mCharsMenu, QRect(316, 45, 120, 22));
  mInvertCheck = Check("InvertCheck", QStringLiteral("Invert"));
  onCard(mInvertCheck, QRect(448, 46, 70, 20));
  Guarded::Connect(mInvertCheck, &QCheckBox::toggled, this, &AsciiArtUI::InvertCheck_ValueChanged);
  mContrastLabel = Label("ContrastLabel", QStringLiteral("Contrast"), LabelColors::Panel);
  onCard(mContrastLabel, QRect(524, 46, 56, 20));
  mContrastSlider = FunForm::Slider(QStringLiteral("ContrastSlider"), 10, 100, 50, 1, 10, nullptr);
  // The last slider gives up length when the window narrows.
  frame.CardLayout->Place(mContrastSlider, QRect(578, 41, 146, 23), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  Guarded::Connect(mContrastSlider, &QSlider::valueChanged, this, &AsciiArtUI::ContrastSlider_ValueChanged);

  // Without wrapping each row of characters stays on one line, which the picture depends on; rows
  // wider than the area are reached by the scroll bar.
  mOutputArea = TextArea(
      "OutputArea", true,
      {.wrap = QPlainTextEdit::NoWrap, .horizontal = Qt::ScrollBarAlwaysOn, .vertical = Qt::ScrollBarAlwaysOn});
  layout->Place(mOutputArea, QRect(12, 92, 720, 614), kAll);
  mCopyButton = Button("CopyButton", QStringLiteral("Copy"), this, &AsciiArtUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(12, 714, 70, 20), kLeftBottom);
  mSaveButton = Button("SaveButton", QStringLiteral("Save..."), this, &AsciiArtUI::SaveButton_Pressed);
  layout->Place(mSaveButton, QRect(90, 714, 70, 20), kLeftBottom);
  mStatusLabel = Label("StatusLabel", QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(172, 714, 560, 20), kLeftRightBottom);

  TabOrder({mOpenButton, mPasteButton, mSampleButton, mWidthSlider, mCharsMenu, mInvertCheck, mContrastSlider,
            mOutputArea, mCopyButton, mSaveButton});
}

void AsciiArtUI::Opening() {
  // Sets the family once. FitFont later copies this font and changes only its pixel size, so this
  // has to come before the first rendering.
  mOutputArea->setFont(Fonts::Named(MonospaceFontName()));
  mCharsMenu->clear();
  mCharsMenu->addItems(AsciiArt::RampNames());
  mCharsMenu->setCurrentIndex(0);
  // Connected once filled: the first row added is no choice of the user's.
  Guarded::Connect(mCharsMenu, &QComboBox::currentIndexChanged, this, &AsciiArtUI::CharsMenu_SelectionChanged);
  // Dropped files go to the picture loader, not to the text loader.
  mOutputArea->setAcceptDrops(true);
  mOutputArea->viewport()->setAcceptDrops(true);
  // Drag and drop events of a scrolling text area arrive at its viewport, so the filter is
  // installed there and eventFilter compares against the viewport, not the area.
  mOutputArea->viewport()->installEventFilter(this);
  // Comes last because it renders at once and reads the menu row chosen above.
  SampleButton_Pressed();
}

void AsciiArtUI::Arrange() { FitFont(); }

// The font depends on the area's width, so it is fitted again after the base class has handled the
// resize. The characters depend only on picture and settings and stay as they are.
void AsciiArtUI::resizeEvent(QResizeEvent* event) {
  ToolView::resizeEvent(event);
  FitFont();
}

void AsciiArtUI::FileError(const QString& message) { ShowStatus(mStatusLabel, message, true); }

// Takes over drags and drops whose first item is a local file; returning true keeps them from the
// text area's own handling. Everything else, dragged text included, goes on to the base class.
bool AsciiArtUI::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mOutputArea->viewport()) {
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!FirstLocalFile(drag->mimeData()).isEmpty()) {
        drag->acceptProposedAction();
        return true;
      }
    } else if (type == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = FirstLocalFile(drop->mimeData());
      if (!path.isEmpty()) {
        drop->acceptProposedAction();
        // The drop counts as handled even when the file turns out to be unreadable; LoadImageFile
        // reports that in the status line.
        Guarded::Run([&] { HandleFileDrop(path); });
        return true;
      }
    }
  }
  return ToolView::eventFilter(watched, event);
}

void AsciiArtUI::OpenButton_Pressed() {
  const QString path = Dialogs::ChooseOpenFile(QStringLiteral("Choose an image"));
  // An empty path means no file was chosen, and the current picture stays.
  if (!path.isEmpty()) LoadImageFile(path);
}

void AsciiArtUI::PasteButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasImage()) {
    ShowStatus(mStatusLabel, QStringLiteral("There is no image on the clipboard."), true);
    return;
  }
  mPicture = QApplication::clipboard()->image();
  // Size and image have to change together: Render counts its rows from mPictureSize, and the size
  // of an earlier picture would distort the proportions.
  mPictureSize = mPicture.size();
  mName = QStringLiteral("clipboard image");
  Render();
}

void AsciiArtUI::SampleButton_Pressed() {
  mPicture = AsciiArt::MakeSample();
  mPictureSize = mPicture.size();
  mName = QStringLiteral("sample");
  Render();
}

// The four settings only render again; Render keeps WidthValue current.
void AsciiArtUI::WidthSlider_ValueChanged() { Render(); }

void AsciiArtUI::CharsMenu_SelectionChanged() { Render(); }

void AsciiArtUI::InvertCheck_ValueChanged() { Render(); }

void AsciiArtUI::ContrastSlider_ValueChanged() { Render(); }

void AsciiArtUI::HandleFileDrop(const QString& path) { LoadImageFile(path); }

// Checks the file first to get a specific message, since ReadPicture reports any failure just as a
// null image. The result is held in a local until it proves to be an image, so an unreadable file
// leaves the current picture, its name and the text in place.
void AsciiArtUI::LoadImageFile(const QString& path) {
  if (const RegularFile::Problem problem = RegularFile::Check(path)) {
    ShowStatus(mStatusLabel, problem.Sentence(), true);
    return;
  }
  try {
    const AsciiArt::Picture picture = AsciiArt::ReadPicture(path);
    if (picture.image.isNull()) {
      ShowStatus(mStatusLabel, kNotAnImage, true);
      return;
    }
    mPicture = picture.image;
    mPictureSize = picture.size;
    mName = QFileInfo(path).fileName();
    // Inside the try block, so a std::exception from rendering is also reported in the status
    // line.
    Render();
  } catch (const std::exception&) {
    ShowStatus(mStatusLabel, kNotAnImage, true);
  }
}

void AsciiArtUI::CopyButton_Pressed() {
  // Takes the text the area holds; nothing is rendered again for copying or saving.
  QApplication::clipboard()->setText(ExactText::Get(mOutputArea));
  ShowStatus(mStatusLabel, QStringLiteral("Copied the ASCII art."), false);
}

void AsciiArtUI::SaveButton_Pressed() { SaveTextFile(ExactText::Get(mOutputArea), QStringLiteral("ascii-art.txt")); }

// Runs the whole path from the stored picture to the visible text, and every change of picture or
// setting ends here. The width label is updated before the check for a picture, so it follows the
// slider even when there is nothing to draw.
void AsciiArtUI::Render() {
  mWidthValue->setText(QString::number(mWidthSlider->value()));
  if (mPicture.isNull() || mPicture.width() < 1 || mPicture.height() < 1) return;
  const AsciiArt::Result art = AsciiArt::Render(mPicture, {.columns = mWidthSlider->value(),
                                                           .rampRow = mCharsMenu->currentIndex(),
                                                           .contrast = mContrastSlider->value(),
                                                           .invert = mInvertCheck->isChecked(),
                                                           .sourceSize = mPictureSize});
  // The column count may have changed with the slider, and the font size depends on it as much as
  // on the area's width.
  FitFont();
  ExactText::Set(mOutputArea, art.text);
  // Shows the source's own size, not that of a reduced mPicture. The sample at default settings
  // reads "sample: 300 x 200 pixels shown as 100 x 33 characters."
  ShowStatus(mStatusLabel,
             mName + QStringLiteral(": ") + QString::number(mPictureSize.width()) + QStringLiteral(" x ") +
                 QString::number(mPictureSize.height()) + QStringLiteral(" pixels shown as ") +
                 QString::number(art.columns) + QStringLiteral(" x ") + QString::number(art.rows) +
                 QStringLiteral(" characters."),
             false);
}

// Safe to call at any time after BuildForm, as it needs the output area and the width slider but
// no picture.
void AsciiArtUI::FitFont() {
  QFont font = mOutputArea->font();
  // Whole pixels only: rounding down keeps every column inside the area.
  const float size = AsciiArt::FontSize(mOutputArea->width(), mWidthSlider->value());
  // An area 720 wide with 100 columns gives 11.3, so 11 pixels. FontSize never goes below 3, so in
  // a narrow area many columns can still run past the edge: 300 wide with 200 columns would need
  // 2.2.
  font.setPixelSize(std::max(1, static_cast<int>(std::floor(size))));
  mOutputArea->setFont(font);
}
