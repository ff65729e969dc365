#include "tools/cleaner/Credentials.h"

#include "tools/cleaner/CredentialWords.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Credentials {

namespace {

template <std::size_t N>
bool OneOf(QStringView word, const QLatin1StringView (&words)[N]) {
  for (QLatin1StringView known : words)
    if (word == known) return true;
  return false;
}

template <std::size_t N>
bool EndsWithOneOf(QStringView word, const QLatin1StringView (&words)[N]) {
  for (QLatin1StringView known : words)
    if (word.endsWith(known)) return true;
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
    QLatin1StringView("assertion"),
    QLatin1StringView("verifier"),
    QLatin1StringView("cvc"),
    QLatin1StringView("cvv"),
    QLatin1StringView("mnemonic"),
    QLatin1StringView("seedphrase"),
};

// Credentials long enough to be recognised at the end of a word written
// together with another ("accesstoken", "clientsecret", "phpsessid").
const QLatin1StringView kJoinedEndings[] = {
    QLatin1StringView("token"),     QLatin1StringView("secret"),     QLatin1StringView("password"),
    QLatin1StringView("passwd"),    QLatin1StringView("passphrase"), QLatin1StringView("signature"),
    QLatin1StringView("apikey"),    QLatin1StringView("accesskey"),  QLatin1StringView("privatekey"),
    QLatin1StringView("secretkey"), QLatin1StringView("sessionid"),  QLatin1StringView("sessid"),
    QLatin1StringView("assertion"), QLatin1StringView("verifier"),
};

// Pieces of which every credential name holds one, once its separators are
// gone: a name without any is judged without splitting it into words.
constexpr QStringView kCredentialPieces[] = {
    u"pass", u"pw",  u"pin",      u"secret", u"token",  u"cookie", u"auth", u"credential", u"jwt",    u"bearer",
    u"sig",  u"otp", u"csrf",     u"xsrf",   u"key",    u"sess",   u"sid",  u"code",       u"assert", u"verif",
    u"cvc",  u"cvv", u"mnemonic", u"seed",   u"ticket", u"dpop",   u"saml", u"api",
};

// Names that are a credential alone ("X-Auth", "session", "sid"); the last
// two are ordinary beside other words ("session_title").
const QLatin1StringView kWholeNames[] = {
    QLatin1StringView("pass"),    QLatin1StringView("auth"), QLatin1StringView("oauth"),
    QLatin1StringView("session"), QLatin1StringView("sid"),
};

// Of those, the ones that are a credential at the top of a query or body
// alone, where a protocol puts them: below another name they are data
// ({"error": {"code": 404}}, {"country": {"code": "NZ"}}).
const QLatin1StringView kTopNames[] = {
    QLatin1StringView("code"),
    QLatin1StringView("ticket"),
};

// Words that group credentials wherever they stand in a name ("db_pass",
// "X-Tableau-Auth", "auth_header"), unless an ordinary head follows them
// ("auth_user", "pass_through").
const QLatin1StringView kGroupWords[] = {
    QLatin1StringView("pass"),
    QLatin1StringView("auth"),
    QLatin1StringView("oauth"),
};

// Names that standard protocols give their credentials, written together
// and lower-cased, each a credential whole (a few are also caught by their
// words; the table keeps the list in one place).
const QLatin1StringView kProtocolNames[] = {
    QLatin1StringView("assertion"),        // RFC 7521 4.1, RFC 7522 (SAML), RFC 7523 (JWT)
    QLatin1StringView("clientassertion"),  // RFC 7521 4.2, RFC 7523 2.2
    QLatin1StringView("codeverifier"),     // RFC 7636 4.1 (PKCE)
    QLatin1StringView("devicecode"),       // RFC 8628 3.2
    QLatin1StringView("subjecttoken"),     // RFC 8693 2.1
    QLatin1StringView("actortoken"),       // RFC 8693 2.1
    QLatin1StringView("oauthverifier"),    // RFC 5849 2.2 (OAuth 1.0)
    QLatin1StringView("dpop"),             // RFC 9449 4.1 (proof of possession header)
    QLatin1StringView("samlresponse"),     // SAML 2.0 HTTP POST binding
    QLatin1StringView("samlart"),          // SAML 2.0 HTTP Artifact binding
    QLatin1StringView("twofactorcode"),    // second factors
    QLatin1StringView("mnemonic"),         // BIP 39 wallet phrases
};

// Words that make a credential of the key after them in a body.
const QLatin1StringView kSecretKeyKinds[] = {
    QLatin1StringView("api"),
    QLatin1StringView("access"),
    QLatin1StringView("private"),
    QLatin1StringView("secret"),
    QLatin1StringView("client"),
    QLatin1StringView("auth"),
    QLatin1StringView("signing"),
    QLatin1StringView("encryption"),
    QLatin1StringView("decryption"),
    QLatin1StringView("master"),
    QLatin1StringView("shared"),
    QLatin1StringView("hmac"),
    QLatin1StringView("session"),
    QLatin1StringView("subscription"),
    QLatin1StringView("license"),
    QLatin1StringView("licence"),
    QLatin1StringView("function"),
    QLatin1StringView("functions"),
    QLatin1StringView("app"),
    QLatin1StringView("application"),
    QLatin1StringView("consumer"),
    QLatin1StringView("developer"),
    QLatin1StringView("admin"),
    QLatin1StringView("account"),
    QLatin1StringView("service"),
    QLatin1StringView("storage"),
    QLatin1StringView("webhook"),
    QLatin1StringView("host"),
    QLatin1StringView("write"),
    QLatin1StringView("personal"),
    QLatin1StringView("deploy"),
    QLatin1StringView("server"),
    QLatin1StringView("root"),
    QLatin1StringView("recovery"),
    // ASP.NET's machineKey, WireGuard's pre-shared key, a secret store's
    // unseal keys and a key that wraps others.
    QLatin1StringView("validation"),
    QLatin1StringView("preshared"),
    QLatin1StringView("unseal"),
    QLatin1StringView("wrapping"),
};
const QLatin1StringView kSecretCodeKinds[] = {
    QLatin1StringView("auth"),     QLatin1StringView("authorization"), QLatin1StringView("otp"),
    QLatin1StringView("mfa"),      QLatin1StringView("verification"),  QLatin1StringView("security"),
    QLatin1StringView("recovery"), QLatin1StringView("backup"),        QLatin1StringView("pin"),
    QLatin1StringView("pass"),     QLatin1StringView("sms"),           QLatin1StringView("factor"),
    QLatin1StringView("2fa"),      QLatin1StringView("tfa"),           QLatin1StringView("mfa"),
    QLatin1StringView("device"),   QLatin1StringView("oauth"),         QLatin1StringView("login"),
};

// Words before "tokens" that make the plural a list of credentials
// ("refresh_tokens"); "tokens" alone, or after any other word, counts a
// language model's tokens ("max_new_tokens", "budget_tokens").
const QLatin1StringView kSecretTokenKinds[] = {
    QLatin1StringView("access"),   QLatin1StringView("refresh"),  QLatin1StringView("id"),
    QLatin1StringView("api"),      QLatin1StringView("auth"),     QLatin1StringView("bearer"),
    QLatin1StringView("session"),  QLatin1StringView("oauth"),    QLatin1StringView("csrf"),
    QLatin1StringView("xsrf"),     QLatin1StringView("personal"), QLatin1StringView("jwt"),
    QLatin1StringView("security"), QLatin1StringView("service"),  QLatin1StringView("client"),
    QLatin1StringView("user"),     QLatin1StringView("app"),      QLatin1StringView("bot"),
    QLatin1StringView("device"),   QLatin1StringView("push"),     QLatin1StringView("secret"),
};

// Words that name a key or a token for ordinary data: a cursor through
// pages, a design system's value, a count of a model's tokens, a database's
// or a cache's key.
const QLatin1StringView kDataTokenKinds[] = {
    QLatin1StringView("page"),
    QLatin1StringView("next"),
    QLatin1StringView("prev"),
    QLatin1StringView("previous"),
    QLatin1StringView("continuation"),
    QLatin1StringView("continue"),
    QLatin1StringView("cursor"),
    QLatin1StringView("sync"),
    QLatin1StringView("skip"),
    QLatin1StringView("delta"),
    QLatin1StringView("change"),
    QLatin1StringView("changes"),
    QLatin1StringView("resume"),
    QLatin1StringView("resumption"),
    QLatin1StringView("pagination"),
    QLatin1StringView("paging"),
    QLatin1StringView("design"),
    QLatin1StringView("max"),
    QLatin1StringView("min"),
    QLatin1StringView("total"),
    QLatin1StringView("num"),
    QLatin1StringView("prompt"),
    QLatin1StringView("completion"),
    QLatin1StringView("input"),
    QLatin1StringView("output"),
    QLatin1StringView("cancellation"),
    QLatin1StringView("starting"),
    QLatin1StringView("start"),
    // WS-Security's UsernameToken is the element that holds a user's name
    // beside the password, which is judged by its own name.
    QLatin1StringView("username"),
};
const QLatin1StringView kDataKeyKinds[] = {
    QLatin1StringView("sort"),      QLatin1StringView("primary"),     QLatin1StringView("partition"),
    QLatin1StringView("foreign"),   QLatin1StringView("idempotency"), QLatin1StringView("public"),
    QLatin1StringView("cache"),     QLatin1StringView("range"),       QLatin1StringView("hash"),
    QLatin1StringView("row"),       QLatin1StringView("unique"),      QLatin1StringView("composite"),
    QLatin1StringView("compound"),  QLatin1StringView("lookup"),      QLatin1StringView("routing"),
    QLatin1StringView("shard"),     QLatin1StringView("index"),       QLatin1StringView("group"),
    QLatin1StringView("dedup"),     QLatin1StringView("dedupe"),      QLatin1StringView("deduplication"),
    QLatin1StringView("object"),    QLatin1StringView("file"),        QLatin1StringView("translation"),
    QLatin1StringView("i18n"),      QLatin1StringView("message"),     QLatin1StringView("order"),
    QLatin1StringView("search"),    QLatin1StringView("map"),         QLatin1StringView("entity"),
    QLatin1StringView("record"),    QLatin1StringView("item"),        QLatin1StringView("natural"),
    QLatin1StringView("surrogate"), QLatin1StringView("candidate"),   QLatin1StringView("alternate"),
    QLatin1StringView("start"),     QLatin1StringView("evaluated"),   QLatin1StringView("bucket"),
    QLatin1StringView("column"),    QLatin1StringView("field"),       QLatin1StringView("attribute"),
    QLatin1StringView("property"),  QLatin1StringView("hot"),         QLatin1StringView("shortcut"),
    QLatin1StringView("keyboard"),  QLatin1StringView("cursor"),      QLatin1StringView("page"),
    QLatin1StringView("next"),      QLatin1StringView("publishable"),
};

// Words that, after a credential, are the head of the name and make it
// ordinary data about one ("token_type", "sig_figs", "cookie_consent").
const QLatin1StringView kOrdinaryHeads[] = {
    QLatin1StringView("type"),
    QLatin1StringView("types"),
    QLatin1StringView("kind"),
    QLatin1StringView("name"),
    QLatin1StringView("names"),
    QLatin1StringView("url"),
    QLatin1StringView("uri"),
    QLatin1StringView("endpoint"),
    QLatin1StringView("path"),
    QLatin1StringView("dir"),
    QLatin1StringView("directory"),
    QLatin1StringView("folder"),
    QLatin1StringView("domain"),
    QLatin1StringView("expiry"),
    QLatin1StringView("expires"),
    QLatin1StringView("expiration"),
    QLatin1StringView("expired"),
    QLatin1StringView("exp"),
    QLatin1StringView("ttl"),
    QLatin1StringView("lifetime"),
    QLatin1StringView("timeout"),
    QLatin1StringView("age"),
    QLatin1StringView("length"),
    QLatin1StringView("size"),
    QLatin1StringView("count"),
    QLatin1StringView("limit"),
    QLatin1StringView("limits"),
    QLatin1StringView("budget"),
    QLatin1StringView("usage"),
    QLatin1StringView("used"),
    QLatin1StringView("remaining"),
    QLatin1StringView("format"),
    QLatin1StringView("policy"),
    QLatin1StringView("rules"),
    QLatin1StringView("strength"),
    QLatin1StringView("method"),
    QLatin1StringView("methods"),
    QLatin1StringView("mode"),
    QLatin1StringView("scheme"),
    QLatin1StringView("required"),
    QLatin1StringView("enabled"),
    QLatin1StringView("disabled"),
    QLatin1StringView("label"),
    QLatin1StringView("prompt"),
    QLatin1StringView("field"),
    QLatin1StringView("version"),
    QLatin1StringView("status"),
    QLatin1StringView("consent"),
    QLatin1StringView("banner"),
    QLatin1StringView("settings"),
    QLatin1StringView("preferences"),
    QLatin1StringView("prefs"),
    QLatin1StringView("lat"),
    QLatin1StringView("lng"),
    QLatin1StringView("lon"),
    QLatin1StringView("latitude"),
    QLatin1StringView("longitude"),
    QLatin1StringView("figs"),
    QLatin1StringView("figures"),
    QLatin1StringView("digits"),
    QLatin1StringView("created"),
    QLatin1StringView("updated"),
    QLatin1StringView("issued"),
    QLatin1StringView("date"),
    QLatin1StringView("time"),
    QLatin1StringView("timestamp"),
    QLatin1StringView("color"),
    QLatin1StringView("colour"),
    QLatin1StringView("icon"),
    QLatin1StringView("style"),
    QLatin1StringView("id"),
    QLatin1StringView("ids"),
    QLatin1StringView("address"),
    QLatin1StringView("addresses"),
    QLatin1StringView("symbol"),
    QLatin1StringView("symbols"),
    QLatin1StringView("decimals"),
    QLatin1StringView("contract"),
    QLatin1StringView("user"),
    QLatin1StringView("username"),
    QLatin1StringView("users"),
    QLatin1StringView("login"),
    QLatin1StringView("email"),
    QLatin1StringView("through"),
    QLatin1StringView("thru"),
    QLatin1StringView("provider"),
    QLatin1StringView("providers"),
    QLatin1StringView("callback"),
    QLatin1StringView("redirect"),
    QLatin1StringView("server"),
    QLatin1StringView("host"),
    QLatin1StringView("hostname"),
    QLatin1StringView("port"),
    QLatin1StringView("realm"),
    QLatin1StringView("scope"),
    QLatin1StringView("scopes"),
    QLatin1StringView("client"),
    QLatin1StringView("service"),
    QLatin1StringView("issuer"),
    QLatin1StringView("config"),
    QLatin1StringView("configuration"),
    QLatin1StringView("options"),
    QLatin1StringView("error"),
    QLatin1StringView("errors"),
    QLatin1StringView("message"),
    QLatin1StringView("alg"),
    QLatin1StringView("algorithm"),
    QLatin1StringView("algorithms"),
    QLatin1StringView("arn"),
    QLatin1StringView("arns"),
    QLatin1StringView("supported"),
    QLatin1StringView("rate"),
    QLatin1StringView("rates"),
    QLatin1StringView("ratio"),
    QLatin1StringView("percent"),
    QLatin1StringView("percentage"),
    QLatin1StringView("ref"),
    QLatin1StringView("refs"),
    QLatin1StringView("reference"),
    QLatin1StringView("references"),
    QLatin1StringView("at"),
    // Where a secret is kept, and what is said around one: a file or a
    // store that holds it, a form's texts about it, the rules it follows.
    QLatin1StringView("file"),
    QLatin1StringView("files"),
    QLatin1StringView("store"),
    QLatin1StringView("stores"),
    QLatin1StringView("backend"),
    QLatin1StringView("manager"),
    QLatin1StringView("ring"),
    QLatin1StringView("keyring"),
    QLatin1StringView("history"),
    QLatin1StringView("window"),
    QLatin1StringView("rotation"),
    QLatin1StringView("placeholder"),
    QLatin1StringView("title"),
    QLatin1StringView("tooltip"),
    QLatin1StringView("help"),
    QLatin1StringView("caption"),
    QLatin1StringView("description"),
    QLatin1StringView("link"),
    QLatin1StringView("button"),
    QLatin1StringView("validators"),
    QLatin1StringView("validator"),
    QLatin1StringView("validation"),
    QLatin1StringView("prefix"),
    QLatin1StringView("suffix"),
    QLatin1StringView("basic"),
    QLatin1StringView("digest"),
    QLatin1StringView("hasher"),
    QLatin1StringView("hashers"),
    QLatin1StringView("encoder"),
    QLatin1StringView("complexity"),
    QLatin1StringView("requirements"),
    QLatin1StringView("flow"),
};

// Words before a credential that make the name a form's action or a text
// about one, or a part of a public identity ("forgot_password",
// "show_password", "publicKeyToken"), never a credential.
const QLatin1StringView kOrdinaryLeads[] = {
    QLatin1StringView("forgot"), QLatin1StringView("forgotten"), QLatin1StringView("lost"),
    QLatin1StringView("show"),   QLatin1StringView("hide"),      QLatin1StringView("toggle"),
    QLatin1StringView("public"), QLatin1StringView("lock"),      QLatin1StringView("json"),
};

// Names written joined that hold a credential's word but name a standard
// or a package ("jsonwebtoken", .NET's "publicKeyToken").
const QLatin1StringView kOrdinaryJoined[] = {
    QLatin1StringView("jsonwebtoken"),
    QLatin1StringView("publickeytoken"),
};

// Words that name a measure or a switch: a number under a name that holds
// one describes a credential ("minLength", "maxAgeDays",
// "PasswordReusePrevention"), and is data under any parent.
const QLatin1StringView kMeasureWords[] = {
    QLatin1StringView("length"),
    QLatin1StringView("len"),
    QLatin1StringView("count"),
    QLatin1StringView("size"),
    QLatin1StringView("min"),
    QLatin1StringView("max"),
    QLatin1StringView("minimum"),
    QLatin1StringView("maximum"),
    QLatin1StringView("age"),
    QLatin1StringView("day"),
    QLatin1StringView("days"),
    QLatin1StringView("hours"),
    QLatin1StringView("minutes"),
    QLatin1StringView("seconds"),
    QLatin1StringView("ttl"),
    QLatin1StringView("lifetime"),
    QLatin1StringView("duration"),
    QLatin1StringView("timeout"),
    QLatin1StringView("interval"),
    QLatin1StringView("period"),
    QLatin1StringView("reuse"),
    QLatin1StringView("history"),
    QLatin1StringView("enabled"),
    QLatin1StringView("disabled"),
    QLatin1StringView("changed"),
    QLatin1StringView("required"),
    QLatin1StringView("require"),
    QLatin1StringView("validity"),
    QLatin1StringView("attempts"),
    QLatin1StringView("retries"),
    QLatin1StringView("limit"),
    QLatin1StringView("digits"),
    QLatin1StringView("rounds"),
    QLatin1StringView("iterations"),
    QLatin1StringView("strength"),
    QLatin1StringView("level"),
    QLatin1StringView("score"),
    QLatin1StringView("rate"),
    QLatin1StringView("ratio"),
    QLatin1StringView("percent"),
    QLatin1StringView("percentage"),
    QLatin1StringView("version"),
    QLatin1StringView("expiry"),
    QLatin1StringView("expires"),
    QLatin1StringView("expiration"),
    // Counts of a secret's parts and of how many of them open it (a secret
    // store's "secret_shares" and "secret_threshold"), sizes and places.
    QLatin1StringView("shares"),
    QLatin1StringView("threshold"),
    QLatin1StringView("thresholds"),
    QLatin1StringView("quorum"),
    QLatin1StringView("total"),
    QLatin1StringView("uses"),
    QLatin1StringView("bits"),
    QLatin1StringView("bytes"),
    QLatin1StringView("weight"),
    QLatin1StringView("priority"),
    QLatin1StringView("index"),
    QLatin1StringView("port"),
    QLatin1StringView("width"),
    QLatin1StringView("height"),
    QLatin1StringView("depth"),
    QLatin1StringView("ms"),
    QLatin1StringView("millis"),
    QLatin1StringView("milliseconds"),
    QLatin1StringView("secs"),
    QLatin1StringView("mins"),
    QLatin1StringView("weeks"),
    QLatin1StringView("months"),
    QLatin1StringView("years"),
    QLatin1StringView("quota"),
    QLatin1StringView("capacity"),
    QLatin1StringView("window"),
    QLatin1StringView("delay"),
};

// Words that, last in a name, make a text under it an algorithm, a type or
// a reference to a credential rather than the credential ("type",
// "signatureAlgorithm", "secretArn", "audience"), data under any parent.
const QLatin1StringView kDescriptionHeads[] = {
    QLatin1StringView("type"),
    QLatin1StringView("types"),
    QLatin1StringView("kind"),
    QLatin1StringView("alg"),
    QLatin1StringView("algorithm"),
    QLatin1StringView("algorithms"),
    QLatin1StringView("arn"),
    QLatin1StringView("audience"),
    // A schema's keywords, and the texts a form shows about a credential.
    QLatin1StringView("format"),
    QLatin1StringView("pattern"),
    QLatin1StringView("title"),
    QLatin1StringView("description"),
    QLatin1StringView("placeholder"),
    QLatin1StringView("label"),
    QLatin1StringView("rotation"),
    QLatin1StringView("scheme"),
    QLatin1StringView("scope"),
    QLatin1StringView("scopes"),
    QLatin1StringView("in"),
};

// A word without the number it ends in ("password2", "cookie2").
QStringView Stem(QStringView word) {
  qsizetype end = word.size();
  while (end > 0 && word.at(end - 1).isDigit()) --end;
  return end > 0 ? word.first(end) : word;
}

// The letters and digits of a name, lower-cased, as NameParts lower-cases
// them: what its words give when written together.
using Letters = QVarLengthArray<char16_t, 128>;

Letters Squeezed(QStringView name) {
  Letters letters;
  for (QChar c : name)
    if (c.isLetterOrNumber()) letters.append(c.toLower().unicode());
  return letters;
}

QStringView View(const Letters& letters) { return QStringView(letters.data(), letters.size()); }

// True when the letters hold a piece of a credential's name.
bool HoldsPiece(QStringView letters) {
  // One walk over the letters: names are short, and most hold no piece.
  for (qsizetype i = 0; i < letters.size(); ++i) {
    const QStringView rest = letters.sliced(i);
    for (QStringView piece : kCredentialPieces)
      if (piece.front() == rest.front() && rest.startsWith(piece)) return true;
  }
  return false;
}

bool IsSecretWord(QStringView word, QStringView before) {
  word = Stem(word);
  if (OneOf(word, kOrdinaryJoined)) return false;
  // A plural of tokens counts them, unless a word before names their kind.
  if (word == QLatin1StringView("tokens")) return OneOf(Stem(before), kSecretTokenKinds);
  if (OneOf(word, kSecretWords)) return !(word == QLatin1StringView("token") && OneOf(Stem(before), kDataTokenKinds));
  for (QLatin1StringView ending : kJoinedEndings) {
    if (word.size() <= ending.size() || !word.endsWith(ending)) continue;
    // "pagetoken", "nextpagetoken", "skiptoken".
    return !(ending == QLatin1StringView("token") && EndsWithOneOf(word.chopped(ending.size()), kDataTokenKinds));
  }
  return false;
}

// "api key", "session id", "otp code": a credential made of two words.
bool IsSecretPair(QStringView first, QStringView second, Place place) {
  first = Stem(first);
  second = Stem(second);
  // Keys of a secret kind, listed ("unseal_keys", "api_keys").
  if (second == QLatin1StringView("keys")) return OneOf(first, kSecretKeyKinds);
  if (second == QLatin1StringView("key"))
    return place == Place::Body ? OneOf(first, kSecretKeyKinds) : !OneOf(first, kDataKeyKinds);
  if (second == QLatin1StringView("id")) return first == QLatin1StringView("session");
  if (second == QLatin1StringView("code")) return OneOf(first, kSecretCodeKinds);
  return false;
}

// True for a name that says where a secret is kept rather than holding it:
// a secret store's object that exists already ("existingSecret",
// "existing_secret_name") and the key a password is kept under within it
// ("passwordKey", "existingSecretPasswordKey"). Its value names a place.
bool NamesWhereKept(const QStringList& words) {
  const auto existing = std::find(words.begin(), words.end(), QLatin1StringView("existing"));
  if (existing != words.end() && std::any_of(existing + 1, words.end(), [](const QString& word) {
        return word == QLatin1StringView("secret") || word == QLatin1StringView("secrets");
      }))
    return true;
  if (words.size() < 2 || words.last() != QLatin1StringView("key")) return false;
  const QString& kept = words.at(words.size() - 2);
  return kept == QLatin1StringView("password") || kept == QLatin1StringView("passwd") ||
         kept == QLatin1StringView("pwd");
}

// True when a credential ends at `last` and no word after it is an
// ordinary head.
bool StandsUndescribed(const QStringList& words, qsizetype last) {
  for (qsizetype i = last + 1; i < words.size(); ++i)
    if (OneOf(Stem(words.at(i)), kOrdinaryHeads)) return false;
  return true;
}

bool IsPathMark(QChar c) { return c == u'[' || c == u']' || c == u'.'; }

// A name written as environment variables are: capitals, digits and "_",
// with at least one "_" ("DB_PASSWORD", "OPENAI_KEY").
bool IsEnvironmentName(QStringView name) {
  bool underscore = false;
  for (QChar c : name) {
    if (c == u'_')
      underscore = true;
    else if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
      return false;
  }
  return underscore && !name.startsWith(QLatin1Char('_'));
}

// The segments of a name's path, empty ones left out.
QList<QStringView> Segments(QStringView name) {
  QList<QStringView> segments;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsPathMark(name.at(i))) continue;
    if (i > start) segments.append(name.sliced(start, i - start));
    start = i + 1;
  }
  return segments;
}

