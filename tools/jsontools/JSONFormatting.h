#pragma once

// What the JSON Formatter computes from its input and options: the written
// JSON and a summary, or the parse error with its report; and the score that
// tells "Paste and Detect" the text is JSON.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace JSONFormatting {

enum class Layout { TwoSpaces, FourSpaces, Tab, Minify };

// The indent unit the writer repeats per level; empty for Minify.
const char* IndentUnit(Layout layout);

struct Options {
  Layout layout = Layout::FourSpaces;
  bool sortKeys = false;
  bool lenient = false;
  // Valid output is left as its UTF-8 bytes (Result::utf8, output empty),
  // for a caller that stores it as it likes without a UTF-16 copy.
  bool keepUtf8 = false;
};

struct Result {
  enum class State { Empty, Valid, Error };
  State state = State::Empty;
  QString output;
  QByteArray utf8;
  QString status;
  // The error's position in characters of the input (the editor's unit).
  qint64 errorChar = 0;
};

// Parses the input (untrimmed; an editor's text comes as its document, CodeEditors::DocumentText) and writes it back.
// Leniently read control characters are written escaped, so valid output is
// always strict JSON.
Result Reformat(const QString& input, const Options& options);

// 90 for an object or array (after trimming) that parses strictly, 25 for
// one that does not, 0 for any other text. A text longer than
// kDetectParseLimit characters is judged by its first kDetectParseLimit
// characters (cut where a value is about to start) and its last character:
// an error further on is left for the formatter to report.
qint64 Detect(const QString& text);

inline constexpr qsizetype kDetectParseLimit = qsizetype(2) << 20;

}  // namespace JSONFormatting
