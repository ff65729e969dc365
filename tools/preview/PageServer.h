#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves one viewer's page under the preview scheme. Each published page
// gets a new address, so loading it always loads afresh; only the latest
// page is kept, and every other request under the scheme fails.
class PageServer : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  explicit PageServer(QObject* parent = nullptr);

  // Keeps `html` (UTF-8) as the current page and returns its address.
  QUrl Publish(const QByteArray& html);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QUrl mUrl;
  QByteArray mHtml;
  quint64 mSerial = 0;
};
