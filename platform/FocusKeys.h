#pragma once

#include <optional>

class QKeyEvent;
class QWidget;

// The keys that take the focus out of a text area, one rule for every area of
// the app: the editor control and the Qt text areas of the forms alike.
//
// Tab moves the focus on and Shift+Tab back (X11 reports Shift+Tab as
// Backtab, with or without Shift among the modifiers). Ctrl (or Meta) with
// either always moves the focus, so that no area keeps the keyboard in, not
// even one that types tabs or keeps Tab. Alt with Tab belongs to the desktop.
namespace FocusKeys {

// What an area does with the Tab keys.
struct Area {
  bool readOnly = false;
  // Tab and Shift+Tab move the focus even where the area could type a tab.
  bool tabMovesFocus = false;
  // A read-only area types nothing, so Tab leaves it unless it keeps Tab.
  bool readOnlyKeepsTab = false;
  // A desktop text area never types Shift+Tab: it moves the focus back. A
  // code editor takes it (to outdent).
  bool shiftTabLeaves = true;
};

// True: the key moves the focus to the next control; false: to the
// previous one; none: the key stays with the area.
std::optional<bool> MoveFor(const QKeyEvent& key, const Area& area);

// The widget that Tab (forward) or Shift+Tab gives the focus to from `from`
// in its window, as Qt chooses it: along the window's focus chain, skipping
// what takes no Tab focus, is hidden or disabled, entering a compound control
// (a spin box and its line edit) once, and ending at the widget a control
// passes its focus on to. Null when no other control takes the focus.
QWidget* Next(QWidget* from, bool forward);

// Moves the focus there, for an area that takes the key itself (Qt moves
// the focus on no Ctrl+Tab, nor out of an area that types tabs). False when
// nothing else takes the focus.
bool Move(QWidget* from, bool forward);

}  // namespace FocusKeys
