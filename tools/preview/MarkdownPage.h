#pragma once

#include <QString>

// The Markdown preview's page: one line of HTML around a rendered fragment,
// with a content policy that lets in no script, no fetch but https and data
// images, and only the page's own styles; and the script that swaps a new
// fragment into the loaded page without reloading it.
namespace MarkdownPage {

// The stylesheet, light with a dark variant for a dark appearance.
QString Stylesheet();

// The complete page; the fragment goes in unchanged, inside the div "c".
QString PageHTML(const QString& fragment);

// A script that sets the div "c" to exactly `fragment`, whatever characters
// it holds: the fragment travels as a JSON string.
QString UpdateScript(const QString& fragment);

}  // namespace MarkdownPage
