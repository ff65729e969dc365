/*
 * Undoes and redoes edits to an editor's text, as replacements or as deletions. Each step holds
 * the edit's offset and text, the saved line attributes and the old caret position. Undo changes
 * the text first, then restores attributes and caret through PutBack; Redo repeats the edit and
 * ends in KeepCaret.
 */
#include "base/CodePoints.h"
#include "editor/control/Editor.h"
#include "editor/control/UndoableDelete.h"
#include "editor/control/UndoableReplace.h"
#include "editor/model/LineManager.h"

#include <algorithm>
#include <utility>

namespace DerizeVizo {

namespace {

// With a text length of 10, 12 becomes 10 and -1 becomes 0; in an empty text the result is 0.
qint64 Clamp(IEditor* owner, qint64 offset) { return std::min(owner->TextLength(), std::max<qint64>(0, offset)); }

}  // namespace

EditorUndoStep::EditorUndoStep(Editor* owner, qint64 offset, qint64 length, const QString& text,
                               std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos, qint64 eventID,
                               const QString& description)
    : Attrs(std::move(attrs)),
      Length(length),
      Offset(offset),
      OldCaretPos(oldCaretPos),
      Reference(owner),
      Text(text),
      mDescription(description) {
  SetEventID(eventID);
}

// May be null, so Undo and Redo check it before touching the editor and otherwise do nothing.
IEditor* EditorUndoStep::Owner() const { return Reference.data(); }

// Call it only once the old text is back: the range and the caret limit refer to the restored
// text.
void EditorUndoStep::PutBack(IEditor* owner) const {
  owner->PrivateLines()->SetAttributesOfLinesInRange(Offset, Length, Attrs);
  owner->SetSelectionStart(Clamp(owner, OldCaretPos));
}

// Redo restores no saved caret; it limits the one the edit left to the new text length.
void EditorUndoStep::KeepCaret(IEditor* owner) { owner->SetSelectionStart(Clamp(owner, owner->CaretPos())); }

UndoableReplace::UndoableReplace(Editor* owner, qint64 offset, qint64 length, const QString& originalText,
                                 const QString& text, std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos,
                                 qint64 eventID, const QString& description)
    : EditorUndoStep(owner, offset, length, text, std::move(attrs), oldCaretPos, eventID, description),
      OriginalText(originalText) {}

void UndoableReplace::Undo() {
  IEditor* owner = Owner();
  if (!owner) return;
  // The length to replace comes from CodePoints::Count, as Text.size() would count a character
  // above U+FFFF twice.
  owner->PrivateReplace(Offset, CodePoints::Count(Text), OriginalText, true, -1, false, false, true);
  PutBack(owner);
}

void UndoableReplace::Redo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->PrivateReplace(Offset, CodePoints::Count(OriginalText), Text, true, -1, false, false, true);
  KeepCaret(owner);
}

UndoableDelete::UndoableDelete(Editor* owner, qint64 offset, qint64 length, const QString& text,
                               std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos, qint64 eventID,
                               const QString& description)
    : EditorUndoStep(owner, offset, length, text, std::move(attrs), oldCaretPos, eventID, description) {}

void UndoableDelete::Undo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->Insert(Offset, Text);
  PutBack(owner);
}

void UndoableDelete::Redo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->PrivateRemove(Offset, CodePoints::Count(Text), true);
  KeepCaret(owner);
}

}  // namespace DerizeVizo
