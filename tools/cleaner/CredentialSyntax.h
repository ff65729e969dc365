#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>
#include <QStringView>

#include <optional>

// Credentials found in the line- and pair-shaped parts of a request, each
// read by its own syntax and judged by the one name rule (Credentials.h)
// and the one judge of written values (WrittenValues.h). Each reader
// proposes what it finds to the one writer (Redactions.h); what is not a
// credential stays exactly as written.
//
// The `Propose...` readers read a Reading and propose; the `Without...`
// functions are the same readers run once on a text alone
// (Redactions::Once), for callers that want the kept text. A body reader
// given `stopAfter` (not negative) may stop once it has read past that
// many units: it returns where it stopped (-1 when it read the whole), and
// only the kept text of what it read is kept.
namespace Credentials {

// Where a value stands, as far as its reading needs to know.
struct ValueContext {
  // XML text: a ";" that ends a character reference ("&amp;") separates
  // nothing.
  bool entities = false;
  // The text around the value holds an AWS access key id, whose secret may
  // stand in the value (SecretFormats.h).
  bool awsKeyId = false;
};

// The request's URL: its user info when it holds a password or is itself
// a token ("https://u:pw@h/" keeps "https://h/"; "postgresql://orders@db/"
// stays); the value of every path parameter (";jsessionid=..."), query or
// fragment parameter whose name is a credential ("?api_key=&q=1"),
// parameters separated by "&" or ";"; a URL written in a parameter's
// value ("?next=https://u:p@b.test/?token=t", also percent-encoded) is
// read the same way where it is decoded, or its value taken when URLs
// nest too deep to follow; tokens of known formats anywhere in it. The URL
// may lack its scheme; blanks around it (which the request trims) hide
// nothing.
void ProposeUrl(const Reading& url);
QString WithoutUrlCredentials(const QString& url);

// Where a long URL may be cut, at or after `from`, without hiding from its
// cleaning a credential before the cut: at a "/", "&", ";", "#" or "?" past
// its authority (within a few KB of `from`), else at `from` itself when
// the run it falls in, back to the last of those, holds none of "@", "%"
// and ":" (no user info, no encoded or nested URL). -1 when there is no
// such place.
qsizetype SafeUrlCut(QStringView url, qsizetype from);

// A value written in a body or a header (a JSON string of one line, an
// XML text or attribute, a form field) and the credentials it carries
// whatever the name it stands under: secrets known by their format
// (SecretFormats.h); a value that is a URL whole (a JDBC URL too) is read
// as the request's URL is; in any other, every URL's user info and the
// values of its credential parameters; each credential pair of a
// connection string, a "name=value" at the start of a line or after a
// ";", its value whole up to the next ";" on its line ("Server=db;
// Password=my pw;" keeps "Server=db;Password=;"); what commands
// and statements hold by place (CommandCredentials.h); a password stated
// in a sentence (SentenceCredentials.h).
void ProposeValue(const Reading& value, ValueContext context = {});
QString WithoutValueCredentials(const QString& value, ValueContext context = {});

// Header text whose lines end with LF: every credential header
// (Credentials::IsCredentialHeader) becomes the comment line "#
// Authorization: (not saved)", or "# <Name>: (not saved)" for another name
// (the one change that is wider than a value, as the history has always
// kept them). A line that begins with a space or a tab and that the
// request does not send as a header of its own continues the credential
// header above it (a folded header) and goes with it; one that it does
// send is judged as its own line. Lines already turned off with "#" are
// judged too, as they may still hold a secret. Any other header keeps its
// line, its value read as ProposeHeaderValue says. WithoutHeaderCredentials
// first turns every line end into LF.
void ProposeHeaders(const Reading& headers);
QString WithoutHeaderCredentials(const QString& headers);

// The value of a header that is no credential: the user info of the URLs
// and the values of the credential pairs written in it ("token=abc;
// lang=en" keeps "token=; lang=en"; an unquoted value runs to ";", ",",
// "&" or the end), secrets of known formats and what commands hold.
void ProposeHeaderValue(const Reading& value);
QString WithoutHeaderValueCredentials(const QString& value);

// A form body: name=value pairs separated by "&" or line ends (an encoded
// one-line form and key=value lines alike; names compared as written and
// percent-decoded), or by ";" in a form without "&" whose every field is a
// pair ("a=1;b=2"; in any other a ";" is a value's: "password=s3cr;et99"
// is one field). A credential field's value is taken whole up to its
// separator, a ";", blanks or quotes in it included; every other value is
// read as ProposeValue says,
// where it is percent-decoded when it encodes what it holds. A "value"
// field beside a "key" or "name" field that names a credential
// ("key=DEPLOY_TOKEN&value=...") is a credential too: each such field is
// paired with the nearest one of the same path and prefix ("vars[0][key]"
// with "vars[0][value]", "ParameterKey" with "ParameterValue"), before or
// after it. With `pathNamed` (the request's path names a credential:
// "PUT /v2/keys/app/api_token"), a field at the form's top that holds
// the value the path names ("value=...", HoldsThePathsValue) is that
// credential.
qsizetype ProposeForm(const Reading& body, qsizetype stopAfter = -1, bool pathNamed = false);
QString WithoutFormCredentials(const QString& body, qsizetype stopAfter = -1);

// Free text: secrets known by their format (SecretFormats.h); a .netrc
// entry's password ("machine h login u password pw") and a .pgpass
// line's (host:port:database:user:password); every URL's user info and
// credential parameters; a line that is a form ("a=1&password=x;y&b=2")
// or a connection string ("Server=db;Password=my pass;Database=x"), each
// credential field's value whole up to its separator; every "name=value"
// (white space allowed around "="), quoted name followed by a colon
// ("password": "pw", as in JSON that cannot be read) and name that begins
// a line or a list item there followed by a colon (password: pw, as in
// YAML) whose name is a credential: a quoted value's content, a quote that
// does not close its rest of the line, the rest of a setting's line
// ("password = correct horse battery"), or else one word; a YAML block
// scalar's lines ("password: |" and the lines indented under it), its
// indicator kept. A value never runs past its line's end. A pair inside
// braces on its line (a label set, "requests_total{code=\"401\"}") is
// judged as a member of what the braces belong to ("code" is a credential
// only at the top). A value that opens an object or a list after a colon
// is left as it is. A name begins after a "/" ("path/password=pw" names
// "password"). Then an
// element written in a line ("<password>pw</password>"), what commands,
// statements, key files and manifests hold by place
// (CommandCredentials.h), and passwords stated in sentences
// (SentenceCredentials.h).
void ProposeText(const Reading& text);
QString WithoutTextCredentials(const QString& text, qsizetype stopAfter = -1);

// True when free text's reading reads `word`, standing alone on its line,
// as a credential's setting ("password:pw", or "password:" once its value
// is gone), whose value alone it takes.
bool IsCredentialSetting(QStringView word);

// Free text that ends where a longer text was cut (a body kept in part),
// read as ProposeText reads text, and for what may have gone on past the
// cut: a token whose run reaches the end and a key block without its END
// line lose what follows their prefix or BEGIN line
// (SecretFormats::ProposeBeforeCut).
void ProposeCutText(const Reading& text);
QString WithoutCutTextCredentials(const QString& text);

// A multipart body: the content of every part whose Content-Disposition
// name (also written name*=UTF-8''...) is a credential, or that holds a
// private key whatever its name and type, is taken whole, its headers and
// the boundaries kept; any other part's content is read as
// free text (a file of settings, a request of a batch with its
// Authorization line), and a part header that is a credential's loses its
// value. The boundary comes from the content type
// ("multipart/form-data; boundary=..."), or from the body's first line
// that begins with "--". Nothing when the body holds no boundary line;
// else where reading stopped, as for the other body readers.
std::optional<qsizetype> ProposeMultipart(const Reading& body, QStringView contentType, qsizetype stopAfter = -1);
std::optional<QString> WithoutMultipartCredentials(const QString& body, QStringView contentType,
                                                   qsizetype stopAfter = -1);

}  // namespace Credentials
