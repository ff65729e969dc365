#pragma once

class QFont;

// The application's type rule: one font for every widget class, whatever a
// platform theme says. Themes reach the widgets two ways, and both would
// otherwise win over the application's font:
// - fonts per widget class (buttons, labels, menus, item views, tool tips),
//   which Qt keeps in a table it consults before the application's font and
//   fills from the theme when the application starts and when the theme
//   changes;
// - the application's font itself, which some themes set again once the
//   event loop runs, replacing the one set at start-up.
// Hold makes the rule's font the application's font, empties the class
// table, and from then on puts both back whenever the application's font
// changes, the theme changes or a widget is polished while either differs.
// A font a widget is given with setFont stays its own.
namespace FontRule {

// Makes `font` the rule and keeps it. Called once at start-up, after the
// application object exists; a later call replaces the rule.
void Hold(const QFont& font);

// Makes the general system font at Fonts::kDefaultPixelSize the rule, as the
// application does once at start-up.
void HoldSystemFont();

// Whether every widget class gets the rule's font now: true before Hold.
bool Holds();

}  // namespace FontRule
