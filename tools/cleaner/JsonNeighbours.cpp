#include "tools/cleaner/JsonNeighbours.h"

#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialWords.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/JsonLexer.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace JsonNeighbours {

namespace {

// A secret store's write API: the request it is sent as, and the members
// of its body that carry the secret.
struct StoreWrite {
  const char* host;     // a host ending (empty: any host)
  const char* path;     // a pattern the URL's path must match
  const char* target;   // an X-Amz-Target value the headers must name (empty: none)
  const char* body;     // text the body must hold (empty: none)
  const char* payload;  // the payload's paths, "|" between them
  // A Vault server: its token header, its port or its name says so.
  bool vault = false;
};

constexpr StoreWrite kStores[] = {
    // Google Cloud Secret Manager: projects.secrets.addVersion.
    {"secretmanager.googleapis.com", R"(/secrets/[^/:]+:addVersion$)", "", "", "payload.data"},
    // AWS Secrets Manager: CreateSecret, PutSecretValue, UpdateSecret.
    {"", "", "secretsmanager.CreateSecret", "", "SecretString|SecretBinary"},
    {"", "", "secretsmanager.PutSecretValue", "", "SecretString|SecretBinary"},
    {"", "", "secretsmanager.UpdateSecret", "", "SecretString|SecretBinary"},
    // AWS Systems Manager Parameter Store: a SecureString parameter.
    {"", "", "AmazonSSM.PutParameter", "SecureString", "Value"},
    // Azure Key Vault: Set Secret.
    {".vault.azure.net", R"(^/secrets/[^/]+/?$)", "", "", "value"},
    // HashiCorp Vault: a KV version 2 secret, and a version 1 one.
    {"", R"(^/v1/[^/]+(/[^/]+)*/data/.+)", "", "", "data.*", true},
    {"", R"(^/v1/(secret|kv)/(?!data/|metadata/).+)", "", "", "*", true},
    // GitHub Actions, Dependabot and Codespaces secrets.
    {"api.github.com", R"(/(actions|dependabot|codespaces)/secrets/[^/]+$)", "", "", "encrypted_value"},
    // Doppler: update secrets.
    {"api.doppler.com", R"(^/v3/configs/config/secrets$)", "", "", "secrets.*"},
    // Bitwarden Secrets Manager: create or edit a secret.
    {"bitwarden.com", R"(/secrets(/[^/]+)?$)", "", "", "value"},
};

// The value of header `name` in header text.
QString HeaderValue(QStringView headers, QLatin1StringView name) {
  for (qsizetype start = 0; start < headers.size();) {
    qsizetype end = start;
    while (end < headers.size() && !TextLexer::IsHeaderLineEnd(headers.at(end))) ++end;
    const QStringView line = headers.sliced(start, end - start);
    const qsizetype colon = line.indexOf(u':');
    if (colon > 0 && line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.sliced(colon + 1).trimmed().toString();
    start = end + 1;
  }
  return {};
}

// How many of an object's values are read to judge it.
constexpr qsizetype kValuesJudged = 64;

// The objects of a JSON text whose members' values are texts of an
// interface, as JsonLexer::Walk reads it.
class InterfaceObjects {
 public:
  explicit InterfaceObjects(QStringView json) : mJson(json) {}

  QSet<qsizetype> Found() && { return std::move(mFound); }

  void Open(qsizetype at, bool object) { mOpen.push_back({at, object, {}}); }
  void Close() {
    if (mOpen.back().object && mOpen.back().values.size() >= 2 &&
        CredentialWords::AreInterfaceTexts(mOpen.back().values))
      mFound.insert(mOpen.back().at);
    mOpen.pop_back();
  }
  void Name(const JsonLexer::Tokens::Token&) {}
  void Value(const JsonLexer::Tokens::Token& token) {
    if (mOpen.empty() || !mOpen.back().object || mOpen.back().values.size() >= kValuesJudged) return;
    QString text;
    JsonLexer::String string;
    if (token.kind == JsonLexer::Tokens::Kind::String)
      JsonLexer::ReadString(mJson, token.from, true, string, &text);
    else
      text = JsonLexer::Written(mJson, token).toString();
    mOpen.back().values << text;
  }

 private:
  struct Level {
    qsizetype at;
    bool object;
    QStringList values;
  };
  QStringView mJson;
  std::vector<Level> mOpen;
  QSet<qsizetype> mFound;
};

bool Among(const QString& word, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == QLatin1StringView(w); });
}

