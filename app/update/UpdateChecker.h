#pragma once

#include "app/update/UpdateKit.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QNetworkReply;
class QNetworkRequest;

namespace UpdateKit {

// Sends a check's GET request and returns the reply in flight, or null when
// the request cannot be sent. The checker takes the reply over.
using SendFunction = std::function<QNetworkReply*(const QNetworkRequest&)>;

// The application's own HTTP client.
SendFunction DefaultSend();

class Checker;

// Makes a checker, as Checker's constructor does. The checker and its HTTP
// client need Qt Network, which the application loads with its first check
// (from the module mossglint_network.so, UpdateCheckerLoaded.cpp) rather than
// at start; tests link them in (UpdateCheckerLinked.cpp). Which file defines
// this is chosen at link time. Throws std::runtime_error with a sentence when
// the module cannot be loaded.
Checker* NewChecker(const QString& feedURL, const QString& currentVersion, const QString& product,
                    const SendFunction& send);

// The module's entry point has this type.
using CheckerMaker = Checker*(const QString& feedURL, const QString& currentVersion, const QString& product,
                              const SendFunction& send);

// One update check: fetches the feed, reads the release, tests its product
// and compares its version with the running one, then calls the handler
// once with the outcome. It shows and stores nothing.
//
// Only http and https feed addresses are fetched; redirects are not
// followed, so a moved feed fails with its status. Certificates are checked.
// The body is counted as it arrives and never read past kFeedLimit, and the
// whole check has one deadline, however the server paces its bytes.
// Everything runs on the user-interface thread; the handler may run inside
// Start when the request cannot be sent, and it may start the next check.
class Checker : public QObject {
 public:
  enum class Outcome { UpToDate = 0, NewerRelease = 1, Failed = 2 };
  using FinishedDelegate = std::function<void(Checker& checker)>;

  static constexpr int kTimeoutMilliseconds = 15000;
  // A feed is a few hundred bytes; a body past this is not one, and is not
  // read any further.
  static constexpr qint64 kFeedLimit = 256 * 1024;
  // What the HTTP client may hold of the body before the checker reads it.
  static constexpr qint64 kReadBuffer = 64 * 1024;

  Checker(QString feedURL, QString currentVersion, QString product, SendFunction send = {});
  ~Checker() override;

  // Starts a check and returns at once; a check in flight is dropped and its
  // handler never called. Virtual, like Cancel, so that code outside the
  // module that holds the checker reaches it without linking it.
  virtual void Start(FinishedDelegate handler);
  // Abandons the check in flight; its handler is never called.
  virtual void Cancel();

  // How long a check may take in all before it fails, from its Start.
  void SetTimeout(int milliseconds) { mTimeout = milliseconds; }

  QString CurrentVersion;
  // One sentence when Result is Failed, else empty.
  QString ErrorMessage;
  QString FeedURL;
  // Expected in the feed's "product" and sent in the User-Agent header.
  QString Product;
  // The release read; null while a check runs and after a failed check.
  std::shared_ptr<const UpdateKit::Release> Release;
  Outcome Result = Outcome::UpToDate;

  // "MGL/1.1.0 (linux)"; "App" stands in for an empty product.
  QString UserAgent() const;

 private:
  void Arrived(QNetworkReply* connection);
  void Finished(QNetworkReply* connection);
  void HandleContent(QNetworkReply* connection, int status, const QByteArray& content);
  void HandleError(QNetworkReply* connection, const QString& message);
  void Finish(Outcome result, const QString& message);
  void ReleaseConnection(bool abort);

  QPointer<QNetworkReply> mConnection;
  // What has arrived of the body, at most kFeedLimit + 1 bytes.
  QByteArray mContent;
  FinishedDelegate mHandler;
  SendFunction mSend;
  QTimer mDeadline;
  int mTimeout = kTimeoutMilliseconds;
};

}  // namespace UpdateKit
