/*
 * Checks what callers can read from a parsed tree: kinds, children by index and by key, decoded
 * strings and one-line summaries. Apart from the first test, which makes a node by hand, each test
 * sends short literals through Parse and queries the nodes by way of the returned root. Strict
 * parsing is the default; lenient parsing is asked for where a string holds raw control
 * characters.
 */
#include "json/JSONParser.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The parser is gone once this returns, so the tests also rely on the tree not needing it. A fault
// leaves as an exception and fails the calling test.
JSONNodePtr Parse(const QString& text, bool lenient = false) {
  JSONParser parser;
  parser.Lenient = lenient;
  return parser.Parse(text);
}

}  // namespace

TEST(JSONNode, NodeMadeOutsideTheParser) {
  const JSONNode node;
  EXPECT_EQ(node.Kind(), JSONNode::Kinds::Null);
  EXPECT_EQ(node.KindName(), u"null"_qs);
  EXPECT_TRUE(node.Raw().empty());
  EXPECT_EQ(node.Count(), 0);
  EXPECT_FALSE(node.IsContainer());
  EXPECT_EQ(node.ValueSummary(), QString());
  EXPECT_EQ(node.DecodedString(), QString());
  EXPECT_EQ(node.ChildByKey("a"), nullptr);
}

TEST(JSONNode, KindNumbersAndNames) {
  // Other tools test kinds by number.
  const JSONNodePtr root = Parse(u"[{}, [], \"s\", 1, true, null]"_qs);
  // The order here must match both the values in the text above and the numbers of the kinds, 0 to
  // 5.
  const char16_t* names[] = {u"object", u"array", u"string", u"number", u"boolean", u"null"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(static_cast<int>(root->ChildAt(i).Kind()), i);
    EXPECT_EQ(root->ChildAt(i).KindName(), QString::fromUtf16(names[i]));
    EXPECT_EQ(root->ChildAt(i).IsContainer(), i < 2);
  }
}

TEST(JSONNode, ChildrenByIndexAndKey) {
  const JSONNodePtr object = Parse(u"{\"a\":1,\"a\":2,\"\\u0061\":3,\"B\":4}"_qs);
  EXPECT_EQ(object->ChildKeyTextAt(2), u"\\u0061"_qs);
  ASSERT_NE(object->ChildByKey("a"), nullptr);
  EXPECT_EQ(object->ChildByKey("a")->Raw(), "1");  // the first of duplicates
  // Keys are matched as spelled in the source: the third key decodes to "a", yet only its escaped
  // spelling finds it.
  EXPECT_EQ(object->ChildByKey("\\u0061")->Raw(), "3");
  EXPECT_EQ(object->ChildByKey("b"), nullptr);  // case-sensitive
  EXPECT_THROW(object->ChildAt(4), std::out_of_range);
  EXPECT_THROW(object->ChildKeyAt(-1), std::out_of_range);

  const JSONNodePtr array = Parse(u"[\"a\", 2]"_qs);
  EXPECT_TRUE(array->ChildKeyAt(0).empty());
  EXPECT_TRUE(array->ChildKeyAt(1).empty());
  // The empty keys reported for array items are not searchable, so even an empty key finds
  // nothing.
  EXPECT_EQ(array->ChildByKey(""), nullptr);
  EXPECT_THROW(array->ChildAt(2), std::out_of_range);
  EXPECT_THROW(array->ChildAt(0).ChildAt(0), std::out_of_range);
}

// Surrogate escapes combine only as a high then low pair: d83d and de00 give U+1F600. In d83d d83d
// de00 the first has no partner and becomes U+FFFD, while the second still pairs.
TEST(JSONNode, DecodedString) {
  struct Case {
    QString json;
    QString decoded;
  } cases[] = {
      {u"\"plain \u00e9\""_qs, u"plain \u00e9"_qs},
      {u"\"\\n\\r\\t\\b\\f\\\"\\\\\\/\""_qs, u"\n\r\t\b\f\"\\/"_qs},
      {u"\"\\\\n\""_qs, u"\\n"_qs},  // an escaped backslash then the letter n
      {u"\"\\u00e9\\u00C9x\""_qs, u"\u00e9\u00c9x"_qs},
      {u"\"\\ud83d\\ude00\""_qs, u"\U0001F600"_qs},
      {u"\"\\ud83d\""_qs, u"\uFFFD"_qs},
      {u"\"\\ude00\""_qs, u"\uFFFD"_qs},
      {u"\"\\ud83d\\u0041\""_qs, u"\uFFFDA"_qs},
      {u"\"\\ud83d\\ud83d\\ude00\""_qs, u"\uFFFD\U0001F600"_qs},
      {u"\"\\u0000\""_qs, QString(QChar(0))},
      {u"\"\u00e9\\\"\u00e9\""_qs, u"\u00e9\"\u00e9"_qs},
      {u"1.50"_qs, u"1.50"_qs},
      {u"true"_qs, u"true"_qs},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.json)->DecodedString(), c.decoded) << c.json.toStdString();
  // Raw control characters let in by lenient parsing come back unchanged.
  EXPECT_EQ(Parse(u"\"a\tb\u0001\""_qs, true)->DecodedString(), u"a\tb\u0001"_qs);
}

TEST(JSONNode, ValueSummary) {
  QString items = u"["_qs;
  for (int i = 0; i < 1234; ++i) items += i ? u",0"_qs : u"0"_qs;
  items += u']';
  const QString s200(200, u'\u00e9');  // two bytes each: the cut counts characters
  struct Case {
    QString json;
    QString summary;
  } cases[] = {
      {u"{}"_qs, u"{0 keys}"_qs},
      {u"{\"a\":1}"_qs, u"{1 key}"_qs},
      {u"{\"a\":1,\"b\":2}"_qs, u"{2 keys}"_qs},
      {u"[]"_qs, u"[0 items]"_qs},
      {u"[[]]"_qs, u"[1 item]"_qs},
      {items, u"[1,234 items]"_qs},
      {u"\"a\\nb\""_qs, u"\"a\\nb\""_qs},
      {u'"' + s200 + u'"', u'"' + s200 + u'"'},
      {u'"' + s200 + u"x\""_qs, u'"' + s200 + u"\u2026\""_qs},
      {u"-1.50e3"_qs, u"-1.50e3"_qs},
      {u"false"_qs, u"false"_qs},
      {u"null"_qs, u"null"_qs},
  };
  // The label is cut to 40 characters because the 1,234-item text is 2,469 long.
  for (const Case& c : cases) EXPECT_EQ(Parse(c.json)->ValueSummary(), c.summary) << c.json.left(40).toStdString();
  EXPECT_EQ(Parse(u"\"a\tb\""_qs, true)->ValueSummary(), u"\"a\tb\""_qs);
}