bool AnyAmong(const QStringList& words, std::initializer_list<const char*> among) {
  return std::any_of(words.begin(), words.end(), [&](const QString& word) { return Among(word, among); });
}

// The request's URL as QUrl reads it; one without a scheme is read as
// https.
QUrl UrlOf(QStringView url) {
  QString address = url.trimmed().toString();
  if (!address.contains(QLatin1StringView("://"))) address.prepend(QLatin1StringView("https://"));
  return QUrl(address);
}

// The path of `url` without its segments' parameters ("/a;v=1/b;token=t"
// is "/a/b"): what names the resource, read the same once a parameter's
// value is gone from the URL.
QString ResourcePath(const QUrl& url, QUrl::ComponentFormattingOptions options) {
  QString path = url.path(options);
  for (qsizetype semicolon = path.indexOf(u';'); semicolon >= 0; semicolon = path.indexOf(u';', semicolon)) {
    qsizetype end = path.indexOf(u'/', semicolon);
    if (end < 0) end = path.size();
    path.remove(semicolon, end - semicolon);
  }
  return path;
}

}  // namespace

bool IsKeyContext(QStringView name) {
  const QStringList words = Credentials::NameParts(name);
  if (words.isEmpty()) return false;
  // Keys that order, find or name things.
  if (AnyAmong(words, {"partition", "sort", "sorting", "primary", "foreign", "routing", "cache", "idempotency", "hash",
                       "range", "row", "shard", "object", "s3", "index", "unique", "composite", "dedup", "group",
                       "message", "map", "translation", "public", "pub", "lookup", "search", "order", "join", "cluster",
                       "distribution", "bucket", "file", "blob", "label", "dictionary", "locale", "hotkey", "keyboard",
                       "shortcut", "foreign", "natural", "surrogate", "deduplication", "ssh",
                       // A reference to where a key is kept, which names it.
                       "ref", "reference", "selector", "from", "source", "id", "name", "path", "arn", "uri", "url"}))
    return false;
  if (AnyAmong(words, {"encryption", "encrypt", "encrypted", "decryption", "decrypt",   "cipher",   "crypto",
                       "kms",        "signing", "sign",      "signer",     "signature", "hmac",     "jwt",
                       "jws",        "jwe",     "aes",       "unseal",     "master",    "wrapping", "symmetric",
                       "secret",     "secrets", "private",   "license",    "licence"}))
    return true;
  // A key named for what it is ("app_key", "signing_keys"); a bare "keys"
  // lists any keys (a cache's, a store's).
  return words.size() >= 2 && (words.last() == QLatin1StringView("key") || words.last() == QLatin1StringView("keys"));
}

bool IsKeyMaterial(QStringView value) {
  value = value.trimmed();
  if (value.isEmpty() || SecretFormats::IsPublicByDesign(value)) return false;
  if (!WrittenValues::IsWritten(value, {}, {.expandsVariables = false})) return false;
  // (A key written as its encoding says, as frameworks write app keys.)
  if (value.startsWith(QLatin1StringView("-----BEGIN ")) || value.startsWith(QLatin1StringView("base64:")) ||
      value.startsWith(QLatin1StringView("hex:")))
    return true;
  if (std::any_of(value.begin(), value.end(), [](QChar c) { return c.isSpace(); })) return false;
  // A link, a cache's or a store's key ("user:42"), an address, or a path
  // or an object's name with a file's extension.
  if (value.contains(u':') || value.contains(u'@')) return false;
  if (value.contains(u'/') && value.sliced(value.lastIndexOf(u'/')).contains(u'.')) return false;
  // A keyboard's key ("Enter", "ArrowDown", "a") or a field's name
  // ("user_id"); a lower-case word alone ("changeme") may be a key.
  if (std::none_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); })) {
    static const QRegularExpression field(QStringLiteral("^[a-z]+([_.-][a-z]+)+$"));
    if (value.size() == 1 || (value.size() <= 12 && value.front().isUpper()) || field.match(value).hasMatch())
      return false;
  }
  return true;
}

