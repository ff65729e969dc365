#pragma once

#include "editor/model/TextLineAttributes.h"
#include "editor/undo/UndoableAction.h"

#include <QPointer>
#include <QString>

#include <QtGlobal>
#include <vector>

namespace DerizeVizo {

class Editor;
class IEditor;

// What every undo step of an editor keeps: where the change was, the line
// attribute records of the lines it covered, the caret before it, its event
// and description. Holds the editor weakly, so a step that outlives its
// editor does nothing.
class EditorUndoStep : public UndoDeck::UndoableAction {
 public:
  QString Description() const override { return mDescription; }
  void SetDescription(const QString& description) override { mDescription = description; }
  qint64 EventID() const override { return EventDesc; }
  void SetEventID(qint64 eventID) override { EventDesc = eventID; }

 protected:
  EditorUndoStep(Editor* owner, qint64 offset, qint64 length, const QString& text,
                 std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos, qint64 eventID,
                 const QString& description);

  IEditor* Owner() const;
  // After an undo has put the old text back: the lines' attribute records
  // and the caret as they were before the change.
  void PutBack(IEditor* owner) const;
  // After a redo: the caret stays where the editing left it, inside the text.
  static void KeepCaret(IEditor* owner);

  std::vector<TextLineAttributesPtr> Attrs;
  qint64 EventDesc = 0;
  qint64 Length = 0;
  qint64 Offset = 0;
  qint64 OldCaretPos = 0;
  QPointer<Editor> Reference;
  QString Text;

 private:
  QString mDescription;
};

}  // namespace DerizeVizo
