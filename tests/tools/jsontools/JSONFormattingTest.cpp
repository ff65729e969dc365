#include "tools/jsontools/JSONFormatting.h"

#include "base/LineEnds.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace JSONFormatting;
using State = Result::State;

TEST(JSONFormatting, StatusAndOutput) {
  QString members = u"{"_qs;
  for (int i = 0; i < 1234; ++i) members += (i ? u",\"k"_qs : u"\"k"_qs) + QString::number(i) + u"\":0"_qs;
  members += u'}';
  const QString sample =
      uR"({"name":"Mossglint","version":1.5,"active":true,"owner":null,"tools":["JSON","Base64","Hash"],"limits":{"max":10,"min":1}})"_qs;
  struct Case {
    QString input;
    Layout layout;
    State state;
    QString status;
    QString output;  // checked when given
  } cases[] = {
      {u""_qs, Layout::FourSpaces, State::Empty, u"Paste or open some JSON to format it."_qs, u""_qs},
      {u" \r\n\t \n"_qs, Layout::FourSpaces, State::Empty, u"Paste or open some JSON to format it."_qs, u""_qs},
      {u"1"_qs, Layout::FourSpaces, State::Valid, u"Valid JSON: number (1 bytes)"_qs, u"1"_qs},
      {u"\n {} \n"_qs, Layout::TwoSpaces, State::Valid, u"Valid JSON: object with 0 top-level entries (2 bytes)"_qs,
       u"{}"_qs},
      {u"[\"\u00e9\"]"_qs, Layout::Minify, State::Valid, u"Valid JSON: array with 1 top-level entry (6 bytes)"_qs,
       u"[\"\u00e9\"]"_qs},
      {members, Layout::Minify, State::Valid, u"Valid JSON: object with 1,234 top-level entries (11,231 bytes)"_qs,
       members},
      {sample, Layout::FourSpaces, State::Valid, u"Valid JSON: object with 6 top-level entries (216 bytes)"_qs, {}},
      {sample, Layout::Minify, State::Valid, u"Valid JSON: object with 6 top-level entries (122 bytes)"_qs, sample},
      {u"[1,[2]]"_qs, Layout::Tab, State::Valid, u"Valid JSON: array with 2 top-level entries (17 bytes)"_qs,
       u"[\n\t1,\n\t[\n\t\t2\n\t]\n]"_qs},
      // Only a comment is not empty: it is parsed, and fails.
      {u"// c"_qs, Layout::FourSpaces, State::Error, u"Line 1, column 1: Unexpected character '/'"_qs,
       u"Line 1, column 1: Unexpected character '/'\n\n// c\n^"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.left(30).toStdString());
    const Result r = Reformat(c.input, {c.layout, false, false});
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.status, c.status);
    if (!c.output.isNull()) {
      EXPECT_EQ(r.output, c.output);
    }
  }
}

TEST(JSONFormatting, OptionsChangeTheOutput) {
  const QString input = u"{\"b\":1, // note\n\"a\":[2,],}"_qs;
  EXPECT_EQ(Reformat(input, {Layout::Minify, false, false}).state, State::Error);
  EXPECT_EQ(Reformat(input, {Layout::Minify, false, true}).output, u"{\"b\":1,\"a\":[2]}"_qs);
  EXPECT_EQ(Reformat(input, {Layout::Minify, true, true}).output, u"{\"a\":[2],\"b\":1}"_qs);
  EXPECT_EQ(Reformat(input, {Layout::TwoSpaces, true, true}).output, u"{\n  \"a\": [\n    2\n  ],\n  \"b\": 1\n}"_qs);
}

TEST(JSONFormatting, LenientControlCharactersAreWrittenEscaped) {
  // The output that the status calls valid JSON is valid strict JSON.
  const Result r = Reformat(u"{\"k\u0001\":\"a\tb\u001f\"}"_qs, {Layout::Minify, false, true});
  EXPECT_EQ(r.output, u"{\"k\\u0001\":\"a\\tb\\u001f\"}"_qs);
  EXPECT_EQ(Reformat(r.output, {Layout::Minify, false, false}).state, State::Valid);
}

TEST(JSONFormatting, ErrorsAfterMultiByteCharacters) {
  // The error's character offset counts characters, the column bytes.
  const QString input = u"[\"\u00e9\U0001F600\", x]"_qs;
  const Result r = Reformat(input, {});
  EXPECT_EQ(r.state, State::Error);
  EXPECT_EQ(r.status, u"Line 1, column 12: Unexpected character 'x'"_qs);
  EXPECT_EQ(r.errorChar, 7);
  EXPECT_EQ(r.output, u"Line 1, column 12: Unexpected character 'x'\n\n[\"\u00e9\U0001F600\", x]\n       ^"_qs);
}

