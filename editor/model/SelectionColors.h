#pragma once

// The colours selected text is drawn in. The desktop's highlight colour goes
// with its highlighted-text colour, not with a theme's token colours: laid
// under syntax-coloured text it can leave keys and strings unreadable. So the
// selection is filled with the highlight blended towards the editor's
// background, as far as needed for the inks drawn on it to keep standing
// out, but never so far that the selection no longer shows against the
// background (a highlight that does not show against the background at all
// is first moved towards the text colour). An ink that still falls short on the fill (or that already
// fell short on the background) is drawn, while selected, in the editor's
// text colour, or black or white where even that falls short.
//
// Every editor follows this one rule, the plain text areas too (their only
// ink is their text colour). Colours are opaque; contrast is the ratio of
// relative luminances, from 1 to 21.

#include "editor/model/Colors.h"

#include <span>

namespace DerizeVizo::SelectionColors {

// Least contrast of a token's ink on the selection, and of the text colour.
inline constexpr double kInkContrast = 3.0;
inline constexpr double kTextContrast = 4.5;
// Least contrast of the fill against the background, so the selection shows.
inline constexpr double kFillContrast = 1.4;

double Contrast(Color a, Color b);

// The selection fill for an editor with this background and text colour
// whose token styles draw in `inks`.
Color Fill(Color highlight, Color background, Color text, std::span<const Color> inks);

// The colour an ink is drawn in over `fill`.
Color Ink(Color ink, Color fill, Color text);

}  // namespace DerizeVizo::SelectionColors
