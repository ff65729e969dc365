#include "editor/control/Editor.h"
#include "editor/control/UndoableDelete.h"
#include "editor/control/UndoableReplace.h"
#include "editor/model/LineManager.h"

#include <algorithm>
#include <utility>

namespace DerizeVizo {

namespace {

std::int64_t CodePoints(const QString& s) { return s.toUcs4().size(); }

std::int64_t Clamp(IEditor* owner, std::int64_t offset) {
  return std::min(owner->TextLength(), std::max<std::int64_t>(0, offset));
}

}  // namespace

UndoableReplace::UndoableReplace(Editor* owner, std::int64_t offset, std::int64_t length, const QString& originalText,
                                 const QString& text, std::vector<TextLineAttributesPtr> attrs,
                                 std::int64_t oldCaretPos, std::int64_t eventID, const QString& description)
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

UndoableDelete::UndoableDelete(Editor* owner, std::int64_t offset, std::int64_t length, const QString& text,
                               std::vector<TextLineAttributesPtr> attrs, std::int64_t oldCaretPos,
                               std::int64_t eventID, const QString& description)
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
