/*
 * Runs one camera scan at a time. StartScan makes a frame source; each usable frame is shown in
 * the preview and offered to the decoder, and the first non-empty result is emitted. mScanning
 * spans the whole scan and mFound its tail, after a result but before the owner calls StopScan;
 * the slots check them, so late signals do nothing. Failure and cancelling go through Finish,
 * which drops the source but keeps the hidden window for the next scan.
 */
#include "tools/encoding/BarcodeScanner.h"

#include "platform/Guarded.h"
#include "tools/encoding/Camera.h"
#include "tools/encoding/FrameDecoder.h"
#include "tools/encoding/FrameSource.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

// The preview window; closing it is cancelling the scan.
class ScanWindow : public QWidget {
 public:
  ScanWindow(QWidget* owner, std::function<void()> onCancel)
      : QWidget(owner, Qt::Window), mOnCancel(std::move(onCancel)) {
    setWindowTitle(QStringLiteral("Scan with Camera"));
    setObjectName(QStringLiteral("ScanWindow"));
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Accepting only hides the window, so a later StartScan can reuse it.
    event->accept();
    if (mOnCancel) mOnCancel();
  }

 private:
  std::function<void()> mOnCancel;
};

}  // namespace

BarcodeScanner::BarcodeScanner(QWidget* owner)
    : QObject(owner), mOwner(owner), mFactory([] { return Camera::NewFrameSource(); }) {
  mDecoder = new FrameDecoder(this);
  Guarded::Connect(mDecoder, &FrameDecoder::Decoded, this, &BarcodeScanner::OnDecoded);
}

BarcodeScanner::~BarcodeScanner() {
  if (mSource) {
    mSource->Stop();
    delete mSource;
  }
  // The window is the owner's child and may already be gone; the QPointer is then null and the
  // delete does nothing.
  delete mWindow;
}

void BarcodeScanner::SetSourceFactory(SourceFactory factory) { mFactory = std::move(factory); }

bool BarcodeScanner::IsScanning() const { return mScanning; }

QWidget* BarcodeScanner::PreviewWindow() const { return mScanning ? mWindow.data() : nullptr; }

void BarcodeScanner::StartScan() {
  if (mScanning) {
    if (mWindow) {
      mWindow->show();
      mWindow->raise();
      mWindow->activateWindow();
    }
    return;
  }
  mScanning = true;
  mFound = false;
  mDecoder->Forget();

  if (!mWindow) {
    auto* window = new ScanWindow(mOwner, [this] { OnCancelled(); });
    mPreview = new QLabel(QStringLiteral("Starting the camera…"), window);
    mPreview->setObjectName(QStringLiteral("Preview"));
    mPreview->setAlignment(Qt::AlignCenter);
    mPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    mPreview->setStyleSheet(QStringLiteral("background: black; color: white;"));
    auto* hint = new QLabel(QStringLiteral("Hold a QR code or barcode in front of the camera."), window);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    Guarded::Connect(cancel, &QPushButton::clicked, this, &BarcodeScanner::OnCancelled);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(mPreview);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    window->setFixedSize(window->sizeHint());
    mWindow = window;
  } else {
    mPreview->clear();
    mPreview->setText(QStringLiteral("Starting the camera…"));
  }

  mSource = mFactory();
  // Connected and shown before Start, so that a source failing inside Start is heard and Finish
  // hides the window; nothing here may use mSource after Start, as it can be null by then.
  Guarded::Connect(mSource, &FrameSource::FrameReady, this, &BarcodeScanner::OnFrame);
  Guarded::Connect(mSource, &FrameSource::Failed, this, &BarcodeScanner::OnSourceFailed);
  mWindow->show();
  mSource->Start();
}

void BarcodeScanner::StopScan() {
  if (mScanning) Finish();
}

void BarcodeScanner::OnFrame(const QImage& frame) {
  if (!mScanning || mFound || frame.isNull()) return;
  // Only the preview is scaled, 1280 by 720 becoming 320 by 180; the decoder gets the full frame.
  mPreview->setPixmap(
      QPixmap::fromImage(frame.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::FastTransformation)));
  mDecoder->Offer(frame);
}

void BarcodeScanner::OnDecoded(const QStringList& texts) {
  if (!mScanning || mFound || texts.isEmpty()) return;
  // One code is the scan's result; the owner ends the scan when it takes it.
  mFound = true;
  emit ScanCompleted(texts.first());
}

void BarcodeScanner::OnSourceFailed() {
  if (!mScanning) return;
  // Finishing first lets a slot of ScanFailed call StartScan again at once.
  Finish();
  emit ScanFailed();
}

void BarcodeScanner::OnCancelled() {
  if (!mScanning) return;
  Finish();
  emit ScanCancelled();
}

void BarcodeScanner::Finish() {
  mScanning = false;
  mDecoder->Forget();
  if (mSource) {
    FrameSource* source = mSource;
    mSource = nullptr;
    // Disconnected before Stop, so nothing it emits while stopping comes back here. Deletion waits
    // for the event loop because Finish can run inside the source's own Failed signal.
    source->disconnect(this);
    source->Stop();
    source->deleteLater();
  }
  if (mWindow) mWindow->hide();
}
