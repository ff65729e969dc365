/*
 * Checks the conversion between JSON and CSV text in both directions by comparing whole output
 * strings with tables of small inputs. The JSON side goes through a short helper with default
 * options. The CSV side tests row reading, delimiter detection, cell typing and string escaping by
 * themselves, then together through ToJSON. Round trips feed the output of ToCSV back into ToJSON,
 * which ties the writer's quoting to what the reader skips. The last test compares ToJSON on
 * random text with a plain version built on ParseCSV, JSONValue and JSONString, so it takes the
 * rules for a single cell as given.
 */
#include "tools/dataformat/JsonCsv.h"

#include "json/JSONParseException.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The helper takes flatten before delimiter, the reverse of ToCSV, so that the option the tables
// vary most can be given without naming a delimiter.
QString Csv(const QString& json, bool flatten = true, const QString& delimiter = ",") {
  return JsonCsv::ToCSV(json, delimiter, flatten);
}

}  // namespace

// The columns are the union of the keys in the order they first appear, and a row without a key
// gets an empty cell. In a one-column table an empty cell is written as a quoted empty string,
// because a bare empty line would be skipped when read back. With two columns the delimiter
// already marks the row, so "k,j" is followed by a plain ",".
TEST(JsonToCsvTest, RowsColumnsAndCells) {
  struct Case {
    QString json;
    QString csv;
    // Cases that leave this out run flattened; those that pass false expect a nested value as
    // compact JSON text inside one cell.
    bool flatten = true;
  } cases[] = {
      {"[]", ""},
      {"{}", "\n"},
      {R"([{"a": 1}, {"b": 2}])", "a,b\n1,\n,2"},
      {R"({"a": 1, "b": null})", "a,b\n1,"},
      {R"([1, "x", null, true])", "value\n1\nx\n\"\"\ntrue"},
      {"[[1, 2], [3]]", "1,2\n1,2\n3,"},
      {R"([{"a": {"b": 1, "c": [10, 20]}}])", "a.b,a.c.0,a.c.1\n1,10,20"},
      {R"([{"a": {"b": 1, "c": [10, 20]}}])", "a\n\"{\"\"b\"\":1,\"\"c\"\":[10,20]}\"", false},
      {R"([{"a": [{"b": 1}, {"b": 2}]}])", "a.0.b,a.1.b\n1,2"},
      {R"([{"a": []}])", "\n"},
      {R"([{"a": []}])", "a\n[]", false},
      {R"([{"a": {}}, {"a": 1}])", "a\n\"\"\n1"},
      {R"([{"k": ""}])", "k\n\"\""},
      {R"([{"k": ""}, {"k": null}, {"k": "x"}])", "k\n\"\"\n\"\"\nx"},
      {R"([{"k": "", "j": ""}])", "k,j\n,"},
      {R"([{"Name": 1, "name": 2}])", "Name,name\n1,2"},
      {R"({"a": 1, "a": 2})", "a\n2"},
      {R"({"b": 1, "a": 2, "b": 3})", "b,a\n3,2"},
      {R"([{"n": 1.50, "e": 1e3, "z": -0, "t": true, "s": "true"}])", "n,e,z,t,s\n1.50,1e3,-0,true,true"},
      {R"([{"": 1}, {"": {"x": 2}}, {"a": {"": 3}}])", "value,x,a.\n1,,\n,2,\n,,3"},
      {R"([{"caf\u00e9": "\u00e9\n\"q\""}])", "caf\\u00e9\n\"\u00e9\n\"\"q\"\"\""},
      {R"([{"s": " lead", "t": "trail ", "c": "a,b", "tab": "\tx"}])", "s,t,c,tab\n\" lead\",\"trail \",\"a,b\",\tx"},
      // A leading U+FEFF would be read back as a byte-order mark; one inside stays bare.
      {"[{\"\uFEFFk\": \"\uFEFFv\", \"e\": \"\\ufeffw\", \"j\": \"a\uFEFF\"}]",
       "\"\uFEFFk\",e,j\n\"\uFEFFv\",\"\uFEFFw\",a\uFEFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Csv(c.json, c.flatten), c.csv) << c.json.toStdString();
}

