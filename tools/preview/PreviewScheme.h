#pragma once

#include <QString>

// The URL scheme under which the preview views serve their own pages. A
// page loaded from text (setHtml) travels inside a data URL, which cannot
// carry more than 2 MB; pages served under this scheme have no such limit.
namespace PreviewScheme {

// "mossglint-page"
QString Name();

// Registers the scheme with the web engine. Must run before the
// application object exists; later calls do nothing.
void Register();

}  // namespace PreviewScheme
