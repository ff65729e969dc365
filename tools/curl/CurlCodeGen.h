#pragma once

#include "tools/rest/CurlCommand.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Writes one HTTP request as code that sends it, in nine languages. Every
// value of the request reaches the code only through a quoting function of
// the target language, so no value can end its literal early.
namespace CurlCodeGen {

// Index 0 to 8 in LanguageNames order; any other index gives "". A bare
// request record converts to a command without extras.
QString Generate(const CurlCommand& command, qint64 language);
// What of the command the code of a language does not carry: the options
// the reader left out, then what that language's client cannot do.
QStringList NotCarried(const CurlCommand& command, qint64 language);
QStringList LanguageNames();
// The code editors' syntax language of an output; "text" for none.
QString HighlightFor(qint64 language);

QStringList HeaderPairs(const RestSpec& spec, bool includeContentType);
// Name and value, each trimmed, split at the first colon.
QStringList SplitHeader(const QString& line);

QString DoubleQuoted(const QString& text);
QString SingleQuoted(const QString& text);
QString SingleQuotedPS(const QString& text);
QString SwiftQuoted(const QString& text);
QString XojoString(const QString& text);

QString GenJavaScript(const CurlCommand& command);
QString GenPython(const CurlCommand& command);
QString GenPHP(const CurlCommand& command);
QString GenGo(const CurlCommand& command);
QString GenCSharp(const CurlCommand& command);
QString GenJava(const CurlCommand& command);
QString GenSwift(const CurlCommand& command);
QString GenXojo(const CurlCommand& command);
QString GenPowerShell(const CurlCommand& command);

}  // namespace CurlCodeGen
