#include "tools/rest/RestSpec.h"

#include "tools/rest/UrlComponent.h"

#include <QJsonValue>
#include <QUrl>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QString UnifyLineEnds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

bool IsMethod(const QString& method, QLatin1StringView name) { return method.compare(name, Qt::CaseInsensitive) == 0; }

}  // namespace

RestSpecException::RestSpecException(const QString& message) : std::runtime_error(message.toStdString()) {}

QStringList RestSpec::HeaderLines() const {
  QStringList lines;
  const QStringList raw = UnifyLineEnds(Headers).split(QLatin1Char('\n'));
  for (const QString& line : raw) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    if (trimmed.indexOf(QLatin1Char(':')) < 1) continue;
    lines << trimmed;
  }
  return lines;
}

QString RestSpec::HeaderValue(const QString& name) const {
  const QString wanted = name.toLower();
  // Line by line as HeaderLines reads them, without copying the whole text:
  // the first line of that name is often near the top of a long text.
  for (qsizetype start = 0; start < Headers.size();) {
    qsizetype end = start;
    while (end < Headers.size() && Headers.at(end) != u'\n' && Headers.at(end) != u'\r') ++end;
    const QStringView line = QStringView(Headers).sliced(start, end - start).trimmed();
    start = end + 1;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (line.startsWith(QLatin1Char('#')) || colon < 1) continue;
    if (line.first(colon).trimmed().toString().toLower() == wanted) return line.sliced(colon + 1).trimmed().toString();
  }
  return {};
}

bool RestSpec::HasHeader(const QString& name) const { return !HeaderValue(name).isEmpty(); }

bool RestSpec::SendsBody() const {
  if (IsMethod(Method, QLatin1StringView("GET")) || IsMethod(Method, QLatin1StringView("HEAD"))) return false;
  if (BodyType == BodyNone) return false;
  return !Body.trimmed().isEmpty();
}

QString RestSpec::ContentType() const {
  if (!SendsBody()) return {};
  const QString written = HeaderValue(QStringLiteral("Content-Type"));
  if (!written.isEmpty()) return written;
  if (BodyType == BodyJson) return QStringLiteral("application/json");
  if (BodyType == BodyForm) return QStringLiteral("application/x-www-form-urlencoded");
  return QStringLiteral("text/plain");
}

QString RestSpec::EffectiveBody() const {
  if (!SendsBody()) return {};
  const bool multiLine = Body.contains(QLatin1Char('\n')) || Body.contains(QLatin1Char('\r'));
  if (BodyType != BodyForm || !multiLine) return Body;
  // key=value lines become one encoded form; a one-line form body is taken
  // as already encoded.
  QStringList parts;
  for (const QString& line : UnifyLineEnds(Body).split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
      parts << UrlComponent::Encode(trimmed);
    } else {
      parts << UrlComponent::Encode(line.left(eq).trimmed()) + QLatin1Char('=') +
                   UrlComponent::Encode(line.mid(eq + 1).trimmed());
    }
  }
  return parts.join(QLatin1Char('&'));
}

QStringList RestSpec::EffectiveHeaders(bool includeContentType) const {
  QStringList lines = HeaderLines();
  if (!HasHeader(QStringLiteral("Authorization"))) {
    if (AuthKind == AuthBasic) {
      const QByteArray pair = (AuthUser + QLatin1Char(':') + AuthPass).toUtf8();
      lines << QStringLiteral("Authorization: Basic ") + QString::fromLatin1(pair.toBase64());
    } else if (AuthKind == AuthBearer) {
      const QString token = AuthToken.trimmed();
      if (!token.isEmpty()) lines << QStringLiteral("Authorization: Bearer ") + token;
    }
  }
  if (includeContentType) {
    if (SendsBody() && !HasHeader(QStringLiteral("Content-Type")))
      lines << QStringLiteral("Content-Type: ") + ContentType();
  } else {
    // Read by its trimmed name, as every other header is: "Content-Type :x"
    // is a content type too, and goes with the body.
    lines.removeIf([](const QString& line) {
      return line.left(line.indexOf(QLatin1Char(':')))
                 .trimmed()
                 .compare(QLatin1StringView("Content-Type"), Qt::CaseInsensitive) == 0;
    });
  }
  return lines;
}

QString RestSpec::UserInfoAuthorization() const {
  const QUrl url(NormalizedURL(), QUrl::TolerantMode);
  if (!url.isValid() || url.userInfo().isEmpty()) return {};
  // Decoded here rather than by QUrl, which would turn an escape that is no
  // UTF-8 into a replacement character instead of the byte it names.
  const QByteArray user = QByteArray::fromPercentEncoding(url.userName(QUrl::FullyEncoded).toUtf8());
  const QByteArray password = QByteArray::fromPercentEncoding(url.password(QUrl::FullyEncoded).toUtf8());
  return QStringLiteral("Basic ") + QString::fromLatin1((user + ':' + password).toBase64());
}

