/*
 * Paints the category badge and the favourite heart, and makes the font they share with the
 * sidebar. Both shapes are placed by measuring the text on the painter's own device, with a font
 * whose size is corrected for that device's resolution, so measuring and drawing agree. Each saves
 * the painter's state and restores it, so callers keep their pen, brush and font.
 */
#include "app/ToolBadges.h"

#include "base/CodePoints.h"
#include "platform/Fonts.h"
#include "app/ITool.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace ToolBadges {

namespace {

struct CategoryEntry {
  const char* name;
  int r, g, b;
};

// Checked in this order; the first match wins.
constexpr CategoryEntry kCategoryColors[] = {
    {"JSON", 10, 132, 255},    {"Encoding", 175, 82, 222}, {"Converters", 48, 176, 199}, {"Design", 255, 55, 95},
    {"Security", 52, 199, 89}, {"Text", 88, 86, 214},      {"Generators", 255, 149, 0},  {"Time", 50, 173, 230},
    {"System", 120, 120, 128}, {"Fun Stuff", 255, 204, 0},
};

const QColor kOtherCategory(142, 142, 147);

}  // namespace

QColor CategoryColor(const QString& category) {
  for (const CategoryEntry& entry : kCategoryColors) {
    if (category.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
      return QColor(entry.r, entry.g, entry.b);
    }
  }
  return kOtherCategory;
}

QFont SystemFont(const QPainter& g, double size, bool bold) { return SystemFont(g.device(), size, bold); }

QFont SystemFont(const QPaintDevice* device, double size, bool bold) {
  QFont font = Fonts::Named(QStringLiteral("System"), 0, bold);
  // Qt turns points into pixels at the device's resolution; undo that so
  // the text keeps its size against the pixel layout on every screen.
  const int dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
  // At 96 dots an inch a size of 13 becomes 9.75 points, which Qt turns back into 13 pixels.
  font.setPointSizeF(size * 72.0 / dpi);
  return font;
}

void Draw(QPainter& g, qint64 x, qint64 y, qint64 size, const ITool& tool) {
  g.save();
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setPen(Qt::NoPen);
  g.setBrush(CategoryColor(tool.Category()));
  // The corner arcs are 0.3 of the side across, so the radius is half that.
  const double radius = 0.3 * size / 2.0;
  g.drawRoundedRect(QRectF(x, y, size, size), radius, radius);

  QString text = tool.IconText();
  if (text.isEmpty()) text = CodePoints::Mid(tool.ToolName(), 0, 1);
  // Three or more characters get a smaller font to fit the square: 7.48 instead of 9.68 pixels for
  // a badge of 22.
  const double fontSize = CodePoints::Count(text) >= 3 ? 0.34 * size : 0.44 * size;
  const QFont font = SystemFont(g, fontSize, true);
  g.setFont(font);
  const QFontMetricsF metrics(font, g.device());
  g.setPen(QColor(255, 255, 255));
  const double left = x + (size - metrics.horizontalAdvance(text)) / 2.0;
  // Centres the ascent, not the whole line height, and lifts it by a pixel: with size 22 and
  // ascent 10 the baseline is y + 15.
  const double baseline = y + (metrics.ascent() + size) / 2.0 - 1.0;
  g.drawText(QPointF(left, baseline), text);
  g.restore();
}

void DrawHeart(QPainter& g, qint64 x, qint64 y, qint64 size, bool filled, const QColor& colour) {
  g.save();
  g.setRenderHint(QPainter::Antialiasing, true);
  const QString glyph = filled ? QString(QChar(0x2665)) : QString(QChar(0x2661));
  const QFont font = SystemFont(g, 0.9 * size, false);
  g.setFont(font);
  const QFontMetricsF metrics(font, g.device());
  g.setPen(colour);
  const double left = x + (size - metrics.horizontalAdvance(glyph)) / 2.0;
  // Same centring as the badge text, lifted by two pixels instead of one.
  const double baseline = y + (metrics.ascent() + size) / 2.0 - 2.0;
  g.drawText(QPointF(left, baseline), glyph);
  g.restore();
}

}  // namespace ToolBadges
