#include "editor/model/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

#include <mutex>

namespace DerizeVizo::Appearance {
namespace {

std::mutex gMutex;
std::function<bool()> gDarkModeProvider;

QPalette CurrentPalette() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QGuiApplication::palette();
  return QPalette();
}

}  // namespace

bool IsDarkMode() {
  std::function<bool()> provider;
  {
    std::lock_guard lock(gMutex);
    provider = gDarkModeProvider;
  }
  if (provider) return provider();
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

Color FillColor() { return FromQColor(CurrentPalette().color(QPalette::Window)); }
Color TextColor() { return FromQColor(CurrentPalette().color(QPalette::WindowText)); }
Color HighlightColor() { return FromQColor(CurrentPalette().color(QPalette::Highlight)); }
Color TextSelectionColor() { return FromQColor(CurrentPalette().color(QPalette::Highlight)); }

void SetDarkModeProvider(std::function<bool()> provider) {
  std::lock_guard lock(gMutex);
  gDarkModeProvider = std::move(provider);
}

}  // namespace DerizeVizo::Appearance
