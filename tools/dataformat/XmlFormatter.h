#pragma once

#include "tools/dataformat/XmlToken.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A lexical XML formatter: it splits the text into tokens, checks that end
// tags close start tags in order, and writes the tokens again, indented or
// minified. It validates nothing else (names, entities, a single root).
// Format does all three in one pass over the text, writing into one string
// as it goes; Tokenize and Validate give the stages' results on their own.
//
// Malformed input raises nothing: Format returns the empty string and
// ErrorMessage gives the sentence of the first fault. Format empties the
// message before each run, so one object serves many runs.
class XmlFormatter {
 public:
  virtual ~XmlFormatter() = default;

  // The first fault of the last Format run; empty when it succeeded.
  virtual QString ErrorMessage() const;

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
  QString mError;
};
