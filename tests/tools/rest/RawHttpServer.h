#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <utility>

// An HTTP server on a loopback address for tests that must see whole
// requests (head and body) and answer with any bytes at all: broken status
// lines, cut bodies, slow drips. Each request goes to the handler, which
// writes to the socket as it likes. The server stops by itself after
// `lifetimeMs`, closing every connection.
class RawHttpServer {
 public:
  struct Request {
    QByteArray method;
    QByteArray target;
    // Names as sent; values trimmed.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray Header(const QByteArray& name) const {
      for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
      return {};
    }
  };
  using Handler = std::function<void(QTcpSocket* socket, const Request& request)>;

  explicit RawHttpServer(Handler handler, const QHostAddress& address = QHostAddress::LocalHost,
                         int lifetimeMs = 30000)
      : mHandler(std::move(handler)) {
    mServer.listen(address, 0);
    QObject::connect(&mServer, &QTcpServer::newConnection, &mServer, [this] { Accept(); });
    mLifetime.setSingleShot(true);
    QObject::connect(&mLifetime, &QTimer::timeout, &mServer, [this] { Stop(); });
    mLifetime.start(lifetimeMs);
  }
  ~RawHttpServer() { Stop(); }
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  QString Origin() const {
    return "http://" + mServer.serverAddress().toString() + ":" + QString::number(mServer.serverPort());
  }
  QString Url(const QString& path) const { return Origin() + path; }
  bool Listening() const { return mServer.isListening(); }
  const QList<Request>& Requests() const { return mRequests; }

  void Stop() {
    mServer.close();
    for (const QPointer<QTcpSocket>& socket : std::as_const(mSockets))
      if (socket) socket->abort();
    mSockets.clear();
  }

  // A complete response with Content-Length, closing the connection.
  static void Reply(QTcpSocket* socket, int status, const QByteArray& body,
                    const QList<QByteArray>& headers = {}) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    for (const QByteArray& header : headers) reply += header + "\r\n";
    reply += "\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost();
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
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        Request request;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
          const qsizetype colon = lines[i].indexOf(':');
          if (colon > 0) request.headers.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.Header("Content-Length").toLongLong();
        if (buffer->size() < end + 4 + length) return;
        request.body = buffer->mid(end + 4, length);
        *done = true;
        mRequests << request;
        mHandler(socket, request);
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  Handler mHandler;
  QTcpServer mServer;
  QTimer mLifetime;
  QList<Request> mRequests;
  QList<QPointer<QTcpSocket>> mSockets;
};