// One segment of a name, under the segment `above` (empty at the top); a
// bare key counts only where `bareKey` says.
Verdict JudgeSegment(QStringView above, QStringView segment, Place place, bool bareKey) {
  const Letters squeezed = Squeezed(segment);
  const QStringView letters = View(squeezed);
  // Completing the segment above can only begin with one of these.
  const bool completes = !above.isEmpty() &&
                         (letters.startsWith(QLatin1StringView("key")) || letters.startsWith(QLatin1StringView("id")) ||
                          letters.startsWith(QLatin1StringView("code")));
  if (!completes && !HoldsPiece(letters)) return Verdict::Ordinary;

  QStringList words = NameParts(segment);
  if (!words.isEmpty()) {
    const QStringList firstWords = words;
    if (words.size() > 1 && words.first() == QLatin1StringView("x")) words.removeFirst();
    const QString joined = Stem(words.join(QString())).toString();
    if (above.isEmpty() && OneOf(joined, kTopNames)) return Verdict::Group;
    if (OneOf(joined, kWholeNames)) return Verdict::Group;
    if (OneOf(joined, kProtocolNames)) return Verdict::Secret;
    if (bareKey && joined == QLatin1StringView("key")) return Verdict::Secret;
    // A header named for an API ("X-JFrog-Art-Api") carries its key.
    if (place == Place::Header && words.size() > 1 && words.last() == QLatin1StringView("api")) return Verdict::Secret;
    qsizetype last = -1;
    qsizetype group = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
      if (IsSecretWord(words.at(i), i > 0 ? QStringView(words.at(i - 1)) : QStringView())) last = i;
      if (OneOf(Stem(words.at(i)), kGroupWords)) group = i;
      if (i == 0) continue;
      // Written apart: "pass_word", "api_key", "session_id".
      if (IsSecretPair(words.at(i - 1), words.at(i), place) || OneOf(Stem(words.at(i - 1) + words.at(i)), kSecretWords))
        last = i;
    }
    if (NamesWhereKept(words)) return Verdict::Ordinary;
    if (OneOf(joined, kOrdinaryJoined)) return Verdict::Ordinary;
    // A hint about a password is a text for its owner ("password_hint");
    // OpenID's "id_token_hint" is a token.
    if (words.size() >= 2 && words.last() == QLatin1StringView("hint") &&
        (words.at(words.size() - 2) == QLatin1StringView("password") ||
         words.at(words.size() - 2) == QLatin1StringView("passphrase") ||
         words.at(words.size() - 2) == QLatin1StringView("pin")))
      return Verdict::Ordinary;
    if (last >= 0) {
      for (qsizetype i = 0; i < last; ++i)
        if (OneOf(Stem(words.at(i)), kOrdinaryLeads)) return Verdict::Ordinary;
    }
    if (last >= 0 && StandsUndescribed(words, last)) return Verdict::Secret;
    if (group >= 0 && StandsUndescribed(words, group)) return Verdict::Group;
    // An environment variable's name ends a key's with "_KEY"
    // ("STRIPE_KEY", "OPENAI_KEY"), unless it names a key of data.
    if (IsEnvironmentName(segment) && words.size() >= 2 && Stem(words.last()) == QLatin1StringView("key") &&
        !OneOf(Stem(words.at(words.size() - 2)), kDataKeyKinds))
      return Verdict::Secret;
    // Vault's AppRole login sends role_id and secret_id; written joined
    // (AWS's "SecretId", Tencent's), the id names a secret or a key pair,
    // not its value.
    if (segment.compare(QLatin1StringView("secret_id"), Qt::CaseInsensitive) == 0 ||
        segment.compare(QLatin1StringView("secret-id"), Qt::CaseInsensitive) == 0)
      return Verdict::Secret;
    if (completes) {
      const QStringList aboveWords = NameParts(above);
      if (!aboveWords.isEmpty() && IsSecretPair(aboveWords.last(), firstWords.first(), Place::Body) &&
          StandsUndescribed(firstWords, 0))
        return Verdict::Secret;
    }
  }
  return Verdict::Ordinary;
}

}  // namespace

