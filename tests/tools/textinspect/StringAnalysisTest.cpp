/*
 * Checks the text inspector's analysis: Inspect() turns raw bytes into a Report, and the tests
 * compare its summary pairs, character rows, hint and status as the strings a user reads. Values()
 * takes the summary in order, while Stat() finds one value by its label. Numbers are therefore
 * compared with their grouping commas, which is why the fixture sets the default locale. Detection
 * stands apart: it takes decoded text and gives a score instead of a report.
 */
#include "tools/escaping/HtmlEntities.h"
#include "tools/textinspect/StringAnalysis.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using StringAnalysis::Analyze;
using StringAnalysis::Report;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The inspector's sample: look-alikes, invisible characters, an emoji,
// trailing spaces and one CR LF among LF line ends.
const QByteArray kSample =
    "Caf\xC3\xA9 vs Cafe\xCC\x81 (same look, different characters)\n"
    "Zero\xE2\x80\x8Bwidth\xE2\x80\x8Bspace,\xC2\xA0non-breaking\xC2\xA0space,\ta tab\n"
    "Smart \xE2\x80\x9Cquotes\xE2\x80\x9D and an em dash \xE2\x80\x94 plus \xE2\x82\xAC"
    "5 and a wave \xF0\x9F\x91\x8B   \n"
    "Windows line ending next\r\n"
    "The end";

// Takes bytes and not a QString so that malformed UTF-8 can be tested too. The view only borrows
// them; a literal becomes a temporary QByteArray that lives until the call is over.
Report Inspect(const QByteArray& bytes) { return Analyze(QByteArrayView(bytes), &HtmlEntities::EntityFor); }

// Drops the labels, so a comparison with it relies on the order of the summary; TheSampleInFull
// checks the labels on their own.
QStringList Values(const Report& report) {
  QStringList values;
  for (const auto& row : report.summary) values << row.second;
  return values;
}

QString Stat(const Report& report, const char* label) {
  for (const auto& row : report.summary) {
    if (row.first == QLatin1String(label)) return row.second;
  }
  // Marks the test as failed but lets it go on, with a null string as the value. A fatal assertion
  // could not be used in a function that returns one.
  ADD_FAILURE() << "no statistic " << label;
  return {};
}

class StringAnalysisTest : public ::testing::Test {
 protected:
  // The expected texts group digits as US English does, as in 12,345. Without this the machine's
  // own locale could decide.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(StringAnalysisTest, TheSampleInFull) {
  const Report report = Inspect(kSample);
  QStringList labels;
  for (const auto& row : report.summary) labels << row.first;
  EXPECT_EQ(labels, (QStringList{"Characters (code points)", "UTF-8 bytes", "UTF-16 code units", "Lines", "Words",
                                 "Unique characters", "Letters", "Digits", "Whitespace", "Punctuation",
                                 "Symbols (including emoji)", "Combining marks", "Non-ASCII characters",
                                 "Control characters", "Invisible / formatting characters", "Line endings",
                                 "Longest line", "Lines with trailing spaces", "Starts with a byte order mark"}));
  // The 11 non-ASCII characters take 19 bytes more than one each, so 181 characters make 200
  // bytes. The emoji alone needs two UTF-16 units, hence 182. White space counts the CR and the LF
  // of a pair singly, and the longest line, 55, includes its three trailing spaces.
  EXPECT_EQ(Values(report),
            (QStringList{"181", "200", "182", "5", "29", "46", "132", "1", "34  (1 tabs)", "9", "2", "1", "11", "0",
                         "2", "LF 3,  CRLF 1,  CR 0   (mixed)", "55 characters", "1", "No"}));
  EXPECT_EQ(report.characters.size(), 181);
  EXPECT_EQ(report.hint, "Categories are approximate.");
  // The two are the zero width spaces. No-break spaces count as white space and raise no warning.
  EXPECT_EQ(report.status, "2 invisible or control character(s) found. See the Characters tab.");
  EXPECT_TRUE(report.statusIsError);
}

TEST_F(StringAnalysisTest, TheEmptyText) {
  const Report report = Inspect(QByteArray());
  // An empty text has 0 lines, whereas a lone line feed already makes 2.
  EXPECT_EQ(Values(report), (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0  (0 tabs)", "0", "0", "0", "0", "0",
                                         "0", "LF 0,  CRLF 0,  CR 0", "0 characters", "0", "No"}));
  EXPECT_TRUE(report.characters.isEmpty());
  EXPECT_EQ(report.hint, "Categories are approximate.");
  EXPECT_EQ(report.status, "Type or paste some text to inspect it.");
  EXPECT_FALSE(report.statusIsError);
}

