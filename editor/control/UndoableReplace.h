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

// An insertion or replacement made in an editor: where, what the range held
// before and what took its place, the line attribute records of the lines
// it covered, and the caret before the change. Replays through the editor's
// own editing operations; holds the editor weakly, so a step that outlives
// its editor does nothing.
class UndoableReplace : public UndoDeck::UndoableAction {
 public:
  UndoableReplace(Editor* owner, qint64 offset, qint64 length, const QString& originalText,
                  const QString& text, std::vector<TextLineAttributesPtr> attrs, qint64 oldCaretPos,
                  qint64 eventID, const QString& description);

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
  QString OriginalText;
  QPointer<Editor> Reference;
  QString Text;

 private:
  QString mDescription;
};

}  // namespace DerizeVizo
