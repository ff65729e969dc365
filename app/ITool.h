#pragma once

#include <QString>
#include <QtGlobal>

class ToolView;

// What the shell (registry, menus, sidebar, main window, Paste and Detect)
// knows of a tool. Every tool derives from ToolBase, which implements it.
class ITool {
 public:
  virtual ~ITool() = default;

  // The tool's group, one of the twelve categories ("Encoding", "JSON", ...).
  virtual QString Category() const = 0;
  // A new view of the tool, not yet embedded anywhere; the caller owns it.
  // Null when the tool has no view.
  virtual ToolView* CreateView() = 0;
  // One sentence about the tool, shown in the main window's header.
  virtual QString Description() const = 0;
  // How well `text` suits the tool: 0 not at all, larger is better. Paste
  // and Detect takes the highest score of at least 20. A big text is scored
  // on a worker thread: Detect reads only the text and what never changes.
  virtual qint64 Detect(const QString& text) const = 0;
  // One to three characters drawn on the tool's badge.
  virtual QString IconText() const = 0;
  // Search words separated by single spaces.
  virtual QString Keywords() const = 0;
  // Hands `text` to the tool's view (nothing when `view` is null).
  virtual void ReceiveText(ToolView* view, const QString& text) = 0;
  // The tool's unique display name; it identifies the tool everywhere.
  virtual QString ToolName() const = 0;
};
