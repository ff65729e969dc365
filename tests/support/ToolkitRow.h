#pragma once

// The toolkit's own layout of a whole row of text, as the editor orders a
// row: one line that reads left to right and never wraps. Tests hold what
// the editor draws, and where it puts carets, against it.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

struct ToolkitRow {
  // `formats`: styles of characters, as UTF-16 ranges of the text. A tab
  // is as wide as `tabWidth` wherever it stands, when that is given: each
  // gets a stop that far past where it begins (found one tab at a time).
  ToolkitRow(const QString& text, const QFont& font, const QList<QTextLayout::FormatRange>& formats = {},
             double tabWidth = 0)
      : layout(text, font) {
    layout.setFormats(formats);
    // (Kept shaped: asked for every caret place of a long row.)
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    LayOut(option);
    if (tabWidth <= 0) return;
    QList<QTextOption::Tab> stops;
    for (qsizetype u = 0; u < text.size(); ++u) {
      if (text[u] != QLatin1Char('\t')) continue;
      stops.push_back(QTextOption::Tab(line.cursorToX(static_cast<int>(u)) + tabWidth, QTextOption::LeftTab));
      option.setTabs(stops);
      LayOut(option);
    }
  }
  ToolkitRow(const ToolkitRow&) = delete;
  ToolkitRow& operator=(const ToolkitRow&) = delete;

  // The row drawn black on white, its left edge at x and its baseline at 20.
  QImage Drawn(int width, double x) {
    QImage image(width, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(x, 20 - line.ascent()));
    return image;
  }
  // The toolkit's selection of characters [from, to) drawn in red, their
  // text not drawn, with the row's top at y 0 and its left edge at x.
  QImage Selected(int width, double x, int from, int to) {
    QTextLayout::FormatRange selected;
    selected.start = from;
    selected.length = to - from;
    selected.format.setBackground(Qt::red);
    selected.format.setForeground(Qt::transparent);
    QImage image(width, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.draw(&painter, QPointF(x, 0), {selected});
    return image;
  }

  QTextLayout layout;
  QTextLine line;

 private:
  void LayOut(const QTextOption& option) {
    layout.setTextOption(option);
    layout.beginLayout();
    line = layout.createLine();
    layout.endLayout();
  }
};
