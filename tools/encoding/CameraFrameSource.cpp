/*
 * Turns the default camera's video into FrameSource signals. Start joins a camera and a sink in a
 * capture session; the sink's frames pass through OnFrame to FrameReady, and errors go through
 * FailLater to Failed. A set mCamera marks the source as started, so another Start does nothing
 * until Stop has run.
 */
#include "tools/encoding/CameraFrameSource.h"

#include "platform/Guarded.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaObject>
#include <QVideoFrame>
#include <QVideoSink>

CameraFrameSource::CameraFrameSource(QObject* parent) : FrameSource(parent) {}

CameraFrameSource::~CameraFrameSource() { Stop(); }

void CameraFrameSource::Start() {
  if (mCamera) return;
  const QCameraDevice device = QMediaDevices::defaultVideoInput();
  if (device.isNull()) {
    FailLater(QStringLiteral("No camera is available."));
    return;
  }
  mSession = std::make_unique<QMediaCaptureSession>();
  mCamera = std::make_unique<QCamera>(device);
  mSink = std::make_unique<QVideoSink>();
  Guarded::Connect(mCamera.get(), &QCamera::errorOccurred, this,
                   [this](QCamera::Error, const QString& message) { FailLater(message); });
  // The sink may announce frames from the capture pipeline's own thread;
  // queue them so that everything downstream runs on this object's thread.
  Guarded::Connect(mSink.get(), &QVideoSink::videoFrameChanged, this, &CameraFrameSource::OnFrame,
                   Qt::QueuedConnection);
  mSession->setCamera(mCamera.get());
  mSession->setVideoSink(mSink.get());
  mCamera->start();
}

void CameraFrameSource::Stop() {
  if (mCamera) {
    mCamera->disconnect(this);
    mCamera->stop();
  }
  if (mSink) mSink->disconnect(this);
  // The session goes first, as it holds plain pointers to the camera and the sink.
  mSession.reset();
  mCamera.reset();
  mSink.reset();
}

void CameraFrameSource::FailLater(const QString& reason) {
  // Queued even on this thread, so a failure inside Start is reported after Start has returned.
  QMetaObject::invokeMethod(
      this, [this, reason] { emit Failed(reason); }, Qt::QueuedConnection);
}

void CameraFrameSource::OnFrame(const QVideoFrame& frame) {
  // A frame already queued can still arrive after Stop has cleared mCamera.
  if (!mCamera || !frame.isValid()) return;
  const QImage image = frame.toImage();
  if (!image.isNull()) emit FrameReady(image);
}
