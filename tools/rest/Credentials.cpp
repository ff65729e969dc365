/*
 * Judges a name by its words. NameParts cuts it into lower-case words, and IsCredentialName
 * compares these, without any number at their end, with the constant tables below. It tries the
 * whole name first, then finds the last word or pair of neighbours that is a credential, and
 * finally asks whether a later word makes the name a mere description. IsCredentialMember adds the
 * parent's last word when the name alone is not enough. A table entry with capitals or a number at
 * its end, such as "oauth2", would never match.
 */
#include "tools/rest/Credentials.h"

#include <cstddef>
#include <utility>

namespace Credentials {

namespace {

// The array is taken by reference so that its length is deduced; a table can grow without a count
// to keep in step. The comparison is exact, so `word` must already be lower case.
template <std::size_t N>
bool OneOf(QStringView word, const QLatin1StringView (&words)[N]) {
  for (QLatin1StringView known : words)
    if (word == known) return true;
  return false;
}

// Words that are a credential wherever they stand in a name.
const QLatin1StringView kSecretWords[] = {
    QLatin1StringView("password"),
    QLatin1StringView("passwords"),
    QLatin1StringView("passwd"),
    QLatin1StringView("pwd"),
    QLatin1StringView("pw"),
    QLatin1StringView("pin"),
    QLatin1StringView("passphrase"),
    QLatin1StringView("passcode"),
    QLatin1StringView("secret"),
    QLatin1StringView("secrets"),
    QLatin1StringView("token"),
    QLatin1StringView("tokens"),
    QLatin1StringView("cookie"),
    QLatin1StringView("authorization"),
    QLatin1StringView("authentication"),
    QLatin1StringView("credential"),
    QLatin1StringView("credentials"),
    QLatin1StringView("jwt"),
    QLatin1StringView("bearer"),
    QLatin1StringView("signature"),
    QLatin1StringView("sig"),
    QLatin1StringView("otp"),
    QLatin1StringView("totp"),
    QLatin1StringView("hotp"),
    QLatin1StringView("csrf"),
    QLatin1StringView("xsrf"),
    QLatin1StringView("apikey"),
    QLatin1StringView("accesskey"),
    QLatin1StringView("privatekey"),
    QLatin1StringView("secretkey"),
    QLatin1StringView("sessionid"),
    QLatin1StringView("sessid"),
    QLatin1StringView("authcode"),
};

// Credentials long enough to be recognised at the end of a word written
// together with another ("accesstoken", "clientsecret", "phpsessid").
const QLatin1StringView kJoinedEndings[] = {
    QLatin1StringView("token"),     QLatin1StringView("secret"),     QLatin1StringView("password"),
    QLatin1StringView("passwd"),    QLatin1StringView("passphrase"), QLatin1StringView("signature"),
    QLatin1StringView("apikey"),    QLatin1StringView("accesskey"),  QLatin1StringView("privatekey"),
    QLatin1StringView("secretkey"), QLatin1StringView("sessionid"),  QLatin1StringView("sessid"),
};

// Names that are a credential alone ("?code=", "X-Auth", "session") but
// ordinary beside other words ("Country-Code", "auth_user", "session_title").
const QLatin1StringView kWholeNames[] = {
    QLatin1StringView("pass"),    QLatin1StringView("auth"), QLatin1StringView("oauth"),
    QLatin1StringView("session"), QLatin1StringView("sid"),  QLatin1StringView("code"),
};

// Words that make a credential of the word after them.
const QLatin1StringView kSecretKeyKinds[] = {
    QLatin1StringView("api"),     QLatin1StringView("access"),     QLatin1StringView("private"),
    QLatin1StringView("secret"),  QLatin1StringView("client"),     QLatin1StringView("auth"),
    QLatin1StringView("signing"), QLatin1StringView("encryption"), QLatin1StringView("master"),
    QLatin1StringView("shared"),  QLatin1StringView("hmac"),       QLatin1StringView("session"),
};
// Kinds of "code" that are secret, where "country" is not. Some, such as "otp", are secret words
// already, but they are needed here for a parent's name: "code_value" under "otp" is a credential
// only through this table.
const QLatin1StringView kSecretCodeKinds[] = {
    QLatin1StringView("auth"),     QLatin1StringView("authorization"), QLatin1StringView("otp"),
    QLatin1StringView("mfa"),      QLatin1StringView("verification"),  QLatin1StringView("security"),
    QLatin1StringView("recovery"), QLatin1StringView("backup"),        QLatin1StringView("pin"),
    QLatin1StringView("pass"),     QLatin1StringView("sms"),
};

// Words after a credential that make the name one of its descriptions.
const QLatin1StringView kDescriptiveWords[] = {
    QLatin1StringView("type"),       QLatin1StringView("types"),    QLatin1StringView("kind"),
    QLatin1StringView("name"),       QLatin1StringView("names"),    QLatin1StringView("url"),
    QLatin1StringView("uri"),        QLatin1StringView("endpoint"), QLatin1StringView("path"),
    QLatin1StringView("domain"),     QLatin1StringView("expiry"),   QLatin1StringView("expires"),
    QLatin1StringView("expiration"), QLatin1StringView("exp"),      QLatin1StringView("ttl"),
    QLatin1StringView("lifetime"),   QLatin1StringView("timeout"),  QLatin1StringView("age"),
    QLatin1StringView("length"),     QLatin1StringView("size"),     QLatin1StringView("count"),
    QLatin1StringView("format"),     QLatin1StringView("policy"),   QLatin1StringView("rules"),
    QLatin1StringView("strength"),   QLatin1StringView("method"),   QLatin1StringView("methods"),
    QLatin1StringView("mode"),       QLatin1StringView("scheme"),   QLatin1StringView("required"),
    QLatin1StringView("enabled"),    QLatin1StringView("label"),    QLatin1StringView("prompt"),
    QLatin1StringView("field"),      QLatin1StringView("version"),
};

// A word without the number it ends in ("password2", "cookie2").
QStringView Stem(QStringView word) {
  qsizetype end = word.size();
  while (end > 0 && word.at(end - 1).isDigit()) --end;
  // A word of digits alone is returned whole rather than as an empty word, so "2024" stays "2024"
  // while "password2" becomes "password".
  return end > 0 ? word.first(end) : word;
}

// "accesstoken2" loses its number, is in no table as "accesstoken", and then matches by its ending
// "token". Short words such as "pin" are left out of the endings, so "spin" stays ordinary.
bool IsSecretWord(QStringView word) {
  word = Stem(word);
  if (OneOf(word, kSecretWords)) return true;
  for (QLatin1StringView ending : kJoinedEndings)
    if (word.size() > ending.size() && word.endsWith(ending)) return true;
  return false;
}

// "api key", "session id", "otp code": a credential made of two words.
bool IsSecretPair(QStringView first, QStringView second) {
  // Both words lose their numbers first, so "api2" and "key1" still pair. Order matters: "key api"
  // is no pair.
  first = Stem(first);
  second = Stem(second);
  if (second == QLatin1StringView("key")) return OneOf(first, kSecretKeyKinds);
  if (second == QLatin1StringView("id")) return first == QLatin1StringView("session");
  if (second == QLatin1StringView("code")) return OneOf(first, kSecretCodeKinds);
  return false;
}

// True when a credential ends at `last` and no word after it describes it.
bool StandsUndescribed(const QStringList& words, qsizetype last) {
  // Looks at every later word, not just the next, and never at earlier ones: "token_value_type" is
  // described, "type_token" is not.
  for (qsizetype i = last + 1; i < words.size(); ++i)
    if (OneOf(Stem(words.at(i)), kDescriptiveWords)) return false;
  return true;
}

}  // namespace

QStringList NameParts(QStringView name) {
  QStringList parts;
  QString part;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    if (!c.isLetterOrNumber()) {
      // The exchange hands over the finished word and leaves `part` empty, so a run of separators
      // as in "a--b" adds no empty words.
      if (!part.isEmpty()) parts << std::exchange(part, QString());
      continue;
    }
    // A non-empty `part` also guarantees that a character stands before this one, which makes
    // reading i - 1 valid.
    if (c.isUpper() && !part.isEmpty()) {
      const QChar before = name.at(i - 1);
      const bool afterLower = before.isLower() || before.isDigit();
      // The last capital of a run that goes on in lower case begins a word:
      // "APIKey" is API and Key.
      const bool endsRun = before.isUpper() && i + 1 < name.size() && name.at(i + 1).isLower();
      if (afterLower || endsRun) parts << std::exchange(part, QString());
    }
    part += c.toLower();
  }
  if (!part.isEmpty()) parts << part;
  return parts;
}

