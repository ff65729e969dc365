/*
 * Builds the barcode view and runs its two cards. In the upper one, a change of text or type leads
 * to UpdateQR, which remakes the preview in mQR for QRCanvas_Paint; copying and saving do not use
 * that preview but make a new picture through MakeExport. In the lower one, pictures from a file
 * or the clipboard meet in ReadPicture, while a camera scan reports back through the scanner's
 * signals. The handlers catch what encoding, decoding and file access throw and show it in the
 * status label of their card.
 */
#include "tools/encoding/QRCodeUI.h"

#include "base/FileWriting.h"
#include "platform/Dialogs.h"
#include "app/widgets/PlainEditor.h"
#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "base/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "base/RegularFile.h"
#include "tools/encoding/BarcodeCodec.h"
#include "tools/encoding/BarcodeScanner.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>

#include <stdexcept>

using namespace FormControls;

namespace {

// In pixels. The canvas is 240 wide and high, so a preview of 220 leaves a border of 10 on each
// side.
constexpr int kPreviewSize = 220;
// Has to match the largest size ExportSize returns: MakeExport stops growing here, and
// ExportFailure quotes it to the user.
constexpr int kLargestExportSize = 1024;

// Both areas: plain editors, with a vertical scroll bar always shown; Tab
// moves on to the next control. They lay out only what is in sight, so a
// pasted line of megabytes shows at once.
const PlainEditor::Options kInput{
    .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};
const PlainEditor::Options kResult{
    .readOnly = true, .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};

// A picture file that could not be opened or written.
class ImageFileException : public std::runtime_error {
 public:
  explicit ImageFileException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Reads the message as UTF-8, the form toStdString gave it in ImageFileException, so accented
// letters in a file name or system message survive the round trip.
QString MessageOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Why no picture could be made to copy or save: a code no export size holds
// says how wide a picture it needs.
QString ExportFailure(const std::exception& e) {
  // Callers catch plain std::exception; the cast finds the size exception behind it, which alone
  // carries the needed width.
  if (const auto* tooWide = dynamic_cast<const BarcodeSizeException*>(&e)) {
    return QStringLiteral("the code needs a picture %1 pixels wide, and the largest export size is %2.")
        .arg(tooWide->NeededWidth())
        .arg(kLargestExportSize);
  }
  return MessageOf(e);
}

// The title of a card: a label in bold.
QLabel* MakeHeading(const QString& name, const QString& text, QWidget* parent) {
  QLabel* label = Label(name, text, LabelColors::Panel, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// Encodes into a QSaveFile and commits it. Opening, encoding and committing each throw
// ImageFileException with a reason when they fail, so a normal return means the commit reported no
// failure.
void SavePng(const QImage& image, const QString& path) {
  // Written beside the target and renamed over it, so a failed save never
  // leaves half a picture in place of the old file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw ImageFileException(file.errorString());
  QImageWriter writer(&file, "png");
  if (!writer.write(image)) {
    // The file's own error says more (a full disk) than the writer's.
    const QString reason = file.error() != QFileDevice::NoError ? FileWriting::FailureText(file) : writer.errorString();
    // The reason has to be read before this call, because cancelling sets an error of its own on
    // the file.
    file.cancelWriting();
    throw ImageFileException(reason);
  }
  const QString failure = FileWriting::Commit(file);
  if (!failure.isEmpty()) throw ImageFileException(failure);
}

}  // namespace

QRCodeUI::QRCodeUI(QWidget* parent) : ToolView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  // The rectangles below are laid out for a view of this size, the same as in resize: each card
  // runs from 4 to 740, leaving 4 on either side of the 744.
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftTopRight = leftTop | Qt::RightEdge;

  mCard1 = Card(QStringLiteral("Card1"), this);
  layout->Place(mCard1, QRect(4, 4, 736, 384), leftTopRight);

  mCreateLabel = MakeHeading(QStringLiteral("CreateLabel"), QStringLiteral("Create a barcode"), this);
  layout->Place(mCreateLabel, QRect(12, 12, 300, 20), leftTop);

  mInputArea = PlainEditor::Make(QStringLiteral("InputArea"), kInput, this);
  layout->Place(mInputArea, QRect(12, 40, 720, 80), leftTopRight);
  // The editor runs its event handlers under its own guard.
  mInputArea->Events.TextChanged = [this] {
    if (!mSettingInput) InputArea_TextChanged();
  };

  // Kept in a local first because PaintHandler belongs to Canvas, while the field is a plain
  // QWidget pointer.
  auto* canvas = new Canvas(this);
  canvas->PaintHandler = [this](QPainter& g) { QRCanvas_Paint(g); };
  mQRCanvas = canvas;
  mQRCanvas->setObjectName(QStringLiteral("QRCanvas"));
  layout->Place(mQRCanvas, QRect(12, 132, 240, 240), leftTop);

  mTypeLabel = Label(QStringLiteral("TypeLabel"), QStringLiteral("Type"), LabelColors::Panel, this);
  layout->Place(mTypeLabel, QRect(332, 132, 260, 20), leftTop);

  mTypeMenu = new SegmentedButton(this);
  mTypeMenu->setObjectName(QStringLiteral("TypeMenu"));
  mTypeMenu->AddSegment(QStringLiteral("QR Code"), true);
  // The order of the segments counts: the selected index is compared with BarcodeCodec::Code128,
  // so this segment's position must equal that constant.
  mTypeMenu->AddSegment(QStringLiteral("Code 128"));
  mTypeMenu->SetTabStop(false);
  layout->Place(mTypeMenu, QRect(332, 156, 200, 24), leftTop);
  Guarded::Connect(mTypeMenu, &SegmentedButton::Pressed, this, &QRCodeUI::TypeMenu_Pressed);

  mSizeLabel = Label(QStringLiteral("SizeLabel"), QStringLiteral("Export size (pixels)"), LabelColors::Panel, this);
  layout->Place(mSizeLabel, QRect(332, 196, 260, 20), leftTop);

  // No handler: the export size is read when a picture is copied or saved.
  mSizeMenu = new SegmentedButton(this);
  mSizeMenu->setObjectName(QStringLiteral("SizeMenu"));
  // ExportSize turns the index back into pixels, 0 for 256, 1 for 512 and 2 for 1024, so a segment
  // added or moved here needs a change there.
  mSizeMenu->AddSegment(QStringLiteral("256"));
  mSizeMenu->AddSegment(QStringLiteral("512"), true);
  mSizeMenu->AddSegment(QStringLiteral("1024"));
  mSizeMenu->SetTabStop(false);
  layout->Place(mSizeMenu, QRect(332, 220, 240, 24), leftTop);

  mCopyImageButton = Button(QStringLiteral("CopyImageButton"), QStringLiteral("Copy Image"), this,
                            &QRCodeUI::CopyImageButton_Pressed, this);
  layout->Place(mCopyImageButton, QRect(332, 260, 120, 20), leftTop);

  mSaveButton =
      Button(QStringLiteral("SaveButton"), QStringLiteral("Save PNG…"), this, &QRCodeUI::SaveButton_Pressed, this);
  layout->Place(mSaveButton, QRect(460, 260, 120, 20), leftTop);

  mCreateStatus = Label(QStringLiteral("CreateStatus"), QString(), LabelColors::Panel, this);
  layout->Place(mCreateStatus, QRect(332, 296, 400, 20), leftTop);

  mCard2 = Card(QStringLiteral("Card2"), this);
  layout->Place(mCard2, QRect(4, 394, 736, 176), leftTopRight);

  mReadLabel = MakeHeading(QStringLiteral("ReadLabel"), QStringLiteral("Read a QR code from an image"), this);
  layout->Place(mReadLabel, QRect(12, 404, 400, 20), leftTop);

  mOpenImageButton = Button(QStringLiteral("OpenImageButton"), QStringLiteral("Open Image…"), this,
                            &QRCodeUI::OpenImageButton_Pressed, this);
  layout->Place(mOpenImageButton, QRect(12, 432, 130, 20), leftTop);

  mPasteImageButton = Button(QStringLiteral("PasteImageButton"), QStringLiteral("Paste Image"), this,
                             &QRCodeUI::PasteImageButton_Pressed, this);
  layout->Place(mPasteImageButton, QRect(150, 432, 130, 20), leftTop);

  mScanButton = Button(QStringLiteral("ScanButton"), QStringLiteral("Scan with Camera"), this,
                       &QRCodeUI::ScanButton_Pressed, this);
  layout->Place(mScanButton, QRect(288, 432, 160, 20), leftTop);

  mResultArea = PlainEditor::Make(QStringLiteral("ResultArea"), kResult, this);
  layout->Place(mResultArea, QRect(12, 464, 720, 72), leftTopRight);

  mCopyResultButton = Button(QStringLiteral("CopyResultButton"), QStringLiteral("Copy"), this,
                             &QRCodeUI::CopyResultButton_Pressed, this);
  layout->Place(mCopyResultButton, QRect(12, 548, 100, 20), leftTop);

  mReadStatus = Label(QStringLiteral("ReadStatus"), QString(), LabelColors::Panel, this);
  layout->Place(mReadStatus, QRect(124, 550, 606, 20), leftTop);

  // Scan with Camera comes last, after Copy, although it stands beside Paste Image. The two menus
  // are left out, as their tab stops are off.
  TabOrder({mInputArea, mCopyImageButton, mSaveButton, mOpenImageButton, mPasteImageButton, mResultArea,
            mCopyResultButton, mScanButton});

  mScanner = new BarcodeScanner(this);
  Guarded::Connect(mScanner, &BarcodeScanner::ScanCancelled, this, &QRCodeUI::Scanner_ScanCancelled);
  Guarded::Connect(mScanner, &BarcodeScanner::ScanCompleted, this, &QRCodeUI::Scanner_ScanCompleted);
  Guarded::Connect(mScanner, &BarcodeScanner::ScanFailed, this, &QRCodeUI::Scanner_ScanFailed);
}

QRCodeUI::~QRCodeUI() = default;

void QRCodeUI::Opening() {
  PrimaryInput = mInputArea;
  PlainEditor::SetFont(mInputArea, MonospaceFontName(), 13);
  PlainEditor::SetFont(mResultArea, MonospaceFontName(), 13);
  // Runs even with no text yet, so the view opens with the request for text in its status line.
  UpdateQR();
}

void QRCodeUI::TextReceived(const QString& text) {
  mSettingInput = true;
  mInputArea->SetText(text);
  // Must be cleared again, or the user's later edits would no longer refresh the preview.
  mSettingInput = false;
  UpdateQR();
}

void QRCodeUI::InputArea_TextChanged() { UpdateQR(); }

void QRCodeUI::TypeMenu_Pressed(int) { UpdateQR(); }

// Any index other than 0 or 2 gives 512, the size selected at the start.
int QRCodeUI::ExportSize() const {
  switch (mSizeMenu->SelectedSegment()) {
    case 0:
      return 256;
    case 2:
      return 1024;
    default:
      return 512;
  }
}

// A QR code is square, while a Code 128 picture is a third as high as it is wide, with at least 60
// pixels. The preview's 220 gives a height of 73 and an export of 256 gives 85; the minimum would
// count only for widths below 180.
QImage QRCodeUI::MakeBarcode(const QString& text, int size, BarcodeCodec::Fit fit) const {
  if (mTypeMenu->SelectedSegment() == BarcodeCodec::Code128) {
    return BarcodeCodec::Image(text, size, qMax(60, size / 3), BarcodeCodec::Code128, fit);
  }
  return BarcodeCodec::Image(text, size, size, BarcodeCodec::QRCode, fit);
}

QImage QRCodeUI::MakeExport(const QString& text, int& size) const {
  // A picture to scan has whole pixels per module: a long code goes out at
  // a larger size rather than blurred or refused.
  size = ExportSize();
  // Each failure raises the size, so the loop ends: a code too wide for 256 is tried at 512, then
  // at 1024, and from there the exception goes on to the caller. Other exceptions leave at once,
  // as only a lack of pixels is cured by a larger picture.
  for (;;) {
    try {
      return MakeBarcode(text, size, BarcodeCodec::Fit::WholeModules);
    } catch (const BarcodeSizeException&) {
      if (size >= kLargestExportSize) throw;
      size = size < 512 ? 512 : kLargestExportSize;
    }
  }
}

void QRCodeUI::UpdateQR() {
  // Cleared first, so that empty text or a failed encoding leaves no picture of the earlier text;
  // the canvas then draws its placeholder.
  mQR = QImage();
  // The editor keeps the text exactly: line ends typed or pasted as CR LF
  // are part of the code.
  const QString text = mInputArea->Text();
  if (text.isEmpty()) {
    ShowStatus(mCreateStatus, QStringLiteral("Type or paste some text above."), false);
  } else {
    try {
      // Any code the writer can make shows, scaled down where its modules
      // outnumber the preview's pixels.
      mQR = MakeBarcode(text, kPreviewSize, BarcodeCodec::Fit::ScaleDown);
      // The count is of UTF-8 bytes, not characters: a single "é" is reported as 2 bytes.
      ShowStatus(mCreateStatus,
                 NumberFormat::Format(static_cast<qint64>(text.toUtf8().size()), QStringLiteral("#,0")) +
                     QStringLiteral(" bytes encoded."),
                 false);
    } catch (const std::exception& e) {
      ShowStatus(mCreateStatus, QStringLiteral("That text can't be turned into this barcode: ") + MessageOf(e), true);
    }
  }
  // Needed on each path, since mQR was cleared above even when nothing new was made.
  mQRCanvas->update();
}

void QRCodeUI::QRCanvas_Paint(QPainter& g) {
  const qreal w = mQRCanvas->width();
  const qreal h = mQRCanvas->height();
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(255, 255, 255));
  g.drawRoundedRect(QRectF(0, 0, w, h), 7, 7);
  g.setBrush(Qt::NoBrush);
  g.setPen(QColor(200, 200, 205));
  // The half pixel inset centres the one pixel outline on the edge pixels; on whole coordinates it
  // would straddle two pixels and look blurred.
  g.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 7, 7);
  if (!mQR.isNull()) {
    // Smoothing served the rounded corners; it is switched off for the barcode, whose modules need
    // hard edges. A picture 220 wide and high starts at 10, 10.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.drawImage(QPointF((w - mQR.width()) / 2, (h - mQR.height()) / 2), mQR);
    return;
  }
  const QString placeholder = QStringLiteral("Your barcode appears here");
  g.setFont(Fonts::Named(QStringLiteral("System"), 13));
  g.setPen(QColor(140, 140, 145));
  const qreal textWidth = QFontMetricsF(g.font()).horizontalAdvance(placeholder);
  // The point is the left end of the text's baseline, so the width is measured to centre it, and
  // the letters stand on the canvas's middle line.
  g.drawText(QPointF((w - textWidth) / 2, h / 2), placeholder);
}

