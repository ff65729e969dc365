#pragma once

#include <QString>

#include <optional>

// Credentials taken out of JSON text, at any depth, keeping everything else
// as written: white space, member order, comments, the other values.
//
// Each member of an object is judged by its own name (Credentials::
// IsCredentialMember), so an object under a credential name ("auth",
// "session") is walked, not emptied. A credential member's string becomes
// empty and its number 0; an array under a credential name has its strings
// and numbers emptied so, its objects judged member by member. true, false
// and null stay. Names are read with their escapes decoded.
namespace Credentials {

// Strict JSON (RFC 8259); nothing when the text is not.
std::optional<QString> WithoutJsonCredentials(const QString& text);

// JSON as people write it by hand: also a byte-order mark, "//" and "/* */"
// comments, trailing commas, single-quoted strings, names without quotes,
// any escape in a string, numbers such as +1, .5, 0x1F or Infinity, and
// several documents one after another. Nothing when even so the text cannot
// be read.
std::optional<QString> WithoutNearJsonCredentials(const QString& text);

}  // namespace Credentials
