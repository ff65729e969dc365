#pragma once

#include "tools/rest/RestSpec.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The REST Client's history of sent requests: a compact JSON array of
// request records, newest first, at most 25, kept as one settings string.
// No secret is ever written: passwords, tokens, the values of credential
// headers (Authorization, Cookie, keys, tokens, secrets; see Credentials.h),
// the credentials of the URL, the credential fields of a form body and the
// credential members of a JSON body, at any depth, are dropped before a
// record is stored. A body is kept up to kBodyLimit bytes, so the settings
// file stays small; a JSON body is cleaned before it is cut.
//
// Entries are compared as stored, so two requests that differ only in a
// secret (a password in the JSON body, say) are one entry.
namespace RestHistory {

inline constexpr int kLimit = 25;
inline constexpr char kSettingsKey[] = "restHistory";
inline constexpr char kRemovedHeader[] = "# Authorization: (not saved)";
inline constexpr qsizetype kBodyLimit = 4096;
// Ends a body cut at kBodyLimit bytes.
inline constexpr char kBodyCut[] = "\n[cut: the history keeps the first 4 KB of a body]";

// The request as it may be stored.
QJsonObject Record(const RestSpec& spec);

// The entries of a stored text; anything unreadable, and elements that are
// not objects, read as nothing.
QJsonArray Load(const QString& stored);

// The stored text after sending `spec`: its record first, every earlier
// entry with the same method, URL and body (letter case ignored, as stored)
// removed, cut to kLimit. Earlier entries are cleaned as a new record is,
// so a history written before a rule existed loses its secrets too.
QString Add(const QString& stored, const RestSpec& spec);

// The menu text of an entry: method, two spaces, URL; at most 60
// characters, a longer one cut to 59 and "…".
QString RowText(const QJsonObject& entry);

}  // namespace RestHistory
