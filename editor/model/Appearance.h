#pragma once

// The system's fill, text, highlight and text-selection colours, as the
// editor's model paints with them, from the application palette. Whether the
// desktop is dark is the platform layer's answer alone (platform/Appearance.h).

#include "editor/model/Colors.h"

namespace DerizeVizo::Appearance {

Color FillColor();
Color TextColor();
Color HighlightColor();
Color TextSelectionColor();
Color HighlightedTextColor();

}  // namespace DerizeVizo::Appearance
