/*
 * Turns a font name into a QFont and remembers the slow part, the search for a family. Named calls
 * Resolved, which answers system names with the desktop's general font and sends any other name
 * through FamilyFor to FixedFamily. The remembered families last as long as the process, so a font
 * installed later does not change the answer for a name already asked.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <mutex>

namespace Fonts {

namespace {

bool IsSystemName(const QString& name) { return name.isEmpty() || name.compare("System", Qt::CaseInsensitive) == 0; }

bool Installed(const QString& family) {
  const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

// The real family the first fixed-pitch candidate resolves to. When no
// candidate measures fixed (a machine without any monospace font), the last
// one's family is taken: the desktop's own idea of monospace.
QString FixedFamily(const QString& name) {
  QStringList candidates;
  // Qt substitutes another family for one that is missing, so an absent name must not enter the
  // list: its substitute could win ahead of the candidates below.
  if (Installed(name)) candidates << name;
  candidates << QStringLiteral("DejaVu Sans Mono") << QFontDatabase::systemFont(QFontDatabase::FixedFont).family()
             << QStringLiteral("monospace");
  QString family;
  for (const QString& candidate : candidates) {
    QFont font(candidate);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(kDefaultPixelSize);
    const QFontInfo info(font);
    family = info.family();
    if (info.fixedPitch() || MeasuresFixedPitch(QFontMetricsF(font))) break;
  }
  return family;
}

QString FamilyFor(const QString& name) {
  static std::mutex lock;
  static QHash<QString, QString> families;
  // Held through the search as well, so two threads asking for the same new name search once.
  const std::lock_guard<std::mutex> guard(lock);
  auto found = families.constFind(name);
  if (found != families.constEnd()) return *found;
  return *families.insert(name, FixedFamily(name));
}

}  // namespace

bool MeasuresFixedPitch(const QFontMetricsF& metrics) {
  const qreal advance = metrics.horizontalAdvance(QLatin1Char(' '));
  if (advance <= 0) return false;
  for (char16_t c = 0x21; c <= 0x7E; ++c) {
    if (std::abs(metrics.horizontalAdvance(QChar(c)) - advance) > 1e-3) return false;
  }
  return true;
}

QFont Resolved(const QString& name) {
  if (IsSystemName(name)) return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies(QStringList{FamilyFor(name)});
  font.setStyleHint(QFont::Monospace);
  return font;
}

QFont Named(const QString& name, qreal pixelSize, bool bold) {
  QFont font = Resolved(name);
  // 12.5 gives 13; 0.4 rounds to 0 and is raised to 1, because Qt rejects a pixel size of 0.
  const int pixels = pixelSize > 0 ? qMax(1, static_cast<int>(std::lround(pixelSize))) : kDefaultPixelSize;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace Fonts
