// The live edit that parses only the rest of the fragment from a point
// before the change: whatever raw HTML came before and whatever the change
// does, the page must end node for node as a full update leaves it.
#include "tests/tools/preview/PreviewTesting.h"
#include "markdown/render/ToHTML.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/ParseCut.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace {

using namespace PreviewTesting;

// Every node of the container in order, with its kind, name, namespace,
// attributes, text and template contents: two pages that read the same
// hold the same nodes, split the same way.
const QString kShape = QStringLiteral(
    "(function(){function w(n){var t=n.nodeType;if(t===3)return 't'+JSON.stringify(n.data);"
    "if(t===8)return 'c'+JSON.stringify(n.data);var s;if(t===11)s='<#';else if(t!==1)return '?'+t;else{"
    "s='<'+n.namespaceURI+' '+n.localName;var a=n.getAttributeNames();"
    "for(var k=0;k<a.length;k++)s+=' '+a[k]+'='+JSON.stringify(n.getAttribute(a[k]));"
    "if(n.localName==='template'&&n.content)s+=w(n.content)}"
    "s+='>';for(var c=n.firstChild;c;c=c.nextSibling)s+=w(c);return s+'/>'}"
    "return w(document.getElementById('c'))})()");

class CutEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mViewer = std::make_unique<PreviewViewer>();
    mViewer->resize(600, 400);
    mViewer->show();
    QSignalSpy complete(mViewer.get(), &PreviewViewer::DocumentComplete);
    mViewer->LoadHTML(MarkdownPage::PageHTML(""));
    ASSERT_TRUE(complete.wait(kWait));
  }

  // Shows `before`, edits it into `after`; whether the page took the cut.
  bool Check(const QString& before, const QString& after, const std::string& label) {
    const QString full = Evaluate(mViewer.get(), MarkdownPage::UpdateScript("") +
                                                     MarkdownPage::LiveUpdateScript(after, ++mSerial) + kShape)
                             .toString();
    mViewer->RunScript(MarkdownPage::UpdateScript("") + MarkdownPage::LiveUpdateScript(before, ++mSerial));
    QString edit =
        MarkdownPage::LiveEditScript(mSerial, before, after, mSerial + 1, MarkdownPage::EditCut(before, after));
    edit.chop(1);  // the statement's ";"
    const QVariantList answer =
        Evaluate(mViewer.get(),
                 "[" + edit + "," + kShape + ",document.getElementById('c').childNodes.length,window.mossglintCuts||0]")
            .toList();
    ++mSerial;
    EXPECT_EQ(answer.value(1).toString(), full) << label;
    EXPECT_EQ(answer.value(0).toInt(), answer.value(2).toInt()) << label;
    const int cuts = answer.value(3).toInt();
    const bool cut = cuts > mCuts;
    mCuts = cuts;
    return cut;
  }

  std::unique_ptr<PreviewViewer> mViewer;
  quint64 mSerial = 0;
  int mCuts = 0;
};

QString ExamplesFragment() {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/markdown/commonmark-0.30-examples.json"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QString markdown;
  for (const QJsonValue& example : QJsonDocument::fromJson(file.readAll()).array())
    markdown += example.toObject().value("markdown").toString() + "\n\n";
  return DuvavozeZiz::ToHTML(markdown);
}

