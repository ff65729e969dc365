#include "tools/rest/RestExchange.h"

#include "platform/Guarded.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/Credentials.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#include <algorithm>

namespace {

bool IsMethod(const QByteArray& method, const char* name) { return method.compare(name, Qt::CaseInsensitive) == 0; }

// Any letter case, as the request model reads it.
bool IsHead(const QByteArray& method) { return IsMethod(method, "HEAD"); }

bool IsWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https");
}

// Same scheme, host and port: credentials written for one origin are not
// sent to another, nor over plain http when they were meant for https.
bool SameOrigin(const QUrl& a, const QUrl& b) {
  const QString scheme = a.scheme().toLower();
  return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         a.port(scheme == "https" ? 443 : 80) == b.port(scheme == "https" ? 443 : 80);
}

QString NetworkMessage(QNetworkReply::NetworkError error, const QString& fallback) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("The server refused the connection.");
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("The server's host name could not be found.");
    case QNetworkReply::RemoteHostClosedError:
      return QStringLiteral("The server closed the connection before the response was complete.");
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("The secure connection failed: the server's certificate could not be verified.");
    case QNetworkReply::ProtocolFailure:
      return QStringLiteral("The server's reply was not a valid HTTP response.");
    // With a status below 400 this is no HTTP answer: the body could not be
    // decompressed (damaged, or expanding far beyond its size).
    case QNetworkReply::UnknownContentError:
      return QStringLiteral("The response could not be decompressed: its data is damaged or expands too far.");
    default:
      return fallback;
  }
}

}  // namespace

RestExchange::RestExchange(QObject* parent) : QObject(parent) {
  mTimeout.setSingleShot(true);
  Guarded::Connect(&mTimeout, &QTimer::timeout, this, [this] {
    mTimedOut = true;
    if (mReply) mReply->abort();
  });
}

RestExchange::~RestExchange() { Stop(); }

void RestExchange::Start(const RestSpec& spec) {
  Stop();
  mSpec = spec;
  mHops = 0;
  mTimedOut = false;
  QUrl url(spec.NormalizedURL(), QUrl::TolerantMode);
  if (!IsWebScheme(url)) {
    Fail(QStringLiteral("Only http:// and https:// addresses can be sent."));
    return;
  }
  if (!url.isValid() || url.host().isEmpty()) {
    Fail(QStringLiteral("That is not a valid web address."));
    return;
  }
  // The user info goes out as an Authorization line of its own (Send);
  // left in the address, it would make Qt answer a 401 with a second one.
  url.setUserInfo(QString());
  mFirstUrl = url;
  // It takes the application's proxy settings, as every manager does.
  mManager = new QNetworkAccessManager(this);
  const QString body = spec.EffectiveBody();
  mTimeout.start(static_cast<int>(std::clamp<qint64>(spec.TimeoutSeconds, 1, 3600) * 1000));
  Send(url, spec.Method.toUtf8(), spec.SendsBody() ? body.toUtf8() : QByteArray(), true);
}

void RestExchange::Send(const QUrl& url, const QByteArray& method, const QByteArray& body, bool withCredentials) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  // The manager's jar would replace a written Cookie line with what an
  // earlier hop set, which the copied command would not send.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  QStringList lines = mSpec.EffectiveHeaders(false);
  // A written Authorization line and the Auth tab's come first; credentials
  // in the address are sent at once, not kept back for a 401 that a server
  // answering 403 or 404 never gives.
  const bool authorized = std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return line.left(colon).trimmed().compare(QLatin1StringView("Authorization"), Qt::CaseInsensitive) == 0 &&
           !line.mid(colon + 1).trimmed().isEmpty();
  });
  const QString fromUserInfo = mSpec.UserInfoAuthorization();
  if (!authorized && !fromUserInfo.isEmpty()) lines << QStringLiteral("Authorization: ") + fromUserInfo;
  for (const QString& line : std::as_const(lines)) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 1) continue;
    const QString name = line.left(colon).trimmed();
    const QString value = line.mid(colon + 1).trimmed();
    // What the history would not store goes to no other origin either: a
    // credential header, and a header with a credential written in its value.
    if (!withCredentials &&
        (Credentials::IsCredentialHeader(name) || Credentials::WithoutHeaderValueCredentials(value) != value))
      continue;
    request.setRawHeader(name.toUtf8(), value.toUtf8());
  }
  const bool hasBody = !body.isEmpty();
  if (hasBody) request.setHeader(QNetworkRequest::ContentTypeHeader, mSpec.ContentType());
  QNetworkReply* reply = nullptr;
  if (IsHead(method))
    // Sent as a custom verb, HEAD would make Qt wait for the body its
    // Content-Length announces, which never comes.
    reply = mManager->head(request);
  else
    reply = hasBody ? mManager->sendCustomRequest(request, method, body) : mManager->sendCustomRequest(request, method);
  // Qt's HTTP thread otherwise reads as fast as the server sends, whether
  // or not this side keeps up (and a chunked body reaches this side only
  // when the socket runs dry): with a bounded buffer it waits for reading.
  reply->setReadBufferSize(kReadBuffer);
  mReply = reply;
  mMethod = method;
  mSentBody = body;
  mBody.clear();
  if (!mSpec.VerifyCertificates)
    Guarded::Connect(reply, &QNetworkReply::sslErrors, this,
                     [reply](const QList<QSslError>&) { reply->ignoreSslErrors(); });
  Guarded::Connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
    if (reply == mReply) ReadBody();
  });
  Guarded::Connect(reply, &QNetworkReply::finished, this, [this, reply] {
    if (reply != mReply) return;
    ReadBody();
    // ReadBody may have ended the exchange.
    if (reply == mReply) ReplyFinished(false);
  });
}

