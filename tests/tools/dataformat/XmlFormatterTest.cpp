/*
 * Checks the XML scanner, the nesting check and the formatter, first on small tables of input and
 * expected text and then on random documents. Format is compared with a second layout that works
 * on the finished token list from Tokenize and Validate, so the two have to agree on both output
 * and messages. Other tests read the output back with Qt's XML reader to see that the tree is
 * unchanged. The rest cover the limit on indentation depth and cancelling. A formatter keeps the
 * message of its latest run, which is why most cases create a new one.
 */
#include "tools/dataformat/XmlFormatter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <random>

namespace {

using Kind = XmlTokenKind;

// Also expects an empty error message, so each layout comparison proves that the input was
// accepted. The order of the options differs from that of Format, where minify comes before
// onePerLine.
QString Pretty(const QString& text, bool onePerLine = false, bool removeComments = false, const QString& unit = "  ") {
  XmlFormatter formatter;
  const QString out = formatter.Format(text, unit, false, onePerLine, removeComments);
  EXPECT_EQ(formatter.ErrorMessage(), "") << text.toStdString();
  return out;
}

QString Minify(const QString& text, bool onePerLine = false) {
  XmlFormatter formatter;
  const QString out = formatter.Format(text, "  ", true, onePerLine, false);
  EXPECT_EQ(formatter.ErrorMessage(), "") << text.toStdString();
  return out;
}

// Checks that a failed run returns no partial text before handing back its message.
QString FaultOf(const QString& text) {
  XmlFormatter formatter;
  EXPECT_EQ(formatter.Format(text, "  ", false, false, false), "") << text.toStdString();
  return formatter.ErrorMessage();
}

// The elements, attributes and non-blank text of a document as a reader of
// XML sees them, one entry per event.
QStringList TreeOf(const QString& xml) {
  // An empty tag is reported by the reader as a start followed by an end, so "<a/>" and "<a></a>"
  // give the same events. Comments, declarations and instructions fall to the default branch and
  // are not compared.
  QXmlStreamReader reader(xml);
  QStringList events;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        QString start = "<" + reader.name().toString();
        for (const QXmlStreamAttribute& attribute : reader.attributes())
          start += " " + attribute.qualifiedName().toString() + "=" + attribute.value().toString();
        events << start;
        break;
      }
      case QXmlStreamReader::EndElement:
        events << "</" + reader.name().toString();
        break;
      case QXmlStreamReader::Characters:
        // Formatting may add blank runs and change the white space inside text, so blank runs are
        // dropped and the others are reduced to single spaces before they are compared.
        if (!reader.isWhitespace()) events << reader.text().toString().simplified();
        break;
      default:
        break;
    }
  }
  // Malformed output fails here too, so the comparison also checks that what was written can be
  // parsed.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml.toStdString();
  return events;
}

// The layout rules stated over the whole token list, item by item, as a
// reference for the formatter, which writes each piece as soon as it has
// read the two after it.
class ReferenceLayout {
 public:
  ReferenceLayout(const QList<XmlToken>& tokens, QString unit, bool minify, bool onePerLine, bool removeComments)
      : t(tokens), mUnit(unit), mMinify(minify), mOnePerLine(onePerLine), mRemoveComments(removeComments) {}

  // Walks the tokens once. It expects a list that has passed Validate, since the end tags undo the
  // depth and the preserve stack that their start tags set up.
  QString Run() {
    for (qsizetype i = 0; i < t.size(); ++i) {
      switch (t[i].Kind) {
        case Kind::Text:
          if (Preserving()) {
            Item(t[i].Text);
          } else {
            // A space at the edge of a run is kept only where the run meets something other than
            // its own element's tag. In "<p>Hello <b>" the run follows a start tag and precedes
            // another, so it loses a leading space but keeps the trailing one. An end tag before
            // the run counts as a neighbour, and so does a comment, even one that is being
            // removed.
            const bool before = i > 0 && t[i - 1].Kind != Kind::StartTag;
            const bool after = i + 1 < t.size() && t[i + 1].Kind != Kind::EndTag;
            const QString text = Collapse(t[i].Text, before, after);
            if (!text.isEmpty()) Item(text);
          }
          break;
        case Kind::Comment:
          if (!mRemoveComments) Item(t[i].Text);
          break;
        case Kind::CData:
        case Kind::Instruction:
        case Kind::Declaration:
          Item(t[i].Text);
          break;
        case Kind::EmptyTag:
          // Attributes are not split inside a preserved element, where an added line break would
          // change the content.
          Item(Tag(t[i], "/>", mOnePerLine && !mMinify && mOneLine == 0));
          break;
        case Kind::EndTag:
          // Elements that Start writes whole skip their end tag, so an end tag that gets here
          // belongs to an element that pushed an entry.
          if (!mPreserve.isEmpty()) mPreserve.pop_back();
          if (mOneLine > 0) {
            mLine += "</" + t[i].Name + ">";
            // The count has to drop before Item is called. While it is above zero Item appends to
            // the line being built, and only at zero does it store the finished line as an item.
            // The exchange leaves the line empty for the next preserved element.
            if (--mOneLine == 0) Item(std::exchange(mLine, QString()));
          } else {
            // The depth goes down first so that the end tag lines up with its start tag.
            --mDepth;
            Item("</" + t[i].Name + ">");
          }
          break;
        case Kind::StartTag:
          // Start returns the index of the last token it used, and the loop's own increment moves
          // on from there.
          i = Start(i);
          break;
      }
    }
    return mItems.join(mMinify ? "" : "\n");
  }

