#pragma once

#include "tools/rest/RestSpec.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Writes one HTTP request as code that sends it, in nine languages. Every
// value of the request reaches the code only through a quoting function of
// the target language, so no value can end its literal early.
namespace CurlCodeGen {

// Index 0 to 8 in LanguageNames order; any other index gives "".
QString Generate(const RestSpec& spec, qint64 language);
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

QString GenJavaScript(const RestSpec& spec);
QString GenPython(const RestSpec& spec);
QString GenPHP(const RestSpec& spec);
QString GenGo(const RestSpec& spec);
QString GenCSharp(const RestSpec& spec);
QString GenJava(const RestSpec& spec);
QString GenSwift(const RestSpec& spec);
QString GenXojo(const RestSpec& spec);
QString GenPowerShell(const RestSpec& spec);

}  // namespace CurlCodeGen
