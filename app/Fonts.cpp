/*
 * Builds named fonts from the desktop's own fixed or general font, so a family that is not
 * installed still ends in a usable one.
 */
#include "app/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace Fonts {

QFont Named(const QString& name, qreal pixelSize, bool bold) {
  QFont font;
  if (name.compare("System", Qt::CaseInsensitive) == 0 || name.isEmpty()) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  } else {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font = fixed;
    font.setFamilies(QStringList{name, fixed.family(), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
  }
  // 0.3 rounds to 0 and is raised to 1, since setPixelSize needs a size above zero; a negative
  // size counts as none given.
  const int pixels = pixelSize > 0 ? qMax(1, static_cast<int>(std::lround(pixelSize))) : kDefaultPixelSize;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void UseApplicationDefault() { QApplication::setFont(Named(QStringLiteral("System"))); }

}  // namespace Fonts
