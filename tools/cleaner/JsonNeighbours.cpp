#include "tools/cleaner/JsonNeighbours.h"

#include "tools/cleaner/CredentialWords.h"
#include "tools/cleaner/Credentials.h"

#include <QRegularExpression>
#include <QUrl>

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
  for (QStringView line : headers.split(u'\n')) {
    const qsizetype colon = line.indexOf(u':');
    if (colon > 0 && line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.sliced(colon + 1).trimmed().toString();
  }
  return {};
}

// How many of an object's values are read to judge it.
constexpr qsizetype kValuesJudged = 64;

// A JSON string's text at `at` (its opening quote), decoded well enough to
// judge it as a text, and where it ends (past its closing quote).
QString StringAt(QStringView json, qsizetype at, qsizetype& end) {
  const QChar quote = json.at(at);
  QString text;
  qsizetype i = at + 1;
  for (; i < json.size() && json.at(i) != quote; ++i) {
    if (json.at(i) != u'\\' || i + 1 >= json.size()) {
      text += json.at(i);
      continue;
    }
    const QChar e = json.at(++i);
    if (e == u'u' && i + 4 < json.size()) {
      bool ok = false;
      const ushort unit = json.sliced(i + 1, 4).toUShort(&ok, 16);
      if (ok) {
        text += QChar(unit);
        i += 4;
        continue;
      }
    }
    text += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
  }
  end = i < json.size() ? i + 1 : i;
  return text;
}

// The objects of `json` whose members' values are texts of an interface.
QSet<qsizetype> InterfaceObjects(QStringView json) {
  struct Open {
    qsizetype at;
    bool object;
    bool value;  // a member's value comes next
    QStringList values;
  };
  QSet<qsizetype> found;
  std::vector<Open> open;
  const auto add = [&](const QString& value) {
    if (!open.empty() && open.back().object && open.back().value && open.back().values.size() < kValuesJudged)
      open.back().values << value;
  };
  for (qsizetype i = 0; i < json.size();) {
    const QChar c = json.at(i);
    if (c == u'"' || c == u'\'') {
      qsizetype end = i;
      const QString text = StringAt(json, i, end);
      add(text);
      i = end;
      continue;
    }
    if (c == u'{' || c == u'[') {
      open.push_back({i, c == u'{', c == u'[', {}});
    } else if (c == u'}' || c == u']') {
      if (!open.empty()) {
        if (open.back().object && open.back().values.size() >= 2 &&
            CredentialWords::AreInterfaceTexts(open.back().values))
          found.insert(open.back().at);
        open.pop_back();
      }
    } else if (c == u':') {
      if (!open.empty()) open.back().value = true;
    } else if (c == u',') {
      if (!open.empty()) open.back().value = !open.back().object;
    } else if (c.isLetterOrNumber() || c == u'-') {
      qsizetype end = i;
      while (end < json.size() && (json.at(end).isLetterOrNumber() || QStringView(u"-+.").contains(json.at(end))))
        ++end;
      add(json.sliced(i, end - i).toString());
      i = end;
      continue;
    }
    ++i;
  }
  return found;
}

}  // namespace

Secrets::Secrets(QStringView json, Request request) {
  if (CredentialWords::Names(json)) mInterfaceObjects = InterfaceObjects(json);
  // GraphQL: "argument: $variable", where the argument names a credential.
  if (json.contains(QLatin1StringView("variables")) && json.contains(u'$')) {
    static const QRegularExpression binding(
        QStringLiteral(R"(([A-Za-z_][A-Za-z0-9_]*)\s*:\s*\$([A-Za-z_][A-Za-z0-9_]*))"));
    for (auto it = binding.globalMatch(json); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (Credentials::IsCredentialName(m.capturedView(1))) mVariables.insert(m.captured(2));
    }
  }
  if (request.url.isEmpty()) return;
  QString address = request.url.trimmed().toString();
  if (!address.contains(QLatin1StringView("://"))) address.prepend(QLatin1StringView("https://"));
  const QUrl url(address);
  const QString host = url.host();
  const QString path = url.path();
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
