#include "tools/cleaner/Credentials.h"

#include "tools/cleaner/CredentialWords.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/WrittenValues.h"

#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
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
    // A cipher's key, a token signer's, a one-time password's seed, the
    // keys that wrap a store's data.
    QLatin1StringView("aes"),
    QLatin1StringView("cipher"),
    QLatin1StringView("crypto"),
    QLatin1StringView("encrypt"),
    QLatin1StringView("decrypt"),
    QLatin1StringView("symmetric"),
    QLatin1StringView("jwt"),
    QLatin1StringView("jws"),
    QLatin1StringView("jwe"),
    QLatin1StringView("totp"),
    QLatin1StringView("otp"),
    QLatin1StringView("mfa"),
    QLatin1StringView("cookie"),
    QLatin1StringView("csrf"),
    QLatin1StringView("xsrf"),
    QLatin1StringView("kek"),
    QLatin1StringView("dek"),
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
    // A tokenizer's special tokens: the text that marks a sequence's start
    // or end, padding, an unknown word ("eos_token": "</s>").
    QLatin1StringView("bos"),
    QLatin1StringView("eos"),
    QLatin1StringView("eot"),
    QLatin1StringView("pad"),
    QLatin1StringView("unk"),
    QLatin1StringView("sep"),
    QLatin1StringView("cls"),
    QLatin1StringView("mask"),
    QLatin1StringView("stop"),
    QLatin1StringView("special"),
    QLatin1StringView("added"),
    // A token that makes a request idempotent: sent again with the same
    // value, the request is done once ("idempotency_token").
    QLatin1StringView("idempotency"),
    QLatin1StringView("idempotent"),
    QLatin1StringView("dedup"),
    QLatin1StringView("dedupe"),
    QLatin1StringView("deduplication"),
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
    // A page or a place that a link leads to ("password_page"); a socket
    // that an agent listens on.
    QLatin1StringView("href"),
    QLatin1StringView("page"),
    QLatin1StringView("location"),
    QLatin1StringView("site"),
    QLatin1StringView("route"),
    QLatin1StringView("sock"),
    QLatin1StringView("socket"),
    // A program that gives the credential, and where it comes from
    // ("credential_helper", "password_command", "credential_process").
    QLatin1StringView("helper"),
    QLatin1StringView("helpers"),
    QLatin1StringView("command"),
    QLatin1StringView("cmd"),
    QLatin1StringView("eval"),
    QLatin1StringView("process"),
    QLatin1StringView("program"),
    QLatin1StringView("script"),
    QLatin1StringView("source"),
    // How a credential is protected or checked: an algorithm's or a
    // mechanism's name ("password_encryption", "sasl_auth_mechanism").
    QLatin1StringView("encryption"),
    QLatin1StringView("hashing"),
    QLatin1StringView("kdf"),
    QLatin1StringView("mechanism"),
    QLatin1StringView("mechanisms"),
    // A rate limiter's bucket of tokens.
    QLatin1StringView("bucket"),
    // A part of a user interface that shows or asks for a credential, and
    // a feature flag named for one ("new-password-meter",
    // "password_strength_widget").
    QLatin1StringView("meter"),
    QLatin1StringView("widget"),
    QLatin1StringView("widgets"),
    QLatin1StringView("component"),
    QLatin1StringView("components"),
    QLatin1StringView("indicator"),
    QLatin1StringView("gauge"),
    QLatin1StringView("bar"),
    QLatin1StringView("modal"),
    QLatin1StringView("dialog"),
    QLatin1StringView("screen"),
    QLatin1StringView("view"),
    QLatin1StringView("panel"),
    QLatin1StringView("ui"),
    QLatin1StringView("ux"),
    QLatin1StringView("toggle"),
    QLatin1StringView("checker"),
    QLatin1StringView("generator"),
    QLatin1StringView("visibility"),
    QLatin1StringView("reveal"),
    QLatin1StringView("feature"),
    QLatin1StringView("features"),
    QLatin1StringView("flag"),
    QLatin1StringView("flags"),
    QLatin1StringView("experiment"),
    QLatin1StringView("rollout"),
    // What is said of a credential, and when: its life, its lineage, the
    // figures and the records kept about it ("accessTokenLifespan",
    // "token_family", "token_stats", "refreshTokenMaxReuse",
    // "password_last_changed_at", "api_key_created").
    QLatin1StringView("lifespan"),
    QLatin1StringView("span"),
    QLatin1StringView("family"),
    QLatin1StringView("families"),
    QLatin1StringView("lineage"),
    QLatin1StringView("generation"),
    QLatin1StringView("epoch"),
    QLatin1StringView("creation"),
    QLatin1StringView("creator"),
    QLatin1StringView("owner"),
    QLatin1StringView("stats"),
    QLatin1StringView("statistics"),
    QLatin1StringView("metrics"),
    QLatin1StringView("metric"),
    QLatin1StringView("info"),
    QLatin1StringView("metadata"),
    QLatin1StringView("meta"),
    QLatin1StringView("details"),
    QLatin1StringView("summary"),
    QLatin1StringView("audit"),
    QLatin1StringView("log"),
    QLatin1StringView("logs"),
    QLatin1StringView("event"),
    QLatin1StringView("events"),
    QLatin1StringView("last"),
    QLatin1StringView("changed"),
    QLatin1StringView("modified"),
    QLatin1StringView("reuse"),
    QLatin1StringView("max"),
    QLatin1StringView("min"),
    QLatin1StringView("rotated"),
    QLatin1StringView("since"),
    QLatin1StringView("until"),
    QLatin1StringView("datetime"),
    QLatin1StringView("on"),
    QLatin1StringView("preview"),
    QLatin1StringView("privileges"),
    QLatin1StringView("permissions"),
    QLatin1StringView("roles"),
    QLatin1StringView("role"),
    QLatin1StringView("counter"),
    QLatin1StringView("counts"),
    QLatin1StringView("uuid"),
    QLatin1StringView("guid"),
    QLatin1StringView("kid"),
    QLatin1StringView("fingerprint"),
    QLatin1StringView("thumbprint"),
    QLatin1StringView("last4"),
    QLatin1StringView("claims"),
    QLatin1StringView("audience"),
    QLatin1StringView("dictionary"),
    QLatin1StringView("blocklist"),
    QLatin1StringView("denylist"),
    QLatin1StringView("allowlist"),
    QLatin1StringView("entropy"),
    QLatin1StringView("score"),
    QLatin1StringView("quality"),
    QLatin1StringView("attempts"),
    QLatin1StringView("retries"),
    QLatin1StringView("tries"),
};

