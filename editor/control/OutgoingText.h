#pragma once

#include <QString>

namespace DerizeVizo {

class Editor;

// The selection as it leaves the editor (clipboard, drag): in a code editor
// NUL comes back from its inner U+0001 and its own lone CR line ends become
// LF, as CodeEditors::DocumentText gives them (a CR LF the text came with
// stays); a plain text area hands out its exact characters.
QString OutgoingSelectionText(const Editor& editor);

}  // namespace DerizeVizo
