#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

class Reading;

// Containers whose kind or members make values secrets that no name of
// their own tells: the data of a Kubernetes Secret, the private members of
// a JSON Web Key, a secret store's unseal keys and an ACL token's SecretID,
// a key beside its nonce, the password a Terraform random_password made, a
// template's hidden parameter's default, a password manager's hidden
// field; the private parts of an XML RSA key; and a short password field
// beside its user ("u=...&p=..."). Each container is in a
// table (SecretContainers.cpp) with its issuer or standard.
namespace SecretContainers {

// What the members of each object of a JSON text say of the others, read
// once before the text is cleaned (a member that decides, such as "kind",
// may stand after the ones it decides for).
class JsonObjects {
 public:
  JsonObjects() = default;
  // Reads JSON as people write it (comments, single quotes, names without
  // quotes), as far as it can.
  explicit JsonObjects(QStringView text);

  // True when the member `name` of the object whose "{" stands at `open`
  // is a secret whole, by what its object is.
  bool HoldsSecret(qsizetype open, QStringView name) const;

 private:
  QHash<qsizetype, unsigned> mKinds;
};

// True for a child element `name` of `parent` that holds a private part of
// a key written in XML (.NET's <RSAKeyValue> and <DSAKeyValue>).
bool IsPrivateKeyPart(QStringView parent, QStringView name);

// Proposes the values under "data", "stringData" and "binaryData" of every
// Kubernetes manifest written as YAML whose kind is Secret (a document of
// its own, between "---" lines, at the top level): a key's value on its
// line as the rest of the line (the content of its quotes when quoted),
// each value of a collection written on one line as a word, and a block
// scalar's one line as a word. A value of several lines (a block scalar's,
// a plain scalar's continued) is no value of one kind: it stays.
void ProposeManifestSecrets(const Reading& text);

// Proposes the data of the Kubernetes Secrets written in text as JSON,
// and whatever else the containers above make secret there: the text
// whole, or a line of it (kubectl keeps the manifest it applied in the
// last-applied-configuration annotation, a JSON string in a JSON manifest,
// read through its escapes, and a line in a YAML one). Each string goes
// as its content, each number as a word that becomes 0.
void ProposeEmbeddedManifests(const Reading& text);

// The fields of a query or form that make a one-letter field a password:
// Subsonic's API (and others after it) sends u=<user>&p=<password>, or
// u=<user>&t=<token>&s=<salt>.
struct ShortFields {
  bool user = false;
  bool salt = false;
};
ShortFields ReadShortFields(QStringView text, QStringView separators);
bool IsShortCredential(QStringView name, ShortFields fields);

}  // namespace SecretContainers