bool IsCredentialName(QStringView name) {
  QStringList words = NameParts(name);
  // A lone "x" is kept, so the list is not emptied here; "X-Auth" goes on as "auth".
  if (words.size() > 1 && words.first() == QLatin1StringView("x")) words.removeFirst();
  if (words.isEmpty()) return false;
  // Joining the words lets "o_auth" match "oauth", while "auth_user" becomes "authuser" and
  // matches nothing. No word is left over that could describe the name, so the answer is final.
  if (OneOf(Stem(words.join(QString())), kWholeNames)) return true;
  // The last match counts, not the first: in "token_type_secret" the word "type" describes the
  // token, but "secret" after it still makes the name a credential. -1 means no match.
  qsizetype last = -1;
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (IsSecretWord(words.at(i))) last = i;
    if (i == 0) continue;
    // Written apart: "pass_word", "api_key", "session_id".
    if (IsSecretPair(words.at(i - 1), words.at(i)) || OneOf(Stem(words.at(i - 1) + words.at(i)), kSecretWords))
      last = i;
  }
  return last >= 0 && StandsUndescribed(words, last);
}

// Only the parent's last word and the member's first are paired: "id" under "user_session" is a
// credential, under "session_list" it is not. An empty parent, as for a root element, leaves the
// decision to the name alone.
bool IsCredentialMember(QStringView parent, QStringView name) {
  if (IsCredentialName(name)) return true;
  const QStringList above = NameParts(parent);
  const QStringList words = NameParts(name);
  if (above.isEmpty() || words.isEmpty()) return false;
  // Index 0 is the word that completed the pair, so "id_type" under "session" is still taken as a
  // description.
  return IsSecretPair(above.last(), words.first()) && StandsUndescribed(words, 0);
}

}  // namespace Credentials
