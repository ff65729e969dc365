#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Credentials taken out of the line- and pair-shaped parts of a request,
// each read by its own syntax and judged by the one name rule
// (Credentials.h). What is not a credential stays exactly as written.
//
// The body readers take `stopAfter` as the JSON reader does
// (CredentialJson.h): when it is not negative they may stop once the clean
// text is longer than that many UTF-16 units, and return the start of the
// whole result.
namespace Credentials {

// The URL without what it holds of credentials: "user:pass@" before the
// host is dropped; the value of every path parameter (";jsessionid=..."),
// query or fragment parameter whose name is a credential is emptied
// ("?api_key=&q=1"), parameters separated by "&" or ";"; and a URL written
// in a parameter's value ("?next=https://u:p@b.test/?token=t", also
// percent-encoded) is cleaned the same way, or emptied when URLs nest too
// deep to follow. The URL may lack its scheme; blanks around it (which the
// request trims) are kept and hide nothing.
QString WithoutUrlCredentials(const QString& url);

// Where a long URL may be cut, at or after `from`, without hiding from its
// cleaning a credential before the cut: at a "/", "&", ";", "#" or "?" past
// its authority (within a few KB of `from`), else at `from` itself when
// the run it falls in, back to the last of those, holds none of "@", "%"
// and ":" (no user info, no encoded or nested URL). -1 when there is no
// such place.
qsizetype SafeUrlCut(QStringView url, qsizetype from);

// Where a value stands, as far as its cleaning needs to know.
struct ValueContext {
  // XML text: a ";" that ends a character reference ("&amp;") separates
  // nothing.
  bool entities = false;
  // The text around the value holds an AWS access key id, whose secret may
  // stand in the value (SecretFormats.h).
  bool awsKeyId = false;
};

// A value written in a body or a header (a JSON string, an XML text or
// attribute, a form field) without the credentials it carries whatever
// the name it stands under: secrets known by their format go
// (SecretFormats.h); a value that is a URL whole (a JDBC URL too) is
// cleaned as the request's URL is; in any other, every URL loses its user
// info ("postgres://admin:pw@db/app" gives "postgres://db/app") and the
// values of its credential parameters; and each credential pair of a
// connection string, a "name=value" at the start or after a ";", loses its
// value ("Server=db;Password=pw;" gives "Server=db;Password=;", also when
// the value is quoted or in braces).
QString WithoutValueCredentials(const QString& value, ValueContext context = {});

// Header text with every credential header (Credentials::
// IsCredentialHeader) turned into a comment line that is never sent:
// "# Authorization: (not saved)", or "# <Name>: (not saved)" for another
// name. A line that begins with a space or a tab and that the request does
// not send as a header of its own continues the credential header above it
// (a folded header) and goes with it; one that it does send is judged as
// its own line. Lines already turned off with "#" are judged too, as they
// may still hold a secret. Any other header keeps its line, its value
// cleaned as WithoutHeaderValueCredentials says. Line ends become LF.
QString WithoutHeaderCredentials(const QString& headers);

// The value of a header that is no credential, without the user info of
// the URLs and the values of the credential pairs written in it
// ("token=abc; lang=en" gives "token=; lang=en"): an unquoted value runs
// to ";", ",", "&" or the end.
QString WithoutHeaderValueCredentials(const QString& value);

// A form body: name=value pairs separated by "&" (or ";" in a form without
// "&") or line ends (an encoded
// one-line form and key=value lines alike; names compared as written and
// percent-decoded). A credential field keeps its name and "="; every other
// value is cleaned as WithoutValueCredentials says (percent-decoded, and
// encoded again when it changes). A "value" field beside a "key" or "name"
// field that names a credential ("key=DEPLOY_TOKEN&value=...") is a
// credential too: each such field is paired with the nearest one of the
// same path ("vars[0][key]" with "vars[0][value]"), before or after it.
QString WithoutFormCredentials(const QString& body, qsizetype stopAfter = -1);

// Free text: secrets known by their format go (SecretFormats.h), a .netrc
// entry's password ("machine h login u password pw") and a .pgpass line's
// (host:port:database:user:password) lose their value, every URL in it
// loses its user info ("scheme://user:pass@" gives "scheme://"), and every
// "name=value" in it (white space allowed
// around "="), every quoted name followed by a colon ("password": "pw", as
// in JSON that cannot be read) and every name that begins a line followed
// by a colon (password: pw, as in YAML) whose name is a credential loses
// its value: up to its closing quote when it begins with one, otherwise the
// rest of its line up to an "&" (after a quoted name, up to a ",", "}" or
// "]"). A value that opens an object or a list after a colon is left as it
// is. A name begins after a "/" ("path/password=pw" names "password").
// Last, what commands, statements, key files and manifests hold by place
// goes (CommandCredentials.h); that reading takes the whole text, so a
// text is cleaned whole whatever `stopAfter` says.
QString WithoutTextCredentials(const QString& text, qsizetype stopAfter = -1);

// Free text that ends where a longer text was cut (a body kept in part),
// cleaned as WithoutTextCredentials cleans text, but for what may have
// gone on past the cut: a token whose run reaches the end and a key block
// without its END line lose what follows their prefix or BEGIN line
// (SecretFormats::WithoutBeforeCut). It is cleaned whole. Cleaning its
// result again changes nothing.
QString WithoutCutTextCredentials(const QString& text);

// A multipart body: the content of every part whose Content-Disposition
// name (also written name*=UTF-8''...) is a credential is emptied, its
// headers and the boundaries kept; any other part's content is cleaned as
// free text (WithoutTextCredentials: a file of settings, a request of a
// batch with its Authorization line), and a part header that is a
// credential's keeps only its name. The boundary comes from the content type
// ("multipart/form-data; boundary=..."), or from the body's first line that
// begins with "--". Nothing when the body holds no boundary line.
std::optional<QString> WithoutMultipartCredentials(const QString& body, QStringView contentType,
                                                   qsizetype stopAfter = -1);

}  // namespace Credentials
