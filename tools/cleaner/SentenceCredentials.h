#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>

// A password (or PIN, token, key, code) stated in a sentence of free text,
// in any of the languages CredentialWords knows: the credential's word,
// perhaps with an adjective written after it ("mot de passe temporaire",
// "كلمة المرور الجديدة") or whose it is ("password for admin"), then what
// states its value:
//   - a colon (":", "：", with a blank before it as French writes it), "="
//     or ":=", a verb that introduces a value ("lautet", "luidt"), or a
//     particle of Japanese, Chinese or Korean ("は", "是", "为", "는");
//   - a verb ("is", "was", "has been reset to", "ist", "est", "es", "é",
//     "è", "это", "to", "היא", "هي", a dash between blanks), or a verb and
//     a colon ("is:", which a colon's rules then follow);
// then ONE word, or a value in quotes. "The password is hunter2." takes
// "hunter2": a closing full stop, comma, quote or bracket is the
// sentence's. Words that say whose credential it is or what it opens may
// stand before what states it ("password for admin is", "the password to
// the wiki is").
//
// A credential's word inside a longer word ("jsonwebtoken"), or after a
// verb that renames or moves ("rename the secret to ..."), states nothing
// with "to" after it ("update jsonwebtoken to v9.0.2" tells where a
// library moves), and after a verb a release's version ("v9.0.2",
// "4.0.1-rc.1") is never the value.
//
// What follows is a value only when it is written (WrittenValues: no
// reference, placeholder or code) and reads as one:
//   - a word that mixes letters with digits or symbols, or small letters
//     with capitals ("hunter2", "P@ss", "xK9q"), or a number of four digits
//     or more (a PIN) that counts nothing ("tokens: 4096") and measures
//     nothing ("3600 seconds");
//   - after a colon, "=", "lautet" or a particle only, also a word of Latin
//     letters alone that ends its statement ("Passwort: geheim"), unless it
//     tells the credential's state or type ("required", "incorrect", "not",
//     "erforderlich", "falsch", "requis", "obligatoire", ...: a list per
//     language);
//   - never a word of letters alone in another script ("пароль:
//     неверный", "كلمة المرور: مطلوبة"): a word of the sentence's own
//     language, as a password is written in Latin letters, digits and
//     symbols; nor one of Chinese, Japanese or Korean script, where the
//     sentence goes on ("パスワードは必須です");
//   - after a verb, only a word of the first kind that ends its sentence:
//     "The password is incorrect", "Das Passwort ist zu kurz" state it;
//   - never a label naming a credential (CredentialWords::IsLabel), a URL,
//     an e-mail address or a query's named parameter (":name", "@name");
//   - in quotes ("password is \"a b\""), the content, unless empty, a label
//     or state words only; in typeset quotes („…“, «…», 「…」) one word.
// A word alone on the line after a colon that ends one ("Your password
// is:" then "Xy7-pq") is the value too; never after "=" or after a name
// that begins its line ("token:", a setting left empty), nor a line that
// is a setting of its own ("region=eu-west-1").
//
// A word is proposed as ValueKind::Word, up to the first character that
// ends a word there ("hunter2&user=bob" gives "hunter2"), and reading goes
// on after it; quoted content as ValueKind::Quoted (in quotes that open a
// string read from the line's start, as the applier reads them); a word
// that holds such characters and alone fills the rest of its line after
// ":" or "=" as ValueKind::Setting. Where a taken word would leave the text
// reading otherwise (a colon or a star brought beside what introduced it,
// an empty line before a line that would be read as the value), it is
// marked "..." (Mark::Ellipsis), so what is kept reads the same when cleaned
// again. The text is read left to right once.
namespace SentenceCredentials {

void Propose(const Reading& text);

}  // namespace SentenceCredentials