void QRCodeUI::CopyImageButton_Pressed() {
  const QString text = mInputArea->Text();
  // Returns without a message, because UpdateQR has already put the request for text in this
  // status label.
  if (text.isEmpty()) return;
  try {
    int size = 0;
    // The picture is made before the clipboard is touched, so a failure leaves the clipboard's
    // contents alone. The message gives the size made, which may be larger than the one selected:
    // 512 chosen can become 1024.
    QApplication::clipboard()->setImage(MakeExport(text, size));
    ShowStatus(mCreateStatus, QStringLiteral("Copied a ") + QString::number(size) + QStringLiteral(" pixel image."),
               false);
  } catch (const std::exception& e) {
    ShowStatus(mCreateStatus, QStringLiteral("Could not copy the image: ") + ExportFailure(e), true);
  }
}

void QRCodeUI::SaveButton_Pressed() {
  const QString text = mInputArea->Text();
  if (text.isEmpty()) return;
  const QString suggested = mTypeMenu->SelectedSegment() == BarcodeCodec::Code128 ? QStringLiteral("barcode.png")
                                                                                  : QStringLiteral("qrcode.png");
  // The picture is made first: a text that makes none is refused before
  // the user has chosen a file for it.
  QImage picture;
  try {
    int size = 0;
    picture = MakeExport(text, size);
  } catch (const std::exception& e) {
    ShowStatus(mCreateStatus, QStringLiteral("Could not save the image: ") + ExportFailure(e), true);
    return;
  }
  const QString path = Dialogs::ChooseSaveFile(
      Dialogs::SaveFileRequest{suggested, Dialogs::PicturesFolder(), QStringLiteral("PNG image (*.png)")});
  // Without a path nothing is written, and the status stays as it was.
  if (path.isEmpty()) return;
  try {
    SavePng(picture, path);
    ShowStatus(mCreateStatus, QStringLiteral("Saved ") + QFileInfo(path).fileName() + QStringLiteral("."), false);
  } catch (const std::exception& e) {
    // MessageOf is enough here: the picture already exists, so no size exception can come from
    // SavePng.
    ShowStatus(mCreateStatus, QStringLiteral("Could not save the image: ") + MessageOf(e), true);
  }
}

