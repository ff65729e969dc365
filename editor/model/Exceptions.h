#pragma once

// The failures of the editor's model. Each carries one sentence; the problem
// dialog shows the class name beside it. Callers that can test for a refusal
// get a plain false or -1 instead.

#include <QString>

#include <stdexcept>

namespace DerizeVizo {

class EditorException : public std::runtime_error {
 public:
  explicit EditorException(const QString& message) : std::runtime_error(message.toStdString()), mMessage(message) {}
  const QString& Message() const { return mMessage; }

 private:
  QString mMessage;
};

// A position outside the text or a list.
class OutOfBoundsException : public EditorException {
 public:
  using EditorException::EditorException;
};

// Text in an encoding the buffer cannot store.
class UnsupportedFormatException : public EditorException {
 public:
  using EditorException::EditorException;
};

// An operation that the present state does not allow.
class UnsupportedOperationException : public EditorException {
 public:
  using EditorException::EditorException;
};

// Bad input: a malformed definition, theme or argument.
class InvalidArgumentException : public EditorException {
 public:
  using EditorException::EditorException;
};

// A member access on a missing object.
class NilObjectException : public EditorException {
 public:
  using EditorException::EditorException;
};

// A fault found while running, such as a definition that cannot be tokenized.
class RuntimeException : public EditorException {
 public:
  using EditorException::EditorException;
};

}  // namespace DerizeVizo
