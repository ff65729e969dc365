#pragma once

#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/JsonNeighbours.h"
#include "tools/cleaner/Redactions.h"

#include <QString>
#include <QStringView>

#include <optional>

// Credentials taken out of JSON text, at any depth, keeping everything else
// as written: white space, member order, comments, the other values.
//
// Each member of an object is judged by its name (Credentials::Judge): the
// value of a credential member goes whole, whatever its shape, and keeps it:
// every string in it becomes empty and every number 0, while its member
// names, true, false and null stay; but for a member of a credential's
// object whose own name says what else it is (SaysWhatElseItIs), and a
// public key, which stay. An object under a group's name ("auth",
// "session") has its members judged one by one. Names are read with their
// escapes decoded. What no name of its own tells is read from what stands
// beside it (JsonNeighbours.h): the other member of a name/value pair,
// the request's path, a bare key's context, a list of a command's words;
// and from what its container is (SecretContainers.h). A text is read
// once, as it was sent.
//
// When `stopAfter` is not negative, cleaning may stop as soon as the clean
// text is longer than that many UTF-16 units: what is returned is then the
// start of the whole result, and the text beyond is not checked.
namespace Credentials {

// True for the objects of a package's manifest or lock file whose members
// are named for packages or scripts ("dependencies", "scripts"): a
// credential's word in such a name names no credential ("jsonwebtoken").
bool IsPackageList(QStringView name);

// True for a parameter an API client keeps beside a credential as a
// name/value pair under the credential's name, saying how it is sent
// ({"key": "in", "value": "header"}): that pair's value is no secret.
bool IsAuthParameter(QStringView name);

// True for a member of a credential's object that is no part of the
// credential by its own name, so that what it holds stays: one that says
// what else it is (a prefix, a hash, an id, a time, a count, the
// privileges or scopes it grants, a policy's dictionary), and a number
// (`scalar`) under any name but the credential's own or a generic word
// ("value", "code", "v"): a credential's object holds its value, and
// counts and times beside it ({"api_keys": {"prefix": "ak_live_",
// "max_per_user": 5}}). Not where the object's kind makes every member
// secret (a Secret's data).
bool SaysWhatElseItIs(QStringView member, std::optional<Scalar> scalar);

// Proposes the content [from, to) of a JSON string of `json` (between its
// quotes) as a secret: whole, or, when it runs over several lines as
// written (JSON written by hand), line by line, its line ends kept.
void ProposeJsonString(const Reading& json, qsizetype from, qsizetype to);

// True when, past byte-order marks, blanks and "//" and "/* */" comments,
// the text opens an object or a list: it is then read as JSON, whatever its
// first character.
bool OpensJson(QStringView text);

// JSON proposed to the writer: strict, or as people write it by hand
// when `lenient` (see below). Where reading stopped (-1: the whole; see
// CredentialSyntax.h), or nothing when the text cannot be read so.
// `request` is the request the body is sent with (JsonNeighbours.h).
std::optional<qsizetype> ProposeJson(const Reading& text, bool lenient, qsizetype stopAfter = -1,
                                     JsonNeighbours::Request request = {});

// Strict JSON (RFC 8259); nothing when the text is not.
std::optional<QString> WithoutJsonCredentials(const QString& text, qsizetype stopAfter = -1);

// JSON as people write it by hand: also a byte-order mark, "//" and "/* */"
// comments, trailing commas, single-quoted strings, names without quotes,
// any escape in a string, numbers such as +1, .5, 0x1F or Infinity, and
// several documents one after another. Nothing when even so the text cannot
// be read.
std::optional<QString> WithoutNearJsonCredentials(const QString& text, qsizetype stopAfter = -1);

}  // namespace Credentials
