/*
 * Answers whether the desktop looks dark, from a forced value if one is set, else from the
 * palette, and announces when that answer flips. One lazily created watcher filters the
 * application's events and compares each new answer with the last one it stored. Forcing a value
 * goes through the same comparison, so both sources share one signal.
 */
#include "platform/Appearance.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

std::optional<bool> gForced;

bool PaletteIsDark() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// Watches the application's events for palette and theme changes.
class Watcher : public Appearance::Notifier {
 public:
  Watcher() : mDark(Appearance::IsDark()) {
    if (auto* app = QCoreApplication::instance()) {
      setParent(app);
      app->installEventFilter(this);
    }
  }

  void Recheck() {
    const bool dark = Appearance::IsDark();
    // A theme switch can send several events; those that leave the answer unchanged end here.
    if (dark == mDark) return;
    mDark = dark;
    emit Changed(dark);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::ApplicationPaletteChange || type == QEvent::ThemeChange) Recheck();
    return false;
  }

 private:
  bool mDark;
};

Watcher* gWatcher = nullptr;

Watcher* TheWatcher() {
  if (gWatcher == nullptr) {
    gWatcher = new Watcher();
    QObject::connect(gWatcher, &QObject::destroyed, [] { gWatcher = nullptr; });
  }
  return gWatcher;
}

}  // namespace

namespace Appearance {

bool IsDark() { return gForced.has_value() ? *gForced : PaletteIsDark(); }

Notifier* Changes() { return TheWatcher(); }

void SetDarkForTesting(std::optional<bool> dark) {
  // Fetched before the value is forced: a watcher first created afterwards would start with the
  // forced answer and see no change to announce.
  auto* watcher = TheWatcher();
  gForced = dark;
  watcher->Recheck();
}

}  // namespace Appearance
