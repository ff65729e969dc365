#pragma once

#include <QObject>

#include <optional>

// Light or dark appearance of the desktop. Qt 6.4 has no colour-scheme API,
// so the appearance is read from the application palette: dark when the
// window colour's lightness is below 128. It is checked again whenever the
// palette or the theme changes, and a change is announced once.
namespace Appearance {

bool IsDark();

// Announces changes of the appearance. Lives as long as the application.
class Notifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 signals:
  void Changed(bool dark);
};

// The one notifier; connect to its Changed signal to repaint or re-colour.
Notifier* Changes();

// Tests force light (false) or dark (true); nullopt follows the palette
// again. Forcing a different value raises Changed.
void SetDarkForTesting(std::optional<bool> dark);

}  // namespace Appearance