QString RestSpec::NormalizedURL() const {
  const QString url = Url.trimmed();
  if (url.isEmpty()) return {};
  if (url.indexOf(QLatin1StringView("://")) >= 1) return url;
  // Local and private addresses rarely have certificates, so they get plain
  // HTTP. The prefix must be the whole host ("localhost.example.com" is a
  // public name), except for the numeric ranges, which end in a dot.
  const QString lower = url.toLower();
  static const QLatin1StringView kWholeHosts[] = {QLatin1StringView("localhost"), QLatin1StringView("0.0.0.0"),
                                                  QLatin1StringView("[::1]")};
  static const QLatin1StringView kRanges[] = {QLatin1StringView("127."), QLatin1StringView("192.168."),
                                              QLatin1StringView("10.")};
  for (QLatin1StringView host : kWholeHosts) {
    if (!lower.startsWith(host)) continue;
    if (lower.size() == host.size()) return QStringLiteral("http://") + url;
    const QChar next = lower.at(host.size());
    if (next == QLatin1Char(':') || next == QLatin1Char('/') || next == QLatin1Char('?') || next == QLatin1Char('#'))
      return QStringLiteral("http://") + url;
  }
  for (QLatin1StringView range : kRanges)
    if (lower.startsWith(range)) return QStringLiteral("http://") + url;
  return QStringLiteral("https://") + url;
}

QString RestSpec::Title() const { return Method + QStringLiteral("  ") + Url.trimmed(); }

QString RestSpec::ShellQuote(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  // A lone carriage return would be read back as a line end (as in a
  // command pasted from an older system), so it is written as an escape; a
  // CR LF pair stays as it is, which every shell keeps.
  static const QRegularExpression loneCarriageReturn(QStringLiteral("\r(?!\n)"));
  if (quoted.contains(QLatin1Char('\r'))) quoted.replace(loneCarriageReturn, QStringLiteral("'$'\\r''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool RestSpec::CurlCannotSend(const QString& name, bool empty) {
  // "-H @..." names a file of headers, and curl reads "Name;" (its form for
  // an empty header) up to the first semicolon.
  return name.startsWith(QLatin1Char('@')) || (empty && name.contains(QLatin1Char(';')));
}

namespace {

// The "-H" lines of the copied command: the effective header lines as the
// HTTP client sends them (RestExchange), in their order, each as "Name:
// value" with its name and value trimmed, as the client sends it (curl would
// send "X-A :b" as written, a header the client never sends). Only the
// body's own Content-Type line, and none without a body; a header with an
// empty value in curl's form for it.
QStringList CurlHeaderLines(const RestSpec& spec) {
  const QStringList lines = spec.EffectiveHeaders(true);
  const QString sentType = spec.ContentType();
  const auto nameOf = [](const QString& line) { return line.left(line.indexOf(QLatin1Char(':'))).trimmed(); };
  const auto valueOf = [](const QString& line) { return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed(); };
  // The client sends a name's last line; when curl cannot send that, the
  // command leaves the name out rather than send an earlier value.
  QSet<QString> lastSeen, unwritable;
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    const QString name = nameOf(lines[i]);
    if (!name.startsWith(QLatin1Char('@')) && !name.contains(QLatin1Char(';'))) continue;
    const QString key = name.toLower();
    if (lastSeen.contains(key)) continue;
    lastSeen.insert(key);
    if (RestSpec::CurlCannotSend(name, valueOf(lines[i]).isEmpty())) unwritable.insert(key);
  }
  QStringList out;
  bool typeWritten = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString name = nameOf(line);
    const QString value = valueOf(line);
    if (!unwritable.isEmpty() && unwritable.contains(name.toLower())) continue;
    if (name.compare(QLatin1StringView("Content-Type"), Qt::CaseInsensitive) == 0) {
      // The client sends the body's type once, and none without a body; a
      // line with no value is not what it sends.
      if (!typeWritten && !sentType.isEmpty() && value == sentType) {
        typeWritten = true;
        out << name + QStringLiteral(": ") + value;
      }
    } else if (!value.isEmpty()) {
      out << name + QStringLiteral(": ") + value;
    } else if (std::none_of(lines.begin() + i + 1, lines.end(), [&](const QString& later) {
                 return nameOf(later).compare(name, Qt::CaseInsensitive) == 0;
               })) {
      // "Name:" makes curl leave the header out; "Name;" sends it empty, as
      // the client does. A later line of the name sets the header instead.
      out << name + QLatin1Char(';');
    }
  }
  return out;
}

}  // namespace

