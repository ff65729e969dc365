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

// A removal made in an editor: the removed text, the line attribute records
// of the lines it covered and the caret before the removal. Holds the editor
// weakly, like UndoableReplace.
class UndoableDelete : public UndoDeck::UndoableAction {
 public:
  UndoableDelete(Editor* owner, qint64 offset, qint64 length, const QString& text,
                 std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos, qint64 eventID,
                 const QString& description);

  QString Description() const override { return mDescription; }
  void SetDescription(const QString& description) override { mDescription = description; }
  qint64 EventID() const override { return EventDesc; }
  void SetEventID(qint64 eventID) override { EventDesc = eventID; }
  void Redo() override;
  void Undo() override;

 protected:
  IEditor* Owner() const;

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
