#pragma once

#include <QFont>
#include <QString>

// Fonts by the names the views use: "Menlo" is the monospace font, "System"
// the desktop's general font. Either falls back to what the desktop has.
namespace Fonts {

// `pointSize` 0 keeps the desktop's default size.
QFont Named(const QString& name, qreal pointSize = 0, bool bold = false);

}  // namespace Fonts
