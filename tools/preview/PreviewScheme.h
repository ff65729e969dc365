#pragma once

#include <QString>

// The URL scheme under which the preview views serve their own pages. A
// page loaded from text (setHtml) travels inside a data URL, which cannot
// carry more than 2 MB; pages served under this scheme have no such limit.
namespace PreviewScheme {

// "mossglint-page"
QString Name();

// Registers the scheme with the web engine, once. It must run before the
// web engine makes its first object (the engine ignores a later
// registration): before the application object exists, or, where the web
// engine is loaded later, before the first web view.
void Register();

}  // namespace PreviewScheme
