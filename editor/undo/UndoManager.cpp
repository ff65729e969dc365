/*
 * Moves actions between the undo and redo stacks and replays them. All four Undo and Redo calls
 * end in Replay, which raises Undoing around each action so that Push drops whatever the action
 * tries to record. The dirty counter changes only as an action joins a stack, or when it is set
 * back to zero.
 */
#include "editor/undo/UndoManager.h"

#include <utility>

namespace UndoDeck {

namespace {

// One refresher serves all managers; it is built on first use.
std::function<void()>& MenuRefresher() {
  static std::function<void()> refresher;
  return refresher;
}

// Raises Undoing for one replayed action and lowers it again however the
// action ends: an action that throws must not leave every later push
// dropped.
class UndoingScope {
 public:
  explicit UndoingScope(bool& flag) : mFlag(flag) { mFlag = true; }
  // Lowers the flag outright rather than restoring its earlier value, so scopes must not nest.
  ~UndoingScope() { mFlag = false; }
  UndoingScope(const UndoingScope&) = delete;
  UndoingScope& operator=(const UndoingScope&) = delete;

 private:
  bool& mFlag;
};

}  // namespace

UndoManager::UndoManager() { mEnabled = true; }

void UndoManager::SetMenuRefresher(std::function<void()> refresher) { MenuRefresher() = std::move(refresher); }

void UndoManager::RefreshMenuBar() {
  if (MenuRefresher()) MenuRefresher()();
}

void UndoManager::AddActionToUndoStack(const ActionPtr& action) {
  UndoStack.push_back(action);
  ++UndoStackIndex;
}

void UndoManager::AddActionToRedoStack(const ActionPtr& action) {
  RedoStack.push_back(action);
  --UndoStackIndex;
}

void UndoManager::Push(const ActionPtr& action) {
  if (Undoing || !mEnabled || !action) return;
  AddActionToUndoStack(action);
  RedoStack.clear();
  RefreshMenuBar();
}

void UndoManager::Undo() {
  if (!CanUndo()) return;
  Undo(UndoStack.back()->EventID());
}

void UndoManager::Redo() {
  if (!CanRedo()) return;
  Redo(RedoStack.back()->EventID());
}

void UndoManager::Undo(qint64 eventID) { Replay(eventID, false); }

void UndoManager::Redo(qint64 eventID) { Replay(eventID, true); }

// With ids 7, 5, 5 on the stack, Undo(5) replays two steps and stops at 7. An id that differs from
// the newest step's replays nothing.
void UndoManager::Replay(qint64 eventID, bool redo) {
  std::vector<ActionPtr>& from = redo ? RedoStack : UndoStack;
  const auto more = [this, redo] { return redo ? CanRedo() : CanUndo(); };
  if (!more()) return;
  for (;;) {
    bool matched = false;
    {
      UndoingScope scope(Undoing);
      // This copy keeps the action alive once it is popped.
      ActionPtr top = from.back();
      if (top->EventID() == eventID) {
        from.pop_back();
        if (redo) {
          AddActionToUndoStack(top);
          top->Redo();
        } else {
          AddActionToRedoStack(top);
          top->Undo();
        }
        matched = true;
      }
    }
    // Asking more() again each time keeps back() off an empty stack, even if the action itself
    // called Reset.
    if (eventID == 0 || !more() || !matched) break;
  }
  RefreshMenuBar();
}

void UndoManager::Reset() {
  UndoStack.clear();
  RedoStack.clear();
  UndoStackIndex = 0;
  Undoing = false;
  RefreshMenuBar();
}

}  // namespace UndoDeck
