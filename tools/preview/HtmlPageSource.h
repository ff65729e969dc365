#pragma once

#include <QString>

// The page the HTML preview shows for the typed text. With scripts allowed
// it is the text itself; otherwise a content policy that allows no script
// goes in front of all content, so no script anywhere in the page runs,
// even one placed before <head> or in a tag the browser alone would see.
namespace HtmlPageSource {

// <meta http-equiv="Content-Security-Policy" content="script-src 'none'">
QString PolicyTag();

// Where PolicyTag goes: after the comments, processing instructions (an XML
// declaration) and doctype that open the text, else at the very start.
// Anything but those before the doctype would throw the page into quirks
// mode. They end where the browser ends them, so no content hides in what
// looks like a comment.
qsizetype PolicyPosition(const QString& text);

QString PageSource(const QString& text, bool runScripts);

}  // namespace HtmlPageSource
