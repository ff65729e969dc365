#pragma once

// A white picture to paint on, with the editor's kind of font (Menlo, 12).

#include "editor/model/Graphics.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>

struct PaintSurface {
  explicit PaintSurface(int w = 600, int h = 60) : image(w, h, QImage::Format_ARGB32) {
    image.fill(Qt::white);
    painter = std::make_unique<QPainter>(&image);
    g = std::make_unique<DerizeVizo::Graphics>(*painter, w, h);
    g->SetFont(QStringLiteral("Menlo"), 12, false, false, false);
  }
  ~PaintSurface() { painter->end(); }
  QColor At(int x, int y) const { return image.pixelColor(x, y); }
  // Whether some pixel of the rectangle is strongly of the given hue.
  bool HasReddish(int x0, int x1, int y0, int y1) const {
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y) {
        const QColor c = At(x, y);
        if (c.red() > 180 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  }

  QImage image;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<DerizeVizo::Graphics> g;
};
