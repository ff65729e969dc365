#pragma once

// What the editor's model asks of the desktop's appearance: dark or light,
// and the system's fill, text, highlight and text-selection colours.
// By default the answers come from the application palette (dark when the
// window colour's lightness is below 128); the application or a test may
// install its own answers.

#include "editor/model/Colors.h"

#include <functional>

namespace DerizeVizo::Appearance {

bool IsDarkMode();
Color FillColor();
Color TextColor();
Color HighlightColor();
Color TextSelectionColor();

// Replaces the dark-mode answer; an empty function restores the default.
void SetDarkModeProvider(std::function<bool()> provider);

}  // namespace DerizeVizo::Appearance
