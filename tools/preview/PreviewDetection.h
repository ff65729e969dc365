#pragma once

#include <QString>
#include <QtGlobal>

// How strongly a text looks like Markdown or like HTML, for "Paste and
// Detect": 0 when not at all, at most 55 for Markdown and 70 for HTML.
namespace PreviewDetection {

// Headings of levels 1 to 3, bullets, quotes and code fences at the very
// start of a line, plus bold and inline links anywhere.
qint64 Markdown(const QString& text);

// A doctype or html start tag, else a few common tags.
qint64 Html(const QString& text);

}  // namespace PreviewDetection
