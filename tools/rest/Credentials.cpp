#include "tools/rest/Credentials.h"

#include <QStringList>

namespace Credentials {

namespace {

// "user:pass@" before the host of a URL with or without a scheme.
QString WithoutUserInfo(const QString& url) {
  const qsizetype schemeEnd = url.indexOf(QLatin1StringView("://"));
  const qsizetype hostStart = schemeEnd >= 1 ? schemeEnd + 3 : 0;
  qsizetype hostEnd = url.size();
  for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
    const qsizetype at = url.indexOf(stop, hostStart);
    if (at >= 0 && at < hostEnd) hostEnd = at;
  }
  const qsizetype at = url.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
  if (at < hostStart || hostEnd == hostStart) return url;
  return url.left(hostStart) + url.mid(at + 1);
}

// "a=1&api_key=s" becomes "a=1&api_key=". Names are compared as written and
// percent-decoded, so "api%5Fkey" is a key too.
QString WithoutSecretParameters(const QString& parameters) {
  QStringList pairs = parameters.split(QLatin1Char('&'));
  for (QString& pair : pairs) {
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    const QString name = pair.left(equals);
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(name.toUtf8().replace('+', ' ')));
    if (IsCredentialName(name) || IsCredentialName(decoded)) pair.truncate(equals + 1);
  }
  return pairs.join(QLatin1Char('&'));
}

}  // namespace

bool IsCredentialName(QStringView name) {
  const QString lower = name.trimmed().toString().toLower();
  if (lower == QLatin1StringView("cookie")) return true;
  for (const char* word : {"auth", "key", "token", "secret", "password", "passwd"})
    if (lower.contains(QLatin1StringView(word))) return true;
  return false;
}

QString WithoutCredentials(const QString& url) {
  QString clean = WithoutUserInfo(url);
  const qsizetype fragment = clean.indexOf(QLatin1Char('#'));
  const qsizetype query = clean.indexOf(QLatin1Char('?'));
  QString tail;
  if (fragment >= 0) {
    tail = QLatin1Char('#') + WithoutSecretParameters(clean.mid(fragment + 1));
    clean.truncate(fragment);
  }
  if (query >= 0 && (fragment < 0 || query < fragment))
    clean = clean.left(query + 1) + WithoutSecretParameters(clean.mid(query + 1));
  return clean + tail;
}

}  // namespace Credentials
