// The rules of well-formed XML that the formatter checks beside laying the
// text out: each rule with the documents that break it, the sentence that
// names it, and documents near them that keep every rule; then a corpus of
// mutated documents judged beside xmllint.
#include "tools/dataformat/XmlFormatter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>

namespace {

struct Verdict {
  QString error;  // the formatter's own fault: nothing is laid out
  QString rule;   // the well-formedness rule broken
  QString output;
};

Verdict Judge(const QString& text) {
  XmlFormatter formatter;
  Verdict verdict;
  verdict.output = formatter.Format(text, "  ", false, false, false);
  verdict.error = formatter.ErrorMessage();
  verdict.rule = formatter.WellFormedFault();
  return verdict;
}

bool WellFormed(const QString& text) {
  const Verdict verdict = Judge(text);
  return verdict.error.isEmpty() && verdict.rule.isEmpty();
}

}  // namespace

TEST(XmlWellFormednessTest, EachRuleNamedWithItsLine) {
  struct Case {
    QString text;
    QString rule;
  } cases[] = {
      // One root element.
      {"<a/><b/>", "Line 1: <b> is a second root element; a document has exactly one."},
      {"<a></a>\n<b>x</b>", "Line 2: <b> is a second root element; a document has exactly one."},
      {"hi<a/>",
       "Line 1: text stands outside the root element, where only comments, processing instructions and white "
       "space may."},
      {"<a/>\n\nhi",
       "Line 3: text stands outside the root element, where only comments, processing instructions "
       "and white space may."},
      {"<a/>&amp;",
       "Line 1: text stands outside the root element, where only comments, processing instructions "
       "and white space may."},
      {"hello",
       "Line 1: text stands outside the root element, where only comments, processing instructions and "
       "white space may."},
      {"<!-- only -->", "The document has no root element."},
      // Attributes.
      {"<a x=\"1\" x=\"2\"/>", "Line 1: the attribute \"x\" appears twice in <a>."},
      {"<a\n b='1'\n c='2'\n b='3'>t</a>", "Line 4: the attribute \"b\" appears twice in <a>."},
      {"<a x=\"a&b\"/>", "Line 1: an \"&\" must begin an entity or character reference; write it &amp;."},
      {"<a x=\"a<b\"/>", "Line 1: an attribute value may not hold a raw \"<\"; write it &lt;."},
      {"<a x=1/>", "Line 1: the value of the attribute \"x\" must be in quotes."},
      {"<a x/>", "Line 1: the attribute \"x\" must be followed by \"=\" and a value in quotes."},
      {"<a x=\"1\"y=\"2\"/>", "Line 1: the attributes of <a> must be apart by white space."},
      {"<a -x=\"1\"/>", "Line 1: \"-x\" is not a valid attribute name."},
      {"<a x=\"&undefined;\"/>", "Line 1: the entity &undefined; is not declared."},
      // Names.
      {"<1a/>", "Line 1: \"1a\" is not a valid element name."},
      {"<a\u00a0/>", "Line 1: \"a\u00a0\" is not a valid element name."},
      {"<a></ a>",
       "Line 1: an end tag is written </name>, with nothing before the name and only white space "
       "after it."},
      // References and characters in text.
      {"<a>&foo;</a>", "Line 1: the entity &foo; is not declared."},
      {"<a>&amp</a>", "Line 1: an \"&\" must begin an entity or character reference; write it &amp;."},
      {"<a>\n& b</a>", "Line 2: an \"&\" must begin an entity or character reference; write it &amp;."},
      {"<a>&#0;</a>", "Line 1: the character reference &#0; names a character XML does not allow."},
      {"<a>&#xD800;</a>", "Line 1: the character reference &#xD800; names a character XML does not allow."},
      {"<a>&#x110000;</a>", "Line 1: the character reference &#x110000; names a character XML does not allow."},
      {"<a>&#;</a>", "Line 1: an \"&\" must begin an entity or character reference; write it &amp;."},
      {"<a>\u0001</a>", "Line 1: the character U+0001 is not allowed in XML."},
      {"<a>\uFFFE</a>", "Line 1: the character U+FFFE is not allowed in XML."},
      {QString("<a>x") + QChar(0xD800) + "</a>", "Line 1: the character U+D800 is not allowed in XML."},
      {"<a>]]></a>", "Line 1: text may not hold \"]]>\"; write its \">\" as &gt;."},
      // Comments, sections and instructions.
      {"<!-- a -- b --><a/>", "Line 1: a comment may not hold \"--\" or end with \"-\"."},
      {"<a/><!-- x --->", "Line 1: a comment may not hold \"--\" or end with \"-\"."},
      {"<![CDATA[x]]><a/>", "Line 1: a CDATA section may stand only inside the root element."},
      {"<a><![cdata[x]]></a>", "Line 1: a CDATA section begins with \"<![CDATA[\", written in capitals."},
      {"<?"
       "?><a/>",
       "Line 1: a processing instruction must begin with a name."},
      {"<?XML version=\"1.0\"?><a/>",
       "Line 1: the name \"XML\" is reserved; a processing instruction may not take it."},
      {" <?xml version=\"1.0\"?><a/>", "Line 1: the XML declaration may only stand at the very start of the document."},
      {"<a/>\n<?xml version=\"1.0\"?>",
       "Line 2: the XML declaration may only stand at the very start of the document."},
      // Markup declarations.
      {"<!x><a/>",
       "Line 1: \"<!x>\" is no markup XML knows here; only a document type declaration (<!DOCTYPE …>), "
       "a comment or a CDATA section begins with \"<!\"."},
      {"<!doctype a><a/>",
       "Line 1: \"<!doctype\" is no markup XML knows here; only a document type declaration "
       "(<!DOCTYPE …>), a comment or a CDATA section begins with \"<!\"."},
      {"<a/><!DOCTYPE a>", "Line 1: a document type declaration may stand only once, before the root element."},
      {"<!DOCTYPE a><!DOCTYPE a><a/>",
       "Line 1: a document type declaration may stand only once, before the root element."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const Verdict verdict = Judge(c.text);
    EXPECT_EQ(verdict.error, "");
    EXPECT_EQ(verdict.rule, c.rule);
  }
}

TEST(XmlWellFormednessTest, TheXmlDeclarationFollowsItsGrammar) {
  const QString wrong =
      "Line 1: the XML declaration is written <?xml version=\"1.0\"?>, optionally with encoding=\"…\" and "
      "standalone=\"yes\" or \"no\" after the version, in that order.";
  struct Case {
    const char* declaration;
    bool good;
  } cases[] = {
      {"<?xml version=\"1.0\"?>", true},
      {"<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>", true},
      {"<?xml version = \"1.1\"\n encoding=\"iso-8859-1\"?>", true},
      {"<?xml version=\"1.0\" standalone=\"no\"?>", true},
      {"<?xml?>", false},
      {"<?xml encoding=\"UTF-8\"?>", false},
      {"<?xml version=\"2.0\"?>", false},
      {"<?xml version=\"1.\"?>", false},
      {"<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?>", false},
      {"<?xml version=\"1.0\"encoding=\"UTF-8\"?>", false},
      {"<?xml version=\"1.0\" encoding=\"utf 8\"?>", false},
      {"<?xml version=\"1.0\" standalone=\"maybe\"?>", false},
      {"<?xml version=\"1.0\" other=\"x\"?>", false},
      {"<?xml version=\"1.0\" version=\"1.0\"?>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declaration);
    EXPECT_EQ(Judge(QString::fromUtf8(c.declaration) + "<a/>").rule, c.good ? "" : wrong);
  }
}

// Documents near the faults above that keep every rule.
TEST(XmlWellFormednessTest, WellFormedDocumentsPass) {
  const char* documents[] = {
      "<a/>",
      "\n<a/>\n",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<?pi data?>\n<!DOCTYPE a>\n<a/>\n<!-- after -->",
      "<a x = \"1\" y='2' z=\"&lt;&#60;&#x3C;\" w=\"]]>\" v='\"' />",
      "<a>&amp;&lt;&gt;&apos;&quot;&#65;&#x10FFFF;\U0001F600\u00e9</a>",
      "<a><![CDATA[ <not> & markup ]]]></a>",
      "<a></a >",
      "<\u00e9l\u00e8ve xml:lang=\"fr\" a.b-c_d:e=\"1\"/>",
      "<p:a xmlns:p=\"urn:x\"/>",
      "<?xml-stylesheet href=\"a.css\"?><a/>",
      "<?pi?><a/>",
      "<!DOCTYPE a [\n <!ENTITY e \"x\">\n <!ELEMENT a (#PCDATA)>\n <!-- it's -->\n <?pi ?>\n]>\n<a>&e;</a>",
      // An external subset may declare any entity.
      "<!DOCTYPE a SYSTEM \"a.dtd\"><a>&e;</a>",
      "<!DOCTYPE a PUBLIC \"-//X//Y\" 'a.dtd' [ <!ATTLIST a b CDATA #IMPLIED> ]><a b='1'/>",
      "<a>text > more</a>",
  };
  QStringList texts;
  for (const char* document : documents) texts << QString::fromUtf8(document);
  // After a byte-order mark, the XML declaration still stands first.
  texts << QString(QChar(0xFEFF)) + "<?xml version=\"1.0\"?><a/>";
  for (const QString& document : texts) {
    const Verdict verdict = Judge(document);
    EXPECT_EQ(verdict.error, "") << document.toStdString();
    EXPECT_EQ(verdict.rule, "") << document.toStdString();
  }
}

// A document that breaks a rule is laid out all the same, as far as it reads.
TEST(XmlWellFormednessTest, ABrokenRuleStillFormats) {
  const Verdict twoRoots = Judge("<a><b/></a><c x='1' x='2'/>");
  EXPECT_EQ(twoRoots.output, "<a>\n  <b/>\n</a>\n<c x='1' x='2'/>");
  EXPECT_EQ(twoRoots.rule, "Line 1: <c> is a second root element; a document has exactly one.");
  // The formatter's own faults come first and nothing is laid out.
  const Verdict unclosed = Judge("<a x='1' x='2'>");
  EXPECT_EQ(unclosed.output, "");
  EXPECT_EQ(unclosed.error, "<a> opened on line 1 is never closed.");
  EXPECT_EQ(unclosed.rule, "");
  // A later run starts clean.
  XmlFormatter formatter;
  formatter.Format("<a/><b/>", "  ", false, false, false);
  EXPECT_NE(formatter.WellFormedFault(), "");
  formatter.Format("<a/>", "  ", false, false, false);
  EXPECT_EQ(formatter.WellFormedFault(), "");
}

namespace {

// Well-formed seeds with every kind of construct, and mutations of the sort
// a hand edit or a cut makes: a character inserted, dropped or doubled, two
// swapped, a stretch repeated.
class MutatedDocuments {
 public:
  explicit MutatedDocuments(unsigned seed) : mRandom(seed) {}

  QString Next() {
    static const QStringList seeds = {
        "<?xml version=\"1.0\"?>\n<catalog updated=\"2026-10-20\">\n  <book id=\"b1\" lang='en'>\n"
        "    <title>Mossglint &amp; friends</title>\n    <price currency=\"USD\">19.99</price>\n"
        "    <note><![CDATA[a < b & c]]></note>\n  </book>\n  <!-- more -->\n  <empty/>\n</catalog>\n",
        "<!DOCTYPE r [\n  <!ENTITY e \"x\">\n  <!ELEMENT r ANY>\n]>\n<r a='1' b=\"&#65;\">&e;<p>t&#x263A;</p></r>",
        "<?pi data?><root xmlns:x=\"urn:x\"><x:item x:key=\"k\">caf\u00e9 \U0001F600</x:item><i/><i/></root>",
        "<a><b c=\"d\"><e>f</e></b><g h='i'>j &lt; k</g></a>",
        "<html><body><p class=\"x\">Hello <b>world</b>!</p><br/></body></html>",
    };
    static const QStringList inserts = {
        "<",        ">",      "&",  "\"",  "'",   "=",    "/",        "!",      "?",
        "-",        "]",      ";",  "#",   " ",   "x",    "1",        "\u0001", "\u00a0",
        " y=\"1\"", "&amp;",  "--", "]]>", "<a>", "</a>", "<!-- -->", "<?x?>",  "<![CDATA[z]]>",
        ":",        "\u00e9", "\n"};
    QString text = seeds[Below(int(seeds.size()))];
    for (int k = 1 + Below(2); k > 0; --k) {
      const int at = Below(int(text.size()) + 1);
      switch (Below(5)) {
        case 0:
        case 1:
          text.insert(at, inserts[Below(int(inserts.size()))]);
          break;
        case 2:
          if (at < text.size()) text.remove(at, 1);
          break;
        case 3:
          if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
          break;
        default:
          text.insert(at, text.mid(Below(int(text.size())), 1 + Below(12)));
          break;
      }
    }
    return text;
  }

 private:
  int Below(int n) { return int(mRandom() % unsigned(n)); }
  std::mt19937 mRandom;
};

}  // namespace

// xmllint's verdict beside the formatter's on two thousand mutated
// documents. One difference is deliberate: the declarations of a document
// type's internal subset are not checked (only its entities are read), so a
// document whose subset a mutation touched may be accepted where xmllint
// refuses it; those are counted apart. Surrogates split by a mutation are
// left out: they are no text a file could hold.
TEST(XmlWellFormednessTest, AgreesWithXmllint) {
  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
  const QString subset = "<!DOCTYPE r [\n  <!ENTITY e \"x\">\n  <!ELEMENT r ANY>\n]>";
  QTemporaryDir dir;
  MutatedDocuments documents(20261215);
  QStringList texts;
  QStringList paths;
  while (texts.size() < 2000) {
    const QString text = documents.Next();
    if (QString::fromUtf8(text.toUtf8()) != text) continue;
    const QString path = dir.filePath(QString::number(texts.size()) + ".xml");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    texts.append(text);
    paths.append(path);
  }
  // One run for all: a file is refused when xmllint reports a parser error
  // for it (a namespace error leaves its verdict alone, as it leaves the
  // exit status of a run on that file alone).
  QProcess lint;
  lint.start(xmllint, QStringList{"--noout"} + paths);
  ASSERT_TRUE(lint.waitForFinished(300000));
  const QString report = QString::fromUtf8(lint.readAllStandardError());
  QSet<QString> refused;
  static const QRegularExpression error(QStringLiteral("^(.*\\.xml):\\d+: parser error"),
                                        QRegularExpression::MultilineOption);
  for (auto match = error.globalMatch(report); match.hasNext();) refused.insert(match.next().captured(1));

  int agree = 0, subsetTouched = 0, subsetAgree = 0, lintRefuses = 0, formerlyWellFormed = 0;
  QStringList differences;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const bool lintGood = !refused.contains(paths[i]);
    lintRefuses += !lintGood;
    const Verdict verdict = Judge(texts[i]);
    // Before these rules, everything the formatter could lay out was called
    // well-formed.
    formerlyWellFormed += !lintGood && verdict.error.isEmpty();
    const bool same = WellFormed(texts[i]) == lintGood;
    if (texts[i].contains("<!DOCTYPE") && !texts[i].contains(subset)) {
      ++subsetTouched;
      subsetAgree += same;
      continue;
    }
    if (same) {
      ++agree;
    } else if (differences.size() < 20) {
      differences.append((lintGood ? "xmllint accepts, we say: " + verdict.error + verdict.rule
                                   : QStringLiteral("xmllint refuses, we accept")) +
                         "\n" + texts[i]);
    }
  }
  std::printf(
      "xmllint refuses %d of %lld documents (%d of them laid out and formerly called well-formed); "
      "verdicts agree on %d of %lld with an untouched subset and %d of %d with a touched one\n",
      lintRefuses, static_cast<long long>(texts.size()), formerlyWellFormed, agree,
      static_cast<long long>(texts.size() - subsetTouched), subsetAgree, subsetTouched);
  EXPECT_EQ(agree, texts.size() - subsetTouched) << differences.join("\n---\n").toStdString();
  EXPECT_LT(subsetTouched, texts.size() / 5);
}
