#pragma once

// The engine's two exception classes.
//
// MKException is an internal error of the Markdown engine. It carries a
// sentence and reaches the caller of DuvavozeZiz::ToHTML: nothing inside the
// engine catches it. Errors that would otherwise be undefined behaviour (a
// missing object, an index out of range, a node of the wrong class) are
// checked and raised as MKException too.
//
// MKEdgeCase is the block parser's private signal that a paragraph cannot
// become a setext heading; it never leaves the block parser.

#include <QString>

#include <stdexcept>

namespace DuvavozeZiz {

class MKException : public std::runtime_error {
 public:
  explicit MKException(const QString& message);

  QString Message() const { return mMessage; }

 private:
  QString mMessage;
};

class MKEdgeCase : public std::runtime_error {
 public:
  MKEdgeCase();
};

}  // namespace DuvavozeZiz