// Each outcome sets both the result area and the status, so the texts of an earlier picture never
// stand beside a message about this one.
void QRCodeUI::ReadPicture(const QImage& picture) {
  QStringList texts;
  try {
    texts = BarcodeCodec::FromImage(picture);
  } catch (const std::exception& e) {
    mResultArea->SetText(QString());
    ShowStatus(mReadStatus, QStringLiteral("Could not read the image: ") + MessageOf(e), true);
    return;
  }
  const qsizetype n = texts.size();
  if (n == 0) {
    mResultArea->SetText(QString());
    ShowStatus(mReadStatus, QStringLiteral("No QR code or barcode was found in that image."), true);
    return;
  }
  // One code per line, though a code's own text may hold line breaks; that is why the status
  // counts codes and not lines.
  mResultArea->SetText(texts.join(QLatin1Char('\n')));
  ShowStatus(
      mReadStatus,
      QStringLiteral("Found ") + QString::number(n) + (n == 1 ? QStringLiteral(" code.") : QStringLiteral(" codes.")),
      false);
}

void QRCodeUI::OpenImageButton_Pressed() {
  const QString path = Dialogs::ChooseOpenFile();
  if (path.isEmpty()) return;
  QImage picture;
  try {
    // Only a regular file: a pipe or a device would never end.
    QFile file(path);
    // A problem comes back as a value rather than an exception, and its sentence is shown alone,
    // without the prefix used in the catch below.
    if (const RegularFile::Problem problem = RegularFile::Open(file)) {
      ShowStatus(mReadStatus, problem.Sentence(), true);
      return;
    }
    // Reads from the file just opened, not from the path again, so the file that passed the check
    // is the one decoded.
    QImageReader reader(&file);
    picture = reader.read();
    // The reader reports failure with a null image; throwing turns that into the same message as
    // the other failures.
    if (picture.isNull()) throw ImageFileException(reader.errorString());
  } catch (const std::exception& e) {
    ShowStatus(mReadStatus, QStringLiteral("Could not open that file as an image: ") + MessageOf(e), true);
    return;
  }
  // Outside the try block, as ReadPicture catches decoding errors itself and words them
  // differently from a file that would not open.
  ReadPicture(picture);
}

