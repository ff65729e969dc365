#pragma once

#include <QString>

class QLabel;
class QWidget;

// One-line messages: status lines, hints that change with what the view
// shows, a tool's description. Their text comes and goes with the user's
// input, so it must never push the controls beside it aside or widen the
// window the way a caption that does not fit may. A message line asks for
// no width of its own (TextFit), and when its text is wider than the room
// it was given it shows the text cut short with an ellipsis and offers the
// whole text as its tool tip. Its text() stays the whole text.
//
// A label that wraps its words keeps the rows it was given: the text wraps
// within them, and the last row ends with an ellipsis when more would
// follow. A label that shows rich text is left to draw itself; neither is
// widened or heightened for its text.
namespace MessageLine {

// Makes `label` a message line; calling it again does nothing.
void Use(QLabel* label);

// Whether `control` is a message line.
bool Is(const QWidget* control);

// The text as the label draws it at its current size: the whole text when
// it fits, otherwise each line cut short with an ellipsis (a wrapping
// label: its rows as they break, the last one cut short).
QString Shown(const QLabel* label);

}  // namespace MessageLine
