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

// One HTTP exchange of the REST Client: sends a request (HEAD as a request
// without a body), follows redirects itself when the request asks (so every
// hop is checked: http and https only, at most kMaxHops, a POST after 301
// or 302 and anything but HEAD after 303 become a GET without a body, no
// credential header to another origin), and ends in exactly one of Finished
// or Failed, unless cancelled. 4xx and 5xx answers are responses; a body
// that cannot be decompressed is a failure. At most kBodyLimit bytes of a
// body are kept, counted as they arrive: reading stops there, whatever the
// framing and pace, and the response says it was cut. The time-out is the
// whole exchange's, not the longest silence.
//
// Each Start has a network manager of its own, shared only by its redirect
// hops and released when the exchange ends: a credential that answered a
// challenge, an open connection (whose channel would add that credential to
// a later request) or a cookie the server set never reaches another Start,
// so a request carries only what its form and its copied cURL command say.
// No cookie jar takes part even within one Start: a Cookie header goes out
// as written, on every hop.
class RestExchange : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxHops = 10;
  // As for files the app opens: 50 MB.
  static constexpr qint64 kBodyLimit = 50LL * 1024 * 1024;
  // What Qt may hold of a body that has not been read yet.
  static constexpr qint64 kReadBuffer = 256 * 1024;

  struct Response {
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The body is the first kBodyLimit bytes of a longer one.
    bool cut = false;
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
  void Send(const QUrl& url, const QByteArray& method, const QByteArray& body, bool withCredentials);
  void ReadBody();
  void ReplyFinished(bool cut);
  void Fail(const QString& message);
  void Stop();

  // The current exchange's manager, a child of this object; none when idle.
  QPointer<QNetworkAccessManager> mManager;
  QPointer<QNetworkReply> mReply;
  QTimer mTimeout;
  RestSpec mSpec;
  QUrl mFirstUrl;
  // The method and body of the current hop.
  QByteArray mMethod;
  QByteArray mSentBody;
  // What has arrived of the current hop's body, at most kBodyLimit + 1.
  QByteArray mBody;
  int mHops = 0;
  bool mTimedOut = false;
};