 private:
  // The innermost open element decides; outside every element white space is not preserved.
  bool Preserving() const { return !mPreserve.isEmpty() && mPreserve.back(); }

  // Inside a preserved element the text joins the current line without indentation; elsewhere it
  // becomes an item of its own at the current depth.
  void Item(const QString& text) {
    if (mOneLine > 0) {
      mLine += text;
    } else {
      mItems << (mMinify ? text : mUnit.repeated(mDepth) + text);
    }
  }

  // Only space, tab, CR and LF count: a no-break space is text.
  static QString Collapse(const QString& text, bool keepLeading, bool keepTrailing) {
    static const QRegularExpression spaces("[ \t\r\n]+");
    const QStringList words = text.split(spaces, Qt::SkipEmptyParts);
    // Blank text gives an empty result, which the callers take as nothing to write. Past this
    // point the text has at least one character, as front and back require.
    if (words.isEmpty()) return {};
    const auto space = [](QChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // For " a  b " this gives " a b " with both edges kept and "a b" with neither.
    return (keepLeading && space(text.front()) ? " " : "") + words.join(' ') +
           (keepTrailing && space(text.back()) ? " " : "");
  }

  QString Tag(const XmlToken& token, const QString& closer, bool onePerLine) const {
    QString text = "<" + token.Name;
    // A single attribute stays beside the name; splitting starts at two, with each attribute one
    // level deeper than the tag.
    const bool split = onePerLine && token.AttrList.size() >= 2;
    for (const QString& attribute : token.AttrList)
      text += (split ? "\n" + mUnit.repeated(mDepth + 1) : " ") + attribute;
    // Without this space "<a b/ >" would be written as "<a b/>" and read back as an empty tag,
    // leaving its end tag without a partner.
    if (closer == ">" && text.endsWith('/')) text += ' ';
    return text + closer;
  }

  // Handles a start tag in one of three ways: as part of a preserved line, as a whole element on
  // one line together with its end tag, or as a tag that opens a new level. Only the first and
  // last push a preserve entry, and both leave the end tag to Run.
  qsizetype Start(qsizetype i) {
    // Holds -1 while no usable xml:space has been seen, 0 for "default" and 1 for "preserve". The
    // first usable value wins, and any other value is passed over as if it were absent.
    int space = -1;
    for (const QString& attribute : t[i].AttrList) {
      QString value = attribute.section('=', 1);
      // The second test is needed because section returns the whole string when there is no "=",
      // so a bare xml:space would match the name.
      if (attribute.section('=', 0, 0) != "xml:space" || !attribute.contains('=')) continue;
      // The length check keeps an empty value from being indexed and a single quote character from
      // counting as both ends.
      if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.mid(1, value.size() - 2);
      if (value == "preserve" || value == "default") {
        space = value == "preserve";
        break;
      }
    }
    const bool preserve = space < 0 ? Preserving() : space == 1;
    // Once a preserved line has begun, every element inside it joins that line, even one that
    // switches back to "default", because a line break there would change the parent's text.
    // Minifying adds no breaks, so it does not need this mode.
    if (mOneLine > 0 || (preserve && !mMinify)) {
      if (mOneLine++ == 0) mLine.clear();
      mPreserve << preserve;
      mLine += Tag(t[i], ">", false);
      return i;
    }
    const auto end = [&](qsizetype at) { return at < t.size() && t[at].Kind == Kind::EndTag; };
    // An element with nothing inside is one item, so its end tag is used up here and no level
    // opens.
    if (!preserve && end(i + 1)) {
      Item(Tag(t[i], ">", mOnePerLine && !mMinify) + "</" + t[i + 1].Name + ">");
      return i + 1;
    }
    // Text stays beside its tags only if it is the element's sole content, has no line feed and
    // the attributes are not split. So "<a>t</a>" is one line, but with two attributes on lines of
    // their own the text moves to a line below.
    if (!preserve && i + 1 < t.size() && t[i + 1].Kind == Kind::Text && end(i + 2) && !t[i + 1].Text.contains('\n') &&
        !(mOnePerLine && !mMinify && t[i].AttrList.size() >= 2)) {
      const QString text = Collapse(t[i + 1].Text, false, false);
      // Blank content falls through to the general case, where the text vanishes and the tags land
      // on two lines: "<a> </a>" becomes "<a>", a line feed and "</a>".
      if (!text.isEmpty()) {
        Item(Tag(t[i], ">", false) + text + "</" + t[i + 2].Name + ">");
        return i + 2;
      }
    }
    // The tag is written before the depth goes up, so it stands at its parent's content level and
    // its own content one level further in.
    Item(Tag(t[i], ">", mOnePerLine && !mMinify));
    mPreserve << preserve;
    ++mDepth;
    return i;
  }

  // This is a reference, so the token list has to outlive the layout object.
  const QList<XmlToken>& t;
  const QString mUnit;
  const bool mMinify, mOnePerLine, mRemoveComments;
  QStringList mItems;
  qint64 mDepth = 0;
  // Has one entry for each open element that was not written whole, with the inherited or declared
  // setting already worked out.
  QList<bool> mPreserve;
  // Counts the open elements on the preserved line being built; zero means that no such line is in
  // progress.
  int mOneLine = 0;
  QString mLine;
};

// Mostly well-nested documents with every kind of construct, white space of
// every sort, xml:space switches and a few faults.
class RandomDocument {
 public:
  explicit RandomDocument(unsigned seed) : mRandom(seed) {}