bool MayHoldCommand(QStringView name, bool top, QStringView first, QStringView second) {
  const QStringList words = Credentials::NameParts(name);
  if (!words.isEmpty() && Among(words.last(), {"command", "commands", "cmd", "args", "argv", "entrypoint", "exec"}))
    return true;
  // A command that sets a password, wherever it is listed (["ACL",
  // "SETUSER", ...], ["CONFIG", "SET", ...]).
  const auto is = [](QStringView word, const char* command) {
    return word.compare(QLatin1StringView(command), Qt::CaseInsensitive) == 0;
  };
  if ((is(first, "ACL") && is(second, "SETUSER")) || (is(first, "CONFIG") && is(second, "SET"))) return true;
  if (!top) return false;
  // A key-value store's command over HTTP (["AUTH", ...], ["CONFIG", "SET", ...]).
  static const QRegularExpression verb(QStringLiteral("^[A-Z]{2,16}$"));
  if (verb.match(first).hasMatch()) return true;
  static const QRegularExpression program(QStringLiteral("^[a-z][a-z0-9._-]*$"));
  return program.match(first).hasMatch() && second.startsWith(u'-');
}

void ProposeCommandWords(const Reading& json, const std::vector<StringSpans>& commands) {
  // Each string is one word as the program receives it: its decoded text,
  // blanks and quotes included, read by the command reader's word mode.
  for (const StringSpans& spans : commands) {
    std::vector<CommandCredentials::CommandWord> words;
    words.reserve(spans.size());
    for (const auto& [from, to] : spans) {
      const Reading word = json.Decoded(from, to, Escapes::Json);
      words.push_back({word, 0, word.Size()});
    }
    CommandCredentials::ProposeWords(words);
  }
}

bool PathNamesCredential(QStringView url) {
  if (url.trimmed().isEmpty()) return false;
  QString path = ResourcePath(UrlOf(url), QUrl::FullyDecoded);
  while (path.endsWith(u'/')) path.chop(1);
  const QString last = path.sliced(path.lastIndexOf(u'/') + 1);
  // (A group's name, "auth" or "session", names an endpoint, not a value.)
  return !last.isEmpty() && Credentials::Judge(QStringView(), last) == Credentials::Verdict::Secret;
}

namespace {

// Proposes the value of each setting line at the top of `body` ("value:
// x", "value=x", at the line's start) whose name holds the value the path
// names (Credentials::HoldsThePathsValue), as a YAML or a properties body
// writes it.
void ProposePathNamedSettings(const Reading& reading) {
  const QStringView body = reading.Text();
  for (qsizetype start = 0; start < body.size();) {
    const qsizetype end = TextLexer::LineEnd(body, start);
    qsizetype mark = start;
    while (mark < end && (body.at(mark).isLetterOrNumber() || body.at(mark) == u'_')) ++mark;
    if (mark > start && mark < end && (body.at(mark) == u':' || body.at(mark) == u'=') &&
        Credentials::HoldsThePathsValue(body.sliced(start, mark - start))) {
      qsizetype from = mark + 1;
      while (from < end && TextLexer::IsBlank(body.at(from))) ++from;
      qsizetype to = from;
      while (to < end && !(TextLexer::IsBlank(body.at(to)) && to + 1 < end && body.at(to + 1) == u'#')) ++to;
      while (to > from && TextLexer::IsBlank(body.at(to - 1))) --to;
      const QStringView value = body.sliced(from, to - from);
      if ((body.at(mark) == u'=' || from > mark + 1) && TextLexer::IsSettingValue(body, from, to) &&
          !value.startsWith(u'|') && !value.startsWith(u'>') && !value.startsWith(u'#') && !value.contains(u'&') &&
          WrittenValues::IsWritten(value, {}, {.expandsVariables = false}))
        reading.Take(from, to, ValueKind::Setting);
    }
    start = TextLexer::NextLine(body, end);
    if (start == end) break;
  }
}

}  // namespace

bool ProposePathNamedBody(const Reading& reading, Request request) {
  if (!PathNamesCredential(request.url)) return false;
  const QStringView body = reading.Text();
  // (A body of settings is read as text besides.)
  if (body.contains(u'\n') || body.contains(u':') || body.contains(u'=')) ProposePathNamedSettings(reading);
  qsizetype from = 0;
  qsizetype to = body.size();
  while (from < to && (body.at(from).isSpace() || body.at(from) == QChar(0xFEFF))) ++from;
  while (to > from && body.at(to - 1).isSpace()) --to;
  if (from == to) return false;
  const QStringView value = body.sliced(from, to - from);
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
    // A JSON string: its content, when it is written plainly.
    const QStringView content = value.sliced(1, value.size() - 2);
    if (content.isEmpty() || std::any_of(content.begin(), content.end(),
                                         [](QChar c) { return c == u'"' || c == u'\\' || TextLexer::IsLineEnd(c); }))
      return false;
    if (!WrittenValues::IsWritten(content, {}, {.expandsVariables = false})) return false;
    reading.Take(from + 1, to - 1, ValueKind::Quoted);
    return true;
  }
  // One word, and no form, setting or link (which the text's own reading
  // cleans field by field).
  for (qsizetype at = from; at < to; ++at)
    if (TextLexer::EndsWordAt(body, at) || body.at(at) == u'=') return false;
  if (value.contains(QLatin1StringView("://"))) return false;
  // A credential's setting loses only its value, and what it keeps
  // ("password:") must read as a setting again, not as one word to take.
  if (Credentials::IsCredentialSetting(value)) return false;
  if (!WrittenValues::IsWritten(value, {}, {.expandsVariables = false})) return false;
  bool number = false;
  (void)value.toDouble(&number);
  reading.Take(from, to, ValueKind::Word, number ? Mark::Zero : Mark::Auto);
  return true;
}