QStringList NameParts(QStringView name) {
  QStringList parts;
  QString part;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    if (!c.isLetterOrNumber()) {
      if (!part.isEmpty()) parts << std::exchange(part, QString());
      continue;
    }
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

Verdict Judge(QStringView parent, QStringView name, Place place) {
  // Most names are plainly ordinary: a single segment without any piece of
  // a credential's name, at the top.
  if (parent.isEmpty() && std::none_of(name.begin(), name.end(), IsPathMark) && !HoldsPiece(View(Squeezed(name))))
    return Verdict::Ordinary;
  const QList<QStringView> segments = Segments(name);
  if (segments.isEmpty()) return Verdict::Ordinary;
  // A path whose last segment names a property of what it is under
  // ("api_keys.prefix", "token.expires") holds no credential.
  if (segments.size() > 1) {
    const QStringList last = NameParts(segments.last());
    static const QLatin1StringView kProperties[] = {
        QLatin1StringView("prefix"),  QLatin1StringView("suffix"),  QLatin1StringView("length"),
        QLatin1StringView("count"),   QLatin1StringView("created"), QLatin1StringView("updated"),
        QLatin1StringView("expires"), QLatin1StringView("expiry"),  QLatin1StringView("ttl"),
        QLatin1StringView("size"),    QLatin1StringView("last4"),   QLatin1StringView("fingerprint"),
    };
    if (last.size() == 1 && OneOf(last.first(), kProperties)) return Verdict::Ordinary;
  }
  const QList<QStringView> parents = Segments(parent);
  QStringView above = parents.isEmpty() ? QStringView() : parents.last();
  Verdict verdict = Verdict::Ordinary;
  for (qsizetype i = 0; i < segments.size(); ++i) {
    // A bare "key" parameter or header is an API key; a "key" below another
    // segment ("filter[key]") is judged by what it completes.
    const bool bareKey = place != Place::Body && segments.size() == 1 && parents.isEmpty();
    verdict = JudgeSegment(above, segments.at(i), place, bareKey);
    if (verdict == Verdict::Secret) return verdict;
    above = segments.at(i);
  }
  return verdict;
}

Verdict Judgements::Of(const QString& parent, const QString& name) {
  const QString key = parent + QChar(0) + name;
  auto known = mKnown.constFind(key);
  if (known != mKnown.constEnd()) return *known;
  const Verdict verdict = Judge(parent, name);
  mKnown.insert(key, verdict);
  return verdict;
}

namespace {

// The answers of a pure rule about names, remembered on this thread: a
// body repeats its names thousands of times. Bounded: past its size it
// starts afresh.
class NameAnswers {
 public:
  template <typename Answer>
  bool Of(QStringView name, int question, Answer answer) {
    QString key;
    key.reserve(name.size() + 1);
    key += QChar(u'0' + question);
    key += name;
    const auto found = mKnown.constFind(key);
    if (found != mKnown.constEnd()) return *found;
    if (mKnown.size() >= kMost) mKnown.clear();
    const bool result = answer();
    mKnown.insert(key, result);
    return result;
  }

 private:
  static constexpr qsizetype kMost = 4096;
  QHash<QString, bool> mKnown;
};

NameAnswers& Answers() {
  thread_local NameAnswers answers;
  return answers;
}

}  // namespace

// DescribesCredential, asked afresh.
bool DescribesCredentialOnce(QStringView name, Scalar kind);

bool IsCredentialName(QStringView name, Place place) {
  // (Long names, which do not repeat, are judged afresh.)
  if (name.size() > 64) return Judge({}, name, place) != Verdict::Ordinary;
  return Answers().Of(name, int(place), [&] { return Judge({}, name, place) != Verdict::Ordinary; });
}

bool DescribesCredential(QStringView name, Scalar kind) {
  if (name.size() > 64) return DescribesCredentialOnce(name, kind);
  return Answers().Of(name, 4 + int(kind), [&] { return DescribesCredentialOnce(name, kind); });
}

bool NamesThePair(QStringView field) {
  return field.compare(QLatin1StringView("name"), Qt::CaseInsensitive) == 0 ||
         field.compare(QLatin1StringView("key"), Qt::CaseInsensitive) == 0;
}

bool HoldsThePairValue(QStringView field) {
  return field.compare(QLatin1StringView("value"), Qt::CaseInsensitive) == 0 ||
         field.compare(QLatin1StringView("values"), Qt::CaseInsensitive) == 0 ||
         field.compare(QLatin1StringView("text"), Qt::CaseInsensitive) == 0;
}

bool DescribesCredentialOnce(QStringView name, Scalar kind) {
  // Most names hold none of these words: a quick look at the letters first.
  const Letters squeezed = Squeezed(name);
  const QStringView letters = View(squeezed);
  if (kind == Scalar::Number) {
    if (std::none_of(std::begin(kMeasureWords), std::end(kMeasureWords),
                     [&](QLatin1StringView word) { return letters.contains(word); }))
      return false;
    const QStringList words = NameParts(name);
    return std::any_of(words.begin(), words.end(),
                       [](const QString& word) { return OneOf(Stem(word), kMeasureWords); });
  }
  if (std::none_of(std::begin(kDescriptionHeads), std::end(kDescriptionHeads),
                   [&](QLatin1StringView word) { return letters.contains(word); }) &&
      letters != QLatin1StringView("valuefrom") && letters != QLatin1StringView("displayname"))
    return false;
  const QStringList words = NameParts(name);
  if (words.isEmpty()) return false;
  if (words == QStringList{QStringLiteral("value"), QStringLiteral("from")} ||
      words == QStringList{QStringLiteral("display"), QStringLiteral("name")})
    return true;
  if (OneOf(Stem(words.last()), kDescriptionHeads)) return true;
  // "id_token_signing_alg_values_supported".
  return std::any_of(words.begin(), words.end(), [](const QString& word) {
    return word == QLatin1StringView("alg") || word == QLatin1StringView("algorithm") ||
           word == QLatin1StringView("algorithms");
  });
}

bool IsModeWord(QStringView name, QStringView value) {
  QStringList words = NameParts(name);
  if (words.size() > 1 && words.first() == QLatin1StringView("x")) words.removeFirst();
  if (words.size() != 1 || !(words.first() == QLatin1StringView("auth") || words.first() == QLatin1StringView("oauth")))
    return false;
  value = value.trimmed();
  if (value.isEmpty() || value.size() > 24) return false;
  if (std::all_of(value.begin(), value.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_';
      }))
    return true;
  // A protocol's name in capitals with its version ("MSCHAPV2", "MD5").
  return value.front().isUpper() && std::all_of(value.begin(), value.end(), [](QChar c) {
           return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
         });
}