QString RestSpec::ToCurl() const {
  QStringList parts{QStringLiteral("curl")};
  if (IsMethod(Method, QLatin1StringView("HEAD")))
    parts << QStringLiteral("-I");
  else if (!IsMethod(Method, QLatin1StringView("GET")))
    parts << QStringLiteral("-X ") + Method;
  if (FollowRedirects) parts << QStringLiteral("-L");
  if (!VerifyCertificates) parts << QStringLiteral("-k");
  // An address that starts with a dash would be read as an option.
  const QString url = NormalizedURL();
  parts << (url.startsWith(QLatin1Char('-')) ? QStringLiteral("--url ") : QString()) + ShellQuote(url);
  for (const QString& line : CurlHeaderLines(*this)) parts << QStringLiteral("-H ") + ShellQuote(line);
  if (SendsBody()) parts << QStringLiteral("--data-raw ") + ShellQuote(EffectiveBody());
  return parts.join(QStringLiteral(" \\\n  "));
}

QJsonObject RestSpec::ToDictionary() const {
  QJsonObject record;
  record.insert(QStringLiteral("method"), Method);
  record.insert(QStringLiteral("url"), Url);
  record.insert(QStringLiteral("headers"), Headers);
  record.insert(QStringLiteral("bodyType"), BodyType);
  record.insert(QStringLiteral("body"), Body);
  record.insert(QStringLiteral("authKind"), AuthKind);
  record.insert(QStringLiteral("authUser"), AuthUser);
  record.insert(QStringLiteral("authPass"), AuthPass);
  record.insert(QStringLiteral("authToken"), AuthToken);
  record.insert(QStringLiteral("follow"), FollowRedirects);
  record.insert(QStringLiteral("verify"), VerifyCertificates);
  record.insert(QStringLiteral("timeout"), TimeoutSeconds);
  return record;
}

namespace {

[[noreturn]] void Unconvertible(const QString& key, const char* wanted) {
  throw RestSpecException(QStringLiteral("The history record's \"%1\" is not %2.").arg(key, QLatin1StringView(wanted)));
}

// Numbers and Booleans read as their text; null as empty.
QString TextOf(const QJsonObject& record, const QString& key, const QString& fallback) {
  const QJsonValue value = record.value(key);
  switch (value.type()) {
    case QJsonValue::Undefined:
      return fallback;
    case QJsonValue::Null:
      return {};
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
      return QString::number(value.toDouble(), 'g', 17);
    default:
      Unconvertible(key, "text");
  }
}

// Whole numbers, and texts that hold one; nothing else.
qint64 IntegerOf(const QJsonObject& record, const QString& key, qint64 fallback) {
  const QJsonValue value = record.value(key);
  if (value.isUndefined()) return fallback;
  if (value.isDouble()) {
    const double number = value.toDouble();
    // The range first: converting a number outside it is undefined.
    if (number > -9.2e18 && number < 9.2e18 && number == static_cast<double>(static_cast<qint64>(number)))
      return static_cast<qint64>(number);
  } else if (value.isString()) {
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (ok) return number;
  }
  Unconvertible(key, "a whole number");
}

// true and false, and the texts "true" and "false".
bool BooleanOf(const QJsonObject& record, const QString& key, bool fallback) {
  const QJsonValue value = record.value(key);
  if (value.isUndefined()) return fallback;
  if (value.isBool()) return value.toBool();
  if (value.isString()) {
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1StringView("true")) return true;
    if (text == QLatin1StringView("false")) return false;
  }
  Unconvertible(key, "true or false");
}

}  // namespace

RestSpec RestSpec::FromDictionary(const QJsonObject& record) {
  RestSpec spec;
  spec.Method = TextOf(record, QStringLiteral("method"), QStringLiteral("GET"));
  spec.Url = TextOf(record, QStringLiteral("url"), {});
  spec.Headers = TextOf(record, QStringLiteral("headers"), {});
  spec.BodyType = IntegerOf(record, QStringLiteral("bodyType"), BodyJson);
  spec.Body = TextOf(record, QStringLiteral("body"), {});
  spec.AuthKind = IntegerOf(record, QStringLiteral("authKind"), AuthNone);
  spec.AuthUser = TextOf(record, QStringLiteral("authUser"), {});
  spec.AuthPass = TextOf(record, QStringLiteral("authPass"), {});
  spec.AuthToken = TextOf(record, QStringLiteral("authToken"), {});
  spec.FollowRedirects = BooleanOf(record, QStringLiteral("follow"), true);
  spec.VerifyCertificates = BooleanOf(record, QStringLiteral("verify"), true);
  spec.TimeoutSeconds = IntegerOf(record, QStringLiteral("timeout"), 30);
  return spec;
}
