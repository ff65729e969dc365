#pragma once

#include "editor/control/EditorUndoStep.h"

namespace DerizeVizo {

// An insertion or replacement made in an editor: where, what the range held
// before (OriginalText) and what took its place (Text). Replays through the
// editor's own editing operations.
class UndoableReplace : public EditorUndoStep {
 public:
  UndoableReplace(Editor* owner, qint64 offset, qint64 length, const QString& originalText, const QString& text,
                  std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos, qint64 eventID,
                  const QString& description);

  void Redo() override;
  void Undo() override;

 protected:
  QString OriginalText;
};

}  // namespace DerizeVizo
