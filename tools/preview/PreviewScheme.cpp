#include "tools/preview/PreviewScheme.h"

#include <QWebEngineUrlScheme>

namespace PreviewScheme {

QString Name() { return QStringLiteral("mossglint-page"); }

void Register() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  QWebEngineUrlScheme scheme(Name().toLatin1());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // No flags: the pages get no local access, no exemption from their
  // content policy and no CORS privileges.
  scheme.setFlags({});
  QWebEngineUrlScheme::registerScheme(scheme);
}

}  // namespace PreviewScheme
