#pragma once

#include "tools/cleaner/Redactions.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

// Members of a JSON body that hold a credential by what stands beside them,
// not by their own names:
//   - GraphQL variables bound to a credential's argument: in
//     {"query": "mutation ($old: String!) { changePassword(oldPassword:
//     $old) }", "variables": {"old": "..."}} the member "old" of
//     "variables";
//   - the payload of a secret store's write API, whatever the secret's
//     name: which API it is, the request's URL and headers tell (a table
//     in JsonNeighbours.cpp, each entry with its store);
//   - the value of a name/value pair written as two members of any naming
//     (Credentials::PairMemberOf);
//   - the value a request's path names: "PUT /v1/kv/apps/db/password" with
//     the value as the whole body, or as the body's "value" member;
//   - key material under a bare "key" whose context is a key's
//     ({"encryption": {"key": ...}}, Vault's unseal call), not a public key
//     nor an object store's key;
//   - the words of a command written as a JSON list (["AUTH", "..."],
//     {"command": ["mysql", "-u", "root", "-p..."]}), read as the words of
//     a command line;
// and the objects whose members are texts of an interface, as a
// translation resource holds them, where a member named for a credential
// holds a label, not the credential (CredentialWords::AreInterfaceTexts).
namespace JsonNeighbours {

// The request a body is sent with.
struct Request {
  QStringView url;
  QStringView headers;
};

// A value pairs with the member that names and has its prefix
// ({"ParameterKey": "DBPassword", "ParameterValue": ...}), or else with the
// one member of its object that names ({"OptionName": "DB_PASSWORD",
// "Value": ...}); the roles are Credentials::PairMemberOf's.

// True for the name of an object whose bare "key" member holds key
// material: one named for encryption, signing or a secret store's keys
// ("encryption", "kms", "signing", "app_key"), not for an ordinary key
// ("partition", "sort_key", "public_key").
bool IsKeyContext(QStringView name);

// True for a value that may be key material: written, and no public key,
// no reference, no path or object name ("orders/2024/report.csv") and no
// word of a keyboard or a field ("Enter", "user_id").
bool IsKeyMaterial(QStringView value);

// A list of strings, each as the span of its content (between its quotes)
// in the JSON text.
using StringSpans = std::vector<std::pair<qsizetype, qsizetype>>;

// True for a list that may hold a command's words: under a name for a
// command or its arguments ("command", "args", "Entrypoint"), or, at the
// top of a body or in a list at its top (a pipeline), a list whose first
// word is a command of a key-value store's protocol ("AUTH", "CONFIG") or
// a program with an option after it ("mysql", "-u"); and anywhere, a
// command that sets a password (["ACL", "SETUSER", ...], ["CONFIG", "SET",
// ...]).
bool MayHoldCommand(QStringView name, bool top, QStringView first, QStringView second);

// Reads the strings of each such list as the words of a command line and
// proposes, in each string, what the command reader takes of its word.
void ProposeCommandWords(const Reading& json, const std::vector<StringSpans>& commands);

class Secrets {
 public:
  Secrets() = default;
  Secrets(QStringView json, Request request);

  // True when the member `path.last()` of the object that `path` leads to
  // (member names from the top; a list adds none) holds a secret.
  bool Holds(const QStringList& path) const;

  bool IsEmpty() const { return mVariables.isEmpty() && mPayload.empty() && !mPathNamed; }

  // True when the request's path names a key's context for a bare "key"
  // at the top of its body (Vault's sys/unseal, sys/rekey/update).
  bool KeyAtTop() const { return mKeyAtTop; }

  // True for the object that opens at `open` when its members' values are
  // texts of an interface.
  bool IsInterfaceObject(qsizetype open) const { return mInterfaceObjects.contains(open); }

 private:
  QSet<qsizetype> mInterfaceObjects;
  bool mKeyAtTop = false;
  // The request's path names the value its body holds.
  bool mPathNamed = false;
  QSet<QString> mVariables;
  // Paths of the store's payload, "*" standing for any one name.
  std::vector<QStringList> mPayload;
};

// True when the last segment of the request's path (percent-decoded,
// without its parameters: ";v=2") is a credential's name
// ("/v1/kv/apps/orders/db/password", "/users/42/pin").
bool PathNamesCredential(QStringView url);

// Proposes a text body that is whole the value its request's path names:
// one word (no form, no setting, no URL), a JSON string or a number, taken
// whole. False, proposing nothing, when the path names no credential or
// the body is no such value.
bool ProposePathNamedBody(const Reading& body, Request request);

}  // namespace JsonNeighbours
