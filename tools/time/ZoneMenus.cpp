/*
 * Derives the menu names from one identifier list, in order, so names and returned identifiers
 * stay index-aligned.
 */
#include "tools/time/ZoneMenus.h"

#include "tools/time/TimeZones.h"

#include <QComboBox>

QStringList FillZoneMenus(std::initializer_list<QComboBox*> menus, const QTimeZone& local) {
  QStringList ids = TimeZones::Identifiers();
  ids.prepend(TimeZones::kLocal);
  QStringList names;
  names.reserve(ids.size());
  for (const QString& id : ids) names.append(TimeZones::DisplayName(id, local));
  for (QComboBox* menu : menus) {
    // Clearing loses the menu's current selection, so a choice worth keeping must be reapplied
    // after this call.
    menu->clear();
    menu->addItems(names);
  }
  return ids;
}
