#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class FrameDecoder;
class FrameSource;
class QImage;
class QLabel;
class QWidget;

// Scans one code with the camera. StartScan shows a small preview window
// with a Cancel button; the outcome arrives later, on the user-interface
// thread, as exactly one of ScanCompleted, ScanCancelled or ScanFailed.
// Frames are read off the user-interface thread, one at a time.
class BarcodeScanner : public QObject {
  Q_OBJECT

 public:
  // Makes the source of frames for one scan; the scanner owns what it returns.
  using SourceFactory = std::function<FrameSource*()>;

  // `owner` is the view the scanner belongs to; the preview window is its child.
  explicit BarcodeScanner(QWidget* owner);
  ~BarcodeScanner() override;

  // Starting again while a scan runs brings its window forward and keeps it.
  void StartScan();
  // Ends a running scan without an event.
  void StopScan();
  bool IsScanning() const;

  // The camera by default; tests hand in scripted frames.
  void SetSourceFactory(SourceFactory factory);

  // The preview window while a scan runs, else null.
  QWidget* PreviewWindow() const;

 signals:
  void ScanCompleted(const QString& text);
  void ScanCancelled();
  void ScanFailed();

 private:
  void OnFrame(const QImage& frame);
  void OnDecoded(const QStringList& texts);
  void OnSourceFailed();
  void OnCancelled();
  void Finish();

  QPointer<QWidget> mOwner;
  SourceFactory mFactory;
  FrameDecoder* mDecoder = nullptr;
  FrameSource* mSource = nullptr;
  QPointer<QWidget> mWindow;
  QLabel* mPreview = nullptr;
  bool mScanning = false;
  bool mFound = false;
};
