#pragma once

#include "editor/control/EditorUndoStep.h"

namespace DerizeVizo {

// A removal made in an editor: the removed text (Text), the line attribute
// records of the lines it covered and the caret before the removal.
class UndoableDelete : public EditorUndoStep {
 public:
  UndoableDelete(Editor* owner, qint64 offset, qint64 length, const QString& text,
                 std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos, qint64 eventID,
                 const QString& description);

  void Redo() override;
  void Undo() override;
};

}  // namespace DerizeVizo
