#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Which parts of a request carry credentials, so that they go only to the
// host they were written for and are never written to the history. One
// list of secret words decides for header names, URL parameters and form
// fields alike.
namespace Credentials {

// The words of a name, lower-cased: it is split at every character that is
// not a letter or digit and where a lower-case letter or digit meets an
// upper-case one ("X-Amz-Signature", "client_secret", "clientSecret" and
// "XSessionId" give x amz signature, client secret, client secret and x
// session id).
QStringList NameParts(QStringView name);

// True for a header, URL parameter or form field name that carries a
// credential. A word of the name decides, never a piece of a word (so
// "Monkey", "Keyboard" and "X-Author-Name" carry none): a secret word such
// as auth, authorization, key, token, secret, password, pwd, cookie,
// session, jwt, sig or signature anywhere in the name; a word that ends in
// a longer one written together ("accesstoken", "clientsecret"); or a name
// that is nothing but code, access, pass or sid, with or without "X-" in
// front (not "Country-Code", not "Access-Control-Request-Method").
bool IsCredentialName(QStringView name);

// The URL without what it holds of credentials: "user:pass@" before the
// host is dropped, and the value of every query or fragment parameter
// whose name is a credential name is emptied ("?api_key=&q=1"). The URL
// may lack its scheme; it is otherwise left as written.
QString WithoutCredentials(const QString& url);

// A form body without the values of its credential fields: the body is
// read as name=value pairs separated by "&" or line ends (an encoded
// one-line form and key=value lines alike; names compared as written and
// percent-decoded), and a credential field keeps its name and "=". Line
// ends and every other character stay as written.
QString WithoutFormCredentials(const QString& body);

// A JSON text without the values of its credential members, at any depth:
// a member whose name is a credential name has its string emptied ("") and
// its number set to 0; inside an object or array held by such a member,
// every string and number is emptied so. Names are read with their escapes
// decoded. Everything else stays as written: white space, member order,
// true, false and null, the other values. Nothing when the text is not
// strict JSON (RFC 8259: no comments, no trailing commas, no single
// quotes).
std::optional<QString> WithoutJsonCredentials(const QString& text);

}  // namespace Credentials
