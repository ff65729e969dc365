#pragma once

#include <QStringView>

// Whether what stands where a credential's value would stand is a value
// written there, the only thing the cleaner may take out. Every reader asks
// this one judge before it proposes a value. What is no written value is no
// secret:
//   - code: a name, a call, a subscript, an attribute read or an expression
//     ("request.form['password']", "req.get(...)", "== other", a variable
//     after a quoted name: {"token": token});
//   - a reference to where a secret is kept (see IsReference);
//   - structure: a bracket that opens a list, an object or a block;
//   - a size said of the value ("16 bytes");
//   - the mark a value taken out leaves ("...");
//   - a value that is public whatever its name (see IsPublic).
namespace WrittenValues {

// How the value was written.
struct Place {
  // After a name written in quotes and a colon (JSON as written by hand),
  // where a value without quotes is a number, a literal or code.
  bool afterQuotedName = false;
  // The syntax expands a "$" before a name (a shell, a YAML or .env file a
  // tool expands, a Dockerfile). False where "$" is only a character (a
  // JSON string, a form field's value): "$ecret9" is then written, while
  // "${NAME}", "{{ name }}" and the other template forms, which tools
  // expand in any text, stay references.
  bool expandsVariables = true;
};

// True when `value` (without its quotes, as written) is a written value.
// `after` is the text that follows the value on its line, which tells a
// call or a subscript from a word, and a count from a size said of the
// value ("password:  16 bytes", as kubectl describes a Secret).
bool IsWritten(QStringView value, QStringView after, Place place = {});

// True for what a value taken leaves: a mark ("...", "***", "0"), or the
// mark "..." with what stood after the value glued to it ("...:", "...#"),
// which holds no letter or digit.
bool IsMark(QStringView value);

// True for a value that is no secret whatever name it goes by, so that no
// name makes it one: a key public by design, a public key, a certificate
// or a signature (SecretFormats::IsPublicByDesign), a release's version
// ("v9.0.2", "1.2.3", "2.0.0-rc.1"), or the name of a header that carries
// a credential, written where a client is told which header to send it in
// ("X-Api-Key"). Quotes around the whole value do not count.
bool IsPublic(QStringView value);

// True for a reference to where a secret is kept, or to what makes one,
// rather than the secret; quotes around the whole value do not count.
//   - a template's or a shell's expansion: "{{ .Values.auth.password |
//     b64enc | quote }}", "{{- if .Values.x }}", "{% ... %}", "${X}",
//     "${{ secrets.X }}", "%[env(X)]", "$(cat f)", "%VAR%", "<%= x %>",
//     "#{x}", "%(name)s", Grafana's "$__file{...}" and "$__env{...}", and
//     "$VAR" or "$1" where the place expands them;
//     with nothing written beside them but punctuation, blanks, other
//     expansions, an authorization's scheme and a URL's ("Bearer {{token}}",
//     "${USER}:${PASS}", "https://${HOST}"). A word or a number written
//     beside one ("Pw1${X}", "prefix-${X}") makes the whole a written
//     value, as it may be a part of the secret. A crypt hash
//     ("$6$salt$hash", "$argon2id$...") is no expansion;
//   - a template's function or tag: "!Ref X", "!Sub ...", "[parameters('x')]",
//     "@parameters('x')", "{{resolve:...}}", "ENC(...)";
//   - where a platform keeps its secrets, read by name: "process.env.X",
//     "secrets.X", an ARN, "op://...", "vault:...", a secret store's
//     lower-case path and the field read from it ("prod/orders/db",
//     "kv/data/app:token");
//   - a pattern of credentials' names, each "*" a whole piece between
//     separators ("orders.*", as systemd's ImportCredential= takes);
//   - a file: an absolute path, one from here or home, a Windows drive's,
//     or a name and a path ("db-password:/etc/credentials/db-password").
bool IsReference(QStringView value, Place place = {});

}  // namespace WrittenValues
