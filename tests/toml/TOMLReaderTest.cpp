/*
 * Parses short TOML texts held in the tests and checks the values, key order and exact error
 * messages that come back. Failing texts go through a helper that turns the thrown exception into
 * its message, so a table of cases can compare strings; good texts go through helpers that fetch
 * one value by name or by dotted path. The tests share no state, since each parses its own
 * documents. The last ones check the text form of local times and the lines written for key-value
 * pairs, one of which is parsed again to prove that it reads back unchanged.
 */
#include "tests/support/QtPrinters.h"
#include "toml/TOMLDeck.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TOMLDeck;

namespace {

// Returns a marker when parsing succeeds, so a test can also ask for just any error by comparing
// against the marker. Only TKException is caught; another exception leaves the helper.
QString ErrorOf(const QString& text) {
  try {
    ParseTOML(text);
  } catch (const TKException& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}

// Walks down one table per part and looks the last part up in the table reached; a step that is
// missing or not a table gives a default TKValue. The path is split at every dot, so a quoted key
// that contains one, such as 'a.b', cannot be reached this way.
TKValue Get(const TKDictionaryPtr& root, const QString& dotted) {
  TKDictionaryPtr table = root;
  const QStringList parts = dotted.split(QLatin1Char('.'));
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    const TKValue* v = table->Lookup(parts[i]);
    if (!v || !v->IsTable()) return TKValue();
    table = v->Table();
  }
  return table->Value(parts.last());
}

// The prefix takes four columns, so the value text starts at column 5 of row 1. A text that does
// not parse throws out of this helper; use ErrorOf for those.
TKValue One(const QString& valueText) { return ParseTOML(u"v = "_qs + valueText)->Value(u"v"_qs); }

}  // namespace

