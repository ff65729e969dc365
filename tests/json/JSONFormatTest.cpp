#include "json/JSONParser.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

namespace {

// What one way of writing gives: the text and the root's kind and count, or
// the fault with its position.
struct Outcome {
  std::string text;
  int rootKind = -1;
  qint64 rootCount = 0;
  std::string fault;
  qint64 line = 0, column = 0, offset = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  if (o.fault.empty())
    *os << "kind " << o.rootKind << ", count " << o.rootCount << ": " << o.text;
  else
    *os << o.fault << " @ " << o.line << ':' << o.column << " (" << o.offset << ')';
}

Outcome Faulted(const JSONParseException& e) {
  Outcome o;
  o.fault = e.Message().toStdString();
  o.line = e.Line;
  o.column = e.Column;
  o.offset = e.Offset;
  return o;
}

// The tree's way: parse, then write the root.
Outcome ThroughTree(const QByteArray& bytes, bool lenient, std::string_view indent, bool escapeAll) {
  JSONParser parser;
  parser.Lenient = lenient;
  try {
    const JSONNodePtr root = parser.Parse(bytes);
    Outcome o;
    o.text = root->ToJSON(indent, false, escapeAll).toStdString();
    o.rootKind = static_cast<int>(root->Kind());
    o.rootCount = root->Count();
    return o;
  } catch (const JSONParseException& e) {
    return Faulted(e);
  }
}

// The streaming way.
Outcome Streamed(const QByteArray& bytes, bool lenient, std::string_view indent, bool escapeAll) {
  JSONParser parser;
  parser.Lenient = lenient;
  try {
    const JSONParser::Formatted formatted = parser.Format(bytes, indent, escapeAll);
    Outcome o;
    o.text = formatted.text.toStdString();
    o.rootKind = static_cast<int>(formatted.rootKind);
    o.rootCount = formatted.rootCount;
    return o;
  } catch (const JSONParseException& e) {
    return Faulted(e);
  }
}

void ExpectSameEveryWay(const QByteArray& bytes) {
  for (const bool lenient : {false, true}) {
    for (const std::string_view indent : {"", " ", "  ", "    ", "\t"}) {
      for (const bool escapeAll : {false, true}) {
        EXPECT_EQ(Streamed(bytes, lenient, indent, escapeAll), ThroughTree(bytes, lenient, indent, escapeAll))
            << bytes.toStdString() << "\nlenient " << lenient << ", indent \"" << indent << "\", escape all "
            << escapeAll;
      }
    }
  }
}

QByteArray Repeat(const QByteArray& s, int n) { return s.repeated(n); }

}  // namespace

TEST(JSONFormat, WritesWhatTheTreeWrites) {
  const std::vector<QByteArray> documents = {
      // Every kind as the root, with blank space and a byte-order mark.
      "{}",
      "[]",
      " [ ] ",
      "\"\"",
      "\"a\\u00e9\\n\\\"b\"",
      "-0.5e+10",
      "0",
      "true",
      "false",
      "null",
      "\xEF\xBB\xBF{\"a\":1}",
      // Nesting, empty containers in every place, duplicate keys, escapes in keys.
      R"({"b":1.50,"a":[true,null,"x"],"c":{}})",
      R"([{},[],[{}],{"a":[]},[[[]]]])",
      R"({"a":1,"a":2,"\u0061":{"k\"ey":[1,{"x":[]}]}})",
      "[\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\",\"a/b\\/c\"]",
      "{\"one\":[1]}",
      "[[1],[2,3]]",
      "\r\n\t[ 1 ,\n 2 ]\r\n",
      // Read only leniently: comments, trailing commas, raw control bytes
      // in strings and keys.
      "// lead\n[1, /* mid */ 2, ] // end",
      "{\"a\":1,}",
      "/* only a comment */",
      "[\"tab\there\", \"line\nend\r\", \"\x01\x1f\"]",
      "{\"k\tey\":\"v\x02\"}",
      // Faults of every kind, in each mode.
      "",
      "   ",
      "\xEF\xBB\xBF",
      "[1 2]",
      "{\"a\" 1}",
      "{\"a\":1 \"b\":2}",
      "{,}",
      "{'a':1}",
      "[1,,2]",
      "[1,]",
      "{\"a\":1,}",
      "01",
      "-",
      "1.",
      "1e+",
      "+1",
      "tru",
      "True",
      "[truex]",
      "nul",
      "fals",
      "\"abc",
      "\"a\\",
      "\"\\x\"",
      "\"\\u12\"",
      "[\"a\tb\"]",
      "/* open",
      "[1] // ok\n]",
      "{\"a\":[1,{\"b\":",
      "[\"\xC0\x80\"]",
      "[1, 2, \"\xE2\x82",
      "[\"\xC3\xA9\" x]",
      "[\xC3\xA9]",
      "{\"a\":1}\n{\"b\":2}",
      "[1,\n2,\r\n3 x]",
  };
  for (const QByteArray& document : documents) ExpectSameEveryWay(document);
}

TEST(JSONFormat, NestingToTheLimitAndPastIt) {
  // The deepest document, every level with a sibling after it; one level
  // more fails at the same place both ways.
  ExpectSameEveryWay(Repeat("[", 500) + "0" + Repeat(",1]", 500));
  ExpectSameEveryWay(Repeat("[", 501) + Repeat("]", 501));
  ExpectSameEveryWay(Repeat("[", 502) + Repeat("]", 502));
  ExpectSameEveryWay(Repeat("{\"k\":", 501) + "1" + Repeat("}", 501));
}

TEST(JSONFormat, OutputFarLargerThanTheInput) {
  // Deep short containers written with a wide indent give many times the
  // input's size, so the output has to grow several times over.
  const QByteArray deep = Repeat("[", 400) + Repeat("[1,2],", 200) + "0" + Repeat("]", 400);
  JSONParser parser;
  const JSONParser::Formatted formatted = parser.Format(deep, "\t\t\t\t\t\t\t\t");
  EXPECT_GT(formatted.text.size(), 50 * deep.size());
  EXPECT_EQ(formatted.text, JSONParser().Parse(deep)->ToJSON("\t\t\t\t\t\t\t\t", false));
}

TEST(JSONFormat, Fixture) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/json/mixed.pretty4.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ExpectSameEveryWay(file.readAll());
}
