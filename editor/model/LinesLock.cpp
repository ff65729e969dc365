/*
 * Holds a line table's re-entrant mutex from construction to destruction. Both constructors go
 * through Enter, which throws before anything is locked when there is no table.
 */
#include "editor/model/LinesLock.h"

#include "editor/model/Exceptions.h"
#include "editor/model/IEditor.h"
#include "editor/model/LineManager.h"

namespace DerizeVizo {
namespace {
std::mutex gFieldMutex;  // guards making the table's critical section
}

LinesLock::LinesLock(IEditor* editor) {
  if (!editor) throw NilObjectException(QStringLiteral("A lines lock needs an editor."));
  Enter(editor->PrivateLines());
}

LinesLock::LinesLock(const std::shared_ptr<LineManager>& lines) { Enter(lines); }

void LinesLock::Enter(const std::shared_ptr<LineManager>& lines) {
  if (!lines) throw NilObjectException(QStringLiteral("The editor has no line table to lock."));
  std::shared_ptr<std::recursive_mutex> section;
  {
    std::lock_guard lock(gFieldMutex);
    if (!lines->LinesLock) lines->LinesLock = std::make_shared<std::recursive_mutex>();
    section = lines->LinesLock;
  }
  // Waited for only after gFieldMutex is released, so a thread held up by one busy table does not
  // stop others from locking theirs.
  section->lock();
  mSection = std::move(section);
  mLineMgr = lines;
}

LinesLock::~LinesLock() {
  if (mSection) mSection->unlock();
}

}  // namespace DerizeVizo