  QString Next() {
    // Three of the five choices are empty, so most documents start straight with content.
    QString text = Pick({"", "", "", "<?xml version='1.0'?>", "\uFEFF<!DOCTYPE r [<!-- ' -->]>"});
    const int count = 1 + Below(3);
    for (int i = 0; i < count; ++i) text += Element(0) + Pick({"", "", "\n", " "});
    // Now and then a stray construct or a cut makes a fault.
    if (Below(8) == 0) text.insert(Below(int(text.size()) + 1), Pick({"<", "</x>", "<a>", "<!--", "< b>", ">"}));
    // The cut can fall anywhere from the start to the very end, so it may empty the document or
    // leave it unchanged.
    if (Below(12) == 0) text.truncate(Below(int(text.size()) + 1));
    return text;
  }

 private:
  // Gives a number from 0 to n - 1, so n must be above zero.
  int Below(int n) { return int(mRandom() % unsigned(n)); }
  QString Pick(const QStringList& from) { return from[Below(int(from.size()))]; }

  // Joins up to three pieces and may return an empty string. None of them contains "<", so the
  // text cannot open a tag by accident.
  QString Text() {
    QString text;
    for (int i = Below(4); i > 0; --i)
      text += Pick({"hi", "a  b", " ", "\n", "\r\n", "\r", "\t", "&amp;", "\u00a0", "\U0001F600", "x > y", "one\ntwo"});
    return text;
  }

  // All five strings are built before one is picked, so each call draws for the four Text calls
  // whatever the choice. The pieces cannot form the closing marks of a comment, CDATA section or
  // instruction, so these end where intended.
  QString Other() {
    return Pick({"<!--" + Text() + "-->", "<![CDATA[" + Text() + "]]>", "<?pi " + Text() + "?>", "<!x>", Text()});
  }

  // The depth test ends the recursion: below the fourth level there is only text or another leaf
  // construct. That also keeps these documents far from the indentation limit, which the reference
  // layout does not model.
  QString Element(int depth) {
    if (depth > 3 || Below(4) == 0) return Other();
    const QString name = Pick({"a", "b", "pre", "x:y"});
    QString start = "<" + name;
    // Up to three attributes are drawn with repeats, so a tag can carry several xml:space
    // settings, some of them with a value that does not count. A value ending in "/" can stand
    // right before the closing ">".
    for (int i = Below(4); i > 0; --i)
      start += Pick({" ", "\n  ", "  "}) + Pick({"x='1'", "y = \"2\"", "checked", "z=", "w=v/", "xml:space='preserve'",
                                                 "xml:space=\"default\"", "xml:space=other"});
    if (Below(6) == 0) return start + Pick({"/>", " />"});
    QString body;
    // Two out of three children are elements or other constructs and the rest are text. No
    // children at all gives an empty element.
    for (int i = Below(4); i > 0; --i) body += Below(3) ? Element(depth + 1) : Text();
    return start + Pick({">", " >", "\n>"}) + body + "</" + name + Pick({">", " >"});
  }

  std::mt19937 mRandom;
};

}  // namespace

TEST(XmlTokenizerTest, KindsLinesNamesAndAttributes) {
  XmlFormatter formatter;
  const QList<XmlToken> tokens = formatter.Tokenize("<?xml version='1.0'?>\n<a x='1'>hi<b/></a>");
  EXPECT_EQ(formatter.ErrorMessage(), "");
  ASSERT_EQ(tokens.size(), 6);
  struct Expected {
    Kind kind;
    qint64 line;
    QString name;
    QString text;
    QStringList attributes;
  } expected[] = {
      {Kind::Instruction, 1, "", "<?xml version='1.0'?>", {}},
      {Kind::Text, 1, "", "\n", {}},
      {Kind::StartTag, 2, "a", "", {"x='1'"}},
      {Kind::Text, 2, "", "hi", {}},
      {Kind::EmptyTag, 2, "b", "", {}},
      {Kind::EndTag, 2, "a", "", {}},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tokens[i].Kind, expected[i].kind);
    EXPECT_EQ(tokens[i].Line, expected[i].line);
    EXPECT_EQ(tokens[i].Name, expected[i].name);
    EXPECT_EQ(tokens[i].Text, expected[i].text);
    EXPECT_EQ(tokens[i].AttrList, expected[i].attributes);
  }
}