// Only the delimiter in use forces quotes. With ";" the cell "x,y" stays bare and "p;q" is quoted;
// with a tab none of the three cells needs quotes.
TEST(JsonToCsvTest, DelimiterDecidesQuoting) {
  const QString json = R"([{"a": "x,y", "b": "p;q", "c": "r|s"}])";
  EXPECT_EQ(Csv(json, true, ";"), "a;b;c\nx,y;\"p;q\";r|s");
  EXPECT_EQ(Csv(json, true, "\t"), "a\tb\tc\nx,y\tp;q\tr|s");
  EXPECT_EQ(Csv(json, true, "|"), "a|b|c\nx,y|p;q|\"r|s\"");
}

TEST(JsonToCsvTest, Failures) {
  // Each of these roots is valid JSON, so the parser accepts it and the shape check has to reject
  // it. An exception of another type is not caught here and fails the test.
  for (const QString& root : QStringList{"1", "\"x\"", "true", "false", "null"}) {
    try {
      Csv(root);
      ADD_FAILURE() << root.toStdString();
    } catch (const JsonCsv::TableShapeError& error) {
      EXPECT_STREQ(error.what(), "The JSON needs to be an array of objects (or one object) to become a table.");
    }
  }
  // Text that does not parse, empty text included, is reported by the parser's own exception and
  // not as a shape error.
  EXPECT_THROW(Csv(""), JSONParseException);
  EXPECT_THROW(Csv("[1,"), JSONParseException);
  EXPECT_THROW(Csv("[1,]"), JSONParseException);
}