namespace {

// "15m", "30d", "1h30m", "900s", "PT15M", "P30D".
bool IsDuration(QStringView text) {
  if (text.startsWith(u'P')) text = text.sliced(1);
  if (text.startsWith(u'T')) text = text.sliced(1);
  if (text.isEmpty()) return false;
  bool digit = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isDigit() || c == u'.') {
      digit = true;
    } else if (digit && QStringView(u"smhdwyMHSDWY").contains(c)) {
      digit = false;
      if (i + 1 < text.size() && text.at(i + 1) == u's') ++i;  // "ms"
    } else {
      return false;
    }
  }
  return !digit;
}

// A header's name as written: letters, digits and "-", with a "-".
bool IsHeaderName(QStringView text) {
  if (text.isEmpty() || !text.front().isLetter() || !text.contains(u'-')) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'-'; });
}

}  // namespace

bool KeptAsData(QStringView name, QStringView value) {
  const QStringView text = value.trimmed();
  bool number = !text.isEmpty();
  for (QChar c : text)
    number = number && (c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E');
  // A switch is never a secret.
  for (QLatin1StringView word :
       {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null"), QLatin1StringView("none"),
        QLatin1StringView("yes"), QLatin1StringView("no"), QLatin1StringView("on"), QLatin1StringView("off"),
        QLatin1StringView("enabled"), QLatin1StringView("disabled"), QLatin1StringView("required"),
        QLatin1StringView("optional")})
    if (text.compare(word, Qt::CaseInsensitive) == 0) return true;
  if (number) return DescribesCredential(name, Scalar::Number) || DescribesCredential(name, Scalar::Text);
  // A duration under a measure's name ("15m", "30d", "PT15M").
  if (IsDuration(text) && DescribesCredential(name, Scalar::Number)) return true;
  // A header's name under a name that ends in "header" (API_KEY_HEADER:
  // X-Api-Key).
  const QStringList words = NameParts(name);
  if (!words.isEmpty() &&
      (words.last() == QLatin1StringView("header") || words.last() == QLatin1StringView("headers")) &&
      IsHeaderName(text))
    return true;
  // A label or message that only names the credential ("Passwort", "Enter
  // your password") is no secret.
  if (CredentialWords::IsLabel(text)) return true;
  return DescribesCredential(name, Scalar::Text) || IsModeWord(name, text);
}

bool IsCredentialMember(QStringView parent, QStringView name) {
  return Judge(parent, name, Place::Body) != Verdict::Ordinary;
}

}  // namespace Credentials
