#pragma once

#include <QString>

class QKeyEvent;

// Turns key presses into the named editing commands a text-input view
// receives ("moveLeft:", "deleteBackward:", "insertNewline:", ...), the
// way the desktop's own text system names them. Cmd is Ctrl here: word
// moves are Ctrl plus an arrow, line moves Home and End, document moves
// Ctrl plus Home, End, Up or Down; Page Up and Page Down move the caret by
// a page ("pageUp:", "pageDown:"), as a Linux desktop's text areas do.
//
// A combination with Ctrl (or Meta) that names no command answers "noop:",
// so a view can still look at the keys (Ctrl+Space, Ctrl+Return). A key
// that is neither a command nor such a combination answers the empty
// string: it is typed text, or nothing the view handles.
namespace KeyCommands {

QString CommandForKey(const QKeyEvent& event);

// Commands for the standard edit keys, which a menu may also own:
// "undo:", "redo:", "cut:", "copy:", "paste:", "selectAll:". Empty when the
// press is none of them.
QString EditCommandForKey(const QKeyEvent& event);

}  // namespace KeyCommands
