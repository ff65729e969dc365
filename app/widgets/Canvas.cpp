/*
 * Hands painting, left-button gestures and wheel turns to the handlers a view has set, and leaves
 * unconsumed presses and wheel turns to QWidget. The answer to a left press is kept in
 * mPressTaken, and moves and the release reach their handlers only while it is set. Mouse and
 * wheel events store their modifiers first, so a handler can read them through Modifiers().
 */
#include "app/widgets/Canvas.h"

#include "platform/Guarded.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::paintEvent(QPaintEvent*) {
  if (!PaintHandler) return;
  QPainter painter(this);
  Guarded::Run([&] { PaintHandler(painter); });
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  mModifiers = event->modifiers();
  bool consumed = false;
  if (MouseDownHandler && event->button() == Qt::LeftButton)
    Guarded::Run([&] { consumed = MouseDownHandler(event->position().toPoint()); });
  // Only a left press changes the flag, so pressing another button during a drag does not end it.
  if (event->button() == Qt::LeftButton) mPressTaken = consumed;
  if (consumed)
    event->accept();
  else
    QWidget::mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
  mModifiers = event->modifiers();
  if (mPressTaken && (event->buttons() & Qt::LeftButton)) {
    if (MouseDragHandler) Guarded::Run([&] { MouseDragHandler(event->position().toPoint()); });
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  mModifiers = event->modifiers();
  if (mPressTaken && event->button() == Qt::LeftButton) {
    // Cleared first, so moves that arrive while the handler runs are no longer drags.
    mPressTaken = false;
    if (MouseUpHandler) Guarded::Run([&] { MouseUpHandler(event->position().toPoint()); });
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void Canvas::wheelEvent(QWheelEvent* event) {
  mModifiers = event->modifiers();
  if (!MouseWheelHandler) {
    QWidget::wheelEvent(event);
    return;
  }
  // Qt counts a notch as 120 eighths of a degree, positive away from the user.
  mWheelRest += event->angleDelta();
  // Division rounds towards zero, so the rest keeps its sign: at -150, dy is -1, -30 stays for
  // later and the handler gets 1.
  const int dx = mWheelRest.x() / 120;
  const int dy = mWheelRest.y() / 120;
  mWheelRest -= QPoint(dx * 120, dy * 120);
  bool consumed = false;
  if (dx != 0 || dy != 0) {
    Guarded::Run([&] { consumed = MouseWheelHandler(event->position().toPoint(), dx, -dy); });
  } else {
    // Part of a notch: keep it for the next event and let no one else scroll.
    consumed = true;
  }
  if (consumed)
    event->accept();
  else
    QWidget::wheelEvent(event);
}
