#include "tools/rest/Credentials.h"

#include <QByteArray>

namespace Credentials {

namespace {

// Words that make a name secret wherever they stand in it.
const QLatin1StringView kSecretWords[] = {
    QLatin1StringView("auth"),       QLatin1StringView("authorization"), QLatin1StringView("authentication"),
    QLatin1StringView("token"),      QLatin1StringView("secret"),        QLatin1StringView("password"),
    QLatin1StringView("passwd"),     QLatin1StringView("pwd"),           QLatin1StringView("passphrase"),
    QLatin1StringView("cookie"),     QLatin1StringView("session"),       QLatin1StringView("sessionid"),
    QLatin1StringView("sessid"),     QLatin1StringView("jwt"),           QLatin1StringView("sig"),
    QLatin1StringView("signature"),  QLatin1StringView("key"),           QLatin1StringView("apikey"),
    QLatin1StringView("credential"), QLatin1StringView("credentials"),   QLatin1StringView("bearer"),
    QLatin1StringView("otp"),        QLatin1StringView("csrf"),          QLatin1StringView("xsrf"),
};

// Secret words long enough to be recognised at the end of a word written
// together with another ("accesstoken", "clientsecret", "phpsessid").
const QLatin1StringView kJoinedEndings[] = {
    QLatin1StringView("token"),  QLatin1StringView("secret"),    QLatin1StringView("password"),
    QLatin1StringView("passwd"), QLatin1StringView("apikey"),    QLatin1StringView("sessionid"),
    QLatin1StringView("sessid"), QLatin1StringView("signature"),
};

// Words that are a secret's whole name ("?code=", "X-Access") but are
// harmless beside others ("Country-Code", "Access-Control-Request-Method").
const QLatin1StringView kWholeNames[] = {
    QLatin1StringView("code"),
    QLatin1StringView("access"),
    QLatin1StringView("pass"),
    QLatin1StringView("sid"),
};

bool IsSecretWord(const QString& part) {
  for (QLatin1StringView word : kSecretWords)
    if (part == word) return true;
  for (QLatin1StringView ending : kJoinedEndings)
    if (part.size() > ending.size() && part.endsWith(ending)) return true;
  return false;
}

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

// A name as written or percent-decoded ("api%5Fkey" is a key too).
bool IsCredentialField(QStringView name) {
  if (IsCredentialName(name)) return true;
  QByteArray encoded = name.toUtf8();
  encoded.replace('+', ' ');
  return IsCredentialName(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)));
}

// Empties the value of every credential pair in `text`, whose pairs are
// separated by any of `separators`.
QString WithoutSecretPairs(const QString& text, QStringView separators) {
  QString clean;
  clean.reserve(text.size());
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && !separators.contains(text.at(end))) ++end;
    const QStringView pair = QStringView(text).sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    clean += equals >= 0 && IsCredentialField(pair.first(equals).trimmed()) ? pair.first(equals + 1) : pair;
    if (end < text.size()) clean += text.at(end);
    start = end + 1;
  }
  return clean;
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

bool IsCredentialName(QStringView name) {
  QStringList parts = NameParts(name);
  for (const QString& part : parts)
    if (IsSecretWord(part)) return true;
  if (parts.size() == 2 && parts.first() == QLatin1StringView("x")) parts.removeFirst();
  if (parts.size() != 1) return false;
  for (QLatin1StringView word : kWholeNames)
    if (parts.first() == word) return true;
  return false;
}

QString WithoutCredentials(const QString& url) {
  QString clean = WithoutUserInfo(url);
  const qsizetype fragment = clean.indexOf(QLatin1Char('#'));
  const qsizetype query = clean.indexOf(QLatin1Char('?'));
  QString tail;
  if (fragment >= 0) {
    tail = QLatin1Char('#') + WithoutSecretPairs(clean.mid(fragment + 1), u"&");
    clean.truncate(fragment);
  }
  if (query >= 0 && (fragment < 0 || query < fragment))
    clean = clean.left(query + 1) + WithoutSecretPairs(clean.mid(query + 1), u"&");
  return clean + tail;
}

QString WithoutFormCredentials(const QString& body) { return WithoutSecretPairs(body, u"&\r\n"); }

}  // namespace Credentials
