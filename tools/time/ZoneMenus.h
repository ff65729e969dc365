#pragma once

#include <QStringList>

#include <initializer_list>

class QComboBox;
class QTimeZone;

// The zone menus of the time views: the local zone first, then every zone the
// application knows, each under its display name (with `local`'s offset where
// the name shows one). Empties `menus` first, fills each the same way, and
// returns the zone identifiers in menu order, so a row's index finds its zone.
QStringList FillZoneMenus(std::initializer_list<QComboBox*> menus, const QTimeZone& local);
