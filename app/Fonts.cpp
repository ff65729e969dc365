#include "app/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace Fonts {

QFont Named(const QString& name, qreal pointSize, bool bold) {
  QFont font;
  if (name.compare("System", Qt::CaseInsensitive) == 0 || name.isEmpty()) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  } else {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font = fixed;
    font.setFamilies(QStringList{name, fixed.family(), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
  }
  if (pointSize > 0) font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace Fonts