void QRCodeUI::PasteImageButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  // Checked first, so that a clipboard holding only text gets its own message instead of one about
  // a code not found.
  if (mime == nullptr || !mime->hasImage()) {
    ShowStatus(mReadStatus, QStringLiteral("There is no image on the clipboard."), true);
    return;
  }
  ReadPicture(QApplication::clipboard()->image());
}

void QRCodeUI::ScanButton_Pressed() {
  // Shown before the scan starts, so a message from a scan that fails at once replaces this hint
  // and is not overwritten by it.
  ShowStatus(mReadStatus, QStringLiteral("Point the camera at a QR code or barcode..."), false);
  mScanner->StartScan();
}

// Takes the whole area, so several codes are copied together, one after another.
void QRCodeUI::CopyResultButton_Pressed() { QApplication::clipboard()->setText(mResultArea->Text()); }

void QRCodeUI::Scanner_ScanCompleted(const QString& value) {
  // The first value ends the scan, and the scanner is stopped before the value is shown.
  mScanner->StopScan();
  mResultArea->SetText(value);
  ShowStatus(mReadStatus, QStringLiteral("Scanned with the camera."), false);
}

// Only the status changes; the result area keeps the texts of the last reading.
void QRCodeUI::Scanner_ScanCancelled() { ShowStatus(mReadStatus, QStringLiteral("Scanning was cancelled."), false); }

// The signal carries no reason, so the message points to the one thing the user can check. Earlier
// results stay in place here too.
void QRCodeUI::Scanner_ScanFailed() {
  ShowStatus(mReadStatus, QStringLiteral("The camera scan failed. Check that Mossglint is allowed to use the camera."),
             true);
}
