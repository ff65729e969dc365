#include "tools/rest/RestSupport.h"

#include "base/TextScan.h"
#include "tools/rest/UrlComponent.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace RestSupport {

QStringList TokenizeShell(const QString& commandLine) {
  QString text = commandLine;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QStringLiteral("\\\n"), QStringLiteral(" "));

  enum class State { Outside, Single, Double };
  State state = State::Outside;
  QStringList words;
  QString word;
  bool started = false;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    switch (state) {
      case State::Outside:
        if (c == QLatin1Char('\'')) {
          state = State::Single;
          started = true;
        } else if (c == QLatin1Char('"')) {
          state = State::Double;
          started = true;
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
          word += text.at(++i);
          started = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
          if (started) {
            words << word;
            word.clear();
            started = false;
          }
        } else if (c == QLatin1Char('$') && !started && i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) {
          ++i;
          state = State::Single;
          started = true;
        } else {
          word += c;
          started = true;
        }
        break;
      case State::Single:
        if (c == QLatin1Char('\''))
          state = State::Outside;
        else
          word += c;
        break;
      case State::Double:
        if (c == QLatin1Char('"')) {
          state = State::Outside;
        } else if (c == QLatin1Char('\\') && i + 1 < n &&
                   QStringView(u"\"\\$`").contains(text.at(i + 1))) {
          word += text.at(++i);
        } else {
          word += c;
        }
        break;
    }
  }
  if (started) words << word;
  return words;
}

bool IsBareUrl(QStringView trimmed) {
  return (trimmed.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
          trimmed.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive)) &&
         !trimmed.contains(QLatin1Char(' ')) && !trimmed.contains(QLatin1Char('\n'));
}

bool LooksLikeCurl(const QString& text) {
  QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.startsWith(QLatin1StringView("$ "))) trimmed = trimmed.sliced(2).trimmed();
  return (trimmed.size() == 4 && TextScan::StartsWithLower(trimmed, QLatin1StringView("curl"))) ||
         TextScan::StartsWithLower(trimmed, QLatin1StringView("curl "));
}

bool HasHeader(const QStringList& lines, const QString& name) {
  const QString prefix = name.toLower() + QLatin1Char(':');
  for (const QString& line : lines)
    if (line.trimmed().toLower().startsWith(prefix)) return true;
  return false;
}

namespace {

// cURL's -m takes fractions; anything unreadable counts as 0 and is then
// raised to the 1 second minimum.
qint64 ClampedSeconds(const QString& value) {
  bool ok = false;
  const double seconds = value.trimmed().toDouble(&ok);
  if (!ok || std::isnan(seconds)) return 1;
  if (seconds >= 60) return 60;
  if (seconds < 1) return 1;
  return static_cast<qint64>(seconds);
}

enum class Option {
  Method, Header, Data, Json, DataUrlencode, User, UserAgent, Cookie, Referer, MaxTime, Url,
  Location, Insecure, Head, SkipWithValue
};

const QHash<QString, Option>& Options() {
  static const QHash<QString, Option> table = [] {
    QHash<QString, Option> t;
    auto add = [&t](std::initializer_list<const char*> words, Option option) {
      for (const char* w : words) t.insert(QString::fromLatin1(w), option);
    };
    add({"-X", "--request"}, Option::Method);
    add({"-H", "--header"}, Option::Header);
    add({"-d", "--data", "--data-raw", "--data-binary", "--data-ascii"}, Option::Data);
    add({"--json"}, Option::Json);
    add({"--data-urlencode"}, Option::DataUrlencode);
    add({"-u", "--user"}, Option::User);
    add({"-A", "--user-agent"}, Option::UserAgent);
    add({"-b", "--cookie"}, Option::Cookie);
    add({"-e", "--referer"}, Option::Referer);
    add({"-m", "--max-time"}, Option::MaxTime);
    add({"--url"}, Option::Url);
    add({"-L", "--location"}, Option::Location);
    add({"-k", "--insecure"}, Option::Insecure);
    add({"-I", "--head"}, Option::Head);
    add({"-o", "--output", "-w", "--write-out", "-x", "--proxy", "--connect-timeout", "-F", "--form", "-T",
         "--upload-file", "-c", "--cookie-jar", "--cacert", "--cert", "--key", "-K", "--config"},
        Option::SkipWithValue);
    return t;
  }();
  return table;
}

bool TakesValue(Option option) {
  return option != Option::Location && option != Option::Insecure && option != Option::Head;
}

}  // namespace