TEST_F(StringAnalysisTest, LinesLineEndsAndWords) {
  struct Case {
    QByteArray text;
    const char* lines;
    const char* endings;
    const char* longest;
    const char* trailing;
    const char* words;
  };
  // Lines are line ends plus one, with CR LF taken as a single end: "\r\r\n" is a CR and a CRLF,
  // so 3 lines. More than one kind of end adds "(mixed)". A trailing tab or space counts as
  // trailing, but a no-break space does not, nor does it part words. Some literals are split
  // because a hex escape would swallow a following b.
  const Case cases[] = {
      {"a\r\nb", "2", "LF 0,  CRLF 1,  CR 0", "1 characters", "0", "2"},
      {"a\r\nb\r\n", "3", "LF 0,  CRLF 2,  CR 0", "1 characters", "0", "2"},
      {"a\nb\r\nc", "3", "LF 1,  CRLF 1,  CR 0   (mixed)", "1 characters", "0", "3"},
      {"a\rb\rc\n", "4", "LF 1,  CRLF 0,  CR 2   (mixed)", "1 characters", "0", "3"},
      {"\r\r\n", "3", "LF 0,  CRLF 1,  CR 1   (mixed)", "0 characters", "0", "0"},
      {"x\n", "2", "LF 1,  CRLF 0,  CR 0", "1 characters", "0", "1"},
      {"\n", "2", "LF 1,  CRLF 0,  CR 0", "0 characters", "0", "0"},
      {"ab\t\n \ncd\xC2\xA0", "3", "LF 2,  CRLF 0,  CR 0", "3 characters", "2", "2"},
      {"a  b", "1", "LF 0,  CRLF 0,  CR 0", "4 characters", "0", "2"},
      {"a\xC2\xA0"
       "b",
       "1", "LF 0,  CRLF 0,  CR 0", "3 characters", "0", "1"},
      {"\xF0\x9F\x91\x8B\xF0\x9F\x91\x8B", "1", "LF 0,  CRLF 0,  CR 0", "2 characters", "0", "1"},
  };
  for (const Case& c : cases) {
    // Names the failing case in hex, as several texts differ only in characters that do not print.
    SCOPED_TRACE(c.text.toHex().constData());
    const Report report = Inspect(c.text);
    EXPECT_EQ(Stat(report, "Lines"), c.lines);
    EXPECT_EQ(Stat(report, "Line endings"), c.endings);
    EXPECT_EQ(Stat(report, "Longest line"), c.longest);
    EXPECT_EQ(Stat(report, "Lines with trailing spaces"), c.trailing);
    EXPECT_EQ(Stat(report, "Words"), c.words);
  }
}

TEST_F(StringAnalysisTest, CountsCodePointsBytesAndUnits) {
  struct Case {
    QByteArray text;
    const char* characters;
    const char* bytes;
    const char* units;
    const char* nonAscii;
    const char* unique;
  };
  // Bytes are counted as given, not as decoded: the malformed text has 4, although its three
  // U+FFFD and the a would encode to 10. The replacements are equal, so only 2 characters are
  // unique.
  const Case cases[] = {
      {"\xF0\x9F\x91\x8B", "1", "4", "2", "1", "1"},
      {"aab\xC3\xA9", "4", "5", "4", "1", "3"},
      // Malformed bytes: each stray byte is one U+FFFD.
      {"\xFF\xFE"
       "a\xC3",
       "4", "4", "4", "3", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toHex().constData());
    const Report report = Inspect(c.text);
    EXPECT_EQ(Stat(report, "Characters (code points)"), c.characters);
    EXPECT_EQ(Stat(report, "UTF-8 bytes"), c.bytes);
    EXPECT_EQ(Stat(report, "UTF-16 code units"), c.units);
    EXPECT_EQ(Stat(report, "Non-ASCII characters"), c.nonAscii);
    EXPECT_EQ(Stat(report, "Unique characters"), c.unique);
  }
}

