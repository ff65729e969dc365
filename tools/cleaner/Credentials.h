#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// Which names carry credentials, so that their values go only to the host
// they were written for and are never written to the history. This one rule
// decides for header names, URL parameters, form and text fields, JSON
// members, XML elements and attributes, CSV headers and multipart fields
// alike; the readers of each syntax are in CredentialSyntax.h,
// CredentialJson.h and CredentialXml.h. A value is a secret when any name on
// its path is a credential's, whatever the shape beneath it.
//
// Which rule wins, in order:
//   1. a value whose shape is a known secret's (SecretFormats.h) goes
//      whatever its name, but for what is public by design there;
//   2. what is kept whatever its name (WrittenValues::IsPublic, the
//      references of WrittenValues.h, labels, links): KeptAsData;
//   3. a member whose own name says what it is ("prefix", "created_at",
//      "expires_in", a count, a time, an id, "privileges", "dictionary"),
//      or in which a credential's word stands before another head
//      ("accessTokenLifespan", "token_family"): DescribesCredential;
//   4. the name rule below: its own name, the name beside it in a pair, the
//      path that names it, an enclosing credential's name when its own
//      says nothing else.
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
//   - a word or a phrase of another language that names one
//     (CredentialWords.h: "passwort", "mot_de_passe", "senha", "密码",
//     "비밀번호", "şifre", "mật_khẩu"), with no head of another kind after
//     it ("passwort_länge", "密码长度");
// unless the token or key is named for ordinary data ("pageToken",
// "StartingToken", "sort_key", a tokenizer's "eos_token", a token that
// makes a request idempotent: "idempotency_token", AWS's
// "ClientRequestToken" but not OAuth 1.0's "request_token"), tokens are
// counted ("max_new_tokens", "tokens"), a word after it is the head of the
// name and ordinary ("token_type", "token_id", "password_policy",
// "auth_user", "sig_figs", "pin_lat", "cookie_consent", a link's
// "password_page", a program's "credential_helper", "password_command",
// an algorithm's "password_encryption", a part of a user interface or a
// feature flag named for one: "new-password-meter",
// "password_strength_widget"; what is said of it and when:
// "accessTokenLifespan", "token_family", "token_stats",
// "refreshTokenMaxReuse", "password_last_changed_at", "otp_attempts"; a
// head in another language: "pin_uzunluk"), or the credential's word means
// something else beside the word before or after it: "pass" that passes
// requests on or is a stage or a ticket ("proxy_pass", "fastcgi_pass",
// "pass_through", "PassEnv", "render_pass", "boarding_pass"), a
// certificate's or a board's "pin" ("cert_pin", "gpio_pin"), a signature
// that is a text or a shape ("email_signature", "time_signature"), "pass"
// that counts a test run's outcomes under what gathers them
// ({"summary": {"pass": 412, "fail": 3}}). An environment variable's name ending in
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
// not a letter, a mark or a digit (a mark stays with the letter before it,
// as "पासवर्ड" writes one) and where a lower-case letter or digit meets an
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

// A name/value pair written as two fields: a member or field named "name",
// "key", "path", "field", "attribute", "property", "parameter", "param" or
// "variable" (any letter case) says what the "value" beside it holds
// ({"name": "DB_PASSWORD", "value": "..."}, "key=API_TOKEN&value=...", a
// SCIM or JSON Patch operation {"op": "replace", "path": "password",
// "value": "..."}), which is a credential when that name is one.
// The value may also be spelt "values" or "text"
// ({"name": "API_TOKEN", "text": "..."}).
bool NamesThePair(QStringView field);
bool HoldsThePairValue(QStringView field);

// What a member or field does in a name/value pair of any naming: it
// names the pair when its name's last word is key, name, id, path, field,
// attribute, property, param(eter), variable, option, setting, label or k;
// it holds the pair's value when that word is value, val, v, values, text,
// content, data or default ("ParameterValue", "newValue"). `prefix` is the
// words before it: a value pairs with the member that names and has its
// prefix ("ParameterKey" and "ParameterValue").
enum class PairRole { None, Names, Holds };
struct PairMember {
  PairRole role = PairRole::None;
  QString prefix;
};
PairMember PairMemberOf(QStringView name);
// The same for a form's field, a YAML key or an XML element or attribute,
// where a bare "id", "label" or "data" says what the item itself is: there,
// a name without a prefix plays a role only when it is one of the plain
// words above (NamesThePair, HoldsThePairValue).
PairMember FieldPairMemberOf(QStringView name);

// True for the member or field at the top of a body that holds the value
// its request's path names ("PUT /v1/config/smtp/password" with
// {"value": ...} or "value=..."): value, val, v, secret, content, text,
// and a change's new, old, current, confirm(ation) and previous.
bool HoldsThePathsValue(QStringView member);

