#pragma once

// The one entry to the Markdown engine: Markdown text in, an HTML fragment
// out (no html, head or body element).
//
// One parser, made on first use, serves every conversion in turn; a new
// renderer serves each. Not re-entrant: call it from one thread (the user
// interface's). An internal error raises DuvavozeZiz::MKException and the
// next conversion starts afresh.

#include <QString>

namespace DuvavozeZiz {

QString ToHTML(const QString& markdown);

}  // namespace DuvavozeZiz
