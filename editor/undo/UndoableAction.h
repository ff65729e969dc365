#pragma once

#include <QString>

#include <QtGlobal>

namespace UndoDeck {

// One recorded step. The manager sees a step only through these six
// operations; what a step changes, and how it holds its target, is its own.
// Steps that share a non-zero event id are undone and redone as one group;
// id 0 makes a group of one.
class UndoableAction {
 public:
  virtual ~UndoableAction() = default;

  virtual QString Description() const = 0;
  virtual void SetDescription(const QString& description) = 0;
  virtual qint64 EventID() const = 0;
  virtual void SetEventID(qint64 eventID) = 0;
  virtual void Redo() = 0;
  virtual void Undo() = 0;
};

}  // namespace UndoDeck