// Names that say what their value is, whatever they stand under: under a
// credential's name ({"api_key": {"prefix": "ak_live_", "created":
// ...}}) they are data, where "value", "data", "secret" or a name that
// says nothing else are the credential's.
const QLatin1StringView kSelfDescribingNames[] = {
    QLatin1StringView("prefix"),
    QLatin1StringView("suffix"),
    QLatin1StringView("algorithm"),
    QLatin1StringView("created"),
    QLatin1StringView("updated"),
    QLatin1StringView("modified"),
    QLatin1StringView("expires"),
    QLatin1StringView("expiry"),
    QLatin1StringView("expiration"),
    QLatin1StringView("expired"),
    QLatin1StringView("time"),
    QLatin1StringView("timestamp"),
    QLatin1StringView("date"),
    QLatin1StringView("datetime"),
    QLatin1StringView("privileges"),
    QLatin1StringView("permissions"),
    QLatin1StringView("roles"),
    QLatin1StringView("role"),
    QLatin1StringView("dictionary"),
    QLatin1StringView("policy"),
    QLatin1StringView("rules"),
    QLatin1StringView("owner"),
    QLatin1StringView("fingerprint"),
    QLatin1StringView("thumbprint"),
    QLatin1StringView("last4"),
    QLatin1StringView("region"),
    QLatin1StringView("status"),
    QLatin1StringView("state"),
    QLatin1StringView("name"),
    QLatin1StringView("names"),
    QLatin1StringView("user"),
    QLatin1StringView("username"),
    QLatin1StringView("email"),
    QLatin1StringView("tags"),
    QLatin1StringView("note"),
    QLatin1StringView("notes"),
    QLatin1StringView("comment"),
    QLatin1StringView("version"),
    QLatin1StringView("uuid"),
    QLatin1StringView("guid"),
    QLatin1StringView("kid"),
    QLatin1StringView("lifespan"),
    QLatin1StringView("family"),
    QLatin1StringView("creator"),
    QLatin1StringView("issuer"),
    QLatin1StringView("environment"),
    QLatin1StringView("count"),
    QLatin1StringView("enabled"),
    // A policy's measures and lists, and where a credential comes from or
    // is sent ("strength": "strong", "denylist": [...], "location":
    // "header").
    QLatin1StringView("strength"),
    QLatin1StringView("complexity"),
    QLatin1StringView("denylist"),
    QLatin1StringView("blacklist"),
    QLatin1StringView("blocklist"),
    QLatin1StringView("allowlist"),
    QLatin1StringView("whitelist"),
    QLatin1StringView("source"),
    QLatin1StringView("provider"),
    QLatin1StringView("location"),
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
    // When it last happened: a time ("lastPasswordChange", "lastTokenUse").
    QLatin1StringView("last"),
    QLatin1StringView("change"),
    QLatin1StringView("changes"),
    QLatin1StringView("use"),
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
    // Quantities of what a credential's word counts ("token_pack",
    // "token_balance", "credits"): tokens as units bought, spent or held.
    QLatin1StringView("pack"),
    QLatin1StringView("packs"),
    QLatin1StringView("bundle"),
    QLatin1StringView("bundles"),
    QLatin1StringView("balance"),
    QLatin1StringView("amount"),
    QLatin1StringView("quantity"),
    QLatin1StringView("qty"),
    QLatin1StringView("credit"),
    QLatin1StringView("credits"),
    QLatin1StringView("allowance"),
    QLatin1StringView("allotment"),
    QLatin1StringView("spent"),
    QLatin1StringView("consumed"),
    QLatin1StringView("purchased"),
    QLatin1StringView("granted"),
    QLatin1StringView("issued"),
    QLatin1StringView("available"),
    QLatin1StringView("remaining"),
    QLatin1StringView("used"),
    QLatin1StringView("left"),
    QLatin1StringView("cap"),
    QLatin1StringView("price"),
    QLatin1StringView("cost"),
    QLatin1StringView("fee"),
    QLatin1StringView("supply"),
    QLatin1StringView("per"),
    // Counts of what happens to a credential ("password_resets_today",
    // "token_refreshes", "failed_logins"), and the windows they are
    // counted over.
    QLatin1StringView("resets"),
    QLatin1StringView("changes"),
    QLatin1StringView("failures"),
    QLatin1StringView("fails"),
    QLatin1StringView("successes"),
    QLatin1StringView("logins"),
    QLatin1StringView("signins"),
    QLatin1StringView("expirations"),
    QLatin1StringView("rotations"),
    QLatin1StringView("refreshes"),
    QLatin1StringView("renewals"),
    QLatin1StringView("revocations"),
    QLatin1StringView("issuances"),
    QLatin1StringView("lockouts"),
    QLatin1StringView("verifications"),
    QLatin1StringView("requests"),
    QLatin1StringView("errors"),
    QLatin1StringView("events"),
    QLatin1StringView("hits"),
    QLatin1StringView("misses"),
    QLatin1StringView("today"),
    QLatin1StringView("yesterday"),
    QLatin1StringView("hourly"),
    QLatin1StringView("daily"),
    QLatin1StringView("weekly"),
    QLatin1StringView("monthly"),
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
    // The question a recovery answer answers ("security_question").
    QLatin1StringView("question"),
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

// Words that, after another language's credential word, are the head of
// the name and make it ordinary data about one ("passwort_länge",
// "contraseña_tipo", "senha_dica").
constexpr QStringView kOtherLanguagesHeads[] = {
    u"länge",   u"laenge", u"typ",      u"art",       u"hinweis",   u"richtlinie", u"regeln",    u"stärke",
    u"staerke", u"ablauf", u"datum",    u"zeit",      u"anzahl",    u"feld",       u"tipo",      u"longitud",
    u"largo",   u"fecha",  u"política", u"politica",  u"pista",     u"sugerencia", u"campo",     u"dica",
    u"regra",   u"regras", u"longueur", u"politique", u"indice",    u"champ",      u"lunghezza", u"suggerimento",
    u"lengte",  u"soort",  u"veld",     u"długość",   u"dlugosc",   u"podpowiedź", u"pole",      u"uzunluk",
    u"ipucu",   u"tür",    u"длина",    u"тип",       u"подсказка", u"поле",
};

// True when a word that follows a credential's word in a name makes it
// the head of something else.
bool IsHeadWord(QStringView word) {
  const QStringView stem = Stem(word);
  if (OneOf(stem, kOrdinaryHeads)) return true;
  return std::any_of(std::begin(kOtherLanguagesHeads), std::end(kOtherLanguagesHeads),
                     [&](QStringView head) { return stem.compare(head, Qt::CaseInsensitive) == 0; });
}

// True when a credential ends at `last` and no word after it is an
// ordinary head.
bool StandsUndescribed(const QStringList& words, qsizetype last) {
  for (qsizetype i = last + 1; i < words.size(); ++i)
    if (IsHeadWord(words.at(i))) return false;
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

// Words before "pass" that make it pass requests on ("proxy_pass",
// "fastcgi_pass", "by_pass"), a stage of work ("render_pass") or a ticket
// ("boarding_pass"), and words after it that do the same ("pass_through",
// "PassEnv", "pass_request_body").
const QLatin1StringView kPassOnLeads[] = {
    QLatin1StringView("proxy"),    QLatin1StringView("fastcgi"),  QLatin1StringView("uwsgi"),
    QLatin1StringView("scgi"),     QLatin1StringView("grpc"),     QLatin1StringView("memcached"),
    QLatin1StringView("upstream"), QLatin1StringView("by"),       QLatin1StringView("first"),
    QLatin1StringView("second"),   QLatin1StringView("final"),    QLatin1StringView("multi"),
    QLatin1StringView("single"),   QLatin1StringView("two"),      QLatin1StringView("render"),
    QLatin1StringView("shadow"),   QLatin1StringView("boarding"), QLatin1StringView("season"),
    QLatin1StringView("day"),      QLatin1StringView("guest"),    QLatin1StringView("visitor"),
};
const QLatin1StringView kPassOnHeads[] = {
    QLatin1StringView("through"),  QLatin1StringView("thru"),    QLatin1StringView("env"),
    QLatin1StringView("header"),   QLatin1StringView("headers"), QLatin1StringView("request"),
    QLatin1StringView("requests"), QLatin1StringView("on"),      QLatin1StringView("along"),
    QLatin1StringView("fail"),
};
// Words before "pin" that make it a certificate's pinned hash or a board's
// connector ("cert_pin", "gpio_pin": 17).
const QLatin1StringView kPinLeads[] = {
    QLatin1StringView("cert"),    QLatin1StringView("certificate"), QLatin1StringView("ssl"),
    QLatin1StringView("tls"),     QLatin1StringView("hpkp"),        QLatin1StringView("spki"),
    QLatin1StringView("gpio"),    QLatin1StringView("led"),         QLatin1StringView("analog"),
    QLatin1StringView("digital"), QLatin1StringView("sda"),         QLatin1StringView("scl"),
    QLatin1StringView("relay"),   QLatin1StringView("servo"),       QLatin1StringView("sensor"),
    QLatin1StringView("button"),  QLatin1StringView("map"),
};
// Words before "signature" that make it a text or a shape, not a proof
// ("email_signature", "time_signature", "method_signature").
const QLatin1StringView kSignatureLeads[] = {
    QLatin1StringView("email"),  QLatin1StringView("mail"),     QLatin1StringView("time"), QLatin1StringView("key"),
    QLatin1StringView("method"), QLatin1StringView("function"), QLatin1StringView("type"), QLatin1StringView("call"),
};

// Names of what gathers a run's outcomes: under one, "pass" counts the
// tests that passed beside "fail" and "skip" ({"summary": {"pass": 412}}).
const QLatin1StringView kResultGroups[] = {
    QLatin1StringView("summary"), QLatin1StringView("results"),    QLatin1StringView("result"),
    QLatin1StringView("stats"),   QLatin1StringView("statistics"), QLatin1StringView("totals"),
    QLatin1StringView("counts"),  QLatin1StringView("counters"),   QLatin1StringView("tally"),
    QLatin1StringView("tests"),   QLatin1StringView("outcomes"),   QLatin1StringView("outcome"),
    QLatin1StringView("report"),  QLatin1StringView("checks"),     QLatin1StringView("testsuite"),
};

// True when the credential's word at `i` means something else beside the
// words around it (see the tables above).
bool MeansSomethingElse(const QStringList& words, qsizetype i) {
  const QStringView word = Stem(words.at(i));
  const QStringView before = i > 0 ? Stem(words.at(i - 1)) : QStringView();
  const QStringView after = i + 1 < words.size() ? Stem(words.at(i + 1)) : QStringView();
  // AWS's ClientRequestToken makes a request idempotent; OAuth 1.0's
  // request_token is a credential.
  if (word == QLatin1StringView("token") && before == QLatin1StringView("request") && i >= 2 &&
      Stem(words.at(i - 2)) == QLatin1StringView("client"))
    return true;
  if (word == QLatin1StringView("pass")) return OneOf(before, kPassOnLeads) || OneOf(after, kPassOnHeads);
  if (word == QLatin1StringView("pin")) return OneOf(before, kPinLeads);
  if (word == QLatin1StringView("signature") || word == QLatin1StringView("sig")) return OneOf(before, kSignatureLeads);
  return false;
}

// True when a name's words (lower-cased) name a credential in a language
// other than English ("passwort", "mot_de_passe", "密码", "비밀번호",
// "şifre", "mật_khẩu"), with no head of another kind after it
// ("passwort_länge"). In a script written without spaces, the word must
// end the name's word: what follows it there is its head ("密码长度").
bool NamesOtherLanguagesCredential(const QStringList& words) {
  QStringList stems;
  for (const QString& word : words) stems << Stem(word).toString();
  const QString joined = stems.join(u' ');
  for (CredentialWords::Mention mention = CredentialWords::Find(joined); mention.from >= 0;
       mention = CredentialWords::Find(joined, mention.to)) {
    if (mention.english) continue;
    qsizetype at = mention.to;
    while (at < joined.size() && joined.at(at).isDigit()) ++at;
    if (at < joined.size() && joined.at(at) != u' ') continue;
    const QStringView rest = QStringView(joined).sliced(at);
    bool headed = false;
    for (QStringView word : rest.tokenize(u' ', Qt::SkipEmptyParts)) headed = headed || IsHeadWord(word);
    if (!headed) return true;
  }
  return false;
}

// The verdict of an English name's words (`words`, "x" in front dropped)
// on their own: a credential's word or pair that no head follows, a
// group's word, or a name of data that holds one; nothing when they do not
// rule.
std::optional<Verdict> JudgeWords(const QStringList& words, Place place) {
  qsizetype last = -1;
  qsizetype group = -1;
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (IsSecretWord(words.at(i), i > 0 ? QStringView(words.at(i - 1)) : QStringView()) &&
        !MeansSomethingElse(words, i))
      last = i;
    if (OneOf(Stem(words.at(i)), kGroupWords) && !MeansSomethingElse(words, i)) group = i;
    if (i == 0) continue;
    // Written apart: "pass_word", "api_key", "session_id".
    if (IsSecretPair(words.at(i - 1), words.at(i), place) || OneOf(Stem(words.at(i - 1) + words.at(i)), kSecretWords))
      last = i;
  }
  if (NamesWhereKept(words)) return Verdict::Ordinary;
  const QString joined = Stem(words.join(QString())).toString();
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
  return std::nullopt;
}

// The names that are a credential whole, or a group whole, wherever their
// words would put them; nothing when the name is none of them.
std::optional<Verdict> JudgeWholeName(QStringView above, const QString& joined, const QStringList& words, Place place,
                                      bool bareKey) {
  if (joined == QLatin1StringView("pass") && !above.isEmpty()) {
    const QStringList aboveWords = NameParts(above);
    if (!aboveWords.isEmpty() && OneOf(aboveWords.last(), kResultGroups)) return Verdict::Ordinary;
  }
  if (above.isEmpty() && OneOf(joined, kTopNames)) return Verdict::Group;
  if (OneOf(joined, kWholeNames)) return Verdict::Group;
  if (OneOf(joined, kProtocolNames)) return Verdict::Secret;
  if (bareKey && joined == QLatin1StringView("key")) return Verdict::Secret;
  // A header named for an API ("X-JFrog-Art-Api") carries its key.
  if (place == Place::Header && words.size() > 1 && words.last() == QLatin1StringView("api")) return Verdict::Secret;
  return std::nullopt;
}

// True for a name that is a credential by how it is written rather than by
// its words: an environment variable's key ("STRIPE_KEY"), Vault's
// "secret_id", and a key or an id that completes the segment above
// ({"api": {"key": ...}}).
bool WrittenAsCredential(QStringView above, QStringView segment, const QStringList& words,
                         const QStringList& firstWords, bool completes) {
  // An environment variable's name ends a key's with "_KEY"
  // ("STRIPE_KEY", "OPENAI_KEY"), unless it names a key of data.
  if (IsEnvironmentName(segment) && words.size() >= 2 && Stem(words.last()) == QLatin1StringView("key") &&
      !OneOf(Stem(words.at(words.size() - 2)), kDataKeyKinds))
    return true;
  // Vault's AppRole login sends role_id and secret_id; written joined
  // (AWS's "SecretId", Tencent's), the id names a secret or a key pair,
  // not its value.
  if (segment.compare(QLatin1StringView("secret_id"), Qt::CaseInsensitive) == 0 ||
      segment.compare(QLatin1StringView("secret-id"), Qt::CaseInsensitive) == 0)
    return true;
  if (completes) {
    const QStringList aboveWords = NameParts(above);
    if (!aboveWords.isEmpty() && IsSecretPair(aboveWords.last(), firstWords.first(), Place::Body) &&
        StandsUndescribed(firstWords, 0))
      return true;
  }
  return false;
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
  if (!completes && !HoldsPiece(letters))
    return CredentialWords::MayNameInAnotherLanguage(segment) && NamesOtherLanguagesCredential(NameParts(segment))
               ? Verdict::Secret
               : Verdict::Ordinary;
  const QStringList firstWords = NameParts(segment);
  if (firstWords.isEmpty()) return Verdict::Ordinary;
  QStringList words = firstWords;
  if (words.size() > 1 && words.first() == QLatin1StringView("x")) words.removeFirst();
  const QString joined = Stem(words.join(QString())).toString();
  if (const std::optional<Verdict> whole = JudgeWholeName(above, joined, words, place, bareKey)) return *whole;
  if (const std::optional<Verdict> ruled = JudgeWords(words, place)) return *ruled;
  if (WrittenAsCredential(above, segment, words, firstWords, completes)) return Verdict::Secret;
  return NamesOtherLanguagesCredential(firstWords) ? Verdict::Secret : Verdict::Ordinary;
}

}  // namespace

