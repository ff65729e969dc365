#pragma once

#include "tools/rest/RestSpec.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <utility>



// One HTTP exchange of the REST Client: sends a request, follows redirects
// itself when the request asks (so every hop is checked: http and https
// only, at most kMaxHops, 303 becomes GET, no Authorization to another
// host), and ends in exactly one of Finished or Failed, unless cancelled.
// 4xx and 5xx answers are responses. The time-out is the whole exchange's,
// not the longest silence.
class RestExchange : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxHops = 10;

  struct Response {
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
  };

  explicit RestExchange(QObject* parent = nullptr);
  ~RestExchange() override;

  // Starts sending; Failed may be raised before this returns.
  void Start(const RestSpec& spec);
  // Ends the exchange quietly: nothing is raised afterwards.
  void Cancel();
  bool Running() const { return mReply != nullptr; }

 signals:
  void Finished(const RestExchange::Response& response);
  void Failed(const QString& message);

 private:
  void Send(const QUrl& url, const QByteArray& method, const QByteArray& body, bool withAuthorization);
  void ReplyFinished();
  void Fail(const QString& message);
  void Stop();

  QNetworkAccessManager mManager;
  QPointer<QNetworkReply> mReply;
  QTimer mTimeout;
  RestSpec mSpec;
  QUrl mFirstUrl;
  int mHops = 0;
  bool mTimedOut = false;
};
