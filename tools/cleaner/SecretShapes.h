#pragma once

#include <QString>

// Tokens known by a shape other than a prefix of their own: a bot token of
// a chat platform (a number, ":" and 35 characters; three base64 parts), a
// client secret with its marker inside ("Q~"), a key with its issuer's
// mark at its end ("...NRAL", "...-us21"), and a secret beside the id of
// the account it belongs to. Each shape is in one table (SecretShapes.cpp)
// with its issuer; SecretFormats takes them out with the prefixed formats.
//
// A shape is matched whole, bounded by characters it cannot hold, and
// what is taken out leaves text that no shape matches, so taking them out
// again changes nothing.
namespace SecretShapes {

QString Without(const QString& text);

}  // namespace SecretShapes
