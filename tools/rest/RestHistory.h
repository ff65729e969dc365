#pragma once

#include "tools/rest/RestSpec.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The REST Client's history of sent requests: a compact JSON array of
// request records, newest first, at most 25, kept as one settings string.
// No secret is ever written: passwords, tokens, Authorization,
// Proxy-Authorization and Cookie header lines, and credentials in the URL
// are dropped before a record is stored.
namespace RestHistory {

inline constexpr int kLimit = 25;
inline constexpr char kSettingsKey[] = "restHistory";
inline constexpr char kRemovedHeader[] = "# Authorization: (not saved)";

// The request as it may be stored.
QJsonObject Record(const RestSpec& spec);

// The entries of a stored text; anything unreadable, and elements that are
// not objects, read as nothing.
QJsonArray Load(const QString& stored);

// The stored text after sending `spec`: its record first, every earlier
// entry with the same method, URL and body (letter case ignored, as stored)
// removed, cut to kLimit.
QString Add(const QString& stored, const RestSpec& spec);

// The menu text of an entry: method, two spaces, URL; at most 60
// characters, a longer one cut to 59 and "…".
QString RowText(const QJsonObject& entry);

}  // namespace RestHistory
