#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

class Reading;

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
//
// Each secret is proposed as one word: the part of the token that goes.
namespace SecretShapes {

// The words [from, to) of a text that hold a secret.
using Words = std::vector<std::pair<qsizetype, qsizetype>>;

// Adds to `words` the secrets of `text`, in no order.
void Find(QStringView text, Words& words);

// Proposes each as one word.
void Propose(const Reading& text);

}  // namespace SecretShapes
