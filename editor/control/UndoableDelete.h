#pragma once

#include "editor/model/TextLineAttributes.h"
#include "editor/undo/UndoableAction.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

namespace DerizeVizo {

class Editor;
class IEditor;

// A removal made in an editor: the removed text, the line attribute records
// of the lines it covered and the caret before the removal. Holds the editor
// weakly, like UndoableReplace.
class UndoableDelete : public UndoDeck::UndoableAction {
 public:
  UndoableDelete(Editor* owner, std::int64_t offset, std::int64_t length, const QString& text,
                 std::vector<TextLineAttributesPtr> attrs, std::int64_t oldCaretPos, std::int64_t eventID,
                 const QString& description);

  QString Description() const override { return mDescription; }
  void SetDescription(const QString& description) override { mDescription = description; }
  std::int64_t EventID() const override { return EventDesc; }
  void SetEventID(std::int64_t eventID) override { EventDesc = eventID; }
  void Redo() override;
  void Undo() override;

 protected:
  IEditor* Owner() const;

  std::vector<TextLineAttributesPtr> Attrs;
  std::int64_t EventDesc = 0;
  std::int64_t Length = 0;
  std::int64_t Offset = 0;
  std::int64_t OldCaretPos = 0;
  QPointer<Editor> Reference;
  QString Text;

 private:
  QString mDescription;
};

}  // namespace DerizeVizo
