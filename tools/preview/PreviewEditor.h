#pragma once

namespace DerizeVizo {
class Editor;
}

// The input editor both preview views make: the settings they give it at
// creation (CodeEditors::Setup sets fonts, gutter, borders and theme when
// the view opens).
namespace PreviewEditor {

DerizeVizo::Editor* Make(const char* name);

}  // namespace PreviewEditor
