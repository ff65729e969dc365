#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A control that draws itself through a handler, for small custom-drawn
// parts of a view. Handlers run under the exception guard.
class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent = nullptr);

  // Draws the whole control; the painter covers the control's rectangle.
  std::function<void(QPainter&)> PaintHandler;
  // A press of the left button at a point of the control; returning true
  // consumes it.
  std::function<bool(QPoint)> MouseDownHandler;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};
