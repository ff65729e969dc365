/*
 * Draws one picture of the tool sidebar from a filled SidebarFrame. Paint works from back to
 * front: background and divider, then either the empty message alone, or the rows, the band over
 * their upper end and the scroll thumb last. The order matters, since each fill covers what was
 * drawn before it. Rows arrive with their tops already placed, so no scrolling is worked out here.
 */
#include "app/SidebarFrame.h"

#include "app/ToolBadges.h"
#include "app/ToolSidebar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QStringList>

using namespace SidebarGeometry;

namespace {

// The colours of one appearance, all opaque.
struct Palette {
  QColor Background;
  QColor Divider;
  QColor PrimaryText;
  QColor SecondaryText;
  QColor HoverFill;
  QColor Thumb;
  QColor ThumbDragged;
};

const QColor kSelectionFill(10, 132, 255);
const QColor kOnSelection(255, 255, 255);
const QColor kFavoriteHeart(255, 69, 58);

// Values meet Palette's fields by position, so both lists must keep the same order.
Palette PaletteOf(bool dark) {
  if (dark) {
    return {QColor(34, 34, 36),    QColor(62, 62, 66),    QColor(235, 235, 240), QColor(150, 150, 158),
            QColor(52, 52, 56),    QColor(112, 112, 120), QColor(170, 170, 178)};
  }
  return {QColor(240, 240, 243), QColor(215, 215, 220), QColor(30, 30, 32),    QColor(120, 120, 128),
          QColor(226, 226, 231), QColor(168, 168, 176), QColor(110, 110, 118)};
}

void FillRect(QPainter& g, qint64 x, qint64 y, qint64 w, qint64 h, const QColor& colour) {
  g.fillRect(QRectF(x, y, w, h), colour);
}

// A rounded rectangle given with the full width and height of its corner
// arcs, as the layout describes them.
void FillRoundRect(QPainter& g, qint64 x, qint64 y, qint64 w, qint64 h, double arcW, double arcH,
                   const QColor& colour) {
  // Without the save and restore, the antialiasing, pen and brush would carry over to later
  // drawing.
  g.save();
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setPen(Qt::NoPen);
  g.setBrush(colour);
  g.drawRoundedRect(QRectF(x, y, w, h), arcW / 2.0, arcH / 2.0);
  g.restore();
}

}  // namespace

void SidebarFrame::Paint(QPainter& g) const {
  const Palette palette = PaletteOf(Dark);
  const qint64 w = Size.width();
  const qint64 h = Size.height();

  FillRect(g, 0, 0, w, h, palette.Background);
  FillRect(g, w - 1, 0, 1, h, palette.Divider);

  if (Empty) {
    g.setFont(ToolBadges::SystemFont(g, System, 13, false));
    g.setPen(palette.SecondaryText);
    const QStringList lines = EmptyMessage.split(QLatin1Char('|'));
    for (qint64 i = 0; i < lines.size(); ++i) {
      g.drawText(QPointF(18, 106 + 18 * i), lines[i]);
    }
    return;
  }

  for (const Row& row : Rows) {
    const qint64 top = row.Top;
    if (row.IsHeader) {
      g.setFont(ToolBadges::SystemFont(g, System, 10.5, true));
      g.setPen(palette.SecondaryText);
      g.drawText(QPointF(18, top + 22), row.Title.toUpper());
      continue;
    }

    if (row.Selected) {
      // The highlight ends at 8 + (w - 17) = w - 9, just where the thumb begins, and leaves one
      // pixel free above and below in a 32-pixel row.
      FillRoundRect(g, 8, top + 1, w - 17, 30, 10, 10, kSelectionFill);
    } else if (row.Hovered) {
      FillRoundRect(g, 8, top + 1, w - 17, 30, 10, 10, palette.HoverFill);
    }

    ToolBadges::DrawBadge(g, 16, top + 5, 22, row.BadgeColour, row.BadgeText, System);

    const QFont nameFont = ToolBadges::SystemFont(g, System, 13, false);
    g.setFont(nameFont);
    g.setPen(row.Selected ? kOnSelection : palette.PrimaryText);
    const double ascent = QFontMetricsF(nameFont, g.device()).ascent();
    // The baseline centres the ascent in 32 pixels, then rises by 2: an ascent of 12 gives top +
    // 20.
    g.drawText(QPointF(46, top + (32 + ascent) / 2.0 - 2.0), row.Title);

    // A favourite's heart shows at all times; other rows get one only while hovered.
    const qint64 heartX = w - kHeartZone;
    if (row.Favorite) {
      ToolBadges::DrawHeart(g, heartX, top + 7, 18, true, row.Selected ? kOnSelection : kFavoriteHeart, System);
    } else if (row.Hovered) {
      ToolBadges::DrawHeart(g, heartX, top + 7, 18, false, row.Selected ? kOnSelection : palette.SecondaryText,
                            System);
    }
  }

  // The band under the filter field covers rows scrolled up into it; the
  // divider is drawn again so it runs unbroken.
  FillRect(g, 0, 0, w, kBandHeight, palette.Background);
  FillRect(g, w - 1, 0, 1, kBandHeight, palette.Divider);

  if (ShowsThumb) {
    // Arcs of 6 on a width of 6 mean a radius of 3, so the ends are half circles. With w = 240 the
    // thumb covers 231 to 237, clear of the divider at 239.
    FillRoundRect(g, w - 9, ThumbTop, 6, ThumbLength, 6, 6, ThumbDragged ? palette.ThumbDragged : palette.Thumb);
  }
}