Secrets::Secrets(QStringView json, Request request) {
  if (CredentialWords::Names(json)) {
    InterfaceObjects reader(json);
    JsonLexer::Walk(json, 0, -1, reader);
    mInterfaceObjects = std::move(reader).Found();
  }
  // GraphQL: "argument: $variable", where the argument names a credential.
  if (json.contains(QLatin1StringView("variables")) && json.contains(u'$')) {
    static const QRegularExpression binding(
        QStringLiteral(R"(([A-Za-z_][A-Za-z0-9_]*)\s*:\s*\$([A-Za-z_][A-Za-z0-9_]*))"));
    for (auto it = binding.globalMatch(json); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (Credentials::IsCredentialName(m.capturedView(1))) mVariables.insert(m.captured(2));
    }
  }
  if (request.url.trimmed().isEmpty()) return;
  const QUrl url = UrlOf(request.url);
  const QString host = url.host();
  const QString path = ResourcePath(url, QUrl::PrettyDecoded);
  mPathNamed = PathNamesCredential(request.url);
  // Vault's unseal and its rekey and root generation steps send a key.
  static const QRegularExpression keyCall(
      QStringLiteral(R"(/sys/(unseal|rekey|rekey-recovery-key|generate-root)(/|$))"));
  mKeyAtTop = keyCall.match(path).hasMatch();
  const QString target = HeaderValue(request.headers, QLatin1StringView("x-amz-target"));
  const bool vault = url.port() == 8200 || host.contains(QLatin1StringView("vault"), Qt::CaseInsensitive) ||
                     !HeaderValue(request.headers, QLatin1StringView("x-vault-token")).isEmpty() ||
                     !HeaderValue(request.headers, QLatin1StringView("x-vault-namespace")).isEmpty();
  // (Each store's path pattern, made once.)
  static const std::vector<QRegularExpression> patterns = [] {
    std::vector<QRegularExpression> made;
    for (const StoreWrite& store : kStores) made.emplace_back(QLatin1StringView(store.path));
    return made;
  }();
  for (std::size_t i = 0; i < std::size(kStores); ++i) {
    const StoreWrite& store = kStores[i];
    if (*store.host != '\0' && !host.endsWith(QLatin1StringView(store.host), Qt::CaseInsensitive)) continue;
    if (*store.path != '\0' && !patterns[i].match(path).hasMatch()) continue;
    if (*store.target != '\0' && target.compare(QLatin1StringView(store.target), Qt::CaseInsensitive) != 0) continue;
    if (*store.body != '\0' && !json.contains(QLatin1StringView(store.body))) continue;
    if (store.vault && !vault) continue;
    const QString payloads = QString::fromLatin1(store.payload);
    for (QStringView payload : QStringView(payloads).split(u'|')) mPayload.push_back(payload.toString().split(u'.'));
  }
}

bool Secrets::Holds(const QStringList& path) const {
  if (path.isEmpty()) return false;
  if (mPathNamed && path.size() == 1 && Credentials::HoldsThePathsValue(path.first())) return true;
  if (path.size() >= 2 && path.at(path.size() - 2) == QLatin1StringView("variables") &&
      mVariables.contains(path.last()))
    return true;
  for (const QStringList& payload : mPayload) {
    if (payload.size() != path.size()) continue;
    bool same = true;
    for (qsizetype i = 0; same && i < path.size(); ++i)
      same = payload.at(i) == QLatin1StringView("*") || payload.at(i) == path.at(i);
    if (same) return true;
  }
  return false;
}

}  // namespace JsonNeighbours
