#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

// A small HTTP server on 127.0.0.1 for tests of code that fetches over HTTP,
// so that no test reaches the network. It answers every request with the
// response set last, after its delay (or never, for a stalled server), and
// keeps the head of every request it got. It stops by itself after
// `lifetimeMs`, so a test that goes wrong cannot leave it running.
class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    QByteArray body;
    // Extra header lines, such as "Location: http://...".
    QList<QByteArray> headers;
    // Milliseconds before the answer; negative: never answer.
    int delayMs = 0;
  };

  explicit LocalHttpServer(int lifetimeMs = 20000) {
    mServer.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&mServer, &QTcpServer::newConnection, &mServer, [this] { Accept(); });
    mLifetime.setSingleShot(true);
    QObject::connect(&mLifetime, &QTimer::timeout, &mServer, [this] { Stop(); });
    mLifetime.start(lifetimeMs);
  }
  ~LocalHttpServer() { Stop(); }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Respond(Response response) { mResponse = std::move(response); }
  void Respond(int status, QByteArray body) { mResponse = Response{status, std::move(body), {}, 0}; }

  // "http://127.0.0.1:<port><path>".
  QString Url(const QString& path = "/feed.json") const {
    return "http://127.0.0.1:" + QString::number(mServer.serverPort()) + path;
  }

  bool Listening() const { return mServer.isListening(); }
  // The request line and headers of every request, in order.
  const QList<QByteArray>& Requests() const { return mRequests; }

  // Closes the listening socket and every open connection.
  void Stop() {
    mServer.close();
    for (const QPointer<QTcpSocket>& socket : std::as_const(mSockets))
      if (socket) socket->abort();
    mSockets.clear();
  }

 private:
  void Accept() {
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
      mSockets << socket;
      auto* head = new QByteArray();
      QObject::connect(socket, &QObject::destroyed, [head] { delete head; });
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
        if (head->contains("\r\n\r\n")) return;
        *head += socket->readAll();
        if (!head->contains("\r\n\r\n")) return;
        mRequests << head->left(head->indexOf("\r\n\r\n"));
        Answer(socket, mResponse);
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  static void Answer(QTcpSocket* socket, const Response& response) {
    if (response.delayMs < 0) return;
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(response.delayMs, socket, [guard, response] {
      if (!guard) return;
      QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
      reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
      reply += "Content-Type: application/json\r\nConnection: close\r\n";
      for (const QByteArray& header : response.headers) reply += header + "\r\n";
      reply += "\r\n";
      // A 204 or 304 answer carries no body, whatever Content-Length says.
      if (response.status != 204 && response.status != 304) reply += response.body;
      guard->write(reply);
      guard->disconnectFromHost();
    });
  }

  QTcpServer mServer;
  QTimer mLifetime;
  Response mResponse;
  QList<QByteArray> mRequests;
  QList<QPointer<QTcpSocket>> mSockets;
};

// Runs the event loop until `done` holds or `timeoutMs` passes; true when it
// holds.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}
