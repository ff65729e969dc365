/*
 * Feeds texts to the parser and checks either the exact fault or the tree that comes back. FaultOf
 * turns a thrown exception into a Fault that can be compared whole, while ParseBytes hands over
 * the tree and lets an exception fail the test. Both make a new parser for each call, so the tests
 * about reuse and lifetime create their own. The large fault table runs its rows strictly,
 * leniently or both ways; the later tests cover the nesting limit, source slices, lenient syntax,
 * ownership and byte-order marks.
 */
#include "json/JSONParser.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// With its default values it stands for a text that parsed, which is why tests compare with
// Fault{} to expect success. Line and column count from 1 in real faults, so the zeros here cannot
// be mistaken for a position.
struct Fault {
  QString message;
  qint64 line = 0, column = 0, offset = 0;
  bool operator==(const Fault&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Fault; without it a mismatch would be printed as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.message.toStdString() << " @ line " << f.line << ", column " << f.column << ", offset " << f.offset;
}

// The fault of parsing these bytes, or an empty message when they parse.
Fault FaultOf(const std::string& bytes, bool lenient = false) {
  JSONParser parser;
  parser.Lenient = lenient;
  try {
    parser.Parse(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  } catch (const JSONParseException& e) {
    return {e.Message(), e.Line, e.Column, e.Offset};
  }
  return {};
}

// Both the parser and the byte array made here are destroyed on return, so the result is usable
// only because the tree holds what it needs.
JSONNodePtr ParseBytes(const std::string& bytes, bool lenient = false) {
  JSONParser parser;
  parser.Lenient = lenient;
  return parser.Parse(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Says in which modes a row of the fault table must give its fault. Strict and Lenient rows say
// nothing about the other mode, where the text may parse or fail differently.
enum Mode { Strict, Lenient, Both };

}  // namespace

TEST(JSONParser, EveryFaultWithItsPosition) {
  // The parser puts a single byte into this message, not a decoded character: for the two bytes C3
  // A9 the expected text shows U+00C3.
  const QString unexpected = QStringLiteral("Unexpected character '%1'");
  struct Case {
    std::string text;
    Mode mode;
    QString message;
    qint64 line, column, offset;
  } cases[] = {
      // UTF-8 is checked before the grammar, wherever the fault lies.
      {"[\"\xC0\x80\"]", Both, "The text is not valid UTF-8", 1, 3, 2},
      {"\"\xED\xA0\x80\"", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"\"\xF4\x90\x80\x80\"", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"\"\xE0\x9F\xBF\"", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"\"\xF0\x8F\xBF\xBF\"", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"\"\xF5\x80\x80\x80\"", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"\"\x80\"", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"\"\xC3\x28\"", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"\"\xE2\x82", Both, "The text is not valid UTF-8", 1, 2, 1},
      {"[1 2,\n\"\xFF\"]", Both, "The text is not valid UTF-8", 2, 2, 7},
      // Nothing to parse.
      {"", Both, "There is no JSON to parse", 1, 1, 0},
      {"  \n  ", Both, "There is no JSON to parse", 2, 3, 5},
      {"\xEF\xBB\xBF", Both, "There is no JSON to parse", 1, 4, 3},
      {"// only a comment", Lenient, "There is no JSON to parse", 1, 18, 17},
      {"/* c */ \n", Lenient, "There is no JSON to parse", 2, 1, 9},
      {"// a CR does not end a comment\r[1]", Lenient, "There is no JSON to parse", 1, 35, 34},
      // After the value.
      {"1 2", Both, "Unexpected content after the end of the JSON value", 1, 3, 2},
      {"01", Both, "Unexpected content after the end of the JSON value", 1, 2, 1},
      {"{} x", Both, "Unexpected content after the end of the JSON value", 1, 4, 3},
      {"[1] // c", Strict, "Unexpected content after the end of the JSON value", 1, 5, 4},
      // Where a value is due.
      {"[", Both, "Unexpected end of the JSON text", 1, 2, 1},
      {"[1,", Strict, "Unexpected end of the JSON text", 1, 4, 3},
      {"{\"a\": ", Both, "Unexpected end of the JSON text", 1, 7, 6},
      {"tru", Both, "Invalid value; did you mean 'true'?", 1, 1, 0},
      {"[1, trUe]", Both, "Invalid value; did you mean 'true'?", 1, 5, 4},
      {"fals", Both, "Invalid value; did you mean 'false'?", 1, 1, 0},
      {"{\"a\":nul}", Both, "Invalid value; did you mean 'null'?", 1, 6, 5},
      {"True", Both, unexpected.arg(QChar(u'T')), 1, 1, 0},
      {"+1", Both, unexpected.arg(QChar(u'+')), 1, 1, 0},
      {".5", Both, unexpected.arg(QChar(u'.')), 1, 1, 0},
      {"NaN", Both, unexpected.arg(QChar(u'N')), 1, 1, 0},
      {"'a'", Both, unexpected.arg(QChar(u'\'')), 1, 1, 0},
      {"[,1]", Both, unexpected.arg(QChar(u',')), 1, 2, 1},
      {"[1,,2]", Both, unexpected.arg(QChar(u',')), 1, 4, 3},
      {"[1,,]", Both, unexpected.arg(QChar(u',')), 1, 4, 3},
      {"/ 1", Strict, unexpected.arg(QChar(u'/')), 1, 1, 0},
      {"/ 1", Lenient, unexpected.arg(QChar(u'/')), 1, 1, 0},
      {"\xC3\xA9", Both, unexpected.arg(QChar(0xC3)), 1, 1, 0},
      // Objects.
      {"{,}", Both, "Expected a property name in double quotes", 1, 2, 1},
      {"{'a':1}", Both, "Expected a property name in double quotes", 1, 2, 1},
      {"{a:1}", Both, "Expected a property name in double quotes", 1, 2, 1},
      {"{\"a\":1,", Both, "Expected a property name in double quotes", 1, 8, 7},
      {"{\"a\" 1}", Both, "Expected ':' after the property name", 1, 6, 5},
      {"{\"a\"", Both, "Expected ':' after the property name", 1, 5, 4},
      {"{\"a\":1 \"b\":2}", Both, "Expected ',' or '}'", 1, 8, 7},
      {"{\"a\":1", Both, "Expected ',' or '}'", 1, 7, 6},
      {"{\"a\":1,}", Strict, "Trailing commas are not allowed", 1, 8, 7},
      // Arrays.
      {"[1 2]", Both, "Expected ',' or ']'", 1, 4, 3},
      {"[01]", Both, "Expected ',' or ']'", 1, 3, 2},
      {"[truex]", Both, "Expected ',' or ']'", 1, 6, 5},
      {"[1", Both, "Expected ',' or ']'", 1, 3, 2},
      {"[1, ]", Strict, "Trailing commas are not allowed", 1, 5, 4},
      // Numbers.
      {"-", Both, "Invalid number", 1, 2, 1},
      {"[-a]", Both, "Invalid number", 1, 3, 2},
      {"1.", Both, "Expected a digit after the decimal point", 1, 3, 2},
      {"1.e5", Both, "Expected a digit after the decimal point", 1, 3, 2},
      {"1e+", Both, "Expected a digit in the exponent", 1, 4, 3},
      {"[1Ex]", Both, "Expected a digit in the exponent", 1, 4, 3},
      // Strings.
      {"\"abc", Both, "Unterminated string", 1, 5, 4},
      {"\"ab\\", Both, "Invalid escape sequence in string", 1, 5, 4},
      {"\"\\x\"", Both, "Invalid escape sequence in string", 1, 3, 2},
      {"\"\\U0041\"", Both, "Invalid escape sequence in string", 1, 3, 2},
      {"\"\\u12\"", Both, "Invalid \\u escape; expected 4 hex digits", 1, 6, 5},
      {"\"\\u12G4\"", Both, "Invalid \\u escape; expected 4 hex digits", 1, 6, 5},
      {"\"\\u12", Both, "Invalid \\u escape; expected 4 hex digits", 1, 6, 5},
      {"\"a\tb\"", Strict, "Control characters must be escaped inside strings", 1, 3, 2},
      {"{\"k\ney\":1}", Strict, "Control characters must be escaped inside strings", 1, 4, 3},
      // Comments.
      {"/* x", Lenient, "Unterminated comment", 1, 4, 3},
      {"[1] /*", Lenient, "Unterminated comment", 1, 7, 6},
      {"/*/ 1", Lenient, "Unterminated comment", 1, 5, 4},
      {"/* \xC3\xA9", Lenient, "Unterminated comment", 1, 5, 4},
      // Lines end at LF only: CR LF counts from the byte after the LF, CR
      // alone stays on line 1, a two-byte character adds 2 to the column.
      {"[1,\r\n x]", Both, unexpected.arg(QChar(u'x')), 2, 2, 6},
      {"[1,\r x]", Both, unexpected.arg(QChar(u'x')), 1, 6, 5},
      {"[\"\xC3\xA9\" x]", Both, "Expected ',' or ']'", 1, 7, 6},
      {"\xEF\xBB\xBF[x]", Both, unexpected.arg(QChar(u'x')), 1, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Fault want{c.message, c.line, c.column, c.offset};
    // A Both row passes this test and the next one, so it is parsed twice with a separate parser
    // each time and must give the same fault.
    if (c.mode != Lenient) {
      EXPECT_EQ(FaultOf(c.text, false), want) << "strict";
    }
    if (c.mode != Strict) {
      EXPECT_EQ(FaultOf(c.text, true), want) << "lenient";
    }
  }
}

// The positions follow from the repeated prefix. Each bracket is one byte, so the value after 501
// of them is at offset 501, column 502. Each {"a": is five bytes, so 501 of them end at offset
// 2505, column 2506.
TEST(JSONParser, NestingLimit) {
  // 501 nested containers parse when the innermost is empty; one more level,
  // or any value inside the 501st, fails at that value.
  EXPECT_EQ(FaultOf(Repeat("[", 501) + Repeat("]", 501)), Fault{});
  EXPECT_EQ(FaultOf(Repeat("[", 502) + Repeat("]", 502)), (Fault{"Nesting is too deep", 1, 502, 501}));
  // A plain number fails just where a further bracket does, so the limit applies to the value's
  // depth whatever its kind.
  EXPECT_EQ(FaultOf(Repeat("[", 501) + "1" + Repeat("]", 501)), (Fault{"Nesting is too deep", 1, 502, 501}));
  // In an object the fault lies just after the colon, before any space.
  EXPECT_EQ(FaultOf(Repeat("{\"a\":", 501) + " 1" + Repeat("}", 501)),
            (Fault{"Nesting is too deep", 1, 501 * 5 + 1, 501 * 5}));
  // The 500 objects and the empty one inside them make 501 containers, which is allowed because
  // the innermost holds no value.
  EXPECT_EQ(FaultOf(Repeat("{\"a\":", 500) + "{}" + Repeat("}", 500)), Fault{});
}

TEST(JSONParser, BuildsNodesFromSourceSlices) {
  const JSONNodePtr root = ParseBytes(
      "\xEF\xBB\xBF {\"n\": -12.50E+03, \"big\": 123456789012345678901234567890, \"s\": \"a\\n\\u00e9\xC3\xA9\","
      " \"t\": true, \"f\": false, \"z\": null, \"a\": [], \"o\": {}, \"n\": 0, \"\\u0061\": 1}");
  ASSERT_EQ(root->Kind(), JSONNode::Kinds::Object);
  ASSERT_EQ(root->Count(), 10);
  // The raw text is the source as written: strings lose their quotes but keep their escapes,
  // containers give an empty slice, and numbers are not converted, so all 30 digits of "big"
  // survive.
  struct Want {
    const char* key;
    JSONNode::Kinds kind;
    const char* raw;
  } wants[] = {
      {"n", JSONNode::Kinds::Number, "-12.50E+03"},
      {"big", JSONNode::Kinds::Number, "123456789012345678901234567890"},
      {"s", JSONNode::Kinds::String, "a\\n\\u00e9\xC3\xA9"},
      {"t", JSONNode::Kinds::Boolean, "true"},
      {"f", JSONNode::Kinds::Boolean, "false"},
      {"z", JSONNode::Kinds::Null, "null"},
      {"a", JSONNode::Kinds::Array, ""},
      {"o", JSONNode::Kinds::Object, ""},
      {"n", JSONNode::Kinds::Number, "0"},
      {"\\u0061", JSONNode::Kinds::Number, "1"},
  };
  // Children are compared by position, not by key, since "n" occurs at 0 and again at 8 with a
  // different value. The order of the table must therefore follow the source.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(root->ChildKeyAt(i), wants[i].key);
    EXPECT_EQ(root->ChildAt(i).Kind(), wants[i].kind);
    EXPECT_EQ(root->ChildAt(i).Raw(), wants[i].raw);
  }
  EXPECT_EQ(root->ChildAt(6).Count(), 0);
  EXPECT_TRUE(root->ChildAt(7).IsContainer());
}

TEST(JSONParser, AnyValueIsARoot) {
  // Blank space around the root is accepted but is no part of its raw text: " 42 " gives "42".
  struct Case {
    const char* text;
    JSONNode::Kinds kind;
    const char* raw;
  } cases[] = {
      {" 42 ", JSONNode::Kinds::Number, "42"},    {"\"x\"", JSONNode::Kinds::String, "x"},
      {"true", JSONNode::Kinds::Boolean, "true"}, {"null", JSONNode::Kinds::Null, "null"},
      {"-0", JSONNode::Kinds::Number, "-0"},      {"1E2", JSONNode::Kinds::Number, "1E2"},
      {"\r\n[]\t", JSONNode::Kinds::Array, ""},
  };
  for (const Case& c : cases) {
    const JSONNodePtr root = ParseBytes(c.text);
    EXPECT_EQ(root->Kind(), c.kind) << c.text;
    EXPECT_EQ(root->Raw(), c.raw) << c.text;
  }
}

TEST(JSONParser, LenientAdditions) {
  const JSONNodePtr commas = ParseBytes("// lead\n[1, /* between */ {\"a\":1,},] // tail", true);
  // A trailing comma adds no child: the array holds 1 and the object, and the object holds one
  // member.
  ASSERT_EQ(commas->Count(), 2);
  EXPECT_EQ(commas->ChildAt(1).Count(), 1);
  // Raw control characters are string content, so a string may span lines;
  // comment markers inside a string are content too.
  const JSONNodePtr raw = ParseBytes("\"a\tb\n/* c */\x01\"", true);
  EXPECT_EQ(raw->Raw(), "a\tb\n/* c */\x01");
  // The end of the text closes a line comment as well as a line feed does.
  EXPECT_EQ(ParseBytes("[1]// no line feed", true)->Count(), 1);
}

TEST(JSONParser, DuplicateKeysAreAllKept) {
  const JSONNodePtr root = ParseBytes("{\"a\":1,\"a\":2}");
  // Must stop the test on failure, because the checks below read index 1.
  ASSERT_EQ(root->Count(), 2);
  EXPECT_EQ(root->ChildKeyAt(1), "a");
  EXPECT_EQ(root->ChildAt(1).Raw(), "2");
}

TEST(JSONParser, TreeOutlivesParserAndInput) {
  JSONNodePtr root;
  {
    // The inner block destroys the parser and the input before the tree is read, so a tree
    // pointing into either would be caught here.
    JSONParser parser;
    QByteArray bytes("{\"key\":[\"value\"]}");
    root = parser.Parse(bytes);
    bytes.fill('x');  // the caller's copy changes; the tree keeps its own bytes
  }
  EXPECT_EQ(root->ChildKeyAt(0), "key");
  EXPECT_EQ(root->ChildAt(0).ChildAt(0).Raw(), "value");
}

TEST(JSONParser, OneParserReadsTextsInTurn) {
  JSONParser parser;
  // This stops in the middle of an array. The same parser must then start the next text without
  // anything left over from the failed one.
  EXPECT_THROW(parser.Parse(QStringLiteral("[1,")), JSONParseException);
  const JSONNodePtr first = parser.Parse(QStringLiteral("[\"\u00e9\"]"));
  const JSONNodePtr second = parser.Parse(QStringLiteral("{\"b\":2}"));
  // The first tree is read only after the second parse, which shows that parsing again does not
  // overwrite the bytes or nodes of an earlier result.
  EXPECT_EQ(first->ChildAt(0).RawText(), QStringLiteral("\u00e9"));
  EXPECT_EQ(second->ChildKeyAt(0), "b");
}

TEST(JSONParser, LargeFlatAndDeepDocuments) {
  std::string text = "[";
  // Builds [{"k":0},{"k":1},...]; the first element goes without the leading comma, so the text is
  // valid in strict mode.
  for (int i = 0; i < 100000; ++i) text += (i ? ",{\"k\":" : "{\"k\":") + std::to_string(i) + "}";
  text += "]";
  const JSONNodePtr root = ParseBytes(text);
  ASSERT_EQ(root->Count(), 100000);
  // The last element is the one to check: its number equals its index, so lost or shifted nodes
  // anywhere before it would show.
  EXPECT_EQ(root->ChildAt(99999).ChildAt(0).Raw(), "99999");
}

// A byte-order mark before the document is skipped; inside a string or a key
// it is a character, also where it begins the text.
TEST(JSONParser, ByteOrderMarks) {
  JSONParser parser;
  // Marks stand in four places: before the document, at the start of a key, at the start of a
  // string, and right after an escape.
  const JSONNodePtr root =
      parser.Parse(QByteArray("\xEF\xBB\xBF{\"\xEF\xBB\xBFk\": [\"\xEF\xBB\xBFx\", \"a\\n\xEF\xBB\xBF\"]}"));
  // Decoding a slice with a decoder that drops a leading mark would lose this character, as the
  // key's slice begins with it.
  EXPECT_EQ(root->ChildKeyTextAt(0), u"\uFEFFk"_qs);
  EXPECT_EQ(root->ChildAt(0).ChildAt(0).DecodedString(), u"\uFEFFx"_qs);
  // Here the mark follows the \n escape, so it would begin a piece if the text between escapes
  // were decoded separately; it must be kept there too.
  EXPECT_EQ(root->ChildAt(0).ChildAt(1).DecodedString(), u"a\n\uFEFF"_qs);
}
