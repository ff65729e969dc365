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

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// An HTTP server on a loopback address for tests of code that fetches over
// HTTP, so that no test reaches the network. It keeps every whole request it
// got (head and body) and answers it either with the canned response set
// last (Respond: after its delay, or never) or through a handler that writes
// to the socket as it likes: broken status lines, cut bodies, endless
// bodies. It stops by itself after `lifetimeMs`, closing every connection,
// so a test that goes wrong cannot leave it running.
class LocalHttpServer {
 public:
  struct Request {
    QByteArray method;
    QByteArray target;
    // The request line and header lines as received, without the blank line.
    QByteArray head;
    // Names as sent; values trimmed.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray Header(const QByteArray& name) const {
      for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
      return {};
    }
  };

  struct Response {
    int status = 200;
    QByteArray body;
    // Extra header lines, such as "Location: http://...".
    QList<QByteArray> headers;
    // Milliseconds before the answer; negative: never answer.
    int delayMs = 0;
  };

  using Handler = std::function<void(QTcpSocket* socket, const Request& request)>;

  // Without a handler, every request gets the canned response (by default
  // 200 with an empty body).
  explicit LocalHttpServer(Handler handler = {}, const QHostAddress& address = QHostAddress::LocalHost,
                           int lifetimeMs = 30000)
      : mHandler(std::move(handler)) {
    mServer.listen(address, 0);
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

  // "http://<address>:<port>".
  QString Origin() const {
    return "http://" + mServer.serverAddress().toString() + ":" + QString::number(mServer.serverPort());
  }
  QString Url(const QString& path = "/feed.json") const { return Origin() + path; }

  bool Listening() const { return mServer.isListening(); }
  // Every whole request, in the order they came.
  const QList<Request>& Requests() const { return mRequests; }
  // The requests so far, which are then forgotten.
  QList<Request> TakeRequests() { return std::exchange(mRequests, {}); }

  // A whole request taken from the front of `buffer` (its body with any
  // chunking removed), or nothing while it is not all there.
  static std::optional<Request> Take(QByteArray& buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    Request request;
    request.head = buffer.left(end);
    const QList<QByteArray> lines = request.head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0) request.headers.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
    }
    qsizetype at = end + 4;
    if (request.Header("Transfer-Encoding").toLower().contains("chunked")) {
      for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", at);
        if (lineEnd < 0) return std::nullopt;
        bool ok = false;
        const qsizetype size = buffer.mid(at, lineEnd - at).split(';').value(0).trimmed().toLongLong(&ok, 16);
        if (!ok) return std::nullopt;
        if (buffer.size() < lineEnd + 2 + size + 2) return std::nullopt;
        request.body += buffer.mid(lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
        if (size == 0) break;
      }
    } else {
      const qsizetype length = request.Header("Content-Length").toLongLong();
      if (buffer.size() < at + length) return std::nullopt;
      request.body = buffer.mid(at, length);
      at += length;
    }
    buffer.remove(0, at);
    return request;
  }

  // Closes the listening socket and every open connection.
  void Stop() {
    mServer.close();
    for (const QPointer<QTcpSocket>& socket : std::as_const(mSockets))
      if (socket) socket->abort();
    mSockets.clear();
  }

  // A complete response with Content-Length, closing the connection. A 204
  // or 304 answer carries no body, whatever Content-Length says.
  static void Reply(QTcpSocket* socket, int status, const QByteArray& body, const QList<QByteArray>& headers = {}) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    for (const QByteArray& header : headers) reply += header + "\r\n";
    reply += "\r\n";
    if (status != 204 && status != 304) reply += body;
    socket->write(reply);
    socket->disconnectFromHost();
  }

  // How an endless body is framed.
  // (Qt 6.4's client stalls on an endless chunked body from a server in
  // its own process after a few hundred KB, so there is no such framing
  // here; the client code under test reads every framing the same way.)
  enum class Endless {
    Unframed,    // no length; the body would end when the connection closes
    HugeLength,  // Content-Length of 1 TiB
  };

  // A 200 answer whose body never ends: `unit` again and again, written as
  // fast as the client reads it, until the client goes away or the server
  // stops.
  static void ReplyEndless(QTcpSocket* socket, Endless framing, const QList<QByteArray>& headers = {},
                           const QByteArray& unit = "a") {
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    if (framing == Endless::HugeLength) head += "Content-Length: 1099511627776\r\n";
    for (const QByteArray& header : headers) head += header + "\r\n";
    socket->write(head + "\r\n");
    const QByteArray block = unit.repeated(64 * 1024 / unit.size());
    // Blocks as fast as the client takes them, a few MB ahead at most,
    // so the test's memory stays small.
    auto* pump = new QTimer(socket);
    QObject::connect(pump, &QTimer::timeout, socket, [socket, block] {
      while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 64 * block.size())
        socket->write(block);
    });
    pump->start(0);
  }

 private:
  void Accept() {
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
      mSockets << socket;
      auto buffer = std::make_shared<QByteArray>();
      auto done = std::make_shared<bool>(false);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, done] {
        *buffer += socket->readAll();
        if (*done) return;
        std::optional<Request> taken = Take(*buffer);
        if (!taken) return;
        const Request& request = *taken;
        *done = true;
        mRequests << request;
        if (mHandler)
          mHandler(socket, request);
        else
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
      QList<QByteArray> headers{"Content-Type: application/json"};
      headers += response.headers;
      Reply(guard, response.status, response.body, headers);
    });
  }

  Handler mHandler;
  QTcpServer mServer;
  QTimer mLifetime;
  Response mResponse;
  QList<Request> mRequests;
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
