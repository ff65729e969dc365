#pragma once

#include <QStringList>
#include <QStringView>

// The words that name a credential in the languages developers write in:
// English, Chinese, Spanish, Hindi, Portuguese, Russian, Japanese, German,
// French and Korean; Arabic, Hebrew, Italian, Turkish, Polish, Ukrainian
// and Dutch; Vietnamese, Thai, Indonesian, Persian, Bengali and Tamil; and
// the other languages of Europe that have a word of their own (Swedish
// "lösenord", Finnish "salasana", Czech "heslo", Hungarian "jelszó", Greek
// "κωδικός", ...). They name a password (passphrase, passcode, PIN), a
// secret, a token, an API or access key, a one-time or verification code,
// or credentials as a whole ("Passwort", "mot de passe", "contraseña",
// "пароль", "ключ API", "パスワード", "密码", "비밀번호", "كلمة المرور",
// "הסיסמה", "şifre", "hasło").
//
// A word is found whole and in any letter case, with its accents as
// written, in the forms a language gives it ("Passwörter", "пароля",
// "паролем", "şifreniz"), with the article or preposition Hebrew and
// Arabic join to it ("הסיסמה", "بكلمة المرور"), and inside words that
// German and Dutch write together ("Datenbankpasswort"). Phrases match
// with blanks, "-", "_" or an apostrophe between their words ("API-Key",
// "clé d'accès"). Chinese and Japanese, written without spaces, and Korean,
// whose particles join the word ("비밀번호는"), are found inside the text.
// "PIN" is one only in capitals (to pin a version is not); a few phrases
// that hold such a word name something else ("parola chiave", "palabra
// clave", "clave primaria", "unexpected token").
//
// Finding costs time linear in the text read.
namespace CredentialWords {

// Where a credential's word or phrase stands in a text: [from, to), or
// from < 0 when there is none.
struct Mention {
  qsizetype from = -1;
  qsizetype to = -1;
  // The word or phrase is English ("password", "api key"): the name rule
  // reads English names by words of its own, and these only for the
  // other languages.
  bool english = false;
};

// The first mention that begins at or after `from` (a word that `from`
// falls inside is not one: the search starts at the next word).
Mention Find(QStringView text, qsizetype from = 0);

// True when `text` mentions a credential in some language.
bool Names(QStringView text);

// A quick look, in time linear in `name`: false when `name` (a member's,
// a field's, a header's) can hold no word of the table's other languages
// than English, as it is of ASCII letters that begin none of them.
bool MayNameInAnotherLanguage(QStringView name);

// The code point that begins at unit `i` of a text, and the one that ends
// just before it, with how many units each takes (a lone surrogate is one
// unit, read as itself).
struct CodePoint {
  char32_t c;
  int size;
};
CodePoint At(QStringView text, qsizetype i);
CodePoint Before(QStringView text, qsizetype i);

// True for a character of a script written without spaces between words,
// or whose words take their particles joined (Chinese, Japanese, Korean;
// Thai, Lao, Khmer, Myanmar).
bool IsEastAsian(char32_t c);

// True for a value that is a label or message naming a credential, not a
// credential: a natural-language phrase ("Passwort", "Mot de passe",
// "Ключ API", "パスワード（確認）", "Enter your password") that names a
// credential, or a question (a recovery question's text: "What was the
// name of your first pet?"). A phrase is words of letters, or numbers,
// between blanks and punctuation; a single word mixing letters with digits
// or symbols ("Passwort123!", "P@ssword") is a value, as is one word alone
// that is not written as a label is (capitalised, or an acronym:
// "Passwort", "PIN") but as a value or a constant ("password", "mySecret",
// "KC-SECRET"); words that name no credential ("correct horse battery
// staple") stay a secret.
// Credentials::KeptAsData keeps such values.
bool IsLabel(QStringView value);

// True for a text of an interface, as a translation resource holds them: a
// natural-language phrase of two words or more, one ending in a sentence's
// punctuation or a colon ("Vergessen?", "Passwort:"), or words of a script
// without letter case ("登录", "تسجيل").
bool IsInterfaceText(QStringView value);

// True when the values of an object's other members (strings as written,
// other values as text) say that the object is a set of interface texts,
// such as a translation resource ({"username": "Benutzername", "password":
// "Kennwort eingeben", "submit": "Anmelden"}): two or more values, and at
// least three in four of them natural-language phrases as an interface
// shows them (capitalised, of several words, punctuated, or of a script
// without case), in any script. Lower-case words, numbers, e-mail
// addresses, identifiers and tokens count against it, so a login object
// ({"username": "bob", "password": ...}) is none.
bool AreInterfaceTexts(const QStringList& siblingValues);

}  // namespace CredentialWords
