/*
 * Keeps a light and a dark colour per palette role as dynamic properties of the widget, and paints
 * the one that suits the current appearance. ApplyColorPair stores the pair and paints it. On an
 * appearance change the connected handler reads the pair back through AppliedColorPair, so it
 * paints the latest one, or nothing after ClearColorPair.
 */
#include "app/widgets/ColorPair.h"

#include "platform/Appearance.h"

#include <QVariant>
#include <QWidget>

namespace {

QByteArray PropertyName(QPalette::ColorRole role) {
  return "mossglintColorPair" + QByteArray::number(static_cast<int>(role));
}

void Paint(QWidget* widget, QPalette::ColorRole role, const ColorPair& pair) {
  QPalette palette = widget->palette();
  palette.setColor(role, pair.Current());
  widget->setPalette(palette);
}

}  // namespace

QColor ColorPair::Current() const { return Appearance::IsDark() ? Dark : Light; }

void ApplyColorPair(QWidget* widget, QPalette::ColorRole role, const ColorPair& pair) {
  const QByteArray name = PropertyName(role);
  const bool tracked = widget->property(name + "Tracked").toBool();
  widget->setProperty(name + "Light", pair.Light);
  widget->setProperty(name + "Dark", pair.Dark);
  Paint(widget, role, pair);
  // One connection per widget and role is enough, since it looks the pair up anew each time.
  if (tracked) return;
  widget->setProperty(name + "Tracked", true);
  QObject::connect(Appearance::Changes(), &Appearance::Notifier::Changed, widget, [widget, role] {
    ColorPair current;
    if (AppliedColorPair(widget, role, &current)) Paint(widget, role, current);
  });
}

void ClearColorPair(QWidget* widget, QPalette::ColorRole role) {
  const QByteArray name = PropertyName(role);
  // An invalid QVariant removes a dynamic property, which AppliedColorPair reads as no pair. The
  // Tracked mark stays because the connection does, so a later ApplyColorPair does not connect
  // twice.
  widget->setProperty(name + "Light", QVariant());
  widget->setProperty(name + "Dark", QVariant());
}

bool AppliedColorPair(const QWidget* widget, QPalette::ColorRole role, ColorPair* pair) {
  const QByteArray name = PropertyName(role);
  const QVariant light = widget->property(name + "Light");
  if (!light.isValid()) return false;
  if (pair != nullptr) *pair = {light.value<QColor>(), widget->property(name + "Dark").value<QColor>()};
  return true;
}
