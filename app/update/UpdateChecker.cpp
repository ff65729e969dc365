#include "app/update/UpdateChecker.h"

#include "platform/Guarded.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

const char* const kUnreachable = "The update server could not be reached.";
const char* const kTooSlow = "The update server did not answer in time.";

bool Fetchable(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

// The HTTP client's wording made into a sentence, since the user sees it
// followed by another sentence.
QString Sentence(QString text) {
  text = text.trimmed();
  if (!text.isEmpty() && !text.endsWith('.') && !text.endsWith('!') && !text.endsWith('?')) text += '.';
  return text;
}

}  // namespace

namespace UpdateKit {

SendFunction DefaultSend() {
  return [](const QNetworkRequest& request) -> QNetworkReply* {
    static QPointer<QNetworkAccessManager> network;
    if (!network) network = new QNetworkAccessManager(QCoreApplication::instance());
    return network->get(request);
  };
}

Checker::Checker(QString feedURL, QString currentVersion, QString product, SendFunction send)
    : CurrentVersion(std::move(currentVersion)),
      FeedURL(std::move(feedURL)),
      Product(std::move(product)),
      mSend(send ? std::move(send) : DefaultSend()) {
  mDeadline.setSingleShot(true);
  // Qt's own time-out measures silence, which a server sending a byte now
  // and then never lets happen.
  Guarded::Connect(&mDeadline, &QTimer::timeout, this, [this] {
    if (!mConnection) return;
    ReleaseConnection(true);
    Finish(Outcome::Failed, kTooSlow);
  });
}

Checker::~Checker() { ReleaseConnection(true); }

QString Checker::UserAgent() const {
  return (Product.isEmpty() ? QStringLiteral("App") : Product) + "/" + CurrentVersion + " (" + CurrentPlatform() + ")";
}

void Checker::Start(FinishedDelegate handler) {
  mHandler = std::move(handler);
  Release.reset();
  ErrorMessage.clear();
  ReleaseConnection(true);

  const QUrl url(FeedURL, QUrl::StrictMode);
  QNetworkReply* connection = nullptr;
  if (Fetchable(url)) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    connection = mSend(request);
  }
  if (connection == nullptr) {
    Finish(Outcome::Failed, kUnreachable);
    return;
  }
  // Without a bound, Qt's HTTP thread reads as fast as the server sends
  // (and hands a chunked body over only when the socket runs dry), however
  // far behind this thread is.
  connection->setReadBufferSize(kReadBuffer);
  mConnection = connection;
  mContent.clear();
  mDeadline.start(mTimeout);
  Guarded::Connect(connection, &QNetworkReply::readyRead, this, [this, connection] { Arrived(connection); });
  Guarded::Connect(connection, &QNetworkReply::finished, this, [this, connection] { Finished(connection); });
}

void Checker::Arrived(QNetworkReply* connection) {
  if (connection != mConnection) return;
  // One byte past the limit is enough to know the body is no feed.
  mContent += connection->read(kFeedLimit + 1 - mContent.size());
  if (mContent.size() <= kFeedLimit) return;
  // Too large to be a feed, or endless: stop it here rather than keep it.
  const QVariant status = connection->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  ReleaseConnection(true);
  if (status.isValid() && status.toInt() != 200)
    Finish(Outcome::Failed, "The update server answered with status " + QString::number(status.toInt()) + ".");
  else
    Finish(Outcome::Failed, "The update server sent more than " + QString::number(kFeedLimit / 1024) +
                                " KB, which is too much for update information.");
}

void Checker::Cancel() {
  mHandler = nullptr;
  ReleaseConnection(true);
}

void Checker::Finished(QNetworkReply* connection) {
  const QVariant status = connection->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QNetworkReply::NetworkError error = connection->error();
  // Qt reports HTTP error statuses as errors too; those are answers.
  const bool answered =
      status.isValid() && (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied);
  if (answered) {
    Arrived(connection);
    // Arrived ends the check when the body is past the limit.
    if (connection == mConnection) {
      const QByteArray content = mContent;
      HandleContent(connection, status.toInt(), content);
    }
  } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
    // A check the checker abandons never gets here, so this is a time-out.
    HandleError(connection, kTooSlow);
  } else {
    // "Unknown error" is what a reply says when its error came without a
    // message.
    const QString text = connection->errorString();
    HandleError(connection, text == QLatin1String("Unknown error") ? QString() : Sentence(text));
  }
}

void Checker::HandleContent(QNetworkReply* connection, int status, const QByteArray& content) {
  if (connection != mConnection) return;
  if (status != 200) {
    Finish(Outcome::Failed, "The update server answered with status " + QString::number(status) + ".");
    return;
  }
  std::shared_ptr<const UpdateKit::Release> release = ParseRelease(content);
  if (!release) {
    Finish(Outcome::Failed, "The update information could not be read.");
    return;
  }
  if (!Product.isEmpty() && !release->Product.isEmpty() && release->Product != Product) {
    Finish(Outcome::Failed, "The update information is for a different product.");
    return;
  }
  Release = release;
  Finish(CompareVersions(release->Version, CurrentVersion) == 1 ? Outcome::NewerRelease : Outcome::UpToDate, {});
}

void Checker::HandleError(QNetworkReply* connection, const QString& message) {
  if (connection != mConnection) return;
  Finish(Outcome::Failed, message.isEmpty() ? QString(kUnreachable) : message);
}

void Checker::Finish(Outcome result, const QString& message) {
  Result = result;
  ErrorMessage = message;
  if (result == Outcome::Failed) Release.reset();
  ReleaseConnection(false);
  FinishedDelegate handler = std::move(mHandler);
  mHandler = nullptr;
  if (handler) handler(*this);
}

void Checker::ReleaseConnection(bool abort) {
  mDeadline.stop();
  mContent.clear();
  if (!mConnection) return;
  QNetworkReply* connection = mConnection;
  mConnection = nullptr;
  QObject::disconnect(connection, nullptr, this, nullptr);
  if (abort) connection->abort();
  // It may be the sender of the signal being handled.
  connection->deleteLater();
}

}  // namespace UpdateKit
