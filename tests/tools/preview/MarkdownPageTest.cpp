/*
 * Pins down the HTML text that the Markdown preview builds around a rendered fragment, comparing
 * strings without loading a page. The page builders put the fragment inside the element with id
 * "c", and the update script later replaces the content of that same element, so the id has to
 * stay equal in both. The viewer's page is checked against the plain page, and its dark rules
 * against the end of the stylesheet.
 */
#include "tools/preview/MarkdownPage.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

TEST(MarkdownPageTest, PageWrapsTheFragmentInThePolicyAndStylesheet) {
  const QString fragment = "<p>a &amp; <script>x()</script></p>\n";
  const QString page = MarkdownPage::PageHTML(fragment);
  const QString head =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" "
      "content=\"default-src 'none'; img-src https: data:; style-src 'unsafe-inline'\"><meta name=\"color-scheme\" "
      "content=\"light dark\"><style>";
  // The fragment goes in unescaped, script element included; it is the policy's default-src 'none'
  // that keeps such a script from running.
  EXPECT_EQ(page, head + MarkdownPage::Stylesheet() + "</style></head><body><div id=\"c\">" + fragment +
                      "</div></body></html>");
  // An empty fragment still leaves the "c" element in place, since the update script needs it as
  // its target.
  EXPECT_EQ(MarkdownPage::PageHTML(""),
            head + MarkdownPage::Stylesheet() + "</style></head><body><div id=\"c\"></div></body></html>");
}

TEST(MarkdownPageTest, StylesheetIsTheFixedText) {
  const QString css = MarkdownPage::Stylesheet();
  // The length covers the parts the text checks below skip, so an edit to the stylesheet that adds
  // or drops characters must change this number too.
  EXPECT_EQ(css.size(), 903);
  EXPECT_TRUE(css.startsWith("body{font:14px/1.55 -apple-system,BlinkMacSystemFont,Segoe UI,Roboto,sans-serif;"));
  EXPECT_TRUE(css.contains("img{max-width:100%}hr{border:0;border-top:1px solid #d8d8dc}"));
  EXPECT_TRUE(
      css.endsWith("@media (prefers-color-scheme:dark){body{color:#e6e6e8;background:#1e1e20}h1,h2,hr{"
                   "border-color:#48484c}blockquote{color:#a0a0a8;border-color:#58585c}a{color:#6cb2ff}"
                   "td,th{border-color:#58585c}}"));
}

// The preview's own page is the saved page with one more style element,
// which holds the dark rules only while the application is dark.
TEST(MarkdownPageTest, TheViewersPageCarriesTheDarkRulesOnlyWhenDark) {
  const QString fragment = "<p>x</p>\n";
  const QString page = MarkdownPage::PageHTML(fragment);
  const qsizetype head = page.indexOf("</head>");
  const QString light = MarkdownPage::ViewerPageHTML(fragment, false);
  const QString dark = MarkdownPage::ViewerPageHTML(fragment, true);
  // In light mode the style element is still there, only empty.
  EXPECT_EQ(light, page.left(head) + "<style id=\"mossglint-appearance\"></style>" + page.mid(head));
  EXPECT_EQ(dark, page.left(head) + "<style id=\"mossglint-appearance\">" + MarkdownPage::DarkRules() + "</style>" +
                      page.mid(head));
  EXPECT_TRUE(
      MarkdownPage::Stylesheet().endsWith("@media (prefers-color-scheme:dark){" + MarkdownPage::DarkRules() + "}"));
}

// The script carries the fragment as JSON, so quotes, backslashes, line
// ends, control characters and a closing script tag all arrive unchanged.
TEST(MarkdownPageTest, UpdateScriptCarriesAnyFragmentExactly) {
  const QString prefix = "document.getElementById('c').innerHTML = (";
  const QString suffix = ").html;";
  // The last fragment holds a character outside the 16-bit range and U+2028, which older
  // JavaScript engines take as a line end inside a string literal.
  const QString fragments[] = {"", "<p>plain</p>\n", "<p>\"quoted\" 'single' \\ back</p>\r\n\t\x01",
                               "</script><script>alert(1)</script>",
                               QString::fromUtf8("<p>\xF0\x9F\x98\x80 \xE2\x80\xA8</p>")};
  for (const QString& fragment : fragments) {
    const QString script = MarkdownPage::UpdateScript(fragment);
    ASSERT_TRUE(script.startsWith(prefix)) << script.toStdString();
    ASSERT_TRUE(script.endsWith(suffix)) << script.toStdString();
    const QString json = script.mid(prefix.size(), script.size() - prefix.size() - suffix.size());
    // A raw line feed would break the script's string literal, so the one in the third fragment
    // must arrive escaped.
    EXPECT_FALSE(json.contains('\n'));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    EXPECT_EQ(doc.object().keys(), QStringList{"html"});
    EXPECT_EQ(doc.object().value("html").toString(), fragment);
  }
}

}  // namespace
