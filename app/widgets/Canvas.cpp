#include "app/widgets/Canvas.h"

#include "app/Guarded.h"

#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::paintEvent(QPaintEvent*) {
  if (!PaintHandler) return;
  QPainter painter(this);
  Guarded::Run([&] { PaintHandler(painter); });
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  bool consumed = false;
  if (MouseDownHandler && event->button() == Qt::LeftButton)
    Guarded::Run([&] { consumed = MouseDownHandler(event->position().toPoint()); });
  if (consumed)
    event->accept();
  else
    QWidget::mousePressEvent(event);
}
