#pragma once

class QWidget;

// What a control needs to show its whole text at its own font, for layouts
// that must grow a control rather than cut its words. Controls without text
// (or whose text is not theirs to fit, such as text fields) need nothing.
namespace TextFit {

// The width at which the control's text shows uncut; 0 when it has no
// needs. Word-wrapped labels need no width: they wrap (see NeededHeight).
int NeededWidth(const QWidget* control);

// The height a word-wrapped label needs at `width`; 0 for other controls
// and for message lines, which wrap within the rows they were given.
int NeededHeight(const QWidget* control, int width);

// How much of `width` the control draws on, from its left edge: a
// left-aligned single-line label, a check box or a radio button draws its
// text and no further, whatever room it was given; others all of it.
int DrawnWidth(const QWidget* control, int width);

}  // namespace TextFit
