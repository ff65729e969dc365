/*
 * Makes the preview's source editor with its fixed settings; PreviewPairView then places it and
 * later gives it its language and font through CodeEditors::Setup.
 */
#include "tools/preview/PreviewEditor.h"

#include "editor/control/Editor.h"

namespace PreviewEditor {

DerizeVizo::Editor* Make(const char* name) {
  // Made without a parent, so the caller has to place it in a view or delete it.
  auto* editor = new DerizeVizo::Editor();
  editor->setObjectName(QString::fromLatin1(name));
  editor->AutocompleteAppliesStandardCase = false;
  editor->AutocompleteCombo = DerizeVizo::AutocompleteCombos::Tab;
  editor->SetLeftMarginOffset(5);
  editor->SetRightMarginAtPixel(0);
  editor->SetTabWidth(0);  // raised to the editor's least, 1
  editor->SetThickInsertionPoint(false);
  editor->SetUseSystemTextSelectionColor(true);
  editor->SetDisplayGutter(true);
  editor->EnableAutocomplete = true;
  editor->SetHasTopBorder(true);
  editor->SetHasLeftBorder(true);
  editor->SetHasRightBorder(true);
  editor->SetHasBottomBorder(false);
  return editor;
}

}  // namespace PreviewEditor
