#include "json/JSONParser.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

std::string Write(const std::string& json, std::string_view indent, bool sortKeys = false, bool lenient = false) {
  JSONParser parser;
  parser.Lenient = lenient;
  return parser.Parse(QByteArray::fromStdString(json))->ToJSON(indent, sortKeys).toStdString();
}

QByteArray Fixture(const char* name) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/json/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

}  // namespace

TEST(JSONWriter, EveryLayout) {
  const std::string doc = R"({"b":1.50,"a":[true,null,"x"],"c":{}})";
  struct Case {
    std::string_view indent;
    bool sort;
    std::string out;
  } cases[] = {
      {"", false, doc},
      {"", true, R"({"a":[true,null,"x"],"b":1.50,"c":{}})"},
      {"  ", false, "{\n  \"b\": 1.50,\n  \"a\": [\n    true,\n    null,\n    \"x\"\n  ],\n  \"c\": {}\n}"},
      {"    ", true,
       "{\n    \"a\": [\n        true,\n        null,\n        \"x\"\n    ],\n    \"b\": 1.50,\n    \"c\": {}\n}"},
      {"\t", false, "{\n\t\"b\": 1.50,\n\t\"a\": [\n\t\ttrue,\n\t\tnull,\n\t\t\"x\"\n\t],\n\t\"c\": {}\n}"},
      {" ", false, "{\n \"b\": 1.50,\n \"a\": [\n  true,\n  null,\n  \"x\"\n ],\n \"c\": {}\n}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Write(doc, c.indent, c.sort), c.out) << '"' << c.indent << '"' << c.sort;
}

TEST(JSONWriter, ValuesComeBackAsWritten) {
  struct Case {
    std::string json;
    std::string minified;
  } cases[] = {
      {" {} ", "{}"},
      {"[ ]", "[]"},
      {"1E2", "1E2"},
      {"-0", "-0"},
      {"1e400", "1e400"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"\"\\u00e9\\n\\\"\"", "\"\\u00e9\\n\\\"\""},
      {"\"\xC3\xA9\"", "\"\xC3\xA9\""},
      {"[ {\"a\" : 1 , \"a\" : 2} , [ [ ] ] ]", "[{\"a\":1,\"a\":2},[[]]]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Write(c.json, ""), c.minified) << c.json;
    // A lone value has no line of its own in the pretty form either.
    if (c.minified.find_first_of("[{") != 0 || c.minified.size() == 2) {
      EXPECT_EQ(Write(c.json, "  "), c.minified) << c.json;
    }
  }
  // Empty containers inside a pretty document stay on their key's line.
  EXPECT_EQ(Write(R"({"a":[],"b":[{}]})", "  "), "{\n  \"a\": [],\n  \"b\": [\n    {}\n  ]\n}");
}

TEST(JSONWriter, SortsEveryObjectButKeepsArrayOrder) {
  EXPECT_EQ(Write(R"([{"b":1,"a":{"d":1,"c":2}},3,1,{"a":2,"b":0,"a":1}])", "", true),
            R"([{"a":{"c":2,"d":1},"b":1},3,1,{"a":2,"a":1,"b":0}])");
  // Raw keys are compared byte by byte: an escape sorts by its backslash.
  EXPECT_EQ(Write(R"({"b":1,"\u0061":2,"a":3,"\u00e9":4,"B":5})", "", true),
            R"({"B":5,"\u0061":2,"\u00e9":4,"a":3,"b":1})");
}

TEST(JSONWriter, EscapesRawControlCharacters) {
  // Only lenient parsing lets them in. LF, CR and TAB are always escaped;
  // the others only when all controls are asked for.
  const std::string text = "{\"k\tey\":\"a\tb\r\nc\x01\x1f\"}";
  EXPECT_EQ(Write(text, "", false, true), "{\"k\\tey\":\"a\\tb\\r\\nc\x01\x1f\"}");
  JSONParser parser;
  parser.Lenient = true;
  EXPECT_EQ(parser.Parse(QByteArray::fromStdString(text))->ToJSON("", false, true).toStdString(),
            "{\"k\\tey\":\"a\\tb\\r\\nc\\u0001\\u001f\"}");
}

TEST(JSONWriter, InnerNodeStartsAtTheLeftMargin) {
  JSONParser parser;
  const JSONNodePtr root = parser.Parse(QByteArray(R"({"a":{"b":{"c":[1,2]}}})"));
  const JSONNode& b = root->ChildAt(0).ChildAt(0);
  EXPECT_EQ(b.ToJSON("    ", false).toStdString(), "{\n    \"c\": [\n        1,\n        2\n    ]\n}");
}

TEST(JSONWriter, RoundTripsAFixture) {
  // Pretty-printing, minifying and pretty-printing again gives the fixture's
  // own pretty form; every form parses back to the same minified text.
  const QByteArray pretty = Fixture("mixed.pretty4.json");
  const QByteArray minified = Fixture("mixed.min.json").trimmed();
  JSONParser parser;
  EXPECT_EQ(parser.Parse(minified)->ToJSON("    ", false), pretty.trimmed());
  EXPECT_EQ(parser.Parse(pretty)->ToJSON("", false), minified);
  EXPECT_EQ(parser.Parse(parser.Parse(minified)->ToJSON("\t", true))->ToJSON("\t", true),
            parser.Parse(minified)->ToJSON("\t", true));
}

TEST(JSONWriter, DeepestDocument) {
  // Containers 500 levels deep around a value (the deepest a document can
  // hold), each with a sibling after it, so every level's indentation is
  // written before and after its children.
  const int levels = 500;
  std::string json;
  std::string pretty;
  const auto indentation = [&](int depth) { pretty.append(size_t(depth) * 2, ' '); };
  for (int d = 0; d < levels; ++d) {
    json += '[';
    indentation(d);
    pretty += "[\n";
  }
  json += '0';
  indentation(levels);
  pretty += '0';
  for (int d = levels - 1; d >= 0; --d) {
    json += d ? "],1" : "]";
    pretty += '\n';
    indentation(d);
    pretty += ']';
    if (d) {
      pretty += ",\n";
      indentation(d);
      pretty += '1';
    }
  }
  EXPECT_EQ(Write(json, ""), json);
  EXPECT_EQ(Write(json, "  "), pretty);
}
