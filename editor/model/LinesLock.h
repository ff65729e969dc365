#pragma once

// A scoped lock on an editor's line table. Making one enters the table's
// re-entrant LinesLock (creating it when the field is empty); destroying it
// leaves the very lock it entered, even if the editor has since dropped the
// field. The editor holds one around every change of its text and while it
// paints; the highlighter while it works on lines.

#include <memory>
#include <mutex>

namespace DerizeVizo {

class IEditor;
class LineManager;

class LinesLock {
 public:
  // Fails with NilObjectException for no editor or an editor without a line table.
  explicit LinesLock(IEditor* editor);
  explicit LinesLock(const std::shared_ptr<LineManager>& lines);
  ~LinesLock();
  LinesLock(const LinesLock&) = delete;
  LinesLock& operator=(const LinesLock&) = delete;

 private:
  void Enter(const std::shared_ptr<LineManager>& lines);

  std::shared_ptr<LineManager> mLineMgr;
  std::shared_ptr<std::recursive_mutex> mSection;
};

}  // namespace DerizeVizo
