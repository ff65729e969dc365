#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QtGlobal>

class ITool;
class QPaintDevice;
class QPainter;

// The two shapes the sidebar and the main window's header share: the
// square category badge with a tool's icon text, and the favourite heart.
namespace ToolBadges {

// Badge colour of a category, the same in light and dark appearance;
// names compare without regard to case, unknown names are grey.
QColor CategoryColor(const QString& category);

// The badge of `tool`, `size` pixels square with its top left at (x, y).
void Draw(QPainter& g, qint64 x, qint64 y, qint64 size, const ITool& tool);

// The favourite heart centred in the square of `size` pixels at (x, y):
// filled, or an outline when `filled` is false.
void DrawHeart(QPainter& g, qint64 x, qint64 y, qint64 size, bool filled, const QColor& colour);

// The system font for painting on `g`'s device. Sizes throughout the
// sidebar and badges are laid out against pixel geometry, so `size` is
// taken as a height in logical pixels (a point per pixel), whatever the
// device's resolution.
QFont SystemFont(const QPainter& g, double size, bool bold);
// The same for measuring on `device` (null: at 72 dots an inch).
QFont SystemFont(const QPaintDevice* device, double size, bool bold);

}  // namespace ToolBadges
