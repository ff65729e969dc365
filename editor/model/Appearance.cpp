/*
 * Reads the palette afresh on every call and caches nothing, so a changed application palette
 * shows at the next call.
 */
#include "editor/model/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace DerizeVizo::Appearance {
namespace {

QPalette CurrentPalette() {
  // With no application object, or one without a GUI, the cast gives null and a
  // default-constructed palette answers instead.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QGuiApplication::palette();
  return QPalette();
}

}  // namespace

Color FillColor() { return FromQColor(CurrentPalette().color(QPalette::Window)); }
Color TextColor() { return FromQColor(CurrentPalette().color(QPalette::WindowText)); }
Color HighlightColor() { return FromQColor(CurrentPalette().color(QPalette::Highlight)); }
// Same role as HighlightColor, so both match under one palette.
Color TextSelectionColor() { return FromQColor(CurrentPalette().color(QPalette::Highlight)); }
Color HighlightedTextColor() { return FromQColor(CurrentPalette().color(QPalette::HighlightedText)); }

}  // namespace DerizeVizo::Appearance