// Spaces around "=" are removed, while quotes and entities stay as written. A ">" inside a quoted
// value does not end the tag. Everything in an end tag up to the ">" is its name apart from the
// outer spaces, so "</a x>" is named "a x" and later fails to match "<a>".
TEST(XmlTokenizerTest, SingleConstructs) {
  struct Case {
    QString text;
    Kind kind;
    QString name;
    QStringList attributes;
  } cases[] = {
      {"<a href = 'x'  id=y checked>", Kind::StartTag, "a", {"href='x'", "id=y", "checked"}},
      {"<br/>", Kind::EmptyTag, "br", {}},
      {"<br />", Kind::EmptyTag, "br", {}},
      {"<img src='a.png'/>", Kind::EmptyTag, "img", {"src='a.png'"}},
      {"</ a >", Kind::EndTag, "a", {}},
      {"</a x>", Kind::EndTag, "a x", {}},
      {"<a title='x>y'>", Kind::StartTag, "a", {"title='x>y'"}},
      {"<a t=\"it's\" u='say \"hi\"'>", Kind::StartTag, "a", {"t=\"it's\"", "u='say \"hi\"'"}},
      {"<a x=>", Kind::StartTag, "a", {"x="}},
      {"<a\nx='1'>", Kind::StartTag, "a", {"x='1'"}},
      {"<a v='&amp; x'>", Kind::StartTag, "a", {"v='&amp; x'"}},
      {"<!DOCTYPE note [ <!ELEMENT note (#PCDATA)> ]>", Kind::Declaration, "", {}},
      {"<!DOCTYPE html>", Kind::Declaration, "", {}},
      {"<?xml version='1.0'?>", Kind::Instruction, "", {}},
      {"<!-- a -- b -->", Kind::Comment, "", {}},
      {"<!---->", Kind::Comment, "", {}},
      {"<![cdata[x]]>", Kind::CData, "", {}},
      {"<![CDATA[]]>", Kind::CData, "", {}},
      {"a > b", Kind::Text, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    XmlFormatter formatter;
    const QList<XmlToken> tokens = formatter.Tokenize(c.text);
    EXPECT_EQ(formatter.ErrorMessage(), "");
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].Kind, c.kind);
    EXPECT_EQ(tokens[0].Name, c.name);
    EXPECT_EQ(tokens[0].AttrList, c.attributes);
    // Everything but a tag keeps its characters exactly.
    const bool tag = c.kind == Kind::StartTag || c.kind == Kind::EndTag || c.kind == Kind::EmptyTag;
    EXPECT_EQ(tokens[0].Text, tag ? QString() : c.text);
  }
}