std::optional<RestSpec> ParseCurl(const QString& commandLine) {
  if (!LooksLikeCurl(commandLine)) return std::nullopt;
  QStringList words = TokenizeShell(commandLine);
  if (words.isEmpty()) return std::nullopt;
  if (words.first() == QLatin1StringView("$")) words.removeFirst();
  if (words.isEmpty() || words.first().toLower() != QLatin1StringView("curl")) return std::nullopt;

  RestSpec spec;
  spec.FollowRedirects = false;
  QStringList headers;
  QStringList data;
  QString json;
  bool methodGiven = false;
  bool jsonGiven = false;

  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString& word = words.at(i);
    const auto found = Options().constFind(word);
    if (found == Options().constEnd()) {
      if (!word.startsWith(QLatin1Char('-')) && spec.Url.isEmpty()) spec.Url = word;
      continue;
    }
    const Option option = found.value();
    QString value;
    if (TakesValue(option) && i + 1 < words.size()) value = words.at(++i);
    switch (option) {
      case Option::Method:
        spec.Method = value.toUpper();
        methodGiven = true;
        break;
      case Option::Header: headers << value; break;
      case Option::Data: data << value; break;
      case Option::Json:
        json += value;
        jsonGiven = true;
        break;
      case Option::DataUrlencode: {
        const qsizetype eq = value.indexOf(QLatin1Char('='));
        data << (eq < 0 ? UrlComponent::Encode(value)
                        : value.left(eq) + QLatin1Char('=') + UrlComponent::Encode(value.mid(eq + 1)));
        break;
      }
      case Option::User: {
        spec.AuthKind = RestSpec::AuthBasic;
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        if (colon < 0) {
          spec.AuthUser = value;
        } else {
          spec.AuthUser = value.left(colon);
          spec.AuthPass = value.mid(colon + 1);
        }
        break;
      }
      case Option::UserAgent: headers << QStringLiteral("User-Agent: ") + value; break;
      case Option::Cookie: headers << QStringLiteral("Cookie: ") + value; break;
      case Option::Referer: headers << QStringLiteral("Referer: ") + value; break;
      case Option::MaxTime: spec.TimeoutSeconds = ClampedSeconds(value); break;
      case Option::Url: spec.Url = value; break;
      case Option::Location: spec.FollowRedirects = true; break;
      case Option::Insecure: spec.VerifyCertificates = false; break;
      case Option::Head:
        spec.Method = QStringLiteral("HEAD");
        methodGiven = true;
        break;
      case Option::SkipWithValue: break;
    }
  }

  if (jsonGiven) {
    data << json;
    if (!HasHeader(headers, QStringLiteral("Content-Type"))) headers << QStringLiteral("Content-Type: application/json");
    if (!HasHeader(headers, QStringLiteral("Accept"))) headers << QStringLiteral("Accept: application/json");
  }
  spec.Headers = headers.join(QLatin1Char('\n'));
  if (data.isEmpty()) {
    spec.BodyType = RestSpec::BodyNone;
    return spec;
  }
  spec.Body = data.join(QLatin1Char('&'));
  if (!methodGiven) spec.Method = QStringLiteral("POST");

  const QString type = spec.HeaderValue(QStringLiteral("Content-Type")).toLower();
  const QString body = spec.Body.trimmed();
  if (type.contains(QLatin1StringView("json")) ||
      (type.isEmpty() && (body.startsWith(QLatin1Char('{')) || body.startsWith(QLatin1Char('[')))))
    spec.BodyType = RestSpec::BodyJson;
  else if (type.contains(QLatin1StringView("x-www-form-urlencoded")) ||
           (type.isEmpty() && body.indexOf(QLatin1Char('=')) >= 1 && !body.contains(QLatin1Char(' '))))
    spec.BodyType = RestSpec::BodyForm;
  else
    spec.BodyType = RestSpec::BodyText;
  return spec;
}

QString StatusText(qint64 code) {
  static const QHash<qint64, QString> phrases = {
      {100, QStringLiteral("Continue")},
      {101, QStringLiteral("Switching Protocols")},
      {200, QStringLiteral("OK")},
      {201, QStringLiteral("Created")},
      {202, QStringLiteral("Accepted")},
      {204, QStringLiteral("No Content")},
      {206, QStringLiteral("Partial Content")},
      {301, QStringLiteral("Moved Permanently")},
      {302, QStringLiteral("Found")},
      {303, QStringLiteral("See Other")},
      {304, QStringLiteral("Not Modified")},
      {307, QStringLiteral("Temporary Redirect")},
      {308, QStringLiteral("Permanent Redirect")},
      {400, QStringLiteral("Bad Request")},
      {401, QStringLiteral("Unauthorized")},
      {403, QStringLiteral("Forbidden")},
      {404, QStringLiteral("Not Found")},
      {405, QStringLiteral("Method Not Allowed")},
      {406, QStringLiteral("Not Acceptable")},
      {408, QStringLiteral("Request Timeout")},
      {409, QStringLiteral("Conflict")},
      {410, QStringLiteral("Gone")},
      {415, QStringLiteral("Unsupported Media Type")},
      {418, QStringLiteral("I'm a teapot")},
      {422, QStringLiteral("Unprocessable Entity")},
      {429, QStringLiteral("Too Many Requests")},
      {500, QStringLiteral("Internal Server Error")},
      {501, QStringLiteral("Not Implemented")},
      {502, QStringLiteral("Bad Gateway")},
      {503, QStringLiteral("Service Unavailable")},
      {504, QStringLiteral("Gateway Timeout")},
  };
  return phrases.value(code);
}

}  // namespace RestSupport