// Raw HTML that leaves the parser in every kind of state, each followed by
// the same tail; then edits of the tail, of the raw HTML and across both.
TEST_F(CutEditTest, EditsAfterHostileHtmlEndAsAFullUpdate) {
  const char* prefixes[] = {
      "<div>\n<p>unclosed div</p>\n",
      "<p><b>bold left open</p>\n<p>and reopened</p>\n",
      "<p><b>x<i>y</b>z</i></p>\n",
      "<div><em>emphasis<p>over a paragraph\n",
      "<p><a href=x>link<div>in a div</a>after</div>\n",
      "<table><tr><td>cell<p>in</td></tr></table>\n<table>\n<thead>\n<tr>\n<th>a</th>\n</tr>\n</thead>\n</table>\n",
      "<table><tr>\n<pre><code>moved out</code></pre>\n</tr></table>\n",
      "<table><tr><td>left open\n",
      "<form><p>f</p></form>\n<p>after form</p>\n",
      "<select><option>o</select>\n",
      "<template><p>t</template>\n",
      "<svg><circle/><p>out</svg><math><mi>x</mi></math>\n",
      "<script>var a='<!--<script>';</script>--></script>\n<style>p{}<!--</style>\n",
      "<textarea>\n<p>ta</textarea>\n<title>t</title>\n",
      "<pre>\n\nline</pre>\n<listing>\nl</listing>\n",
      "<!-- open comment\n",
      "</p>\n<p>after a stray end tag</p>\n",
      "<ul><li>a<li>b\n",
      "<h1>heading<h2>another\n",
      "<dl><dt>t<dd>d\n",
      "<button>b<p>in</button>\n",
      "<p>a<b>1<b>2<b>3<b>4</p>\n",
      "<div><b>1<div><b>2<div><b>3<div><b>4\n",
  };
  const QString tail = "<div>\n<p>one <em>two</em> three</p>\n<blockquote>\n<p>quote</p>\n</blockquote>\n<p>end</p>\n";
  const struct {
    const char* name;
    std::function<QString(const QString&)> edit;
  } edits[] = {
      {"a paragraph added", [](const QString& s) { return s + "<p>more</p>\n"; }},
      {"a letter in the last paragraph", [](QString s) { return s.replace("end<", "End<"); }},
      {"a line end inserted", [](QString s) { return s.insert(s.lastIndexOf("<p>"), "\n"); }},
      {"the last end tag deleted", [](QString s) { return s.remove(s.lastIndexOf("</p>"), 4); }},
      {"a tag cut across the change", [](QString s) { return s.replace("<p>end", "<p class=\"y\">end"); }},
      {"a table opened", [](const QString& s) { return s + "<table><tr><td>t"; }},
      {"open elements closed", [](const QString& s) { return s + "</b></em></div></div></li></ul>x"; }},
      {"a formatting element closed far away", [](QString s) { return s.replace("end<", "end</em></b>x<"); }},
      {"a comment left open", [](const QString& s) { return s + "<!-- x"; }},
      {"a template and foreign content", [](const QString& s) { return s + "<template>a</template><svg><p>"; }},
      {"a stray end tag", [](QString s) { return s.replace("<p>end", "</p><p>end"); }},
      {"the quote deleted", [](QString s) { return s.remove("<blockquote>\n<p>quote</p>\n</blockquote>\n"); }},
      {"a change at the start", [](QString s) { return s.insert(0, "<p>first</p>"); }},
      {"a change inside the raw HTML", [](QString s) { return s.replace(s.indexOf('>') + 1, 1, "Z"); }},
  };
  int cuts = 0;
  int checks = 0;
  for (const char* prefix : prefixes)
    for (const auto& e : edits) {
      const QString before = QString(prefix) + tail;
      const QString after = e.edit(before);
      if (after == before) continue;
      cuts += Check(before, after, std::string(prefix) + " / " + e.name);
      ++checks;
    }
  // The cut is not left for the rare case.
  EXPECT_GT(cuts, checks / 3) << cuts << " of " << checks;
}

// The conformance examples hold most raw HTML people write: an insertion
// before every hundredth tag of their fragment, a deletion after it.
TEST_F(CutEditTest, EditsAllThroughTheExamplesEndAsAFullUpdate) {
  const QString html = ExamplesFragment();
  ASSERT_FALSE(html.isEmpty());
  int cuts = 0;
  int checks = 0;
  int tag = 0;
  for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
    if (++tag % 100) continue;
    const QString inserted = QString(html).insert(at, "x\n");
    cuts += Check(html, inserted, "insert at " + std::to_string(at));
    cuts += Check(html, QString(html).remove(at + 1, 1), "delete at " + std::to_string(at + 1));
    checks += 2;
  }
  EXPECT_GT(cuts, checks / 2) << cuts << " of " << checks;
}

}  // namespace