TEST(JSONFormatting, TypedLinesEndingInCR) {
  // The editor ends typed lines with CR alone; read as its document they
  // count as lines, and a "//" comment ends with its line.
  const auto Reformat = [](const QString& typed, const Options& options) {
    return JSONFormatting::Reformat(LineEnds::EditorDocument(typed), options);
  };
  const QString typed = u"{\r  \"a\": 1,\r  \"b\" 2\r}"_qs;
  const Result r = Reformat(typed, {});
  EXPECT_EQ(r.status, u"Line 3, column 7: Expected ':' after the property name"_qs);
  EXPECT_EQ(r.errorChar, 18);
  EXPECT_EQ(r.output.section(u'\n', 2), u"{   \"a\": 1,   \"b\" 2 }\n"_qs + QString(18, u' ') + u'^');
  EXPECT_EQ(Reformat(u"{\r\n\"a\" 2}"_qs, {}).status, u"Line 2, column 5: Expected ':' after the property name"_qs);
  EXPECT_EQ(Reformat(u"// note\r[1]"_qs, {Layout::Minify, false, true}).output, u"[1]"_qs);
}

TEST(JSONFormatting, Detect) {
  struct Case {
    QString text;
    qint64 score;
  } cases[] = {
      {u""_qs, 0},         {u" \t\r\n"_qs, 0},  {u"  [1, 2]\n"_qs, 90}, {u"{}"_qs, 90},
      {u"[]"_qs, 90},      {u"{"_qs, 25},       {u"[1,]"_qs, 25},       {u"{\"a\":1,}"_qs, 25},
      {u"{} x"_qs, 25},    {u"// c\n{}"_qs, 0}, {u"42"_qs, 0},          {u"\"s\""_qs, 0},
      {u"true"_qs, 0},     {u"null"_qs, 0},     {u"[1}"_qs, 25},        {u"{\"a\":[1}"_qs, 25},
      {u"[\"]\"]"_qs, 90},
  };
  for (const Case& c : cases) EXPECT_EQ(Detect(c.text), c.score) << c.text.toStdString();
}

// A text past the parse limit is judged by its beginning, cut where a value
// should start: wherever the limit falls (inside a number, a literal, a
// string with escapes or brackets in it), a valid text stays valid, and a
// fault in the beginning is still found.
TEST(JSONFormatting, DetectOnTextsPastTheParseLimit) {
  auto repeat = [](const QString& item) { return item.repeated(kDetectParseLimit / item.size() + 2); };
  struct Case {
    const char* name;
    QString text;
    qint64 score;
  } cases[] = {
      {"numbers", "[" + repeat("-12345.5e3,") + "1]", 90},
      {"literals", "[" + repeat("true, false,null ,") + "null]", 90},
      {"strings with escapes and brackets", "[" + repeat(R"("a\"[,]{b}\\",)") + "\"\"]", 90},
      {"objects", "{\"k\":[" + repeat(R"({"a": "x:y", "b": [1, {}]},)") + "{}]}", 90},
      {"emoji and accents", "[" + repeat(u"\"\U0001F600\u00E9\",\n"_qs) + "0]", 90},
      {"one long string", "[\"" + QString(kDetectParseLimit * 2, u'x') + "\"]", 90},
      {"fault at the start", "[1,," + repeat("1,") + "1]", 25},
      {"fault in a string at the start", "[\"\\q\"," + repeat("1,") + "1]", 25},
      {"wrong closing bracket", "[" + repeat("1,") + "1}", 25},
      // Left to the formatter: a fault past the limit is not looked for.
      {"fault past the limit", "[" + repeat("1,") + "x," + repeat("1,") + "1]", 90},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.text.size(), kDetectParseLimit) << c.name;
    EXPECT_EQ(Detect("\n " + c.text + " \n"), c.score) << c.name;
  }
  // Up to the limit the whole text is parsed, to its last character.
  const QString atLimit = "[" + QString("1,").repeated((kDetectParseLimit - 4) / 2) + "xx]";
  ASSERT_EQ(atLimit.size(), kDetectParseLimit);
  EXPECT_EQ(Detect(atLimit), 25);
  // Wherever the limit falls in the repeated item.
  for (int pad = 0; pad < 12; ++pad) {
    const QString text = "[" + QString(pad, u' ') + repeat("-12345.5e3,") + "1]";
    EXPECT_EQ(Detect(text), 90) << pad;
    const QString strings = "[" + QString(pad, u' ') + repeat(R"("a\"b\u00e9",)") + "\"\"]";
    EXPECT_EQ(Detect(strings), 90) << pad;
  }
}
