#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// A colour with a light and a dark form; the current one follows the
// desktop's appearance (platform/Appearance.h). Read it afresh at every
// paint rather than keeping the QColor.
struct ColorPair {
  QColor Light;
  QColor Dark;

  // One colour for both appearances.
  static ColorPair Single(const QColor& color) { return {color, color}; }

  QColor Current() const;

  bool operator==(const ColorPair&) const = default;
};

// Gives a widget's palette role the pair's current colour and keeps it in
// step when the appearance changes. A later call for the same role replaces
// the pair.
void ApplyColorPair(QWidget* widget, QPalette::ColorRole role, const ColorPair& pair);

// Stops following the pair applied to the role; the palette keeps its colour.
void ClearColorPair(QWidget* widget, QPalette::ColorRole role);

// The pair last applied to the role with ApplyColorPair, if any.
bool AppliedColorPair(const QWidget* widget, QPalette::ColorRole role, ColorPair* pair);
