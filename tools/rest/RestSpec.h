#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

// One HTTP request as the user wrote it, and what is derived from it for
// sending: the full URL, the header lines with the generated authorization
// and content-type lines, the body and its content type. Every derived value
// is computed from the fields on each call; nothing is cached, so callers
// may change fields freely. The REST Client and cURL to Code both read
// requests through these functions, so they send and write alike.
class RestSpec {
 public:
  enum BodyKinds : qint64 { BodyJson = 0, BodyForm = 1, BodyText = 2, BodyNone = 3 };
  enum AuthKinds : qint64 { AuthNone = 0, AuthBasic = 1, AuthBearer = 2 };

  qint64 AuthKind = AuthNone;
  QString AuthPass;
  QString AuthToken;
  QString AuthUser;
  // As written: line ends and surrounding white space included.
  QString Body;
  // Values outside 0..3 behave as plain text.
  qint64 BodyType = BodyJson;
  bool FollowRedirects = true;
  // One "Name: value" per line; other lines are kept but ignored.
  QString Headers;
  // As written, letter case and spaces included.
  QString Method = QStringLiteral("GET");
  // Kept as given; the request editor and the cURL reader bring it to 1..60.
  qint64 TimeoutSeconds = 30;
  // As written, possibly without a scheme.
  QString Url;
  bool VerifyCertificates = true;

  // Empty when no body is sent.
  QString ContentType() const;
  QString EffectiveBody() const;
  // Written lines, then the generated Authorization line, then (when asked)
  // the generated Content-Type line. Without the content type, every line
  // whose trimmed name is Content-Type (letter case ignored) is dropped,
  // since the HTTP client takes the type together with the body.
  QStringList EffectiveHeaders(bool includeContentType) const;
  bool HasHeader(const QString& name) const;
  // Trimmed header lines in text order; blank, "#" and colon-less lines out.
  QStringList HeaderLines() const;
  // The trimmed value of the first line of that name (letter case ignored).
  QString HeaderValue(const QString& name) const;
  QString NormalizedURL() const;
  // "Basic " and the base64 of user:password written in the URL, each
  // percent-decoded to the bytes it stands for; empty without user info. The
  // client sends it with the first request when neither a written
  // Authorization line nor the Auth tab gives one, as curl does; the copied
  // command keeps the user info in its URL instead.
  QString UserInfoAuthorization() const;
  bool SendsBody() const;
  QString Title() const;

  // A command a POSIX shell runs as it is, parts joined by " \\\n  ".
  QString ToCurl() const;
  static QString ShellQuote(const QString& text);
  // Whether curl has no "-H" form for a header the client sends under that
  // trimmed name, with or without a value; the copied command leaves it out.
  static bool CurlCannotSend(const QString& name, bool empty);

  // The twelve-key history record, secrets included: the history store
  // blanks them before anything is written.
  QJsonObject ToDictionary() const;
  // Absent keys take the defaults; nothing is range-checked. Throws
  // RestSpecException for a value that cannot become its field's type.
  static RestSpec FromDictionary(const QJsonObject& record);

  bool operator==(const RestSpec&) const = default;
};

// A history record member of the wrong type; carries a sentence.
class RestSpecException : public std::runtime_error {
 public:
  explicit RestSpecException(const QString& message);
  QString Message() const { return QString::fromUtf8(what()); }
};
