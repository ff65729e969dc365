#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Credentials taken out of the line- and pair-shaped parts of a request,
// each read by its own syntax and judged by the one name rule
// (Credentials.h). What is not a credential stays exactly as written.
namespace Credentials {

// The URL without what it holds of credentials: "user:pass@" before the
// host is dropped, and the value of every query or fragment parameter whose
// name is a credential is emptied ("?api_key=&q=1"); parameters are
// separated by "&" or ";". The URL may lack its scheme.
QString WithoutUrlCredentials(const QString& url);

// Header text with every credential header turned into a comment line that
// is never sent: "# Authorization: (not saved)", or "# <Name>: (not saved)"
// for another name. A line that begins with a space or a tab continues the
// header line above it (a folded header), so the continuations of a
// credential header go with it. Lines already turned off with "#" are
// judged too, as they may still hold a secret. Line ends become LF.
QString WithoutHeaderCredentials(const QString& headers);

// A form body: name=value pairs separated by "&" or line ends (an encoded
// one-line form and key=value lines alike; names compared as written and
// percent-decoded). A credential field keeps its name and "=".
QString WithoutFormCredentials(const QString& body);

// Free text: every "name=value" in it (white space allowed around "=")
// whose name is a credential loses its value: up to its closing quote when
// it begins with one, otherwise the rest of its line up to an "&".
QString WithoutTextCredentials(const QString& text);

// A multipart body: the content of every part whose Content-Disposition
// name is a credential is emptied, its headers and the boundaries kept. The
// boundary comes from the content type ("multipart/form-data;
// boundary=..."), or from the body's first line that begins with "--".
// Nothing when the body holds no boundary line.
std::optional<QString> WithoutMultipartCredentials(const QString& body, QStringView contentType);

}  // namespace Credentials
