#pragma once

// One shared object per font and device resolution (glyph widths, shaped
// pieces), made on first use. At most 64 are kept: past that the store
// starts again, as a text drawn in that many fonts at once does not occur.

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QString>

#include <memory>
#include <mutex>

namespace DerizeVizo {

template <class T>
std::shared_ptr<T> PerFont(const QFont& font, const QPaintDevice* device,
                           std::shared_ptr<T> (*make)(const QFont&, const QPaintDevice*)) {
  static std::mutex lock;
  static QHash<QString, std::shared_ptr<T>> tables;
  const QString key =
      font.toString() + QLatin1Char('@') +
      (device ? QString::number(device->logicalDpiX()) + QLatin1Char('x') + QString::number(device->logicalDpiY())
              : QString());
  const std::lock_guard<std::mutex> guard(lock);
  if (auto found = tables.constFind(key); found != tables.constEnd()) return *found;
  if (tables.size() >= 64) tables.clear();
  std::shared_ptr<T> made = make(font, device);
  tables.insert(key, made);
  return made;
}

}  // namespace DerizeVizo
