// The shared CommonMark 0.30 examples, converted with ToHTML and compared
// after normalising both sides (white space between block tags, attribute
// order, character references), the way the examples are meant to be
// checked.

#include "markdown/model/MKDocument.h"
#include "markdown/parser/MKParser.h"
#include "markdown/render/MKHTMLRenderer.h"
#include "markdown/render/ToHTML.h"
#include "tests/markdown/HtmlNormaliser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

namespace {

// Examples whose expected output meets a difference the engine makes on
// purpose.
const std::map<int, const char*> kDeliberateDifferences = {
    {25,
     "a named reference whose standard value is two code points keeps only the first "
     "(&ngE; gives U+2267 without the combining U+0338)"},
    {171,
     "textarea is not one of the raw-text names that open an HTML block of kind 1, so the "
     "blank lines end the block"},
};

TEST(MKConformance, EveryExampleRendersAsExpected) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/markdown/commonmark-0.30-examples.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonArray examples = QJsonDocument::fromJson(file.readAll()).array();
  ASSERT_EQ(examples.size(), 652);

  int compared = 0;
  for (const QJsonValue& value : examples) {
    const QJsonObject example = value.toObject();
    const int number = example.value("example").toInt();
    if (kDeliberateDifferences.count(number)) continue;
    const QString markdown = example.value("markdown").toString();
    const QString expected = example.value("html").toString();
    const QString actual = DuvavozeZiz::ToHTML(markdown);
    ++compared;
    EXPECT_EQ(HtmlNormaliser::Normalise(actual).toStdString(), HtmlNormaliser::Normalise(expected).toStdString())
        << "example " << number << " (" << example.value("section").toString().toStdString() << ")\n"
        << markdown.toStdString();
  }
  EXPECT_EQ(compared, 650);
}

// ToHTML builds each container's inline nodes only as it writes the
// container; the HTML must be that of the fully parsed tree.
TEST(MKConformance, ToHTMLWritesWhatTheFullyParsedTreeRenders) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/markdown/commonmark-0.30-examples.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonArray examples = QJsonDocument::fromJson(file.readAll()).array();
  QString all;
  for (const QJsonValue& value : examples) {
    const QString markdown = value.toObject().value("markdown").toString();
    all += markdown + "\n\n";
    DuvavozeZiz::MKParser parser;
    DuvavozeZiz::MKHTMLRenderer renderer;
    const QString full = renderer.VisitDocument(*parser.ParseSource(markdown)).value_or(QString());
    EXPECT_EQ(DuvavozeZiz::ToHTML(markdown).toStdString(), full.toStdString())
        << "example " << value.toObject().value("example").toInt();
  }
  // All of them in one document: definitions used before they stand, and
  // containers of every kind one after the other.
  DuvavozeZiz::MKParser parser;
  DuvavozeZiz::MKHTMLRenderer renderer;
  EXPECT_EQ(DuvavozeZiz::ToHTML(all).toStdString(),
            renderer.VisitDocument(*parser.ParseSource(all)).value_or(QString()).toStdString());
}

TEST(MKConformance, DeliberateDifferencesGiveTheirOwnResult) {
  EXPECT_EQ(DuvavozeZiz::ToHTML(QStringLiteral("&ngE; &ClockwiseContourIntegral;")),
            QStringLiteral("<p>\u2267 \u2232</p>\n"));
  EXPECT_EQ(DuvavozeZiz::ToHTML(QStringLiteral("<textarea>\n\n*foo*")),
            QStringLiteral("<textarea>\n<p><em>foo</em></p>\n"));
}

// Pipe tables, which the shared examples do not cover.
TEST(MKConformance, PipeTables) {
  struct Case {
    const char* markdown;
    const char* html;
  };
  const char* left = " style=\"text-align: left;\"";
  const char* center = " style=\"text-align: center;\"";
  const char* right = " style=\"text-align: right;\"";
  const Case cases[] = {
      {"| a | b |\n|---|---|", "<table><thead><tr><th>a</th><th>b</th></tr></thead><tbody></tbody></table>"},
      {"a | b\n:-|-:\nc | d | e\nf",
       "<table><thead><tr><th%L>a</th><th%R>b</th></tr></thead><tbody>"
       "<tr><td%L>c</td><td%R>d</td></tr></tbody></table><p>f</p>"},
      {"|a|b|c|\n|:-:|-|\n|1|",
       "<table><thead><tr><th%C>a</th><th>b</th></tr></thead><tbody>"
       "<tr><td%C>1</td><td></td></tr></tbody></table>"},
      {"| `x` \\| *y* |\n|-|",
       "<table><thead><tr><th><code>x</code> | <em>y</em></th></tr></thead><tbody></tbody></table>"},
      {"| a |\n|-|-|", "<p>| a |\n|-|-|</p>"},
      {"> | a |\n> |---|\n> | b |",
       "<blockquote><table><thead><tr><th>a</th></tr></thead><tbody><tr><td>b</td></tr>"
       "</tbody></table></blockquote>"},
      {"- | a |\n  |---|", "<ul><li><table><thead><tr><th>a</th></tr></thead><tbody></tbody></table></li></ul>"},
  };
  for (const Case& c : cases) {
    QString expected = QString::fromUtf8(c.html);
    expected.replace("%L", left).replace("%C", center).replace("%R", right);
    EXPECT_EQ(HtmlNormaliser::Normalise(DuvavozeZiz::ToHTML(QString::fromUtf8(c.markdown))).toStdString(),
              HtmlNormaliser::Normalise(expected).toStdString())
        << c.markdown;
  }
}

}  // namespace
