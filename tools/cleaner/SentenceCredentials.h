#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>

// A password (or PIN, token, key, code) stated in a sentence of free text,
// in any of the languages CredentialWords knows: the credential's word,
// perhaps with an adjective written after it ("mot de passe temporaire",
// "كلمة المرور الجديدة"), then what states its value:
//   - a colon (":", "：", with a blank before it as French writes it), "="
//     or ":=", a word that introduces a value ("lautet", "luidt"), or a
//     particle of Japanese, Chinese or Korean ("は", "是", "为", "는");
//   - a verb ("is", "was", "ist", "est", "es", "é", "è", "это", "to",
//     "היא", "هي", a dash between blanks), or a verb and a colon ("is:");
// then ONE word, or a value in quotes. "The password is hunter2." takes
// "hunter2": a closing full stop, comma, quote or bracket is the
// sentence's.
//
// What follows is a value only when it is written (WrittenValues: no
// reference, placeholder or code) and reads as one:
//   - a word that mixes letters with digits or symbols, or small letters
//     with capitals ("hunter2", "P@ss", "xK9q"), or a number of four
//     digits or more (a PIN) that measures nothing ("8 characters");
//   - after a colon, "=" or "lautet" only, also a word of letters alone
//     that ends its statement ("Passwort: geheim"), unless it tells the
//     credential's state ("required", "incorrect", "erforderlich",
//     "requis", ...) or names a credential itself (a label);
//   - never a word of the sentence's own words in a script other than
//     Latin ("пароль: неверный", "パスワードは必須です"): a password is
//     written in Latin letters, digits and symbols;
//   - after a verb, only a word of the first kind that ends its sentence
//     ("The password is incorrect", "Das Passwort ist zu kurz" state it);
//   - a value in quotes ("password is \"a b\""): its content, unless empty,
//     a label, or state words only.
// A word alone on the line after a colon that ends one ("Your password
// is:" then "Xy7-pq") is the value too. URLs, e-mail addresses and query
// parameters (":name", "@name") are not.
//
// A word is proposed as ValueKind::Word (up to the first character that
// ends a word there); quoted content as ValueKind::Quoted (in quotes that
// open a string read from the line's start, as the applier reads them); a
// word that holds such a character and alone fills the rest of its line
// after ":" or "=" as ValueKind::Setting. The text is read left to right
// once.
namespace SentenceCredentials {

void Propose(const Reading& text);

// For tests: `text` cleaned by this reader alone, in one pass.
QString Without(const QString& text);

}  // namespace SentenceCredentials
