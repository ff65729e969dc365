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
  owner->PrivateLines()->SetAttributesOfLinesInRange(Offset, Length, Attrs);
  owner->SetSelectionStart(Clamp(owner, OldCaretPos));
}

void UndoableReplace::Redo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->PrivateReplace(Offset, CodePoints(OriginalText), Text, true, -1, false, false, true);
  owner->SetSelectionStart(Clamp(owner, owner->CaretPos()));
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
  owner->PrivateLines()->SetAttributesOfLinesInRange(Offset, Length, Attrs);
  owner->SetSelectionStart(Clamp(owner, OldCaretPos));
}

void UndoableDelete::Redo() {
  IEditor* owner = Owner();
  if (!owner) return;
  owner->PrivateRemove(Offset, CodePoints(Text), true);
  owner->SetSelectionStart(Clamp(owner, owner->CaretPos()));
}

}  // namespace DerizeVizo