// Tokenize alone does not count a lone CR as a line end. Format turns CR into LF before it scans,
// which is why its messages count such lines.
TEST(XmlTokenizerTest, LinesCountLineFeedsOnly) {
  struct Case {
    QString text;
    qint64 line;
  } cases[] = {
      {"\n\n<a/>", 3},         {"\r\n\r\n<a/>", 3},
      {"\r\r<a/>", 1},         {"<a\nx='1'><b/>", 2},  // the LF inside the first tag counts for the next
      {"<!--\n\n-->x<b/>", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    XmlFormatter formatter;
    const QList<XmlToken> tokens = formatter.Tokenize(c.text);
    ASSERT_FALSE(tokens.isEmpty());
    EXPECT_EQ(tokens.back().Line, c.line);
  }
}

TEST(XmlTokenizerTest, EmptyAndPlainText) {
  XmlFormatter formatter;
  EXPECT_TRUE(formatter.Tokenize("").isEmpty());
  const QList<XmlToken> tokens = formatter.Tokenize("just\ntext");
  ASSERT_EQ(tokens.size(), 1);
  EXPECT_EQ(tokens[0].Text, "just\ntext");
  EXPECT_EQ(formatter.ErrorMessage(), "");
}

// The opening marks cannot double as the closing ones: "<!-->" and "<?>" are unclosed, while
// "<!---->" is a whole comment. A "<" followed by a space is a tag without a name and not text, so
// "a < b > c" fails after one text token.
TEST(XmlTokenizerTest, FaultsStopAtTheFirstAndKeepEarlierTokens) {
  const QString never = ": a tag, comment or section that starts here is never closed.";
  const QString noName = ": a tag has no name.";
  struct Case {
    QString text;
    QString message;
    qsizetype tokensBefore;
  } cases[] = {
      {"<a <b>", "Line 1" + never, 0},
      {"x<", "Line 1" + never, 1},
      {"a < b > c", "Line 1" + noName, 1},
      {"<>", "Line 1" + noName, 0},
      {"< a>", "Line 1" + noName, 0},
      {"</>", "Line 1" + noName, 0},
      {"<!-->", "Line 1" + never, 0},
      {"<?>", "Line 1" + never, 0},
      {"<a/>\n\n\n<!-- open\n<b/>-->", "", 3},  // closed after all: one comment
      {"<a/>\n\n\n<!-- open\n<b/>", "Line 4" + never, 2},
      {"<a x='1>", "Line 1" + never, 0},
      {"<![CDATA[x", "Line 1" + never, 0},
      {"<!DOCTYPE a [ <!ENTITY x 'y'>", "Line 1" + never, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    XmlFormatter formatter;
    const QList<XmlToken> tokens = formatter.Tokenize(c.text);
    EXPECT_EQ(formatter.ErrorMessage(), c.message);
    EXPECT_EQ(tokens.size(), c.tokensBefore);
  }
}

// Names are compared with their case, and the first mismatch ends the check. The message gives the
// line of the open element as well as the line of the tag that does not fit it.
TEST(XmlNestingTest, Faults) {
  struct Case {
    QString text;
    QString message;
  } cases[] = {
      {"<a></A>", "Line 1: expected </a> (opened on line 1) but found </A>."},
      {"<a><b></a></b>", "Line 1: expected </b> (opened on line 1) but found </a>."},
      {"</a>", "Line 1: found </a> with no matching start tag."},
      {"<a></a></a>", "Line 1: found </a> with no matching start tag."},
      {"<a>\n<b>", "<b> opened on line 2 is never closed."},
      {"<a>\n</a x>", "Line 2: expected </a> (opened on line 1) but found </a x>."},
      // A name that looks like a placeholder is written as it stands.
      {"<%1></%2>", "Line 1: expected </%1> (opened on line 1) but found </%2>."},
  };
  for (const Case& c : cases) EXPECT_EQ(FaultOf(c.text), c.message) << c.text.toStdString();
}

// The whole text is read before a nesting fault is reported: a construct
// that is never closed, even after the nesting fault, is the fault shown.
TEST(XmlNestingTest, AnUnclosedConstructAnywhereComesFirst) {
  const QString never = ": a tag, comment or section that starts here is never closed.";
  struct Case {
    QString text;
    QString message;
  } cases[] = {
      {"</a><b", "Line 1" + never},
      {"<a></b>\n<!-- open", "Line 2" + never},
      {"<a><b></a>\n<c", "Line 2" + never},
      {"<a></b>\n<c/>", "Line 1: expected </a> (opened on line 1) but found </b>."},
      {"<a>x</b>", "Line 1: expected </a> (opened on line 1) but found </b>."},
      {"<a>x", "<a> opened on line 1 is never closed."},
  };
  for (const Case& c : cases) EXPECT_EQ(FaultOf(c.text), c.message) << c.text.toStdString();
}

TEST(XmlNestingTest, Passes) {
  // Neither a single root nor any element at all is required: several roots, plain text and text
  // around elements all pass. Spaces after the name in an end tag do not affect the match.
  for (const QString& text : QStringList{"<a><b/></a>", "<a/><b/>", "hello", "text<a></a>more", "<a>\n</a >"}) {
    XmlFormatter formatter;
    EXPECT_TRUE(formatter.Validate(formatter.Tokenize(text))) << text.toStdString();
    EXPECT_EQ(formatter.ErrorMessage(), "");
  }
}

// In the case with " tail" after "</b>" the expected line starts with three spaces: two are
// indentation and the third is the kept edge of the run.
TEST(XmlFormatterTest, PrettyPrint) {
  struct Case {
    QString text;
    QString expected;
  } cases[] = {
      {"<a><b>x</b><c/></a>", "<a>\n  <b>x</b>\n  <c/>\n</a>"},
      {"<a></a>", "<a></a>"},
      {"<a> </a>", "<a>\n</a>"},
      {"<a>\n  hi\n</a>", "<a>\n  hi\n</a>"},
      {"<?xml version='1.0'?><!DOCTYPE a><a/>", "<?xml version='1.0'?>\n<!DOCTYPE a>\n<a/>"},
      {"hi<a/>", "hi\n<a/>"},
      {"<a   x = '1'   y=2 >t</a>", "<a x='1' y=2>t</a>"},
      {"<a><![CDATA[one\ntwo]]></a>", "<a>\n  <![CDATA[one\ntwo]]>\n</a>"},
      {"<a><!-- c --></a>", "<a>\n  <!-- c -->\n</a>"},
      {"<a>&amp;&#10;</a>", "<a>&amp;&#10;</a>"},
      {"<a><b><c>deep</c></b></a>", "<a>\n  <b>\n    <c>deep</c>\n  </b>\n</a>"},
      // White space at the edge of a run that meets other content stays as
      // one space; at the element's own tags it goes.
      {"<p>Hello <b>world</b>!</p>", "<p>\n  Hello \n  <b>world</b>\n  !\n</p>"},
      {"<p> a  b <i/> </p>", "<p>\n  a b \n  <i/>\n</p>"},
      // A start tag ending in "/" before a space stays a start tag.
      {"<a b/ ></a>", "<a b/ ></a>"},
      {"<a/ ><b/></a/ >", "<a/ >\n  <b/>\n</a/>"},
      // The run after an element written on one line still meets a
      // neighbour: its leading space stays.
      {"<p><b>x</b> tail</p>", "<p>\n  <b>x</b>\n   tail\n</p>"},
      {"<p><i></i> after <br/></p>", "<p>\n  <i></i>\n   after \n  <br/>\n</p>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pretty(c.text), c.expected) << c.text.toStdString();
}

TEST(XmlFormatterTest, LineEndsAreReadAsLineFeeds) {
  // Typed text has CR line ends; they must format and report like LF.
  EXPECT_EQ(Pretty("<a>\r  hi\r</a>"), "<a>\n  hi\n</a>");
  EXPECT_EQ(Pretty("<a>\r\n  hi\r\n</a>"), "<a>\n  hi\n</a>");
  EXPECT_EQ(FaultOf("<a>\r<b>\r</a>"), "Line 3: expected </b> (opened on line 2) but found </a>.");
}

// Quotes, brackets and ">" inside a comment or instruction of the subset are plain characters. If
// the apostrophe in "it's" opened a quoted value, the scanner would run past the end of the
// declaration.
TEST(XmlFormatterTest, DoctypeSubsetCommentsAndInstructionsAreSkipped) {
  const QStringList documents = {
      "<!DOCTYPE a [<!-- it's -->]><a/>",
      "<!DOCTYPE a [<?pi don't \"stop\"?>]><a/>",
      "<!DOCTYPE a [<!ELEMENT a EMPTY><!-- ] > ' \" --><!ATTLIST a b CDATA 'x>y'>]><a/>",
  };
  for (const QString& document : documents) {
    // The expected text is the declaration up to the first "]>", unchanged, then the element. This
    // works because the bracket inside the comment is followed by a space, so the first "]>" is
    // the real end.
    EXPECT_EQ(Pretty(document), document.left(document.indexOf("]>") + 2) + "\n<a/>");
  }
  EXPECT_EQ(FaultOf("<!DOCTYPE a [<!-- open ]><a/>"),
            "Line 1: a tag, comment or section that starts here is never closed.");
  EXPECT_EQ(FaultOf("<!DOCTYPE a [<?pi ]><a/>"), "Line 1: a tag, comment or section that starts here is never closed.");
}

// A byte-order mark before the document is skipped.
TEST(XmlFormatterTest, ByteOrderMark) {
  const QString bom(QChar(0xFEFF));
  EXPECT_EQ(Pretty(bom + "<?xml version=\"1.0\"?><a><b/></a>"), "<?xml version=\"1.0\"?>\n<a>\n  <b/>\n</a>");
  EXPECT_EQ(Minify(bom + "<a>\n  <b/>\n</a>"), "<a><b/></a>");
}

// Splitting needs at least two attributes and is ignored when minifying. An element whose only
// content is a removed comment still takes two lines, because it was not empty when it was read.
TEST(XmlFormatterTest, Options) {
  EXPECT_EQ(Pretty("<a x='1' y='2'>t</a>", true), "<a\n  x='1'\n  y='2'>\n  t\n</a>");
  EXPECT_EQ(Pretty("<a x='1'>t</a>", true), "<a x='1'>t</a>");
  EXPECT_EQ(Pretty("<a x='1' y='2'></a>", true), "<a\n  x='1'\n  y='2'></a>");
  EXPECT_EQ(Minify("<a x='1' y='2'></a>", true), "<a x='1' y='2'></a>");
  EXPECT_EQ(Pretty("<!-- c --><a/>", false, true), "<a/>");
  EXPECT_EQ(Pretty("<!-- c --><a/>"), "<!-- c -->\n<a/>");
  EXPECT_EQ(Pretty("<a><!-- c --></a>", false, true), "<a>\n</a>");
  EXPECT_EQ(Pretty("<a><b x='1' y='2'/></a>", true, false, "\t"), "<a>\n\t<b\n\t\tx='1'\n\t\ty='2'/>\n</a>");
  EXPECT_EQ(Pretty("<a><b><c x='1' y='2'/></b></a>", true, false, "\t"),
            "<a>\n\t<b>\n\t\t<c\n\t\t\tx='1'\n\t\t\ty='2'/>\n\t</b>\n</a>");
}

// White space between tags goes completely, but a space between text and an element is content and
// stays. CDATA keeps its line feeds and spaces.
TEST(XmlFormatterTest, Minify) {
  struct Case {
    QString text;
    QString expected;
  } cases[] = {
      {"<p>Hello <b>world</b>!</p>", "<p>Hello <b>world</b>!</p>"},
      {"<?xml version='1.0'?>\n<a>\n  <b>x</b>\n  <!-- keep -->\n</a>\n",
       "<?xml version='1.0'?><a><b>x</b><!-- keep --></a>"},
      {"<a>\n  one\n  two\n</a>", "<a>one two</a>"},
      {"<a><![CDATA[ x\n y ]]></a>", "<a><![CDATA[ x\n y ]]></a>"},
      {"<br  />", "<br/>"},
      {"<p><b>x</b> tail</p>", "<p><b>x</b> tail</p>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Minify(c.text), c.expected) << c.text.toStdString();
}

TEST(XmlFormatterTest, PreservedSpaceIsLeftAsWritten) {
  const QString pre = "<doc><pre xml:space=\"preserve\">  two  spaces\n  <b> x </b>\n</pre><p>  a  </p></doc>";
  EXPECT_EQ(Pretty(pre),
            "<doc>\n  <pre xml:space=\"preserve\">  two  spaces\n  <b> x </b>\n</pre>\n  <p>a</p>\n</doc>");
  EXPECT_EQ(Minify(pre), "<doc><pre xml:space=\"preserve\">  two  spaces\n  <b> x </b>\n</pre><p>a</p></doc>");
  // A child may switch it off again; the parent's own text stays kept.
  const QString nested = "<t xml:space='preserve'> a <d xml:space='default'>  b  c  </d> </t>";
  // The inner text is reduced to "b c" under "default", yet the inner element stays on the
  // parent's line, since a break around it would alter preserved text.
  EXPECT_EQ(Pretty(nested), "<t xml:space='preserve'> a <d xml:space='default'>b c</d> </t>");
  EXPECT_EQ(Minify(nested), "<t xml:space='preserve'> a <d xml:space='default'>b c</d> </t>");
  EXPECT_EQ(Pretty("<t xml:space='preserve'></t>"), "<t xml:space='preserve'></t>");
}

// One formatter is used for both runs to show that a message from a failed run does not carry over
// into the next.
TEST(XmlFormatterTest, FaultsEmptyTheResultAndClearOnTheNextRun) {
  XmlFormatter formatter;
  EXPECT_EQ(formatter.Format("<a>", "  ", false, false, false), "");
  EXPECT_EQ(formatter.ErrorMessage(), "<a> opened on line 1 is never closed.");
  EXPECT_EQ(formatter.Format("<a/>", "  ", false, false, false), "<a/>");
  EXPECT_EQ(formatter.ErrorMessage(), "");
}

// The written documents are still well-formed and hold the same tree.
TEST(XmlFormatterTest, OutputKeepsTheDocument) {
  const QString documents[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- Sample catalog --><catalog updated=\"2026-10-20\">"
      "<book id=\"b1\" lang=\"en\"><title>Mossglint Guide</title><author>Odalie</author>"
      "<price currency=\"USD\">19.99</price><description><![CDATA[Handy for <developers> & testers]]>"
      "</description></book><book id=\"b2\"><title>Empty example</title><tags/><notes></notes></book></catalog>",
      "<!DOCTYPE r [ <!ENTITY e \"x\"> ]>\n<r>\n  <p a='1'\n     b=\"2\">mixed <i>text</i> and &amp; more</p>\n"
      "  <?pi data?>\n</r>",
  };
  // The outside check is optional: where xmllint is not installed, the comparison of trees is the
  // only one made.
  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  QTemporaryDir dir;
  for (const QString& document : documents) {
    const QStringList tree = TreeOf(document);
    // All four combinations of minifying and splitting attributes have to give the same tree,
    // since neither option may change content.
    for (bool minify : {false, true}) {
      for (bool perLine : {false, true}) {
        XmlFormatter formatter;
        const QString out = formatter.Format(document, "  ", minify, perLine, false);
        ASSERT_EQ(formatter.ErrorMessage(), "");
        EXPECT_EQ(TreeOf(out), tree) << out.toStdString();
        if (xmllint.isEmpty()) continue;
        QFile file(dir.filePath("out.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(out.toUtf8());
        file.close();
        QProcess lint;
        // With this option xmllint prints no document, so its exit code alone tells whether the
        // file parsed.
        lint.start(xmllint, {"--noout", file.fileName()});
        ASSERT_TRUE(lint.waitForFinished(20000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString() << out.toStdString();
      }
    }
  }
}

// The one-pass formatter lays out and reports exactly what the rules give
// over the whole token list.
TEST(XmlFormatterTest, WritesWhatTheWholeTokenListGives) {
  RandomDocument documents(20261214);
  int formatted = 0;
  for (int round = 0; round < 6000; ++round) {
    const QString text = documents.Next();
    // The four low bits of the round number choose the options and the unit, so each of the 16
    // combinations comes up 375 times in 6000 rounds.
    const bool minify = round & 1, onePerLine = round & 2, removeComments = round & 4;
    const QString unit = round & 8 ? "\t" : "  ";

    XmlFormatter reference;
    // Tokenize and Validate are given what Format works on internally: no leading byte-order mark
    // and LF line ends. CR LF has to be replaced before the lone CR, or each pair would become two
    // line feeds and shift the line numbers.
    QString lines = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    lines.replace("\r\n", "\n").replace('\r', '\n');
    const QList<XmlToken> tokens = reference.Tokenize(lines);
    QString expected;
    // Validate runs only after a clean scan, so a scanning fault keeps its message. In either case
    // of failure the expected text stays empty, as it does for Format.
    if (reference.ErrorMessage().isEmpty() && reference.Validate(tokens))
      expected = ReferenceLayout(tokens, unit, minify, onePerLine, removeComments).Run();

    XmlFormatter formatter;
    const QString out = formatter.Format(text, unit, minify, onePerLine, removeComments);
    ASSERT_EQ(formatter.ErrorMessage(), reference.ErrorMessage()) << text.toStdString();
    ASSERT_EQ(out, expected) << text.toStdString() << "\noptions " << (round & 15);
    // Counts the runs that produced text; without the check after the loop the test could pass on
    // documents that nearly all fail.
    formatted += !out.isEmpty();
  }
  // Most documents are well-formed, so the layout is what is compared.
  EXPECT_GT(formatted, 4000);
}

// Pretty-printing indents at most 100 levels; a start tag that would open a
// deeper one stops the run with its own message, while minifying and the
// scanner's own faults are untouched by the limit.
TEST(XmlFormatterTest, NestingDeeperThanTheIndentLimit) {
  // Puts the inner text inside the given number of elements. At depth 100 an inner "<b/>" stands
  // at level 100, the last one allowed; at 101 the innermost "<a>" would have to open level 101.
  const auto nested = [](int depth, const QString& inner) {
    return QString("<a>").repeated(depth) + inner + QString("</a>").repeated(depth);
  };
  const auto tooDeep = [](int line) {
    return QString(
               "Line %1: <a> nests more than 100 levels deep, too deep to indent; Minify writes it without "
               "indentation.")
        .arg(line);
  };
  const QString neverClosed = "Line 1: a tag, comment or section that starts here is never closed.";
  struct Case {
    QString text;
    QString message;
    QString minified;  // the message when minifying
  };
  const Case cases[] = {
      {nested(100, "<b/>"), "", ""},
      // The innermost element stays on its line and opens no level.
      {nested(101, ""), "", ""},
      {nested(101, "x"), "", ""},
      {nested(101, "<b/>"), tooDeep(1), ""},
      {nested(30000, "<b/>"), tooDeep(1), ""},
      // Never closed: the deep level is found long before the end.
      {QString("<a>").repeated(30000), tooDeep(1), "<a> opened on line 1 is never closed."},
      {"<c>\n" + QString("<a>").repeated(101) + "\n<b/>", tooDeep(2), "<a> opened on line 2 is never closed."},
      // The scanner's faults come first, wherever they stand.
      {nested(200, "<b/>") + "<!--", neverClosed, neverClosed},
      {QString("<a>").repeated(200) + "<>", "Line 1: a tag has no name.", "Line 1: a tag has no name."},
      // A nesting fault before the deep level is the first fault.
      {"<c></d>" + nested(200, "<b/>"), "Line 1: expected </c> (opened on line 1) but found </d>.",
       "Line 1: expected </c> (opened on line 1) but found </d>."},
  };
  for (const Case& c : cases) {
    // The limit counts levels and not characters, so both units must give the same message.
    for (const QString& unit : {QString("  "), QString("\t")}) {
      XmlFormatter formatter;
      const QString out = formatter.Format(c.text, unit, false, false, false);
      EXPECT_EQ(formatter.ErrorMessage(), c.message) << c.text.left(60).toStdString();
      EXPECT_EQ(out.isEmpty(), !c.message.isEmpty());
    }
    // Minifying writes no indentation, so a deep document that is otherwise well-formed passes,
    // and one that is never closed gets the ordinary nesting message.
    XmlFormatter minifier;
    minifier.Format(c.text, "  ", true, false, false);
    EXPECT_EQ(minifier.ErrorMessage(), c.minified) << c.text.left(60).toStdString();
  }
}

// Random shapes of nesting around the limit: a run either fails with the
// depth message exactly when some line would stand deeper than 100 levels,
// or writes every line at its level, with no line deeper than the limit and
// the output no more than the limit's indentation per line beyond the input.
TEST(XmlFormatterTest, IndentationOfRandomNestingStaysWithinTheLimit) {
  std::mt19937_64 random(20260965);
  for (int round = 0; round < 300; ++round) {
    // A path of open elements, each with a few siblings of kinds that stay
    // on one line or open levels of their own.
    const int depth = std::uniform_int_distribution<int>(90, 110)(random);
    QString text;
    // Tracks the deepest level at which a child's line stands. A child of the element at a given
    // level stands one level further in, hence the added one.
    int deepest = 0;
    for (int level = 0; level < depth; ++level) {
      text += "<e>";
      if (random() % 3 == 0) {
        text += "<s/>";
        deepest = std::max(deepest, level + 1);
      }
      if (random() % 5 == 0) {
        text += "<t>x</t>";
        deepest = std::max(deepest, level + 1);
      }
    }
    // With a child inside, the innermost element no longer fits on one line, which pushes the
    // deepest line from depth - 1 to depth.
    const bool leaf = random() % 2 == 0;
    if (leaf) {
      text += "<s/>";
      deepest = std::max(deepest, depth);
    }
    text += QString("</e>").repeated(depth);
    // Each element's line stands at its level; with nothing inside, the
    // innermost element is one line and opens no level of its own.
    const int widestLine = std::max(depth - 1, deepest);
    const QString unit = random() % 2 ? "\t" : "    ";

    XmlFormatter formatter;
    const QString out = formatter.Format(text, unit, false, false, false);
    // A depth of 101 with nothing in the innermost element has its widest line at level 100 and
    // passes. With any child there the line would stand at 101 and the run has to fail.
    if (widestLine > XmlFormatter::kMaxIndentDepth) {
      EXPECT_TRUE(formatter.ErrorMessage().contains("nests more than 100 levels deep")) << text.toStdString();
      EXPECT_TRUE(out.isEmpty());
      continue;
    }
    ASSERT_EQ(formatter.ErrorMessage(), "") << text.toStdString();
    qsizetype widest = 0;
    const QStringList lines = out.split('\n');
    for (const QString& line : lines) {
      // Counts whole units at the start of the line. The input has no white space of its own, so
      // all that is counted was added by the formatter.
      qsizetype indent = 0;
      while (line.mid(indent).startsWith(unit)) indent += unit.size();
      widest = std::max(widest, indent / unit.size());
    }
    EXPECT_EQ(widest, widestLine) << text.toStdString();
    // Allows each line the full limit of indentation and one line feed: 101 added characters with
    // tabs and 401 with four spaces.
    EXPECT_LE(out.size(), text.size() + lines.size() * (XmlFormatter::kMaxIndentDepth * unit.size() + 1));
  }
}

TEST(XmlFormatterTest, ACancelledRunStopsWithItsMessage) {
  // The text is long so that the formatter asks at least twice before it is done; a short one
  // could finish before the second call.
  const QString text = QString("<a><b>x</b><c/></a>").repeated(20000);
  int asked = 0;
  XmlFormatter formatter;
  // Answers no the first time and yes the second, so the run stops partway through. The counter is
  // captured by reference and has to live as long as this callback is in use.
  formatter.SetCancel([&asked] { return ++asked == 2; });
  EXPECT_EQ(formatter.Format(text, "  ", false, false, false), "");
  EXPECT_EQ(formatter.ErrorMessage(), "Cancelled.");
  // After a yes the run does not ask again.
  EXPECT_EQ(asked, 2);
  // A run nobody cancels goes to its end.
  formatter.SetCancel([] { return false; });
  EXPECT_FALSE(formatter.Format(text, "  ", false, false, false).isEmpty());
  EXPECT_EQ(formatter.ErrorMessage(), "");
}
