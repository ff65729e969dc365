/*
 * Passes an address to the desktop only after strict parsing, a host check and a scheme check.
 */
#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || (url.scheme() != "http" && url.scheme() != "https")) return false;
  QDesktopServices::openUrl(url);
  return true;
}
