#pragma once

#include "tests/support/WaitScale.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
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
// for its path (Route) or last (Respond: after its delay, or never), or
// through a handler that writes to the socket as it likes: broken status
// lines, cut bodies, endless or dripping bodies, broken chunked framing.
// A HEAD request gets the canned head without its body. A connection kept
// open may carry further requests, each answered in turn. It stops by
// itself after `lifetimeMs`, closing every connection, so a test that goes
// wrong cannot leave it running.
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
    // A sanitizer build's tests take that much longer to ask all they ask.
    mLifetime.start(TestTiming::Scaled(lifetimeMs));
  }
  ~LocalHttpServer() { Stop(); }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Respond(Response response) { mResponse = std::move(response); }
  void Respond(int status, QByteArray body) { mResponse = Response{status, std::move(body), {}, 0}; }
  // The canned response for requests to `path` (the request target as
  // sent, query included); other paths get the one set by Respond. A chain
  // of redirects is a route per hop.
  void Route(const QByteArray& path, Response response) { mRoutes.insert(path, std::move(response)); }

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
    socket->write(Head(status, body.size(), headers, Connection::Close));
    if (status != 204 && status != 304) socket->write(body);
    socket->disconnectFromHost();
  }

  // The answer to a HEAD request as a keep-alive server gives it: the
  // head, with the Content-Length the body would have, and the connection
  // left open. A client that waits for the body waits for ever.
  static void ReplyHead(QTcpSocket* socket, int status, qint64 contentLength, const QList<QByteArray>& headers = {}) {
    socket->write(Head(status, contentLength, headers, Connection::KeepAlive));
  }

  // A 200 head announcing a chunked body, then `raw` as it stands (chunks
  // written by the test, well-formed or not), then the connection closes.
  static void ReplyChunked(QTcpSocket* socket, const QByteArray& raw, const QList<QByteArray>& headers = {}) {
    socket->write(Head(200, -1, QList<QByteArray>{"Transfer-Encoding: chunked"} + headers, Connection::Close) + raw);
    socket->disconnectFromHost();
  }

  // How an endless body is framed.
  enum class Endless {
    Unframed,    // no length; the body would end when the connection closes
    HugeLength,  // Content-Length of 1 TiB
    Chunked,     // chunks of 64 KB, never the last one
  };

  // A 200 answer whose body never ends: `unit` again and again, written as
  // fast as the client reads it, until the client goes away or the server
  // stops. `written`, when given, counts the body bytes handed to the
  // socket (chunk framing included), so a test can see how far ahead of
  // its reading the client let the server get.
  static void ReplyEndless(QTcpSocket* socket, Endless framing, const QList<QByteArray>& headers = {},
                           const QByteArray& unit = "a", std::shared_ptr<qint64> written = {}) {
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    if (framing == Endless::HugeLength) head += "Content-Length: 1099511627776\r\n";
    if (framing == Endless::Chunked) head += "Transfer-Encoding: chunked\r\n";
    for (const QByteArray& header : headers) head += header + "\r\n";
    socket->write(head + "\r\n");
    QByteArray block = unit.repeated(64 * 1024 / unit.size());
    if (framing == Endless::Chunked) block = QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n";
    // Blocks as fast as the client takes them, a few blocks ahead of the
    // kernel's buffers at most, so the test's memory stays small.
    auto* pump = new QTimer(socket);
    QObject::connect(pump, &QTimer::timeout, socket, [socket, block, written] {
      while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * block.size()) {
        socket->write(block);
        if (written) *written += block.size();
      }
    });
    pump->start(0);
  }

  // A 200 answer that announces `announced` bytes (or none: -1) and then
  // sends one byte of `unit` every `intervalMs`, without end, as a stalled
  // or hostile server does: every byte comes well within any time-out of
  // silence.
  static void ReplyDripping(QTcpSocket* socket, int intervalMs, qint64 announced = -1, const QByteArray& unit = "{") {
    socket->write(Head(200, announced, {}, Connection::KeepAlive));
    auto* drip = new QTimer(socket);
    auto at = std::make_shared<qsizetype>(0);
    QObject::connect(drip, &QTimer::timeout, socket, [socket, unit, at] {
      if (socket->state() != QAbstractSocket::ConnectedState) return;
      socket->write(unit.mid(*at % unit.size(), 1));
      ++*at;
    });
    drip->start(intervalMs);
  }

 private:
  enum class Connection { Close, KeepAlive };

  // The status line and header lines with the blank line after them; a
  // negative length writes no Content-Length.
  static QByteArray Head(int status, qint64 contentLength, const QList<QByteArray>& headers, Connection connection) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    if (contentLength >= 0) head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    if (connection == Connection::Close) head += "Connection: close\r\n";
    for (const QByteArray& header : headers) head += header + "\r\n";
    return head + "\r\n";
  }

  void Accept() {
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
      mSockets << socket;
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        // Requests are answered one after another, as a client that does
        // not pipeline sends them.
        while (std::optional<Request> taken = Take(*buffer)) {
          const Request request = std::move(*taken);
          mRequests << request;
          if (mHandler)
            mHandler(socket, request);
          else
            Answer(socket, request, mRoutes.value(request.target, mResponse));
        }
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  static void Answer(QTcpSocket* socket, const Request& request, const Response& response) {
    if (response.delayMs < 0) return;
    QPointer<QTcpSocket> guard(socket);
    const bool head = request.method == "HEAD";
    QTimer::singleShot(response.delayMs, socket, [guard, response, head] {
      if (!guard) return;
      QList<QByteArray> headers{"Content-Type: application/json"};
      headers += response.headers;
      if (head) {
        guard->write(Head(response.status, response.body.size(), headers, Connection::Close));
        guard->disconnectFromHost();
      } else {
        Reply(guard, response.status, response.body, headers);
      }
    });
  }

  Handler mHandler;
  QTcpServer mServer;
  QTimer mLifetime;
  Response mResponse;
  QHash<QByteArray, Response> mRoutes;
  QList<Request> mRequests;
  QList<QPointer<QTcpSocket>> mSockets;
};

// Runs the event loop until `done` holds or `timeoutMs` (of a plain build,
// scaled for this one) passes; true when it holds.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  const qint64 limit = TestTiming::Scaled(timeoutMs);
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}