TEST_F(StringAnalysisTest, CharacterRows) {
  const Report report = Inspect("\xF0\x9F\x91\x8B&\xC2\xA0\xE2\x80\x9C\xC3\xA9\t\xFF");
  ASSERT_EQ(report.characters.size(), 7);
  // A code point above U+FFFF fills the UTF-16 column with a surrogate pair. 1F44B less 10000 is
  // F44B; its upper bits, 3D, give D83D and its lower ten, 4B, give DC4B.
  EXPECT_EQ(report.characters[0],
            (QStringList{"1", U("\U0001F44B"), "U+1F44B", "128075", "F0 9F 91 8B", "D83D DC4B", "Symbol", ""}));
  // ASCII characters never show their entity.
  EXPECT_EQ(report.characters[1], (QStringList{"2", "&", "U+0026", "38", "26", "0026", "Punctuation", ""}));
  EXPECT_EQ(report.characters[2].last(), "NO-BREAK SPACE   &nbsp;");
  EXPECT_EQ(report.characters[3].last(), "LEFT DOUBLE QUOTATION MARK   &ldquo;");
  // An entity without a name stands alone.
  EXPECT_EQ(report.characters[4].last(), "&eacute;");
  EXPECT_EQ(report.characters[5], (QStringList{"6", U("\u2409"), "U+0009", "9", "09", "0009", "Whitespace", "TAB"}));
  // The byte column is encoded from the decoded character: the input byte was FF, but the row
  // shows U+FFFD as EF BF BD.
  EXPECT_EQ(report.characters[6],
            (QStringList{"7", U("\uFFFD"), "U+FFFD", "65533", "EF BF BD", "FFFD", "Letter", "REPLACEMENT CHARACTER"}));
}

TEST_F(StringAnalysisTest, ByteOrderMarkAndHiddenCharacters) {
  // A leading mark is reported in its own row and still counts as an invisible character.
  const Report first = Inspect("\xEF\xBB\xBFhi");
  EXPECT_EQ(Stat(first, "Starts with a byte order mark"), "Yes");
  EXPECT_EQ(first.status, "1 invisible or control character(s) found. See the Characters tab.");
  EXPECT_TRUE(first.statusIsError);
  const Report later = Inspect("hi\xEF\xBB\xBF\x01");
  EXPECT_EQ(Stat(later, "Starts with a byte order mark"), "No");
  EXPECT_EQ(Stat(later, "Control characters"), "1");
  // The sum of both kinds: the mark inside the text is invisible and U+0001 is a control
  // character.
  EXPECT_EQ(later.status, "2 invisible or control character(s) found. See the Characters tab.");
  // Tabs and line ends are white space, not control characters.
  const Report plain = Inspect("a\tb\r\nc\rd");
  EXPECT_EQ(plain.status, "");
  EXPECT_FALSE(plain.statusIsError);
}

TEST_F(StringAnalysisTest, ShowsAtMostTwoThousandRows) {
  // Exactly 2,000 characters still fit, so the hint does not speak of a cut.
  const Report exact = Inspect(QByteArray(2000, 'x'));
  EXPECT_EQ(exact.characters.size(), 2000);
  EXPECT_EQ(exact.hint, "Categories are approximate.");
  const Report longer = Inspect(QByteArray(12345, 'x'));
  EXPECT_EQ(longer.characters.size(), 2000);
  EXPECT_EQ(longer.characters.last().first(), "2000");
  EXPECT_EQ(longer.hint, "Showing the first 2,000 of 12,345 characters. Categories are approximate.");
  // The limit shortens the rows only; the statistics cover the whole text.
  EXPECT_EQ(Stat(longer, "Letters"), "12,345");
}

TEST_F(StringAnalysisTest, DetectsInvisibleCharactersButTheByteOrderMark) {
  struct Case {
    const char* text;
    qint64 score;
  };
  // The score is 20 however many invisible characters there are. The byte order mark is passed
  // over wherever it stands, unlike in the report's status, but does not hide a joiner that
  // follows it.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"\t\r\n\xC2\xA0", 0},
      {"a\xE2\x80\x8B"
       "b",
       20},
      {"\xC2\xAD", 20},
      {"\xE2\x81\xA0\xE2\x81\xA0\xE2\x81\xA0", 20},
      {"\xE3\x85\xA4", 20},
      {"\xF3\xA0\x80\x81", 20},
      {"\xEF\xBB\xBF"
       "abc",
       0},
      {"ab\xEF\xBB\xBF"
       "c",
       0},
      {"\xEF\xBB\xBF\xE2\x80\x8D", 20},
  };
  for (const Case& c : cases) EXPECT_EQ(StringAnalysis::DetectScore(U(c.text)), c.score) << c.text;
}

}  // namespace
