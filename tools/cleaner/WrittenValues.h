#pragma once

#include <QStringView>

// Whether what stands where a credential's value would stand is a value
// written there, the only thing the cleaner may take out. What is no
// written value is no secret:
//   - code: a name, a call, a subscript, an attribute read or an expression
//     ("request.form['password']", "req.get(...)", "== other", a variable
//     after a quoted name: {"token": token});
//   - a reference to where a secret is kept: "$VAR", "${VAR}", "{{ var }}",
//     "%(name)s", "process.env.X", "secrets.X", "var.x", an ARN, a path;
//   - structure: a bracket that opens a list, an object or a block;
//   - the mark a value taken out leaves ("...").
namespace WrittenValues {

// How the value was written.
struct Place {
  // After a name written in quotes and a colon (JSON as written by hand),
  // where a value without quotes is a number, a literal or code.
  bool afterQuotedName = false;
};

// True when `value` (without its quotes, as written) is a written value.
// `after` is the text that follows the value on its line, which tells a
// call or a subscript from a word.
bool IsWritten(QStringView value, QStringView after, Place place = {});

// True for a reference to where a secret is kept, rather than the secret.
bool IsReference(QStringView value);

}  // namespace WrittenValues
