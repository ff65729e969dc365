#pragma once

#include "tools/rest/RestSpec.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Stateless helpers beside RestSpec: the one reader of cURL command lines in
// the program (the REST Client and cURL to Code both use it) and the reason
// phrases of HTTP status codes.
namespace RestSupport {

// Words of a command line after shell quoting: single and double quotes,
// backslash escapes, $'...' (taken literally) and backslash-newline
// continuations, which become a space even inside quotes. An open quote runs
// to the end; nothing is ever reported.
QStringList TokenizeShell(const QString& commandLine);

// "curl" alone or "curl " first, in any letter case, after an optional "$ "
// prompt and surrounding white space.
bool LooksLikeCurl(const QString& text);

// An http or https address alone: no spaces, one line. `trimmed` is the
// text with surrounding white space removed.
bool IsBareUrl(QStringView trimmed);

// A new request read from a cURL command, or nothing when the text is not
// one. Options the reader does not know are ignored; files are never read.
std::optional<RestSpec> ParseCurl(const QString& commandLine);

// True when a line, trimmed and lower-cased, starts with the name and ":"
// (an empty value counts).
bool HasHeader(const QStringList& lines, const QString& name);

// The reason phrase of a status code, or empty for a code not in the table.
QString StatusText(qint64 code);

}  // namespace RestSupport