// Empty lines give no row, yet a quoted empty string or a line of spaces gives a row of one cell.
// A quote opens a quoted cell only as the cell's first character, so a space before it makes it
// plain data. After the closing quote further characters join the cell, and an unclosed quote runs
// to the end of the text. Rows keep their own lengths.
TEST(CsvReaderTest, Rows) {
  using Table = QList<QStringList>;
  struct Case {
    QString csv;
    Table rows;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
      {"a,b\n\n\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"\n\n", {}},
      {"", {}},
      {"a,", {{"a", ""}}},
      {",", {{"", ""}}},
      {"\"\"", {{""}}},
      {"   ", {{"   "}}},
      {"a,\"b,c\",d", {{"a", "b,c", "d"}}},
      {"\"x\ny\"", {{"x\ny"}}},
      {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
      {"ab\"c", {{"ab\"c"}}},
      {"\"ab\"cd", {{"abcd"}}},
      {" \"x\" ", {{" \"x\" "}}},
      {"\"abc,d\ne", {{"abc,d\ne"}}},
      {"a,b,c\n1\n1,2,3,4", {{"a", "b", "c"}, {"1"}, {"1", "2", "3", "4"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonCsv::ParseCSV(c.csv, ","), c.rows) << c.csv.toStdString();
}

// A comma is the answer for ties and for text with no candidate at all. The semicolons on the
// sixth line of one case do not count. In the last case two commas inside quotes stand against two
// semicolons, and the comma wins because the quoted ones count too.
TEST(CsvReaderTest, DetectDelimiter) {
  struct Case {
    QString text;
    QString delimiter;
  } cases[] = {
      {"a;b;c\n1;2;3", ";"},
      {"a,b;c", ","},
      {"x", ","},
      {"", ","},
      {"a\nb\nc\nd\ne\nf;g;h", ","},
      {"a\tb\n1\t2\r\n3\t4", "\t"},
      {"a|b|c\r1|2|3", "|"},
      {"a;b;c\n", ";"},
      {"\"x,y,z\";b\n1;2", ","},  // quotes are not honoured
  };
  for (const Case& c : cases) EXPECT_EQ(JsonCsv::DetectDelimiter(c.text), c.delimiter) << c.text.toStdString();
}

// A blank name becomes "column" and its position counted from 1, and a repeated name gets the
// first free suffix from 2 up. In "a,a_2,a" the third name skips the taken "a_2" and becomes
// "a_3". A short row leaves out its missing members, while a long one names the extra cells by
// position.
TEST(CsvToJsonTest, HeaderNamesAndRows) {
  struct Case {
    QString csv;
    QString json;
  } cases[] = {
      {"", "[]"},
      {"a,b", "[]"},
      {" name ,age\nx,3", "[\n  {\n    \"name\": \"x\",\n    \"age\": 3\n  }\n]"},
      {"a,,a,a\n1,2,3,4", "[{\"a\":1,\"column2\":2,\"a_2\":3,\"a_3\":4}]"},
      {"a,a_2,a\n1,2,3", "[{\"a\":1,\"a_2\":2,\"a_3\":3}]"},
      {"A,a\n1,2", "[{\"A\":1,\"a\":2}]"},
      {"a,b\n1", "[{\"a\":1}]"},
      {"a\n1,2", "[{\"a\":1,\"column2\":2}]"},
      {"a,b\n1,2\n3,4", "[{\"a\":1,\"b\":2},{\"a\":3,\"b\":4}]"},
  };
  for (const Case& c : cases) {
    // An expected text with line feeds asks for two-space indentation; otherwise the empty indent
    // selects the compact form.
    const bool pretty = c.json.contains('\n');
    EXPECT_EQ(JsonCsv::ToJSON(c.csv, ",", true, true, pretty ? "  " : ""), c.json) << c.csv.toStdString();
  }
}

// Without a header the first line is data like the others. Each row stays on one line even when
// indented, with a space after each comma.
TEST(CsvToJsonTest, ArraysWithoutHeader) {
  EXPECT_EQ(JsonCsv::ToJSON("a,b\n1,x", ",", false, true, "  "), "[\n  [\"a\", \"b\"],\n  [1, \"x\"]\n]");
  EXPECT_EQ(JsonCsv::ToJSON("a,b", ",", false, false, ""), "[[\"a\",\"b\"]]");
  EXPECT_EQ(JsonCsv::ToJSON("1;2", ";", false, false, ""), "[[\"1\",\"2\"]]");
}

// A cell becomes a bare number only if it fits JSON's number grammar, and it keeps its spelling:
// "1.50" does not shrink to 1.5, and "042" stays text so that its zero survives. Spaces around a
// number or literal are dropped, but a cell that stays text keeps them. The last case is a digit
// in Unicode but not in JSON.
TEST(CsvToJsonTest, TypedValues) {
  struct Case {
    QString cell;
    QString value;
  } cases[] = {
      {"42", "42"},           {" 7 ", "7"},
      {"042", "\"042\""},     {"+1", "\"+1\""},
      {"1.", "\"1.\""},       {".5", "\".5\""},
      {"0x1F", "\"0x1F\""},   {"NaN", "\"NaN\""},
      {"1,5", "\"1,5\""},     {"-", "\"-\""},
      {"-0", "-0"},           {"0.5", "0.5"},
      {"-0.5e+3", "-0.5e+3"}, {"1E5", "1E5"},
      {"1.50", "1.50"},       {"1e", "\"1e\""},
      {"TRUE", "true"},       {"Null", "null"},
      {" false ", "false"},   {"", "\"\""},
      {" yes ", "\" yes \""}, {"\u0661", "\"\u0661\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonCsv::JSONValue(c.cell, true), c.value) << c.cell.toStdString();
  EXPECT_EQ(JsonCsv::JSONValue("42", false), "\"42\"");
  EXPECT_EQ(JsonCsv::JSONValue("true", false), "\"true\"");
}

// Control characters without a short escape use four upper-case hex digits. The slash, U+007F and
// characters beyond ASCII are written as they are, and a surrogate pair stays whole.
TEST(CsvToJsonTest, StringEscapes) {
  EXPECT_EQ(JsonCsv::JSONString(QString("a\tb\u0001\\\"\n\r\b\f/\u007f\u00e9\U0001F600")),
            "\"a\\tb\\u0001\\\\\\\"\\n\\r\\b\\f/\u007f\u00e9\U0001F600\"");
  EXPECT_EQ(JsonCsv::JSONString(QString(QChar(0x1F))), "\"\\u001F\"");
  // Half a surrogate pair has no valid encoding, so it is replaced by U+FFFD.
  EXPECT_EQ(JsonCsv::JSONString(QString(QChar(0xD800))), "\"\uFFFD\"");
}

// One-column tables with empty cells keep every row, and a leading
// byte-order mark is not part of the first name.
TEST(CsvToJsonTest, EmptySingleFieldsAndAByteOrderMark) {
  // This depends on ToCSV quoting the lone empty cell: an unquoted one would be an empty line, and
  // ParseCSV would drop the row. Typing is off so that cells come back as strings.
  for (const QString& json : {QString(R"([{"k":""}])"), QString(R"([{"k":""},{"k":"x"},{"k":""}])")})
    EXPECT_EQ(JsonCsv::ToJSON(JsonCsv::ToCSV(json, ",", true), ",", true, false, ""), json);
  EXPECT_EQ(JsonCsv::ParseCSV(QString(QChar(0xFEFF)) + "id,name\r\n1,x", ","),
            (QList<QStringList>{{"id", "name"}, {"1", "x"}}));
  // The mark has to be skipped before the first cell is examined, or the quote after it would no
  // longer be the cell's first character and would be read as data.
  EXPECT_EQ(JsonCsv::ToJSON(QString(QChar(0xFEFF)) + "\"id\"\n1", ",", true, true, ""), R"([{"id":1}])");
  // Only a mark at the start is skipped.
  EXPECT_EQ(JsonCsv::ParseCSV("a\n" + QString(QChar(0xFEFF)) + "b", ","),
            (QList<QStringList>{{"a"}, {QString(QChar(0xFEFF)) + "b"}}));
  // A name that starts with the mark is written so that it reads back.
  const QString marked = "[{\"\uFEFFid\":\"1\"}]";
  EXPECT_EQ(JsonCsv::ToJSON(JsonCsv::ToCSV(marked, ",", true), ",", true, false, ""), marked);
}

// Text converted one way and back keeps its cells.
TEST(CsvToJsonTest, RoundTrip) {
  const QString json =
      R"([{"id": 1, "name": "Brask, Odile", "note": "say \"hi\"\nbye", "pad": " x "}, {"id": 2, "name": "Vireo"}])";
  for (const QString& delimiter : QStringList{",", ";", "\t", "|"}) {
    const QString csv = JsonCsv::ToCSV(json, delimiter, true);
    // Detection has to work on written text that holds other candidates as data. With ";" the
    // comma in the first name is still there, against three semicolons in the header alone.
    EXPECT_EQ(JsonCsv::DetectDelimiter(csv), delimiter);
    // The second object has no "note" or "pad", but the table has those columns, so they come back
    // as empty strings.
    EXPECT_EQ(
        JsonCsv::ToJSON(csv, delimiter, true, true, ""),
        R"([{"id":1,"name":"Brask, Odile","note":"say \"hi\"\nbye","pad":" x "},{"id":2,"name":"Vireo","note":"","pad":""}])");
  }
}

namespace {

// The straightforward conversion: every row read into a table first, every
// item built as its own string and joined at the end. The converter writes
// rows as it reads them and must give the same text for any input.
QString TableJSON(const QString& csv, const QString& delimiter, bool header, bool typed, const QString& indent) {
  const QList<QStringList> table = JsonCsv::ParseCSV(csv, delimiter);
  if (table.isEmpty()) return "[]";
  const QString lineBreak = indent.isEmpty() ? "" : "\n";
  const QString space = indent.isEmpty() ? "" : " ";
  QStringList items;
  // Every row is data in this branch, the first included, and each item is one line whatever the
  // indent.
  if (!header) {
    for (const QStringList& row : table) {
      QStringList values;
      for (const QString& cell : row) values.append(JsonCsv::JSONValue(cell, typed));
      items.append(indent + '[' + values.join(',' + space) + ']');
    }
  } else {
    QStringList names;
    for (qsizetype i = 0; i < table[0].size(); ++i) {
      QString base = table[0][i].trimmed();
      if (base.isEmpty()) base = "column" + QString::number(i + 1);
      QString name = base;
      // Names are compared in their encoded form, since that is what ends up in the output: two
      // different lone surrogates both encode as U+FFFD and would otherwise give the same key
      // twice.
      for (qint64 k = 2; names.contains(JsonCsv::JSONString(name)); ++k) name = base + '_' + QString::number(k);
      names.append(JsonCsv::JSONString(name));
    }
    // Row 0 supplied the names, so items start at row 1. A table with a header alone leaves the
    // list empty and ends as "[]" below.
    for (qsizetype r = 1; r < table.size(); ++r) {
      QStringList members;
      for (qsizetype k = 0; k < table[r].size(); ++k) {
        const QString name = k < names.size() ? names[k] : JsonCsv::JSONString("column" + QString::number(k + 1));
        members.append(indent + indent + name + ':' + space + JsonCsv::JSONValue(table[r][k], typed));
      }
      items.append(indent.isEmpty() ? '{' + members.join(',') + '}'
                                    : indent + "{\n" + members.join(",\n") + '\n' + indent + '}');
    }
  }
  if (items.isEmpty()) return "[]";
  return '[' + lineBreak + items.join(',' + lineBreak) + lineBreak + ']';
}

}  // namespace

// Random texts made of the characters the reader and the writer treat
// specially: delimiters, quotes, line ends, a byte-order mark, words that
// type as literals or numbers, escapes, emoji and lone surrogates.
TEST(CsvToJsonTest, WritesWhatATableOfEveryRowWould) {
  const QStringList pieces{",",
                           ";",
                           "\t",
                           "|",
                           "\"",
                           "\"\"",
                           "\n",
                           "\r",
                           "\r\n",
                           " ",
                           "a",
                           "x y",
                           "1",
                           "-0.5e3",
                           "007",
                           "TRUE",
                           " null ",
                           "False",
                           "\\",
                           "\u0001",
                           "\u00e9",
                           "\U0001F600",
                           QString(QChar(0xD800)),
                           QString(QChar(0xFEFF)),
                           "name",
                           "column2",
                           "\u017Fx"};
  const QStringList delimiters{",", ";", "\t", "|"};
  // The fixed seed makes every run draw the same sequence, so a failure can be repeated. Adding,
  // removing or reordering a draw changes all the cases after it.
  std::mt19937 random(20261214);
  for (int round = 0; round < 20000; ++round) {
    QString csv;
    // Between 0 and 23 pieces are joined, so empty text is covered, and separate pieces can meet
    // to form a CR LF or a doubled quote.
    const int count = int(random() % 24);
    for (int i = 0; i < count; ++i) csv += pieces[qsizetype(random() % pieces.size())];
    const QString delimiter = delimiters[qsizetype(random() % delimiters.size())];
    const bool header = random() % 2, typed = random() % 2;
    const QString indent = random() % 2 ? "  " : "";
    ASSERT_EQ(JsonCsv::ToJSON(csv, delimiter, header, typed, indent), TableJSON(csv, delimiter, header, typed, indent))
        << "csv: " << csv.toStdString() << " delimiter: " << delimiter.toStdString() << " header: " << header
        << " typed: " << typed << " indent: " << indent.size();
  }
}