// What a value is, where a name describes it rather than holds it.
enum class Scalar { Text, Number };

// True for a name that describes a credential rather than holds one, so
// that the value under it is data under any parent, a credential's
// included:
//   - a name that says what its value is, alone ("prefix", "created",
//     "expiry", "privileges", "dictionary", "fingerprint", "username",
//     "status") or as the head of a longer name that makes no credential
//     ("created_at", "last_used", "key_id", "token_family",
//     "client.secret.creation.time"; not "session_id" nor "secret_id");
//     the answer is the same for a list under it, asked as Text;
//   - a number or Boolean named for a measure, a quantity or a switch
//     ("minLength", "maxAgeDays", "historyCount", "PasswordReusePrevention",
//     "enabled", "token_pack", "token_balance"), a count of what happens to
//     one and its window ("password_resets_today", "token_refreshes",
//     "otp_failures"), or by the plural of a credential's word, which
//     counts them ("active_tokens", "api_keys"; a number under "pin",
//     "otp", "cvv" or "password" is the credential);
//   - a text named for an algorithm, a type or a reference ("type",
//     "signatureAlgorithm", "secretArn", "valueFrom", "displayName",
//     "audience"), or the question a recovery answer answers
//     ("security_question").
bool DescribesCredential(QStringView name, Scalar kind);

// True for a word that names how something is authenticated, not a
// credential, under a name that is only "auth" or "oauth"
// (auth="Container", "auth": "basic", "auth": "hmac-sha256"): letters,
// "-" and "_" alone, and short, or an algorithm's name.
bool IsModeWord(QStringView name, QStringView value);

// For a value written as text (a form field, an XML attribute or
// element): true when it is public whatever its name
// (WrittenValues::IsPublic: a key public by design, a public key or a
// signature, a version, a header's name); when its name keeps it as data
// whatever stands above it, as DescribesCredential and IsModeWord say (a
// value that reads as a number or Boolean is judged as one, InfluxDB's
// "1532i" too), or as its name says by a credential's word used in another
// sense ("proxy_pass"); when the name's
// word reads it so: a board's pin under "pin" ("GPIO14", "D4", "A0"; a PIN
// is digits), a status of three digits under "code" ("401"), a digest
// under "hash" ("sha256", "9f86d0...", but not a password's crypt hash,
// "$2b$12$..."); when it is a label (CredentialWords::IsLabel). Under a
// name that itself holds a credential's word, also:
//   - a mode of sending or asking for one ("credentials": "include",
//     "prompt", "always");
//   - what a token or a key may do, as a permission names it ("id-token":
//     "write", "secrets": "read"), not under a password's or a secret's
//     word, which may be a phrase that begins so;
//   - an algorithm's or a mechanism's name where the name goes on past its
//     credential's word ("token_signing": "RS256"), not under the word
//     itself ("password": "md5");
//   - a link: a plain URL (no user info, no credential parameter, no token
//     in its path, no webhook) under a name that is an action on a
//     credential ("reset_password", "password_recovery") or goes on past
//     its word, never where the credential itself stands ("password");
//   - the name of the Secret object a chart reads ("extraEnvVarsSecret":
//     "orders-db-extra", "tlsSecret": "web-tls").
bool KeptAsData(QStringView name, QStringView value);

// True for a word that says how a credential stands, as a message reports
// it ("password incorrect", "token expired"), not what it is. Only where
// it is the whole value: a passphrase may begin with such a word
// ("correct horse battery").
bool IsStatusWord(QStringView value);

// For the user info of a URL (what stands before its host's "@", as
// written, percent-encoded or not: "user" or "user:password"): true when
// it must go, as it holds a password ("user:pw"; an empty one is none), or
// its user name is itself a credential: a token of a known format
// ("ghp_...", "sk_live_..." with an empty password) or a long run shaped
// as random. A user name alone is no secret ("orders" in
// "postgresql://orders@db/orders", "git" in "git@github.com").
bool UserNameIsSecret(QStringView userInfo);

// Where what must go of a URL's user info begins: the ":" before its
// password, when the user name before it is no secret of its own (it
// stays, "ci-bot:pw" keeping "ci-bot"); 0 when the whole goes (no user
// name, or one that is itself a token); -1 when nothing goes.
qsizetype SecretPartOfUserInfo(QStringView userInfo);

// True for a header a request must send to no one but the origin it was
// written for, and the history stores only as a comment. The redirects of a
// request and its history share this one rule.
inline bool IsCredentialHeader(QStringView name) { return IsCredentialName(name, Place::Header); }

}  // namespace Credentials
