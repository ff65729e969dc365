#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// Where a camera scan gets its pictures: the camera in the application, a
// scripted series of pictures in tests. Signals arrive on the thread the
// source lives in.
class FrameSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Begins delivering frames. A source that cannot start reports Failed
  // later, from the event loop, never from inside Start.
  virtual void Start() = 0;
  virtual void Stop() = 0;

 signals:
  void FrameReady(const QImage& frame);
  void Failed(const QString& reason);
};