// Messages are compared whole, so a change in wording, spacing or position fails a case. Blank
// text before the document is not counted: in the first case y is the seventh character from x, on
// row 1 despite two line breaks. Columns count UTF-8 bytes: in a = 'é' x the é takes columns 6 and
// 7, which puts x at 10. A duplicate key is reported on the row where its value ends, hence row 3
// for the three-quoted string that starts on row 2.
TEST(TOMLReader, Messages) {
  struct Case {
    const char16_t* text;
    const char16_t* message;
  } cases[] = {
      {u"\n\n x = 1 y", u"Illegal character on row 1, column 7"},
      {u"\u00E9 = 1", u"An illegal key was found on row 1"},
      {u"= 1", u"An illegal key was found on row 1"},
      {u"a..b = 1", u"An illegal key was found on row 1"},
      {u".a = 1", u"An illegal key was found on row 1"},
      {u"a. = 1", u"An illegal key was found on row 1"},
      {u"a.", u"Unexpected end of line in row 1"},
      {u"a'b' = 1", u"Invalid quoting on row 1"},
      {u"'a' 'b' = 1", u"Invalid quoting on row 1"},
      {u"'a'b = 1", u"An illegal key was found on row 1"},
      {u"a b = 1", u"An illegal key was found on row 1"},
      {u"'''a''' = 1", u"Multiline keys are not allowed on row  1"},
      {u"['']", u"An illegal key was found on row 1"},
      {u"a", u"Unexpected end of line in row 1"},
      {u"a : 1", u"Error on row 1, column 3: Expected '=' but found ':'"},
      {u"[a]\n[a]", u"Duplicate key 'a' on row 2"},
      {u"[a.b]\n[a.b]", u"Duplicate key 'b' on row 2"},
      {u"a.b = 1\n[a]", u"Duplicate key 'a' on row 2"},
      {u"[x]\ny = 1\n[x.y]", u"Duplicate key 'y' on row 3"},
      {u"# c\n\n[t]\n[t]", u"Duplicate key 't' on row 4"},
      {u"[a] x", u"Illegal character on row 1, column 5"},
      {u"[a", u"Error on row 1, column 3: Expected ']' but found '\n'"},
      {u"[[a", u"Unexpected end of line in row 1"},
      {u"[[a] ]", u"Error on row 1, column 5: Expected ']' but found ' '"},
      {u"[ [a]]", u"An illegal key was found on row 1"},
      {u"[[a]]\n[a]", u"Duplicate key 'a' on row 2"},
      {u"[a]\n[[a]]", u"Duplicate key 'a' on row 2"},
      {u"a = [1]\n[[a]]", u"Duplicate key 'a' on row 2"},
      {u"a = []\n[a.b]", u"Duplicate key 'a' on row 2"},
      {u"a = {x = 1}\na.y = 2", u"Cannot add to the inline table referenced by 'a' on row 2"},
      {u"a = {x = 1}\n[a]", u"Duplicate key 'a' on row 2"},
      {u"a = {x = 1}\n[a.b]", u"Duplicate key 'a' on row 2"},
      {u"a = 1\na.b = 2", u"They key 'a' is not a table"},
      {u"a = 1\na = 2", u"Duplicate key 'a' on row 2"},
      {u"a = 1\na = \"\"\"x\ny\"\"\"", u"Duplicate key 'a' on row 3"},
      {u"a = '\u00E9' x", u"Illegal character on row 1, column 10"},
      {u"[a\u00E9]", u"Error on row 1, column 3: Expected ']' but found '\u00C3'"},
      // values
      {u"v = [,1]", u"Illegal character on row 1, column 6"},
      {u"v = [1 2]", u"Illegal character on row 1, column 8"},
      {u"v = [1,,2]", u"Illegal character on row 1, column 8"},
      {u"v = {a = 1 b = 2}", u"Illegal character on row 1, column 12"},
      {u"v = {a = 1,}", u"An illegal key was found on row 1"},
      {u"v = {a = 1\n}", u"Illegal character on row 1, column 11"},
      {u"v = True", u"Illegal value on row 1"},
      {u"v = \"a\\u00\"", u"Illegal character on row 1, column 11"},
      {u"v = \"\\uD800\"", u"Invalid Unicode sequence on row 1"},
      {u"v = \"\\U00110000\"", u"Invalid Unicode sequence on row 1"},
      {u"v = \"\\x\"", u"Illegal character on row 1, column 7"},
      {u"v = \"a\u0001\"", u"Illegal character on row 1, column 7"},
      {u"v = \"a\u007F\"", u"Illegal character on row 1, column 7"},
      {u"v = \"abc", u"Data has ended unexpectedly on row 1"},
      {u"v = 'abc", u"Data has ended unexpectedly on row 1"},
      {u"v = '''abc", u"Unexpected end of line in row 2"},
      {u"v = 01", u"Illegal character on row 1, column 6"},
      {u"v = _1", u"Illegal value on row 1"},
      {u"v = .5", u"Illegal value on row 1"},
      {u"v = 1__2", u"An underscore cannot be the first or last number character in row 1"},
      {u"v = 1_", u"An underscore cannot be the first or last number character in row 1"},
      {u"v = 1_.5", u"An underscore cannot be the first or last number character in row 1"},
      {u"v = 1_e5", u"An underscore cannot be the first or last number character in row 1"},
      {u"v = 0x_1", u"An underscore cannot be the first or last number character in row 1"},
      {u"v = 1.", u"Illegal character on row 1, column 7"},
      {u"v = 0x ", u"Illegal character on row 1, column 7"},
      {u"v = +0x1", u"Illegal character on row 1, column 7"},
      {u"v = 1e05", u"Illegal character on row 1, column 7"},
      {u"v = 1e", u"Illegal character on row 1, column 7"},
      {u"v = 1 two", u"Illegal character on row 1, column 7"},
      {u"# \u0001", u"Illegal character on row 1, column 3"},
      // integers that do not fit 64 bits, in any base
      {u"v = 0xffffffffffffffff", u"Integer out of range on row 1"},
      {u"v = 0x8000000000000000", u"Integer out of range on row 1"},
      {u"v = 0o1777777777777777777777", u"Integer out of range on row 1"},
      {u"v = 9223372036854775808", u"Integer out of range on row 1"},
      // dates and times out of range
      {u"v = 24:00:00", u"Hour is out of range on row 1"},
      {u"v = 23:59:60", u"Second is out of range on row 1"},
      {u"a = 1\nv = 1979-13-01", u"Month is out of range on row 2"},
      {u"v = 1979-02-30T00:00:00Z", u"Day is out of range on row 1"},
      {u"v = 1979-01-01T25:00:00", u"Hour is out of range on row 1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(QString::fromUtf16(c.text)), QString::fromUtf16(c.message))
        << QString::fromUtf16(c.text).toStdString();
}

TEST(TOMLReader, InvalidUtf8) {
  // The byte 0xFF occurs nowhere in UTF-8.
  EXPECT_THROW(ParseTOML(QByteArray("a = \"\xff\"")), TKException);
  try {
    // 0xC3 opens a two-byte sequence, but the closing quote follows where a continuation byte is
    // needed.
    ParseTOML(QByteArray("a = \"\xc3\""));
  } catch (const TKException& e) {
    EXPECT_EQ(e.Message(), u"Invalid UTF-8");
  }
}

TEST(TOMLReader, EmptyAndLineEnds) {
  EXPECT_EQ(ParseTOML(QString())->Count(), 0);
  EXPECT_EQ(ParseTOML(u" \n\r\n\t "_qs)->Count(), 0);
  // CR LF counts as one line end: counted as two, the second [t] would be on row 7. The next case
  // shows that a lone CR ends a row as well.
  EXPECT_EQ(ErrorOf(u"a = 1\r\nb = 2\r\n[t]\r\n[t]"_qs), u"Duplicate key 't' on row 4");
  EXPECT_EQ(ErrorOf(u"a = 1\rb = 2\r[t]\r[t]"_qs), u"Duplicate key 't' on row 4");
}

// A byte-order mark before the document is skipped; anywhere else it is a
// character like any other and must stand where TOML allows one.
TEST(TOMLReader, ByteOrderMark) {
  // The literal is split after the mark because a hex escape takes every hex digit that follows:
  // joined, \xBF and the a of the key would be one escape.
  EXPECT_EQ(ParseTOML(QByteArray("\xEF\xBB\xBF"
                                 "a = 1\n[t]\nb = \"x\""))
                ->Value(u"a"_qs)
                .Integer(),
            1);
  EXPECT_EQ(ParseTOML(u"\uFEFF[t]\r\nb = 2"_qs)->Count(), 1);
  EXPECT_EQ(ParseTOML(QByteArray("\xEF\xBB\xBF"))->Count(), 0);
  // Inside a string the mark is content and is kept, although the one that opens the same document
  // is dropped.
  EXPECT_EQ(ParseTOML(QByteArray("\xEF\xBB\xBF"
                                 "a = \"\xEF\xBB\xBF\""))
                ->Value(u"a"_qs)
                .String(),
            u"\uFEFF"_qs);
  EXPECT_NE(ErrorOf(u"\uFEFF\uFEFFa = 1"_qs), u"<no error>");
  EXPECT_NE(ErrorOf(u"a = 1\n\uFEFFb = 2"_qs), u"<no error>");
}

TEST(TOMLReader, KeysTablesAndOrder) {
  // The quoted 'a.b' stays one key, while the bare x . y, blanks around its dot ignored, makes a
  // table x holding y. The empty quoted key is allowed too.
  auto root = ParseTOML(u"b = 1\na = 2\n[c]\nA = 3\n'a.b' = 4\n\"\" = 5\nx . y = 6\n"_qs);
  EXPECT_EQ(root->Keys(), (QStringList{u"b"_qs, u"a"_qs, u"c"_qs}));
  auto c = root->Value(u"c"_qs).Table();
  EXPECT_EQ(c->Keys(), (QStringList{u"A"_qs, u"a.b"_qs, QString(), u"x"_qs}));
  EXPECT_EQ(Get(root, u"c.x.y"_qs).Integer(), 6);
  EXPECT_EQ(ParseTOML(u"a-b_C9 = 1"_qs)->Value(u"a-b_C9"_qs).Integer(), 1);
  EXPECT_EQ(ParseTOML(u"a 'b' = 1"_qs)->Value(u"a"_qs).Table()->Value(u"b"_qs).Integer(), 1);

  // The sub-tables are named out of alphabetical order, so a reader that sorted its keys would
  // fail here.
  auto order = ParseTOML(u"[a]\n[a.z]\n[a.b]"_qs);
  EXPECT_EQ(order->Value(u"a"_qs).Table()->Keys(), (QStringList{u"z"_qs, u"b"_qs}));

  // A table named after its sub-table, before it or after it, is one table.
  for (const char16_t* text : {u"[a.b]\n[a]", u"[a]\n[a.b]"}) {
    const TKValue a = ParseTOML(QString::fromUtf16(text))->Value(u"a"_qs);
    ASSERT_TRUE(a.IsTable());
    EXPECT_EQ(a.Table()->Keys(), QStringList{u"b"_qs});
    EXPECT_TRUE(a.Table()->Value(u"b"_qs).IsTable());
  }
  // A dotted key's table takes a sub-table header of another name.
  const TKValue dotted = ParseTOML(u"a.b = 1\n[a.c]"_qs)->Value(u"a"_qs);
  ASSERT_TRUE(dotted.IsTable());
  EXPECT_EQ(dotted.Table()->Keys(), (QStringList{u"b"_qs, u"c"_qs}));
  EXPECT_EQ(dotted.Table()->Value(u"b"_qs).Integer(), 1);
  EXPECT_TRUE(dotted.Table()->Value(u"c"_qs).IsTable());
  // A comment after a header, and blanks inside an array-of-tables header.
  const TKValue noted = ParseTOML(u"[a] # note"_qs)->Value(u"a"_qs);
  ASSERT_TRUE(noted.IsTable());
  EXPECT_TRUE(noted.Table()->Keys().isEmpty());
  const TKValue spaced = ParseTOML(u"[[ a ]]"_qs)->Value(u"a"_qs);
  ASSERT_TRUE(spaced.IsArray());
  ASSERT_EQ(spaced.Array()->size(), 1u);
  EXPECT_TRUE((*spaced.Array())[0].IsTable());

  // After [[a]] headers, [a.b] belongs to the latest element, so b is looked for in the second
  // table and not the first.
  auto aot = ParseTOML(u"[[a]]\nx = 1\n[[a]]\nx = 2\n[a.b]\ny = 3"_qs);
  const auto& arr = *aot->Value(u"a"_qs).Array();
  ASSERT_EQ(arr.size(), 2u);
  EXPECT_EQ(arr[0].Table()->Value(u"x"_qs).Integer(), 1);
  EXPECT_EQ(arr[1].Table()->Value(u"b"_qs).Table()->Value(u"y"_qs).Integer(), 3);

  // Between one pair of braces the inner table is still open.
  auto t = ParseTOML(u"t = { a = {x = 1}, a.y = 2 }"_qs);
  // Once the braces have closed, the same addition is refused: Messages expects an error for a =
  // {x = 1} followed by a.y = 2.
  EXPECT_EQ(Get(t, u"t.a.y"_qs).Integer(), 2);
  EXPECT_TRUE(t->Value(u"t"_qs).Table()->IsInline());
}

TEST(TOMLReader, Values) {
  // An array may end with a comma; an inline table may not, as {a = 1,} in Messages shows.
  auto arr = One(u"[ 1, 'x', [2], {b = 1}, ]"_qs);
  ASSERT_EQ(arr.Array()->size(), 4u);
  EXPECT_TRUE((*arr.Array())[3].Table()->IsInline());
  EXPECT_EQ(One(u"[\n 1, # one\n 2\n]"_qs).Array()->size(), 2u);
  // Line breaks inside an array still count: the array covers rows 1 to 4, so the second [t] is on
  // row 6.
  EXPECT_EQ(ErrorOf(u"v = [\n1,\n2\n]\n[t]\n[t]"_qs), u"Duplicate key 't' on row 6");
  EXPECT_EQ(One(u"{ }"_qs).Table()->Count(), 0);

  // A line break straight after the opening quotes is not part of the string; later ones are, as
  // the ''' case below shows by keeping its last.
  EXPECT_EQ(One(u"\"\"\"\nabc\ndef\"\"\""_qs).String(), u"abc\ndef");
  // Of four closing quotes the last three end the string and the first is text; with five, two are
  // text.
  EXPECT_EQ(One(u"\"\"\"a\"\"\"\""_qs).String(), u"a\"");
  EXPECT_EQ(One(u"\"\"\"a\"\"\"\"\""_qs).String(), u"a\"\"");
  EXPECT_EQ(One(u"'''\nx\n'''"_qs).String(), u"x\n");
  // A backslash at the end of a line removes the line breaks and blanks up to the next text. The
  // next case has blanks between the backslash and the line end, which are allowed, and keeps the
  // blank before the backslash.
  EXPECT_EQ(One(u"\"\"\"a\\\n\n   b\"\"\""_qs).String(), u"ab");
  EXPECT_EQ(One(u"\"\"\"a \\  \n b\"\"\""_qs).String(), u"a b");
  // Removed line breaks are still counted: the string ends on row 3, which puts the second [t] on
  // row 5.
  EXPECT_EQ(ErrorOf(u"v = \"\"\"a \\\n\n   b\"\"\"\n[t]\n[t]"_qs), u"Duplicate key 't' on row 5");
  EXPECT_EQ(One(u"\"\\u00E9\\U0010FFFF\\t\\\"\""_qs).String(), u"\u00E9\U0010FFFF\t\"");
  EXPECT_EQ(One(u"'C:\\path'"_qs).String(), u"C:\\path");
  // A tab may stand unescaped in a string, unlike the control characters U+0001 and U+007F in
  // Messages.
  EXPECT_EQ(One(u"\"a\tb\""_qs).String(), u"a\tb");

  // The last two cases are the ends of the 64-bit range. The lowest needs its sign to count in the
  // range check, since 9223372036854775808 without the minus is one too large and is refused in
  // Messages. Digits of hex numbers may mix case: 0xaB is 10 * 16 + 11 = 171.
  struct Int {
    const char16_t* text;
    qint64 value;
  } ints[] = {{u"0", 0},
              {u"-0", 0},
              {u"+0", 0},
              {u"+17", 17},
              {u"1_2", 12},
              {u"0x1F", 31},
              {u"0o17", 15},
              {u"0b101", 5},
              {u"0xaB", 171},
              {u"-9223372036854775808", INT64_MIN},
              {u"0x7fffffffffffffff", INT64_MAX}};
  for (const auto& c : ints)
    EXPECT_EQ(One(QString::fromUtf16(c.text)).Integer(), c.value) << QString::fromUtf16(c.text).toStdString();

  struct Float {
    const char16_t* text;
    double value;
  } floats[] = {{u"1e5", 1e5}, {u"1E+5", 1e5}, {u"1e00", 1.0}, {u"1e0", 1.0}, {u"6.02e23", 6.02e23}, {u"-1.5", -1.5}};
  for (const auto& c : floats) EXPECT_DOUBLE_EQ(One(QString::fromUtf16(c.text)).Float(), c.value);
  EXPECT_TRUE(std::isinf(One(u"-inf"_qs).Float()) && One(u"-inf"_qs).Float() < 0);
  EXPECT_TRUE(std::isinf(One(u"+inf"_qs).Float()));
  // NaN compares unequal to everything, so only isnan can check it; the sign of -nan is not looked
  // at.
  EXPECT_TRUE(std::isnan(One(u"nan"_qs).Float()));
  EXPECT_TRUE(std::isnan(One(u"-nan"_qs).Float()));
  EXPECT_TRUE(One(u"true"_qs).Boolean());
  EXPECT_FALSE(One(u"false"_qs).Boolean());
}

TEST(TOMLReader, DatesAndTimes) {
  const auto utc = One(u"1979-05-27T07:32:00Z"_qs).DateTime();
  EXPECT_EQ(utc, One(u"1979-05-27t07:32:00z"_qs).DateTime());
  // Zero is an offset that is present, unlike a local time, which has none.
  EXPECT_EQ(utc.OffsetSeconds(), 0);
  EXPECT_EQ(One(u"1979-05-27 07:32:00+05:30"_qs).DateTime().OffsetSeconds(), 19800);
  // The sign covers the minutes as well: -(5 * 3600 + 30 * 60) = -19800, not -18000 + 1800.
  EXPECT_EQ(One(u"1979-05-27T07:32:00-05:30"_qs).DateTime().OffsetSeconds(), -19800);
  const auto frac = One(u"1979-05-27T00:32:00.999999-07:00"_qs).DateTime();
  // The digits are a fraction of a second scaled to nanoseconds, so six nines become 999999000 and
  // not 999999.
  EXPECT_EQ(frac.Nanosecond(), 999999000);
  EXPECT_EQ(frac.OffsetSeconds(), -25200);
  // Digits past the ninth are cut, not rounded; rounding would give 123456790.
  EXPECT_EQ(One(u"1979-05-27T00:32:00.123456789999"_qs).DateTime().Nanosecond(), 123456789);
  EXPECT_TRUE(One(u"1979-05-27T07:32:00"_qs).DateTime().IsLocal());
  // A date alone is also a DateTime, local and at midnight, rather than a kind of its own.
  const auto date = One(u"1979-05-27"_qs).DateTime();
  EXPECT_TRUE(date.IsLocal());
  EXPECT_EQ(date.Hour(), 0);
  EXPECT_EQ(ParseTOML(u"v = 1979-05-27 # c"_qs)->Value(u"v"_qs).DateTime().Day(), 27);
  EXPECT_EQ(One(u"07:32:00"_qs).LocalTime(), TKLocalTime(7, 32, 0, 0));
  EXPECT_EQ(One(u"00:32:00.999999"_qs).LocalTime().Nanosecond(), 999999000);
  // An hour needs two digits: the 7 in column 5 is taken as an integer, and the colon after it is
  // the illegal character.
  EXPECT_EQ(ErrorOf(u"v = 7:32:00"_qs), u"Illegal character on row 1, column 6");
  EXPECT_NE(ErrorOf(u"v = 1979-05-27T07:32"_qs), u"<no error>");
  // A bracket before the scan ends means no date; a second separator ends it.
  EXPECT_NE(ErrorOf(u"v = [1979-05-27]"_qs), u"<no error>");
  EXPECT_EQ(One(u"[1979-05-27T07:32:00Z ]"_qs).Array()->size(), 1u);
  // The second date is not recognised as one here: 1979 is read as an integer in columns 17 to 20,
  // and the dash at 21 is illegal. With a line break after each comma, as in the next case, both
  // are read.
  EXPECT_EQ(ErrorOf(u"v = [1979-05-27,1979-05-28]"_qs), u"Illegal character on row 1, column 21");
  EXPECT_EQ(One(u"[1979-05-27,\n1979-05-28,\n]"_qs).Array()->size(), 2u);
  const QDateTime moment = utc.ToDateTime();
  // 3433 days from 1970 to 27 May 1979 make 296611200 seconds, and 07:32 adds 27120.
  EXPECT_EQ(moment.toSecsSinceEpoch(), 296638320);
}

TEST(TOMLReader, LocalTimeText) {
  // Zeros at the end of the fraction are dropped, but those after the point are kept: 1500000 ns
  // is ".0015".
  EXPECT_EQ(TKLocalTime(7, 32, 0, 500000000).ToString(), u"07:32:00.5");
  EXPECT_EQ(TKLocalTime(7, 32, 0, 1500000).ToString(), u"07:32:00.0015");
  // One millisecond exactly still prints no fraction, though the 1.5 ms above does.
  EXPECT_EQ(TKLocalTime(7, 32, 0, 1000000).ToString(), u"07:32:00");
  EXPECT_EQ(TKLocalTime(7, 32, 0, 999999).ToString(), u"07:32:00");
  EXPECT_DOUBLE_EQ(TKLocalTime(1, 0, 0, 500000000).SecondsFromMidnight(), 3600.5);
  EXPECT_EQ(TKLocalTime::FromString(u"12:00:01.25"_qs).Nanosecond(), 250000000);
  try {
    TKLocalTime::FromString(u"noon"_qs);
    // Reached only when nothing was thrown; without it a text accepted by mistake would pass.
    FAIL();
  } catch (const TKException& e) {
    EXPECT_EQ(e.Message(), u"Must in in format HH:MM:SS or MHH:MM:SS.mmmmmmm");
  }
}

TEST(TOMLWriters, KeyValueLines) {
  EXPECT_EQ(KeyValue(u"bold"_qs, true), u"bold = true");
  EXPECT_EQ(KeyValue(u"bold"_qs, false), u"bold = false");
  EXPECT_EQ(KeyValue(u"name"_qs, u"Untitled Theme"_qs), u"name = \"Untitled Theme\"");
  EXPECT_EQ(KeyValue(u"name"_qs, QString()), u"name = \"\"");
  // The colour is written as a quoted string with all eight hex digits, so the leading zeros stay.
  EXPECT_EQ(KeyValue(u"caretColor"_qs, TKColor{0x00FFFFFF}), u"caretColor = \"&h00FFFFFF\"");
  // Escaped so that the reader reads back the same text.
  const QString tricky = u"say \"hi\" \\ now\n\ttab\u0001"_qs;
  const QString line = KeyValue(u"name"_qs, tricky);
  // Checks the text read back rather than the escapes chosen, so the writer may change their form.
  // The quotes and U+0001 could not stand unescaped between these quotes.
  EXPECT_EQ(ParseTOML(line)->Value(u"name"_qs).String(), tricky);
}
