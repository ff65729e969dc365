#pragma once

#include "editor/undo/UndoableAction.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace UndoDeck {

// An undo stack and a redo stack of actions, undone and redone in groups
// that share an event id, with a dirty counter (pushes and redos minus
// undos since the last clean point) and two switches: Enabled, and the
// Undoing flag that is raised while an action replays so that the owner
// does not record the edits that undoing itself makes.
//
// After every change of the stacks a user could see, the manager asks the
// application to bring its menu items up to date (SetMenuRefresher).
class UndoManager {
 public:
  using ActionPtr = std::shared_ptr<UndoableAction>;

  UndoManager();
  virtual ~UndoManager() = default;

  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }

  bool CanUndo() const { return mEnabled && !UndoStack.empty(); }
  bool CanRedo() const { return mEnabled && !RedoStack.empty(); }
  ActionPtr NextUndo() const { return CanUndo() ? UndoStack.back() : nullptr; }
  ActionPtr NextRedo() const { return CanRedo() ? RedoStack.back() : nullptr; }

  virtual bool IsDirty() const { return UndoStackIndex != 0; }
  virtual bool IsUndoing() const { return Undoing; }

  virtual void Push(const ActionPtr& action);
  virtual void Undo();
  virtual void Undo(qint64 eventID);
  virtual void Redo();
  virtual void Redo(qint64 eventID);
  virtual void Reset();
  virtual void ResetDirtyFlag() { UndoStackIndex = 0; }

  // Sizes of the two stacks, for tests and diagnostics.
  std::size_t UndoCount() const { return UndoStack.size(); }
  std::size_t RedoCount() const { return RedoStack.size(); }
  qint64 DirtyCounter() const { return UndoStackIndex; }

  // The application's "bring the menu bar up to date"; none by default.
  static void SetMenuRefresher(std::function<void()> refresher);

 protected:
  virtual void AddActionToRedoStack(const ActionPtr& action);
  virtual void AddActionToUndoStack(const ActionPtr& action);

  std::vector<ActionPtr> RedoStack;
  bool Undoing = false;
  std::vector<ActionPtr> UndoStack;
  qint64 UndoStackIndex = 0;

 private:
  static void RefreshMenuBar();
  // Plays the newest steps of one event (every step of event 0 stands alone)
  // from one stack, moving each to the other stack first.
  void Replay(qint64 eventID, bool redo);

  bool mEnabled = false;
};

}  // namespace UndoDeck
