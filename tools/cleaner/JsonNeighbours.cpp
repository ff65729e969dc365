#include "tools/cleaner/JsonNeighbours.h"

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

}  // namespace

Secrets::Secrets(QStringView json, Request request) {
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
  for (const StoreWrite& store : kStores) {
    if (*store.host != '\0' && !host.endsWith(QLatin1StringView(store.host), Qt::CaseInsensitive)) continue;
    if (*store.path != '\0' && !QRegularExpression(QLatin1StringView(store.path)).match(path).hasMatch()) continue;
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
