/*
 * Answers the web engine's requests from one page held in memory: Publish replaces the page and
 * its address together, and requestStarted serves only a GET for that latest address.
 */
#include "tools/preview/PageServer.h"

#include "tools/preview/PreviewScheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

PageServer::PageServer(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

QUrl PageServer::Publish(const QByteArray& html) {
  ++mSerial;
  mUrl = QUrl(PreviewScheme::Name() + QStringLiteral("://preview/%1").arg(mSerial));
  mHtml = html;
  return mUrl;
}

void PageServer::requestStarted(QWebEngineUrlRequestJob* job) {
  // mUrl carries no fragment, so a request for preview/3#top has to compare as preview/3.
  const QUrl url = job->requestUrl().adjusted(QUrl::RemoveFragment);
  if (job->requestMethod() != "GET" || url != mUrl) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The job owns the buffer, which holds its own copy of the page.
  auto* buffer = new QBuffer(job);
  buffer->setData(mHtml);
  buffer->open(QIODevice::ReadOnly);
  job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
}
