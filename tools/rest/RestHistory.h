#pragma once

#include "tools/rest/RestSpec.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The REST Client's history of sent requests: a compact JSON array of
// request records, newest first, at most 25, kept as one settings string.
// No secret is ever written: passwords, tokens, credential headers (and
// their folded lines), the credentials of the URL, and the credential
// values of the body, read by its own syntax (JSON, also as written by
// hand, XML, multipart, form and name=value text), are taken out before a
// record is stored, by the one cleaner (tools/cleaner/RequestCleaner.h),
// which changes nothing but the secret itself: every other value, and
// everything around a secret, stays as it was sent. A body of the JSON or form kind that looks
// like JSON or XML but cannot be read is not stored (kBodyNotSaved stands in
// its place, and kBodyTagKey tells such bodies apart); a body of the text
// kind that cannot be read so is stored as text, its name=value pairs
// cleaned. A body is kept up to kBodyLimit bytes, so the settings file stays
// small; it is cleaned before it is cut, and cleaning stops where the cut
// falls, so a large body costs no more than its scan.
//
// Every entry is bounded (kEntryLimit): the URL and the headers are kept
// up to kUrlLimit and kHeadersLimit bytes of their stored JSON form
// (counted as written: a lone surrogate is a six-byte escape), each
// cut one with a visible marker, every other text up to kFieldLimit, and
// only the members a request record has are kept, so no request can push
// the settings file past its limit.
//
// Entries are compared as stored, so two requests that differ only in a
// secret (a password in the JSON body, say) are one entry, and requests
// that differ in anything else are two. What is stored, read back and
// stored again is the same entry: every text reads back as written (a
// U+FEFF that begins one is written escaped), a body that was not saved
// keeps its tag, and cleaning a clean entry changes nothing.
namespace RestHistory {

inline constexpr int kLimit = 25;
inline constexpr char kSettingsKey[] = "restHistory";
inline constexpr char kRemovedHeader[] = "# Authorization: (not saved)";
inline constexpr qsizetype kBodyLimit = 4096;
// Ends a body cut at kBodyLimit bytes.
inline constexpr char kBodyCut[] = "\n[cut: the history keeps the first 4 KB of a body]";
// The most one stored entry takes in the settings file, in bytes of its
// compact JSON form.
inline constexpr qsizetype kEntryLimit = 65536;
inline constexpr qsizetype kUrlLimit = 16384;
inline constexpr qsizetype kHeadersLimit = 16384;
inline constexpr qsizetype kFieldLimit = 256;
// End a URL and headers cut at their limits; the headers' marker is a
// comment line, which is never sent.
inline constexpr char kUrlCut[] = " [cut: the history keeps the first 16 KB of a URL]";
inline constexpr char kHeadersCut[] = "\n# [cut: the history keeps the first 16 KB of the headers]";
// Stands for a body whose secrets could not be found.
inline constexpr char kBodyNotSaved[] = "(body not saved: it could not be read to leave out its passwords and tokens)";
// Beside kBodyNotSaved: a keyed digest of the body that was not saved, so
// that two such requests are one entry only when their bodies are the same.
// Its key lives only as long as the process, so nothing can be learnt of
// the body from the stored file.
inline constexpr char kBodyTagKey[] = "bodyTag";

// The request as it may be stored.
QJsonObject Record(const RestSpec& spec);

// The entries of a stored text; anything unreadable, and elements that are
// not objects, read as nothing.
QJsonArray Load(const QString& stored);

// The stored text after sending `spec`: its record first, every earlier
// entry with the same method, URL and body (letter case ignored, as stored)
// and the same kBodyTagKey removed, cut to kLimit. Earlier entries are
// cleaned as a new record is, so a history written before a rule existed
// loses its secrets too. `restored` is the entry the request was restored
// from, when its body was not saved: sent with its body still empty, the
// request takes that entry's place, so restoring and sending makes no
// second entry.
QString Add(const QString& stored, const RestSpec& spec, const QJsonObject& restored = {});

// True for the text that stands for a body that was not saved.
bool IsUnsavedBody(const QString& body);

// The menu text of an entry: method, two spaces, URL; at most 60
// characters, a longer one cut to 59 and "…".
QString RowText(const QJsonObject& entry);

}  // namespace RestHistory
