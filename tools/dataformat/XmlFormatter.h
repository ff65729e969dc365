#pragma once

#include "tools/dataformat/XmlToken.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// A lexical XML formatter: it splits the text into tokens, checks that end
// tags close start tags in order, and writes the tokens again, indented or
// minified. Format does this in one pass over the text, writing into one
// string as it goes; Tokenize and Validate give the stages' results on their
// own.
//
// Text it cannot lay out (a construct never closed, a tag without a name, end
// tags out of order) raises nothing: Format returns the empty string and
// ErrorMessage gives the sentence of the first fault. Text it can lay out is
// formatted, and in the same pass checked against the rest of XML's
// well-formedness rules (a single root, names, attributes, references,
// characters): WellFormedFault names the first rule it breaks. Format empties
// both before each run, so one object serves many runs.
//
// Pretty-printing indents at most kMaxIndentDepth levels: the indentation of
// every line is written out, so deeper nesting would cost memory with the
// square of its depth for text no one reads. A start tag that would open a
// deeper level is a fault of its own (after the tokenizer's, before the
// nesting faults that come later in the text); minifying has no limit.
class XmlFormatter {
 public:
  static constexpr qint64 kMaxIndentDepth = 100;

  virtual ~XmlFormatter() = default;

  // Format asks `cancelled` now and then, from the thread it runs on; once
  // it answers true, Format stops and returns the empty string with the
  // message "Cancelled.".
  void SetCancel(std::function<bool()> cancelled);

  // The first fault of the last Format run; empty when it succeeded.
  virtual QString ErrorMessage() const;
  // Of the last Format run that succeeded: the first well-formedness rule its
  // text breaks, as a sentence with its line; empty for well-formed XML.
  QString WellFormedFault() const;

  // CR LF and lone CR line ends are read as LF before anything else, so fault
  // lines are right whichever way the text was entered. Output lines end
  // with LF; minify writes no line breaks between items.
  virtual QString Format(const QString& text, const QString& indentUnit, bool minify, bool oneAttributePerLine,
                         bool removeComments);

  // The two checking stages, open for their own tests. Tokenize stops at the
  // first construct that is never closed or a tag without a name, sets the
  // message and returns the tokens read before it. Validate sets the message
  // of the first nesting fault and returns false.
  QList<XmlToken> Tokenize(const QString& text);
  bool Validate(const QList<XmlToken>& tokens);

  // The attribute part of a tag as a list of "name=value" (quotes kept as
  // written) or bare names, without the white space around "=".
  static QStringList NormalizeAttributes(QStringView text);

  // Only space, tab, LF and CR; a no-break space is text.
  static bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

 private:
  QString Cancel();

  QString mError;
  QString mWellFormedFault;
  std::function<bool()> mCancelled;
};
