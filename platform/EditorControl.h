#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the shell needs of a code editor, whichever class implements it. The
// editor widget derives from QWidget (through its scroll area) and from this
// interface; ToolView and the Edit menu find it with
// dynamic_cast<EditorControl*>(widget).
class EditorControl {
 public:
  virtual ~EditorControl() = default;

  // The editor as a widget (for focus and geometry).
  virtual QWidget* EditorWidget() = 0;

  // Scrolls to the first line and the left edge, recomputing the horizontal
  // range for the current text, and repaints; text, caret and selection stay.
  virtual void ResetScroll() = 0;

  // Called with the local path of the first dropped item when a drop's
  // first item is a file; the editor then does nothing else with that drop.
  // A drop whose first item is text (no file) is inserted by the editor and
  // does not call the handler. An empty function removes the handler, after
  // which dropped files are not taken.
  virtual void SetFileDropHandler(std::function<void(const QString& path)> handler) = 0;

  // The Edit menu's commands, acting on the editor's own text and selection
  // as its keyboard shortcuts do; each records one undoable step.
  virtual void Cut() = 0;        // selection to the clipboard, then removed
  virtual void Copy() = 0;       // selection to the clipboard
  virtual void Paste() = 0;      // clipboard text replaces the selection
  virtual void Clear() = 0;      // removes the selection ("Delete")
  virtual void SelectAll() = 0;  // selects the whole text
  virtual void Undo() = 0;       // undoes the last step
  virtual void Redo() = 0;       // redoes the last undone step

  // Whether each command would do something now; the menu enables from these.
  virtual bool CanCut() const = 0;        // a selection exists and the text is editable
  virtual bool CanCopy() const = 0;       // a selection exists
  virtual bool CanPaste() const = 0;      // editable and the clipboard holds text
  virtual bool CanClear() const = 0;      // a selection exists and the text is editable
  virtual bool CanSelectAll() const = 0;  // the text is not empty
  virtual bool CanUndo() const = 0;       // there is a step to undo
  virtual bool CanRedo() const = 0;       // there is a step to redo
};
