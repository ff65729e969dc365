#include "app/widgets/PlainEditor.h"

#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/EditorTheme.h"
#include "editor/undo/UndoManager.h"

namespace PlainEditor {

DerizeVizo::Editor* Make(const QString& name, const Options& options, QWidget* parent) {
  auto* editor = new DerizeVizo::Editor(parent);
  editor->setObjectName(name);
  editor->SetDisplayGutter(false);
  editor->SetEnableLineFolding(false);
  editor->EnableAutocomplete = false;
  editor->AutoCloseBrackets = false;
  editor->AutoIndentNewLines = false;
  editor->HighlightMatchingBrackets = false;
  editor->SetKeepTextIndented(false);
  editor->KeepInsertedLineEnds = true;
  // What a tool hashes, compares or encodes is what the user gave it: NUL
  // stays NUL and U+0001 stays U+0001 on every way in and out.
  editor->HoldsNulAsU0001 = false;
  if (!options.readOnly) editor->UndoManager = std::make_shared<UndoDeck::UndoManager>();
  editor->SetHasTopBorder(true);
  editor->SetHasLeftBorder(true);
  editor->SetHasRightBorder(true);
  editor->SetHasBottomBorder(true);
  // No syntax definition: plain text has nothing to highlight, so a loaded
  // text is never swept line by line in the background; a row gets its
  // plain words when it is painted (a long line is drawn as far as it shows).
  editor->SetSyntaxDefinition(nullptr);
  // The light theme whatever the appearance: paper stays white.
  editor->LoadTheme(*DerizeVizo::EditorTheme::FromTOML(CodeEditors::ThemeText(false)));
  editor->SetBackColor(DerizeVizo::RGB(255, 255, 255));
  editor->SetTextColor(DerizeVizo::RGB(0, 0, 0));
  editor->SetCaretColor(DerizeVizo::RGB(0, 0, 0));
  editor->SetBorderColor((90u << 24) | DerizeVizo::RGB(128, 128, 128));
  editor->ActsAsTextArea = true;
  editor->TabMovesFocus = options.tabChangesFocus;
  editor->ReadOnlyKeepsTab = options.readOnlyKeepsTab;
  editor->HidesSelectionWithoutFocus = options.hideSelectionWithoutFocus;
  // The margin a text area keeps: the text stands off the left border, and
  // scrolled to its end the longest line keeps the same margin (the left
  // one is not in the scroll width) with the caret beside its last glyph.
  editor->SetLeftMarginOffset(kInnerMargin);
  editor->RightScrollMargin = 2 * kInnerMargin + 1;
  editor->SetThickInsertionPoint(false);
  // An area without a horizontal bar wraps its lines at its width; any
  // other keeps each line on one row and scrolls sideways to it.
  editor->setHorizontalScrollBarPolicy(options.horizontal);
  editor->SetWrapLines(options.horizontal == Qt::ScrollBarAlwaysOff);
  editor->setVerticalScrollBarPolicy(options.vertical);
  editor->SetReadOnly(options.readOnly);
  return editor;
}

void SetFont(DerizeVizo::Editor* editor, const QString& fontName, int pixelSize) {
  editor->SetFontName(fontName);
  editor->SetFontSize(pixelSize);
}

}  // namespace PlainEditor
