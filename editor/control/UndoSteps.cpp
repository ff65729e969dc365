#include "editor/control/Editor.h"
#include "editor/control/UndoableDelete.h"
#include "editor/control/UndoableReplace.h"
#include "editor/model/LineManager.h"

#include <algorithm>
#include <utility>

namespace DerizeVizo {

namespace {

qint64 CodePoints(const QString& s) { return s.toUcs4().size(); }

qint64 Clamp(IEditor* owner, qint64 offset) {
  return std::min(owner->TextLength(), std::max<qint64>(0, offset));
}

// After an undo has put the old text back: the lines' attribute records and
// the caret as they were before the change.
void PutBack(IEditor* owner, qint64 offset, qint64 length, const std::vector<TextLineAttributesPtr>& attrs,
             qint64 oldCaretPos) {
  owner->PrivateLines()->SetAttributesOfLinesInRange(offset, length, attrs);
  owner->SetSelectionStart(Clamp(owner, oldCaretPos));
}

// After a redo: the caret stays where the editing left it, inside the text.
void KeepCaret(IEditor* owner) { owner->SetSelectionStart(Clamp(owner, owner->CaretPos())); }

}  // namespace

UndoableReplace::UndoableReplace(Editor* owner, qint64 offset, qint64 length, const QString& originalText,
                                 const QString& text, std::vector<TextLineAttributesPtr> attrs,
                                 qint64 oldCaretPos, qint64 eventID, const QString& description)
    : Attrs(std::move(attrs)),
      Length(length),
      Offset(offset),
      OldCaretPos(oldCaretPos),
      OriginalText(originalText),
      Reference(owner),
      Text(text),
      mDescription(description) {
  SetEventID(eventID);
}

IEditor* UndoableReplace::Owner() const { return Reference.data(); }

void UndoableReplace::Undo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->PrivateReplace(Offset, CodePoints(Text), OriginalText, true, -1, false, false, true);
  PutBack(owner, Offset, Length, Attrs, OldCaretPos);
}

void UndoableReplace::Redo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->PrivateReplace(Offset, CodePoints(OriginalText), Text, true, -1, false, false, true);
  KeepCaret(owner);
}

UndoableDelete::UndoableDelete(Editor* owner, qint64 offset, qint64 length, const QString& text,
                               std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos,
                               qint64 eventID, const QString& description)
    : Attrs(std::move(attrs)),
      Length(length),
      Offset(offset),
      OldCaretPos(oldCaretPos),
      Reference(owner),
      Text(text),
      mDescription(description) {
  SetEventID(eventID);
}

IEditor* UndoableDelete::Owner() const { return Reference.data(); }

void UndoableDelete::Undo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->Insert(Offset, Text);
  PutBack(owner, Offset, Length, Attrs, OldCaretPos);
}

void UndoableDelete::Redo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->PrivateRemove(Offset, CodePoints(Text), true);
  KeepCaret(owner);
}

}  // namespace DerizeVizo
