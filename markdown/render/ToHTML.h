#pragma once

// The one entry to the Markdown engine: Markdown text in, an HTML fragment
// out (no html, head or body element).
//
// Each thread has one parser, made on its first conversion, that serves that
// thread's conversions in turn; a new renderer serves each. Any thread may
// convert, and threads convert at the same time without sharing a parser,
// but a conversion must not start another on its own thread. An internal
// error raises DuvavozeZiz::MKException and the next conversion starts
// afresh.

#include <QString>

namespace DuvavozeZiz {

QString ToHTML(const QString& markdown);

}  // namespace DuvavozeZiz
