#pragma once

#include "tools/rest/CurlCommand.h"
#include "tools/rest/RestSpec.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Stateless helpers beside RestSpec: the one reader of cURL command lines in
// the program (the REST Client and cURL to Code both use it) and the reason
// phrases of HTTP status codes.
namespace RestSupport {

// Words of a command line as bash reads them (ShellWords), after CR LF and
// CR line ends become LF.
QStringList TokenizeShell(const QString& commandLine);

// "curl" alone or "curl " first, in any letter case, after an optional "$ "
// prompt and surrounding white space.
bool LooksLikeCurl(const QString& text);

// An http or https address alone: no spaces, one line. `trimmed` is the
// text with surrounding white space removed.
bool IsBareUrl(QStringView trimmed);

// A cURL command read the way curl reads it, or nothing when the text is not
// one: options against curl's own table (short ones may share a dash and
// take the rest of their word as the value), -G data in the query, -F
// fields, data sent as a form unless a content type is given. Files are
// never read; what the request cannot carry is listed in `leftOut`.
std::optional<CurlCommand> ReadCurl(const QString& commandLine);

// The request of ReadCurl.
std::optional<RestSpec> ParseCurl(const QString& commandLine);

// What a request form offering only `methods` (in capitals) leaves out of a
// command it imports: the options ReadCurl leaves out, then what the form
// cannot hold. A method it does not offer becomes GET, and GET sends no
// body; a method is sent in capitals; there is no multipart form.
QStringList NotImported(const CurlCommand& command, const QStringList& methods);
// What a command leaves out, as a status names it: the first five different
// items, then how many more there are ("and 12 more"), so that a command of
// a million options gives a short line.
QString NotCarriedText(const QStringList& items);

// True when a line, trimmed and lower-cased, starts with the name and ":"
// (an empty value counts).
bool HasHeader(const QStringList& lines, const QString& name);

// The reason phrase of a status code, or empty for a code not in the table.
QString StatusText(qint64 code);

}  // namespace RestSupport