void RestExchange::ReadBody() {
  // Read as it arrives, so that Qt's buffer stays small, and never more
  // than one byte past the limit: an endless body stops here. Only what has
  // arrived is asked for: read() first sets aside as many bytes as it is
  // asked for, and the whole room left would be megabytes on every call.
  const qint64 wanted = std::min(kBodyLimit + 1 - mBody.size(), mReply->bytesAvailable());
  if (wanted > 0 && mReply->isOpen()) mBody += mReply->read(wanted);
  if (mBody.size() > kBodyLimit) ReplyFinished(true);
}

void RestExchange::ReplyFinished(bool cut) {
  QNetworkReply* reply = mReply;
  mReply = nullptr;
  if (cut) {
    // The rest of the body is not wanted: stop receiving it.
    reply->disconnect(this);
    reply->abort();
  }
  reply->deleteLater();
  const QNetworkReply::NetworkError error = cut ? QNetworkReply::NoError : reply->error();
  const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int code = static_cast<int>(error);
  // Errors 2xx and 4xx of Qt's table stand for HTTP 4xx and 5xx answers;
  // the same errors with a lower status (299 after a 200: the body could
  // not be decompressed) are failures.
  const bool httpAnswer = error == QNetworkReply::NoError ||
                          (((code >= 200 && code < 300) || (code >= 400 && code < 500)) && statusValue.toInt() >= 400);
  if (mTimedOut) {
    Fail(QStringLiteral("The request timed out after %1 seconds.")
             .arg(std::clamp<qint64>(mSpec.TimeoutSeconds, 1, 3600)));
    return;
  }
  if (!statusValue.isValid() || !httpAnswer) {
    Fail(NetworkMessage(error, reply->errorString()));
    return;
  }
  const int status = statusValue.toInt();
  const QByteArray location = reply->rawHeader("Location");
  const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
  if (mSpec.FollowRedirects && redirect && !location.isEmpty()) {
    const QUrl next = reply->url().resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
    if (!IsWebScheme(next)) {
      Fail(QStringLiteral("The server redirected to an address that is not http:// or https://."));
      return;
    }
    if (++mHops > kMaxHops) {
      Fail(QStringLiteral("The server redirected more than %1 times.").arg(kMaxHops));
      return;
    }
    // As browsers and curl do: a POST answered with 301 or 302, and
    // anything but HEAD answered with 303, becomes a GET without its body
    // (and so without its content type); 307 and 308 repeat the request.
    QByteArray method = mMethod;
    QByteArray body = mSentBody;
    if ((status == 303 && !IsHead(method)) || ((status == 301 || status == 302) && IsMethod(method, "POST"))) {
      method = "GET";
      body.clear();
    }
    // Credentials go only to the origin they were written for.
    Send(next, method, body, SameOrigin(next, mFirstUrl));
    return;
  }
  Response response;
  response.status = status;
  response.headers = reply->rawHeaderPairs();
  response.body = std::move(mBody);
  mBody.clear();
  response.cut = cut;
  if (cut) response.body.truncate(kBodyLimit);
  Stop();
  emit Finished(response);
}

void RestExchange::Fail(const QString& message) {
  Stop();
  emit Failed(message);
}

void RestExchange::Cancel() { Stop(); }

void RestExchange::Stop() {
  mTimeout.stop();
  mBody.clear();
  if (QNetworkReply* reply = mReply) {
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  // Its replies go with it; nothing it learnt is used again.
  if (QNetworkAccessManager* manager = mManager) {
    mManager = nullptr;
    manager->deleteLater();
  }
}
