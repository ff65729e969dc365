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
// Plain means: black text on white in light and dark appearance, no gutter,
// no folding, no highlighting, no automatic indenting or closing of brackets;
// the text keeps its characters exactly (set, typed, pasted or dropped text
// keeps its own line ends, Return types LF, U+00A0 stays), and copying puts
// the selection's exact characters on the clipboard. Editable areas undo.
namespace PlainEditor {

struct Options {
  bool readOnly = false;
  Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAsNeeded;
  Qt::ScrollBarPolicy vertical = Qt::ScrollBarAsNeeded;
  // True: Tab and Shift+Tab move the focus on instead of typing a tab.
  bool tabChangesFocus = false;
};

DerizeVizo::Editor* Make(const QString& name, const Options& options, QWidget* parent);

// The font by its name in the app's mapping ("Menlo" is the fixed-pitch
// one), at a size in pixels.
void SetFont(DerizeVizo::Editor* editor, const QString& fontName, int pixelSize);

}  // namespace PlainEditor
