#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace DerizeVizo {
class Editor;
}

// The code editor as a plain text area, for texts that can be large (a 10 MB
// paste, a million lines): it lays out only the rows in sight, where a
// QPlainTextEdit lays out the whole text before it shows any of it.
//
// Plain means: the palette's field colours (its text on its base, as every
// text field shows them, dark with a dark desktop, and again whenever the
// palette changes), no gutter, no folding, no highlighting, no automatic
// indenting or closing of brackets; the text keeps its characters exactly
// (set, typed, pasted or dropped text keeps its own line ends, Return types
// LF, U+00A0 stays), and copying puts the selection's exact characters on
// the clipboard. Editable areas undo.
//
// It behaves as a desktop text area: an inner margin keeps the text off the
// border, selected text stays readable on the selection as in every
// editor (editor/model/SelectionColors.h), Shift+Tab never types (it moves
// the focus back), Ctrl+Tab moves the focus on, a read-only area lets Tab
// out too and refuses dragged text, the contextual menu has Undo and Redo,
// an input method's pre-edit text shows at the caret, and where the
// platform has X11's selection, selecting with the pointer or the keys sets
// it and a middle click pastes it (an editable area only).
//
// An area whose `horizontal` says Qt::ScrollBarAlwaysOff wraps its lines at
// its width (after the last blank that fits, else between characters; see
// the editor's WrapLines) and has no horizontal scroll bar; any other area
// keeps each line on one row and gets its horizontal bar as the policy says.
// Either way a long line is never laid out whole.
namespace PlainEditor {

struct Options {
  bool readOnly = false;
  Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAsNeeded;
  Qt::ScrollBarPolicy vertical = Qt::ScrollBarAsNeeded;
  // True: Tab and Shift+Tab move the focus on instead of typing a tab.
  bool tabChangesFocus = false;
  // A read-only area lets Tab out whatever tabChangesFocus says, since it
  // types nothing; true keeps Tab in it (Shift+Tab and Ctrl+Tab still leave).
  bool readOnlyKeepsTab = false;
  // True: no selection shows while the area does not have the focus, as in
  // every text area of the tools; the selection is kept for its return.
  bool hideSelectionWithoutFocus = true;
};

// The inner margin between the border and the text, in pixels.
inline constexpr int kInnerMargin = 4;

DerizeVizo::Editor* Make(const QString& name, const Options& options, QWidget* parent);

// The font by its name in the app's mapping ("Menlo" is the fixed-pitch
// one), at a size in pixels.
void SetFont(DerizeVizo::Editor* editor, const QString& fontName, int pixelSize);

}  // namespace PlainEditor
