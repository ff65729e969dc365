#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// Which names carry credentials, so that their values go only to the host
// they were written for and are never written to the history. This one rule
// decides for header names, URL parameters, form and text fields, JSON
// members, XML elements and attributes and multipart fields alike; the
// readers of each syntax are in CredentialSyntax.h, CredentialJson.h and
// CredentialXml.h. A value is a secret when any name on its path is a
// credential's, whatever the shape beneath it.
//
// A name is read as a path of segments ("user[credentials][0][value]",
// "refresh.token"), each segment as words (see NameParts), so case, "_",
// "-", ":" and spaces do not matter, and a word decides, never a piece of
// one ("Monkey", "Keyboard", "Author" carry none). A segment carries a
// credential when any of its words is one:
//   - a password: password, passwd, pwd, pw, pin, passphrase, passcode, also
//     written apart ("pass_word") or with a number ("password2");
//   - a secret, a token, a cookie, an authorization, a signature, a JWT, an
//     assertion, a verifier, a one-time code (otp, totp, hotp), a card's
//     security code (cvc, cvv), a wallet's mnemonic or credentials;
//   - a key of a kind that is secret (api, access, private, client,
//     subscription, ...), a session id, an authorization, device or
//     second-factor code;
//   - one of these written together with a word before it ("accesstoken",
//     "clientsecret", "phpsessid", "myapikey");
//   - pass, auth or oauth, which group credentials ("db_pass",
//     "X-Tableau-Auth");
//   - a name standard protocols give a credential (OAuth's assertion,
//     client_assertion, code_verifier, device_code; SAMLResponse; DPoP);
// unless the token or key is named for ordinary data ("pageToken",
// "StartingToken", "sort_key"), tokens are counted ("max_new_tokens",
// "tokens"), or a word after it is the head of the name and ordinary
// ("token_type", "token_id", "password_policy", "auth_user", "sig_figs",
// "pin_lat", "cookie_consent"). An environment variable's name ending in
// "_KEY" is a key's ("STRIPE_KEY"), and Vault's "secret_id" a credential.
// In a header name or a URL parameter every
// key is a credential but one named for ordinary data
// ("Ocp-Apim-Subscription-Key", "x-functions-key", a bare "key", but not
// "Idempotency-Key" nor "partition_key"), and so is a header named for an
// API ("X-JFrog-Art-Api"); in a body a bare "key" is a key-value store's.
// A few names are a credential only whole, with or without "X-" in front:
// session and sid anywhere, code and ticket only at the top of a query or
// body, where protocols put them ({"error": {"code": 404}} is data). A
// group's name, or one of those, as the name of an object only groups its
// members ({"session": {"title": ...}}).
namespace Credentials {

// Where a name stands: the key rule differs (see above).
enum class Place { Body, Header, Query };

// What a name makes of the value under it.
enum class Verdict {
  // An ordinary value; in an object, each member is judged by its own name.
  Ordinary,
  // A group of fields when the value is an object (or an element with child
  // elements): its members are judged by their own names, and complete a key
  // or an id the group's name begins ({"session": {"id": ...}}). Any other
  // value under it is a secret.
  Group,
  // The value is a secret whole, whatever its shape.
  Secret,
};

// The words of a name, lower-cased: it is split at every character that is
// not a letter or digit and where a lower-case letter or digit meets an
// upper-case one ("X-Amz-Signature", "client_secret", "clientSecret" and
// "XSessionId" give x amz signature, client secret, client secret and x
// session id).
QStringList NameParts(QStringView name);

// The verdict on a name that stands under `parent` (a member of an object,
// a child element, an attribute; empty at the top): its own path decides,
// or its first word completes a key or an id that the parent's last word
// begins ({"api": {"key": ...}}).
Verdict Judge(QStringView parent, QStringView name, Place place = Place::Body);

// Judge, remembering its verdicts: a document's names repeat from one
// element to the next.
class Judgements {
 public:
  Verdict Of(const QString& parent, const QString& name);

 private:
  QHash<QString, Verdict> mKnown;
};

// True for a name that carries a credential at the top (a Group included).
bool IsCredentialName(QStringView name, Place place = Place::Body);

// True for a member `name` of an object (or a child element) that itself
// goes by `parent` (see Judge).
bool IsCredentialMember(QStringView parent, QStringView name);

// A name/value pair written as two fields: a member or field named "name"
// or "key" (any letter case) says what the "value" beside it holds
// ({"name": "DB_PASSWORD", "value": "..."}, "key=API_TOKEN&value=..."),
// which is a credential when that name is one.
// The value may also be spelt "values" or "text"
// ({"name": "API_TOKEN", "text": "..."}).
bool NamesThePair(QStringView field);
bool HoldsThePairValue(QStringView field);

// What a value is, where a name describes it rather than holds it.
enum class Scalar { Text, Number };

// True for a name that describes a credential rather than holds one, so
// that the scalar under it is data under any parent, a credential's
// included: a number or Boolean named for a measure or a switch
// ("minLength", "maxAgeDays", "historyCount", "PasswordReusePrevention",
// "enabled"), and a text named for an algorithm, a type or a reference
// ("type", "signatureAlgorithm", "secretArn", "valueFrom", "displayName",
// "audience").
bool DescribesCredential(QStringView name, Scalar kind);

// True for a word that names how something is authenticated, not a
// credential, under a name that is only "auth" or "oauth"
// (auth="Container", "auth": "basic"): letters, "-" and "_" alone, and
// short.
bool IsModeWord(QStringView name, QStringView value);

// For a value written as text (a form field, an XML attribute or
// element): true when its name keeps it as data whatever stands above it,
// as DescribesCredential and IsModeWord say (a value that reads as a
// number or Boolean is judged as one).
bool KeptAsData(QStringView name, QStringView value);

// True for a header a request must send to no one but the origin it was
// written for, and the history stores only as a comment. The redirects of a
// request and its history share this one rule.
inline bool IsCredentialHeader(QStringView name) { return IsCredentialName(name, Place::Header); }

}  // namespace Credentials
