#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Which names carry credentials, so that their values go only to the host
// they were written for and are never written to the history. This one rule
// decides for header names, URL parameters, form and text fields, JSON
// members, XML elements and attributes and multipart fields alike; the
// readers of each syntax are in CredentialSyntax.h and CredentialJson.h.
//
// A name is read as words (see NameParts), so case, "_", "-", "." and spaces
// do not matter, and a word decides, never a piece of one ("Monkey",
// "Keyboard", "Author" carry none). A name carries a credential when it
// holds, anywhere:
//   - a password: password, passwd, pwd, pw, pin, passphrase, passcode, also
//     written apart ("pass_word") or with a number ("password2");
//   - a secret, a token, a cookie, an authorization, a signature, a JWT, a
//     one-time code (otp, totp, hotp) or credentials;
//   - a key of a kind that is secret (api, access, private, secret, client,
//     auth, signing, ...), a session id, an authorization or one-time code;
//   - one of these written together with a word before it ("accesstoken",
//     "clientsecret", "phpsessid", "myapikey");
// unless a word after it says the value only describes one ("token_type",
// "password_policy", "cookie_name", "token_expires_in"). A few words are a
// credential only as the whole name, with or without "X-" in front: pass,
// auth, oauth, session, sid, code; beside other words they are ordinary
// ("Country-Code", "session_title", "X-Pass-Through"). Key, access, id and
// their like are never credentials alone ("key", "sort_key", "primary_key").
namespace Credentials {

// The words of a name, lower-cased: it is split at every character that is
// not a letter or digit and where a lower-case letter or digit meets an
// upper-case one ("X-Amz-Signature", "client_secret", "clientSecret" and
// "XSessionId" give x amz signature, client secret, client secret and x
// session id).
QStringList NameParts(QStringView name);

// True for a name that carries a credential (see above).
bool IsCredentialName(QStringView name);

// True for a member `name` of an object (or a child element) that itself
// goes by `parent`: its own name decides, or it completes a key or an id
// that the parent's name begins ({"session": {"id": ...}}, {"api": {"key":
// ...}}). Nothing else of the parent is inherited, so {"session": {"title":
// ...}} and {"auth": {"user": ...}} keep their values.
bool IsCredentialMember(QStringView parent, QStringView name);

}  // namespace Credentials
