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

// An insertion or replacement made in an editor: where, what the range held
// before and what took its place, the line attribute records of the lines
// it covered, and the caret before the change. Replays through the editor's
// own editing operations; holds the editor weakly, so a step that outlives
// its editor does nothing.
class UndoableReplace : public UndoDeck::UndoableAction {
 public:
  UndoableReplace(Editor* owner, std::int64_t offset, std::int64_t length, const QString& originalText,
                  const QString& text, std::vector<TextLineAttributesPtr> attrs, std::int64_t oldCaretPos,
                  std::int64_t eventID, const QString& description);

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
  QString OriginalText;
  QPointer<Editor> Reference;
  QString Text;

 private:
  QString mDescription;
};

}  // namespace DerizeVizo
