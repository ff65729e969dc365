#pragma once

#include "tools/encoding/FrameSource.h"

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// Frames from the system's default camera through Qt Multimedia. Without a
// camera, or when the camera cannot be opened, it reports Failed.
class CameraFrameSource : public FrameSource {
  Q_OBJECT

 public:
  explicit CameraFrameSource(QObject* parent = nullptr);
  ~CameraFrameSource() override;

  void Start() override;
  void Stop() override;

 private:
  void FailLater(const QString& reason);
  void OnFrame(const QVideoFrame& frame);

  std::unique_ptr<QMediaCaptureSession> mSession;
  std::unique_ptr<QCamera> mCamera;
  std::unique_ptr<QVideoSink> mSink;
};