QStringList NameParts(QStringView name) {
  QStringList parts;
  QString part;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    // (A mark belongs to the letter before it: "पासवर्ड", "รหัสผ่าน".)
    if (c.unicode() >= 0x300 && c.isMark() && !part.isEmpty()) {
      part += c;
      continue;
    }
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
  if (parent.isEmpty() && std::none_of(name.begin(), name.end(), IsPathMark) && !HoldsPiece(View(Squeezed(name))) &&
      !CredentialWords::MayNameInAnotherLanguage(name))
    return Verdict::Ordinary;
  const QList<QStringView> segments = Segments(name);
  if (segments.isEmpty()) return Verdict::Ordinary;
  // A path whose last segment names a property of what it is under
  // ("api_keys.prefix", "token.expires") holds no credential.
  if (segments.size() > 1) {
    const QStringList last = NameParts(segments.last());
    static const QLatin1StringView kProperties[] = {
        QLatin1StringView("prefix"),
        QLatin1StringView("suffix"),
        QLatin1StringView("length"),
        QLatin1StringView("count"),
        QLatin1StringView("created"),
        QLatin1StringView("updated"),
        QLatin1StringView("expires"),
        QLatin1StringView("expiry"),
        QLatin1StringView("ttl"),
        QLatin1StringView("size"),
        QLatin1StringView("last4"),
        QLatin1StringView("fingerprint"),
        // A program that gives the credential ("credential.helper").
        QLatin1StringView("helper"),
        QLatin1StringView("helpers"),
        QLatin1StringView("command"),
        QLatin1StringView("cmd"),
        QLatin1StringView("process"),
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
  static const QLatin1StringView kNaming[] = {
      QLatin1StringView("name"),      QLatin1StringView("key"),       QLatin1StringView("path"),
      QLatin1StringView("field"),     QLatin1StringView("attribute"), QLatin1StringView("property"),
      QLatin1StringView("parameter"), QLatin1StringView("param"),     QLatin1StringView("variable"),
  };
  for (QLatin1StringView naming : kNaming)
    if (field.compare(naming, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool HoldsThePairValue(QStringView field) {
  return field.compare(QLatin1StringView("value"), Qt::CaseInsensitive) == 0 ||
         field.compare(QLatin1StringView("values"), Qt::CaseInsensitive) == 0 ||
         field.compare(QLatin1StringView("text"), Qt::CaseInsensitive) == 0;
}

PairMember PairMemberOf(QStringView name) {
  QStringList words = NameParts(name);
  if (words.isEmpty()) return {};
  const QString last = words.takeLast();
  const auto isAmong = [](const QString& word, std::initializer_list<const char*> among) {
    return std::any_of(among.begin(), among.end(), [&](const char* w) { return word == QLatin1StringView(w); });
  };
  if (isAmong(last, {"key", "name", "id", "path", "field", "attribute", "attr", "property", "prop", "param",
                     "parameter", "variable", "var", "option", "setting", "label", "k"}))
    return {PairRole::Names, words.join(u' ')};
  if (isAmong(last, {"value", "val", "v", "values", "text", "content", "data", "default"}))
    return {PairRole::Holds, words.join(u' ')};
  return {};
}

bool HoldsThePathsValue(QStringView member) {
  static const QLatin1StringView kHolders[] = {
      QLatin1StringView("value"),   QLatin1StringView("val"),          QLatin1StringView("v"),
      QLatin1StringView("secret"),  QLatin1StringView("content"),      QLatin1StringView("text"),
      QLatin1StringView("new"),     QLatin1StringView("old"),          QLatin1StringView("current"),
      QLatin1StringView("confirm"), QLatin1StringView("confirmation"), QLatin1StringView("previous"),
  };
  return std::any_of(std::begin(kHolders), std::end(kHolders),
                     [&](QLatin1StringView holder) { return member.compare(holder, Qt::CaseInsensitive) == 0; });
}

PairMember FieldPairMemberOf(QStringView name) {
  PairMember member = PairMemberOf(name);
  if (member.prefix.isEmpty() && member.role != PairRole::None &&
      !(member.role == PairRole::Names ? NamesThePair(name) : HoldsThePairValue(name)))
    return {};
  return member;
}

namespace {

// Plurals of credentials' words: a number under a name that holds one
// counts them ("active_tokens": 1532, "api_keys": 3), where a list of them
// would be secret.
const QLatin1StringView kCountedPlurals[] = {
    QLatin1StringView("tokens"),     QLatin1StringView("keys"),        QLatin1StringView("passwords"),
    QLatin1StringView("secrets"),    QLatin1StringView("credentials"), QLatin1StringView("cookies"),
    QLatin1StringView("sessions"),   QLatin1StringView("codes"),       QLatin1StringView("pins"),
    QLatin1StringView("signatures"), QLatin1StringView("passcodes"),   QLatin1StringView("passphrases"),
};

}  // namespace

// True for a name that says what its value is: one of the names that do
// so alone, or a name whose head, after a credential's word or not, is
// another thing about it ("token_family", "api_key_id", "created_at",
// "client.secret.creation.time"), where its words make no credential
// ("session_id" is one).
bool SaysWhatItIs(QStringView name, const QStringList& words) {
  if (words.isEmpty()) return false;
  const QStringView head = Stem(words.last());
  if (words.size() == 1) return OneOf(head, kSelfDescribingNames);
  if (!OneOf(head, kSelfDescribingNames) && !OneOf(head, kOrdinaryHeads)) return false;
  // A secret's id is a credential in every naming (Vault's "secret_id",
  // Consul's "SecretID"), as a session's is.
  const QStringView before = Stem(words.at(words.size() - 2));
  if ((head == QLatin1StringView("id") || head == QLatin1StringView("ids")) &&
      (before == QLatin1StringView("secret") || before == QLatin1StringView("session") ||
       before == QLatin1StringView("sess")))
    return false;
  // Its words read as one name, its path's marks as separators.
  return JudgeSegment({}, name, Place::Body, false) == Verdict::Ordinary;
}

bool DescribesCredentialOnce(QStringView name, Scalar kind) {
  // Most names hold none of these words: a quick look at the letters first.
  const Letters squeezed = Squeezed(name);
  const QStringView letters = View(squeezed);
  const QStringList words = NameParts(name);
  if (SaysWhatItIs(name, words)) return true;
  if (kind == Scalar::Number) {
    const auto holds = [&](QLatin1StringView word) { return letters.contains(word); };
    if (std::none_of(std::begin(kMeasureWords), std::end(kMeasureWords), holds) &&
        std::none_of(std::begin(kCountedPlurals), std::end(kCountedPlurals), holds))
      return false;
    return std::any_of(words.begin(), words.end(), [](const QString& word) {
      return OneOf(Stem(word), kMeasureWords) || OneOf(Stem(word), kCountedPlurals);
    });
  }
  if (std::none_of(std::begin(kDescriptionHeads), std::end(kDescriptionHeads),
                   [&](QLatin1StringView word) { return letters.contains(word); }) &&
      letters != QLatin1StringView("valuefrom") && letters != QLatin1StringView("displayname"))
    return false;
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

namespace {

bool IsAsciiLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The name of an algorithm or a mechanism that protects or checks a
// credential: a hash, a key derivation, a cipher, a signature's algorithm,
// a SASL mechanism ("scram-sha-256", "md5", "bcrypt", "argon2id",
// "pbkdf2_sha256", "aes-256-gcm", "HS256", "cram-md5"). A family's name
// begins it; what follows is its size or variant, in short pieces.
bool IsAlgorithmName(QStringView value) {
  if (value.size() < 2 || value.size() > 32) return false;
  const QString lower = value.toString().toLower();
  if (!std::all_of(lower.begin(), lower.end(),
                   [](QChar c) { return IsAsciiLower(c) || IsAsciiDigit(c) || c == u'-' || c == u'_'; }))
    return false;
  // Families whose name stands alone, and those named only with a size.
  static const QLatin1StringView kFamilies[] = {
      QLatin1StringView("scram"),    QLatin1StringView("sha"),       QLatin1StringView("hmac"),
      QLatin1StringView("pbkdf"),    QLatin1StringView("bcrypt"),    QLatin1StringView("scrypt"),
      QLatin1StringView("yescrypt"), QLatin1StringView("argon"),     QLatin1StringView("aes"),
      QLatin1StringView("des"),      QLatin1StringView("tripledes"), QLatin1StringView("rsa"),
      QLatin1StringView("ecdsa"),    QLatin1StringView("eddsa"),     QLatin1StringView("blake"),
      QLatin1StringView("ntlm"),     QLatin1StringView("cram"),      QLatin1StringView("gssapi"),
      QLatin1StringView("chacha"),   QLatin1StringView("xchacha"),   QLatin1StringView("camellia"),
      QLatin1StringView("ripemd"),   QLatin1StringView("whirlpool"), QLatin1StringView("kerberos"),
      QLatin1StringView("plain"),    QLatin1StringView("xoauth"),    QLatin1StringView("oauthbearer"),
  };
  static const QLatin1StringView kSizedFamilies[] = {
      QLatin1StringView("md"), QLatin1StringView("hs"), QLatin1StringView("rs"), QLatin1StringView("es"),
      QLatin1StringView("ps"), QLatin1StringView("ed"), QLatin1StringView("rc"), QLatin1StringView("sm"),
  };
  // Words a piece after the family may be without a digit: a cipher's
  // mode, a padding, a hash's name.
  static const QLatin1StringView kPieceWords[] = {
      QLatin1StringView("sha"),  QLatin1StringView("md"),   QLatin1StringView("gcm"),  QLatin1StringView("cbc"),
      QLatin1StringView("ctr"),  QLatin1StringView("ecb"),  QLatin1StringView("cfb"),  QLatin1StringView("ofb"),
      QLatin1StringView("ccm"),  QLatin1StringView("siv"),  QLatin1StringView("oaep"), QLatin1StringView("pss"),
      QLatin1StringView("plus"), QLatin1StringView("hmac"), QLatin1StringView("id"),   QLatin1StringView("i"),
      QLatin1StringView("d"),
  };
  qsizetype end = 0;
  while (end < lower.size() && IsAsciiLower(lower.at(end))) ++end;
  const QStringView family = QStringView(lower).first(end);
  qsizetype digits = end;
  while (digits < lower.size() && IsAsciiDigit(lower.at(digits))) ++digits;
  const bool sized = digits > end;
  if (!(OneOf(family, kFamilies) || (sized && OneOf(family, kSizedFamilies)))) return false;
  // A variant's letters follow a size only ("argon2id", "blake2b").
  qsizetype variant = digits;
  while (variant < lower.size() && IsAsciiLower(lower.at(variant))) ++variant;
  if (variant > digits && (!sized || variant - digits > 2)) return false;
  // Then short pieces, each a size or a variant: "-sha-256", "_sha256",
  // "-256-gcm".
  const QStringView rest = QStringView(lower).sliced(variant);
  if (rest.isEmpty()) return true;
  if (rest.front() != u'-' && rest.front() != u'_') return false;
  for (QStringView piece : rest.sliced(1).tokenize(u'-')) {
    for (QStringView part : piece.tokenize(u'_')) {
      if (part.isEmpty() || part.size() > 8) return false;
      if (!std::any_of(part.begin(), part.end(), IsAsciiDigit) && !OneOf(part, kPieceWords)) return false;
    }
  }
  return true;
}

// Words that say how a credential is sent or asked for, not what it is:
// fetch's credentials modes, a prompt for one, a rule that it be sent.
bool IsModeValue(QStringView value) {
  static const QLatin1StringView kModes[] = {
      QLatin1StringView("include"), QLatin1StringView("omit"),      QLatin1StringView("same-origin"),
      QLatin1StringView("inherit"), QLatin1StringView("prompt"),    QLatin1StringView("ask"),
      QLatin1StringView("always"),  QLatin1StringView("never"),     QLatin1StringView("strict"),
      QLatin1StringView("lax"),     QLatin1StringView("preferred"), QLatin1StringView("prefer"),
      QLatin1StringView("require"), QLatin1StringView("allow"),     QLatin1StringView("deny"),
      QLatin1StringView("auto"),    QLatin1StringView("manual"),
  };
  for (QLatin1StringView mode : kModes)
    if (value.compare(mode, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// What a token or a key may do, as a permission names it ("id-token:
// write", "secrets: read"): no value of one.
bool IsPermissionMode(QStringView value) {
  static const QLatin1StringView kPermissions[] = {
      QLatin1StringView("read"),       QLatin1StringView("write"),      QLatin1StringView("read-only"),
      QLatin1StringView("readonly"),   QLatin1StringView("read-write"), QLatin1StringView("readwrite"),
      QLatin1StringView("write-only"), QLatin1StringView("read-all"),   QLatin1StringView("write-all"),
      QLatin1StringView("rw"),         QLatin1StringView("ro"),
  };
  for (QLatin1StringView permission : kPermissions)
    if (value.compare(permission, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// True when the credential a name holds is a password's (a secret a person
// chose), rather than a token's or a key's.
bool NamesPassword(const QStringList& words) {
  static const QLatin1StringView kPasswordWords[] = {
      QLatin1StringView("password"),   QLatin1StringView("passwd"),   QLatin1StringView("pwd"),
      QLatin1StringView("pw"),         QLatin1StringView("pass"),     QLatin1StringView("pin"),
      QLatin1StringView("passphrase"), QLatin1StringView("passcode"),
  };
  return std::any_of(words.begin(), words.end(), [](const QString& word) { return OneOf(Stem(word), kPasswordWords); });
}

// True when the last word of a name is a credential's own ("password",
// "db_pass", "api_key"), which a value under it would be; false where the
// name goes on past its credential's word ("password_encryption",
// "password_reset") or only groups ("auth").
bool EndsWithCredential(const QStringList& words) {
  if (words.isEmpty()) return false;
  const qsizetype last = words.size() - 1;
  const QStringView before = last > 0 ? QStringView(words.at(last - 1)) : QStringView();
  if (IsSecretWord(words.at(last), before) || Stem(words.at(last)) == QLatin1StringView("pass")) return true;
  return last > 0 && (IsSecretPair(before, words.at(last), Place::Body) ||
                      OneOf(Stem(words.at(last - 1) + words.at(last)), kSecretWords));
}

// Words that make a name an action on a credential ("reset_password",
// "password_recovery", "change_pin"): a URL under it is where the action
// is done.
const QLatin1StringView kActionWords[] = {
    QLatin1StringView("reset"),      QLatin1StringView("forgot"),        QLatin1StringView("forgotten"),
    QLatin1StringView("lost"),       QLatin1StringView("change"),        QLatin1StringView("update"),
    QLatin1StringView("set"),        QLatin1StringView("setup"),         QLatin1StringView("create"),
    QLatin1StringView("recover"),    QLatin1StringView("recovery"),      QLatin1StringView("renew"),
    QLatin1StringView("renewal"),    QLatin1StringView("rotate"),        QLatin1StringView("revoke"),
    QLatin1StringView("revocation"), QLatin1StringView("verify"),        QLatin1StringView("verification"),
    QLatin1StringView("confirm"),    QLatin1StringView("confirmation"),  QLatin1StringView("request"),
    QLatin1StringView("manage"),     QLatin1StringView("management"),    QLatin1StringView("issue"),
    QLatin1StringView("introspect"), QLatin1StringView("introspection"), QLatin1StringView("exchange"),
    QLatin1StringView("validate"),   QLatin1StringView("register"),      QLatin1StringView("registration"),
    QLatin1StringView("enroll"),     QLatin1StringView("enrollment"),    QLatin1StringView("generate"),
    QLatin1StringView("retrieve"),   QLatin1StringView("obtain"),
};

bool IsTokenChar(QChar c) {
  return IsAsciiLower(c) || (c >= u'A' && c <= u'Z') || IsAsciiDigit(c) || c == u'-' || c == u'_' || c == u'.' ||
         c == u'~' || c == u'+' || c == u'/' || c == u'=';
}

// A run shaped as a random token rather than a word or a name: long, and
// letters and digits mixed throughout ("a1B2c3...", a hex digest), where a
// name holds a digit or two at most in one place ("orders2024").
bool LooksRandom(QStringView text) {
  if (text.size() < 16 || !std::all_of(text.begin(), text.end(), IsTokenChar)) return false;
  int switches = 0;
  int digits = 0;
  int upper = 0;
  bool hex = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    digits += IsAsciiDigit(c);
    upper += c >= u'A' && c <= u'Z';
    hex = hex && (IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (i > 0 && IsAsciiDigit(c) != IsAsciiDigit(text.at(i - 1)) && text.at(i - 1).isLetterOrNumber() &&
        c.isLetterOrNumber())
      ++switches;
  }
  if (hex && text.size() >= 32) return true;
  return digits >= 3 && switches >= 4 && (upper > 0 || text.size() >= 20);
}

// A URL that only says where something is: a scheme and an authority
// without user info, no credential among its parameters, no token in its
// path, and no webhook whose path is its key.
bool IsPlainUrl(QStringView value) {
  const qsizetype scheme = value.indexOf(QLatin1StringView("://"));
  if (scheme <= 0 || value.size() > 2048 || !value.front().isLetter()) return false;
  for (QChar c : value.first(scheme))
    if (!(c.isLetterOrNumber() || c == u'+' || c == u'.' || c == u'-')) return false;
  if (std::any_of(value.begin(), value.end(), [](QChar c) { return c.isSpace(); })) return false;
  const QStringView rest = value.sliced(scheme + 3);
  qsizetype authorityEnd = 0;
  while (authorityEnd < rest.size() && !QStringView(u"/?#").contains(rest.at(authorityEnd))) ++authorityEnd;
  if (rest.first(authorityEnd).contains(u'@') || authorityEnd == 0) return false;
  // The path's segments, then the parameters' names and values.
  qsizetype start = authorityEnd;
  bool query = false;
  for (qsizetype i = authorityEnd; i <= rest.size(); ++i) {
    if (i < rest.size() && !QStringView(u"/?#&;").contains(rest.at(i))) continue;
    const QStringView piece = rest.sliced(start, i - start);
    const qsizetype equals = piece.indexOf(u'=');
    if (query && equals > 0 && IsCredentialName(piece.first(equals), Place::Query)) return false;
    if (LooksRandom(query && equals >= 0 ? piece.sliced(equals + 1) : piece)) return false;
    if (i < rest.size() && (rest.at(i) == u'?' || rest.at(i) == u'#')) query = true;
    start = i + 1;
  }
  return !SecretFormats::HoldsToken(value);
}

// A Kubernetes object's name (lower-case letters, digits, "-" and ".",
// beginning and ending with a letter or digit), as a chart's values give
// the Secret it reads.
bool IsObjectName(QStringView value) {
  if (value.isEmpty() || value.size() > 253) return false;
  if (!(IsAsciiLower(value.front()) || IsAsciiDigit(value.front()))) return false;
  if (!(IsAsciiLower(value.back()) || IsAsciiDigit(value.back()))) return false;
  return std::all_of(value.begin(), value.end(),
                     [](QChar c) { return IsAsciiLower(c) || IsAsciiDigit(c) || c == u'-' || c == u'.'; });
}

// Words before "secret" that make it the Secret object a chart reads, by
// name ("extraEnvVarsSecret", "tlsSecret", "envFromSecret",
// "imagePullSecrets").
const QLatin1StringView kSecretObjectLeads[] = {
    QLatin1StringView("env"),    QLatin1StringView("envs"),        QLatin1StringView("vars"),
    QLatin1StringView("var"),    QLatin1StringView("envvars"),     QLatin1StringView("extra"),
    QLatin1StringView("tls"),    QLatin1StringView("ssl"),         QLatin1StringView("cert"),
    QLatin1StringView("certs"),  QLatin1StringView("certificate"), QLatin1StringView("registry"),
    QLatin1StringView("pull"),   QLatin1StringView("image"),       QLatin1StringView("docker"),
    QLatin1StringView("volume"), QLatin1StringView("mount"),       QLatin1StringView("mounted"),
    QLatin1StringView("config"), QLatin1StringView("from"),        QLatin1StringView("external"),
    QLatin1StringView("sealed"), QLatin1StringView("kubernetes"),  QLatin1StringView("k8s"),
};

// True for a name that reads a Secret object by its name.
bool NamesSecretObject(const QStringList& words) {
  if (words.size() < 2) return false;
  const QString& last = words.last();
  if (last != QLatin1StringView("secret") && last != QLatin1StringView("secrets")) return false;
  return std::any_of(words.begin(), words.end() - 1,
                     [](const QString& word) { return OneOf(Stem(word), kSecretObjectLeads); });
}

}  // namespace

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
  // An algorithm's name ("scram-sha-256", "hmac-sha256"), and a protocol's
  // name in capitals with its version ("MSCHAPV2", "MD5").
  if (IsAlgorithmName(value)) return true;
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

namespace {

// KeptAsData, asked afresh.
bool KeptAsDataOnce(QStringView name, QStringView value);

}  // namespace

bool KeptAsData(QStringView name, QStringView value) {
  // (Short pairs, which repeat in a body, are remembered.)
  if (name.size() + value.size() > 128) return KeptAsDataOnce(name, value);
  QString key;
  key.reserve(name.size() + value.size() + 1);
  key += name;
  key += QChar(0x1F);
  key += value;
  return Answers().Of(key, 7, [&] { return KeptAsDataOnce(name, value); });
}

namespace {

// A pin of a board, as a port names it ("GPIO14", "D4", "A0", "PA5",
// "P1.3", "GPIO_NUM_4", "LED_BUILTIN"): a PIN is digits, a board's pin a
// port's letters and its number.
bool IsBoardPin(QStringView value) {
  if (value.compare(QLatin1StringView("LED_BUILTIN"), Qt::CaseInsensitive) == 0) return true;
  if (value.size() < 2 || value.size() > 12 || !value.front().isLetter()) return false;
  // The ports boards name their pins by: a GPIO's, a digital or an analog
  // pin's, a microcontroller's port letter.
  static const QLatin1StringView kPorts[] = {
      QLatin1StringView("gpio"), QLatin1StringView("gp"), QLatin1StringView("io"),  QLatin1StringView("d"),
      QLatin1StringView("a"),    QLatin1StringView("p"),  QLatin1StringView("pa"),  QLatin1StringView("pb"),
      QLatin1StringView("pc"),   QLatin1StringView("pd"), QLatin1StringView("pe"),  QLatin1StringView("pf"),
      QLatin1StringView("pg"),   QLatin1StringView("ph"), QLatin1StringView("dac"), QLatin1StringView("adc"),
  };
  qsizetype at = 0;
  while (at < value.size() && value.at(at).isLetter() && value.at(at).unicode() < 128) ++at;
  const QStringView port = value.first(at);
  if (std::none_of(std::begin(kPorts), std::end(kPorts),
                   [&](QLatin1StringView known) { return port.compare(known, Qt::CaseInsensitive) == 0; }))
    return false;
  if (value.sliced(at).startsWith(QLatin1StringView("_NUM_"), Qt::CaseInsensitive)) at += 5;
  const qsizetype digits = at;
  while (at < value.size() && IsAsciiDigit(value.at(at))) ++at;
  if (at == digits || at - digits > 3) return false;
  if (at == value.size()) return true;
  if (value.at(at) != u'.' && value.at(at) != u'_') return false;
  const qsizetype more = ++at;
  while (at < value.size() && IsAsciiDigit(value.at(at))) ++at;
  return at == value.size() && at > more && at - more <= 3;
}

// A password stored as a hash that carries its salt and its scheme, which
// can be attacked offline: a crypt hash ("$2b$10$...", "$argon2id$...",
// Django's "pbkdf2_sha256$...$...$...") or an LDAP one ("{SSHA}...").
bool IsStoredPassword(QStringView value) {
  if (value.count(u'$') >= 2) return true;
  const qsizetype close = value.indexOf(u'}');
  return value.startsWith(u'{') && close > 1 && close < 24;
}

// What the name's words keep of a value written as text, before the name
// rule: a board's pin under "pin", a status under "code", a digest under
// "hash".
bool KeptByTheNamesWord(const QStringList& words, QStringView text) {
  if (words.isEmpty()) return false;
  if (std::any_of(words.begin(), words.end(),
                  [](const QString& word) { return Stem(word) == QLatin1StringView("pin"); }) &&
      IsBoardPin(text))
    return true;
  // A code of three digits or fewer is a status's ("code": "401"), where
  // a one-time or an authorization code is longer.
  if (words.size() == 1 && words.first() == QLatin1StringView("code") && !text.isEmpty() && text.size() <= 3 &&
      std::all_of(text.begin(), text.end(), IsAsciiDigit))
    return true;
  // A ticket of digits alone is a support ticket's number ("ticket=88231"),
  // where a login service's ticket holds letters ("ST-1-abc...").
  if (words.size() == 1 && words.first() == QLatin1StringView("ticket") && !text.isEmpty() &&
      std::all_of(text.begin(), text.end(), IsAsciiDigit))
    return true;
  // A hash or a digest of a credential, as a store keeps one to check it
  // against: no way back to it ("hash": "sha256", "key_hash": "9f86d0...").
  const QStringView head = Stem(words.last());
  return (head == QLatin1StringView("hash") || head == QLatin1StringView("hashes") ||
          head == QLatin1StringView("digest") || head == QLatin1StringView("checksum")) &&
         !IsStoredPassword(text);
}

// Of a value under a name that holds a credential's word, what that word
// keeps as data (see KeptAsData).
bool KeptUnderCredentialsWord(const QStringList& words, QStringView text) {
  // How the credential is sent or asked for ("credentials": "include").
  if (IsModeValue(text)) return true;
  // What a token or a key may do ("id-token": "write"). (A password or a
  // secret may be a phrase that begins with such a word.)
  if (IsPermissionMode(text) && !NamesPassword(words) &&
      std::none_of(words.begin(), words.end(), [](const QString& word) { return word == QLatin1StringView("secret"); }))
    return true;
  // An algorithm's name where the name goes on past its credential
  // ("token_signing": "RS256"); under the credential's own word
  // ("password": "md5") it is the value.
  if (IsAlgorithmName(text) && !EndsWithCredential(words)) return true;
  // A link: a plain URL under a name that is an action on a credential
  // ("reset_password", "password_recovery") or goes on past it. A URL
  // where the credential itself stands ("password": "https://...") stays
  // a secret, as does one with user info, a credential parameter or a
  // webhook's key.
  if (text.contains(QLatin1StringView("://")) && IsPlainUrl(text) &&
      (!EndsWithCredential(words) ||
       std::any_of(words.begin(), words.end(), [](const QString& word) { return OneOf(word, kActionWords); })))
    return true;
  // The name of the Secret object a chart reads ("extraEnvVarsSecret":
  // "orders-db-extra").
  return NamesSecretObject(words) && IsObjectName(text);
}

bool KeptAsDataOnce(QStringView name, QStringView value) {
  const QStringView text = value.trimmed();
  // What is no secret whatever its name: a key public by design, a public
  // key, a version, a header's name.
  if (WrittenValues::IsPublic(text)) return true;
  // (InfluxDB's line protocol marks an integer with "i" or "u": "1532i".)
  const QStringView digits =
      text.size() > 1 && (text.back() == u'i' || text.back() == u'u') && text.at(text.size() - 2).isDigit()
          ? text.chopped(1)
          : text;
  bool number = !digits.isEmpty() && std::any_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
  for (QChar c : digits)
    number = number && (c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E');
  // A switch is never a secret, nor a way of sending one.
  for (QLatin1StringView word :
       {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null"), QLatin1StringView("none"),
        QLatin1StringView("yes"), QLatin1StringView("no"), QLatin1StringView("on"), QLatin1StringView("off"),
        QLatin1StringView("enabled"), QLatin1StringView("disabled"), QLatin1StringView("required"),
        QLatin1StringView("optional")})
    if (text.compare(word, Qt::CaseInsensitive) == 0) return true;
  const QStringList words = NameParts(name);
  // A name whose credential's word means something else there
  // ("proxy_pass", "gpio_pin"), whatever a reader took it for.
  for (qsizetype i = 0; i < words.size(); ++i)
    if (MeansSomethingElse(words, i)) return true;
  if (KeptByTheNamesWord(words, text)) return true;
  if (number) return DescribesCredential(name, Scalar::Number) || DescribesCredential(name, Scalar::Text);
  // A duration under a measure's name ("15m", "30d", "PT15M").
  if (IsDuration(text) && DescribesCredential(name, Scalar::Number)) return true;
  if (DescribesCredential(name, Scalar::Text) || IsModeWord(name, text)) return true;
  // A header's name under a name that ends in "header" (API_KEY_HEADER:
  // X-Api-Key).
  if (!words.isEmpty() &&
      (words.last() == QLatin1StringView("header") || words.last() == QLatin1StringView("headers")) &&
      IsHeaderName(text))
    return true;
  // A label or message that only names the credential ("Passwort", "Enter
  // your password") is no secret.
  if (CredentialWords::IsLabel(text)) return true;
  // The rest reads the value by the credential's word its own name holds;
  // under any other name (a member of a Secret's data) it stays a secret.
  return IsCredentialName(name) && KeptUnderCredentialsWord(words, text);
}

// True when a URL's user name is itself a credential: a token of a known
// format, or a run shaped as random.
bool UserIsToken(QStringView user) {
  if (user.isEmpty()) return false;
  const QString decoded = user.contains(u'%') ? QUrl::fromPercentEncoding(user.toUtf8()) : user.toString();
  if (SecretFormats::HoldsToken(decoded)) return true;
  return LooksRandom(decoded);
}

}  // namespace

bool UserNameIsSecret(QStringView userInfo) {
  const qsizetype colon = userInfo.indexOf(u':');
  // A password, even a short one; an empty one is none.
  if (colon >= 0 && colon + 1 < userInfo.size()) return true;
  return UserIsToken(colon >= 0 ? userInfo.first(colon) : userInfo);
}

qsizetype SecretPartOfUserInfo(QStringView userInfo) {
  if (!UserNameIsSecret(userInfo)) return -1;
  const qsizetype colon = userInfo.indexOf(u':');
  // Without a user name, or with one that is a token, the whole goes.
  if (colon <= 0 || UserIsToken(userInfo.first(colon))) return 0;
  return colon;
}

bool IsStatusWord(QStringView value) {
  static const QLatin1StringView kStatuses[] = {
      QLatin1StringView("incorrect"),   QLatin1StringView("correct"),  QLatin1StringView("invalid"),
      QLatin1StringView("valid"),       QLatin1StringView("wrong"),    QLatin1StringView("expired"),
      QLatin1StringView("changed"),     QLatin1StringView("updated"),  QLatin1StringView("accepted"),
      QLatin1StringView("rejected"),    QLatin1StringView("mismatch"), QLatin1StringView("mismatched"),
      QLatin1StringView("missing"),     QLatin1StringView("empty"),    QLatin1StringView("weak"),
      QLatin1StringView("strong"),      QLatin1StringView("verified"), QLatin1StringView("unverified"),
      QLatin1StringView("locked"),      QLatin1StringView("unlocked"), QLatin1StringView("revoked"),
      QLatin1StringView("unset"),       QLatin1StringView("saved"),    QLatin1StringView("sent"),
      QLatin1StringView("ok"),          QLatin1StringView("failed"),   QLatin1StringView("succeeded"),
      QLatin1StringView("pending"),     QLatin1StringView("active"),   QLatin1StringView("inactive"),
      QLatin1StringView("compromised"), QLatin1StringView("leaked"),   QLatin1StringView("reused"),
  };
  for (QLatin1StringView status : kStatuses)
    if (value.compare(status, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool IsCredentialMember(QStringView parent, QStringView name) {
  return Judge(parent, name, Place::Body) != Verdict::Ordinary;
}

}  // namespace Credentials
