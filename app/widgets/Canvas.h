#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A control that draws itself through a handler, for custom-drawn parts of a
// view. Handlers run under the exception guard.
class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent = nullptr);

  // Draws the whole control; the painter covers the control's rectangle.
  std::function<void(QPainter&)> PaintHandler;
  // A press of the left button at a point of the control; returning true
  // consumes it, and only a consumed press is followed by drags and a release.
  std::function<bool(QPoint)> MouseDownHandler;
  // The pointer moved with the button of a consumed press down; the point
  // may lie outside the control once the pointer has left it.
  std::function<void(QPoint)> MouseDragHandler;
  // The button of a consumed press was released.
  std::function<void(QPoint)> MouseUpHandler;
  // The wheel turned over the control, in whole notches: deltaY above 0 when
  // it turned towards the user (scrolling down), deltaX above 0 to the right.
  // Returning true consumes the event. Fine-grained wheels and touchpads are
  // added up until they make a notch.
  std::function<bool(QPoint, int deltaX, int deltaY)> MouseWheelHandler;

  // The keyboard modifiers held at the mouse or wheel event being handled.
  Qt::KeyboardModifiers Modifiers() const { return mModifiers; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool mPressTaken = false;
  Qt::KeyboardModifiers mModifiers;
  QPoint mWheelRest;  // eighths of a degree not yet making a notch
};
