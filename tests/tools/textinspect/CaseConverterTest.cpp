#include "tools/textinspect/CaseConverter.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using namespace CaseConverter;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kSample[] = {"the quick brown fox jumpsOver theLazy_dog", "my_function_name", "HTTPServerError"};

TEST(CaseConverterTest, StyleNamesAreTheSettingsOrder) {
  EXPECT_EQ(StyleNames(), (QStringList{"camelCase", "PascalCase", "snake_case", "CONSTANT_CASE", "kebab-case",
                                       "Train-Case", "dot.case", "path/case", "Title Case", "Sentence case",
                                       "lowercase", "UPPERCASE", "aLtErNaTiNg", "sWAP cASE"}));
}

TEST(CaseConverterTest, SampleLinesInEveryStyle) {
  const char* const expected[14][3] = {
      {"theQuickBrownFoxJumpsOverTheLazyDog", "myFunctionName", "httpServerError"},
      {"TheQuickBrownFoxJumpsOverTheLazyDog", "MyFunctionName", "HttpServerError"},
      {"the_quick_brown_fox_jumps_over_the_lazy_dog", "my_function_name", "http_server_error"},
      {"THE_QUICK_BROWN_FOX_JUMPS_OVER_THE_LAZY_DOG", "MY_FUNCTION_NAME", "HTTP_SERVER_ERROR"},
      {"the-quick-brown-fox-jumps-over-the-lazy-dog", "my-function-name", "http-server-error"},
      {"The-Quick-Brown-Fox-Jumps-Over-The-Lazy-Dog", "My-Function-Name", "Http-Server-Error"},
      {"the.quick.brown.fox.jumps.over.the.lazy.dog", "my.function.name", "http.server.error"},
      {"the/quick/brown/fox/jumps/over/the/lazy/dog", "my/function/name", "http/server/error"},
      {"The Quick Brown Fox Jumps Over The Lazy Dog", "My Function Name", "Http Server Error"},
      {"The quick brown fox jumps over the lazy dog", "My function name", "Http server error"},
      {"the quick brown fox jumpsover thelazy_dog", "my_function_name", "httpservererror"},
      {"THE QUICK BROWN FOX JUMPSOVER THELAZY_DOG", "MY_FUNCTION_NAME", "HTTPSERVERERROR"},
      {"tHe QuIcK bRoWn FoX jUmPsOvEr ThElAzY_dOg", "mY_fUnCtIoN_nAmE", "hTtPsErVeReRrOr"},
      {"THE QUICK BROWN FOX JUMPSoVER THElAZY_DOG", "MY_FUNCTION_NAME", "httpsERVEReRROR"},
  };
  for (int style = 0; style < 14; ++style) {
    for (int line = 0; line < 3; ++line) {
      EXPECT_EQ(ConvertLine(U(kSample[line]), style), U(expected[style][line]))
          << "style " << style << " line " << line;
    }
    // The three lines at once: converted line by line.
    EXPECT_EQ(Convert(U(kSample[0]) + "\n" + kSample[1] + "\n" + kSample[2], style),
              U(expected[style][0]) + "\n" + expected[style][1] + "\n" + expected[style][2]);
  }
}

TEST(CaseConverterTest, SingleLines) {
  struct Case {
    const char* line;
    qint64 style;
    const char* result;
  };
  const Case cases[] = {
      {"XMLDocumentParser", 2, "xml_document_parser"},
      {"getJSONValueType", 0, "getJsonValueType"},
      {"UTF8Encoder", 2, "utf8_encoder"},
      {"ABC123Def", 2, "abc123_def"},
      {"level2Boss", 4, "level2-boss"},
      {"MyJSON", 2, "my_json"},
      {"JSON", 1, "Json"},
      {"snake_case_ID", 1, "SnakeCaseId"},
      {"__init__", 2, "init"},
      {"don't stop", 0, "donTStop"},
      {"don't stop", 2, "don_t_stop"},
      {"caf\xC3\xA9 au lait", 1,
       "Caf\xC3\xA9"
       "AuLait"},
      {"d\xC3\xA9j\xC3\xA0Vu", 2, "d\xC3\xA9j\xC3\xA0_vu"},
      {"\xE2\x82\xAC"
       "Value",
       2, "\xE2\x82\xAC_value"},
      {"---", 2, ""},
      {"---", 8, "---"},
      {"the lord of the rings", 8, "The Lord Of The Rings"},
      {"NASA launches rockets", 8, "Nasa Launches Rockets"},
      {"x-ray and/or it's", 8, "X-Ray And/Or It's"},
      {"(foo bar) x", 8, "(Foo Bar) X"},
      {"(fooBar) x", 8, "Foo Bar X"},
      {"McDonald", 8, "Mc Donald"},
      {"foo-Bar baz", 8, "Foo-Bar Baz"},
      {"foo-Bar baz", 9, "Foo-bar baz"},
      {"3rd place", 8, "3rd Place"},
      {"3rd place", 9, "3Rd place"},
      {"e.g. see it. ok! why? yes", 9, "E.G. See it. Ok! Why? Yes"},
      {"i think so. so i think", 9, "I think so. So i think"},
      {"a1b2", 12, "a1B2"},
      {"Hello World", 13, "hELLO wORLD"},
      {"hello world", 99, "hello world"},
      {"hello world", -1, "hello world"},
      // Blank lines lose their white space in every style, unknown ones too.
      {" \t ", 0, ""},
      {" \t ", 8, ""},
      {" \t ", -1, ""},
      // Word styles drop the ends' spaces; the others keep them.
      {"  indented line  ", 2, "indented_line"},
      {"  indented line  ", 8, "  Indented Line  "},
      // A no-break space is inside a word; a plain one separates.
      {"foo\xC2\xA0"
       "bar",
       2,
       "foo\xC2\xA0"
       "bar"},
      {"foo bar", 2, "foo_bar"},
      {"fooBar\tbazQux", 8, "Foo Bar Baz Qux"},
      // Emoji are one character each and stay inside words.
      {"smile\xF0\x9F\x98\x80"
       "Face",
       2,
       "smile\xF0\x9F\x98\x80"
       "_face"},
      {"\xF0\x9F\x98\x80 a", 12, "\xF0\x9F\x98\x80 a"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertLine(U(c.line), c.style), U(c.result)) << c.line << " / " << c.style;
}

// Whole strings follow the Unicode default mapping with its context: a capital
// sigma at the end of a word lowers to the final form, elsewhere to the
// plain one. The character-by-character styles map each letter alone, where
// there is no word end to see. The user's language never takes part.
TEST(CaseConverterTest, DefaultMappingWithoutTheUsersLanguage) {
  struct Case {
    const char* line;
    qint64 style;
    const char* result;
  };
  const Case cases[] = {
      {"\u039F\u0394\u039F\u03A3", 10, "\u03BF\u03B4\u03BF\u03C2"},
      // Initial and final sigma in one word, a lone sigma, and a sigma that
      // a full stop joins to the next word.
      {"\u03A3\u0391\u03A3 \u03A3", 10, "\u03C3\u03B1\u03C2 \u03C3"},
      {"\u039F\u0394\u039F\u03A3.\u039A\u0391\u0399", 10, "\u03BF\u03B4\u03BF\u03C3.\u03BA\u03B1\u03B9"},
      // Word styles lower each word as a whole, so every word may end in one.
      {"\u039F\u0394\u039F\u03A3 \u03A3\u0391\u03A3", 2, "\u03BF\u03B4\u03BF\u03C2_\u03C3\u03B1\u03C2"},
      {"\u039F\u0394\u039F\u03A3_\u039A\u0391\u0399", 4, "\u03BF\u03B4\u03BF\u03C2-\u03BA\u03B1\u03B9"},
      {"\u039F\u0394\u039F\u03A3 \u039A\u0391\u0399", 0, "\u03BF\u03B4\u03BF\u03C2\u039A\u03B1\u03B9"},
      {"\u039F\u0394\u039F\u03A3 \u039A\u0391\u0399", 1, "\u039F\u03B4\u03BF\u03C2\u039A\u03B1\u03B9"},
      {"\u039F\u0394\u039F\u03A3 \u039A\u0391\u0399", 5, "\u039F\u03B4\u03BF\u03C2-\u039A\u03B1\u03B9"},
      // Title and Sentence case lower the whole line first.
      {"\u039F\u0394\u039F\u03A3 \u039A\u0391\u0399", 8, "\u039F\u03B4\u03BF\u03C2 \u039A\u03B1\u03B9"},
      {"\u039F\u0394\u039F\u03A3 \u039A\u0391\u0399.", 9, "\u039F\u03B4\u03BF\u03C2 \u03BA\u03B1\u03B9."},
      // One letter at a time: a lone capital sigma lowers to the plain form.
      {"\u039F\u0394\u039F\u03A3", 13, "\u03BF\u03B4\u03BF\u03C3"},
      {"\u03A3\u039F\u03A3", 12, "\u03C3\u039F\u03C3"},
      // Full upper-case mapping: sharp s grows to SS.
      {"stra\u00DFe", 11, "STRASSE"},
      {"stra\u00DFe", 3, "STRASSE"},
      {"stra\u00DFe", 13, "STRASSE"},
      {"stra\u00DFe", 10, "stra\u00DFe"},
      // Dotted and dotless i keep their own pairs; plain I and i pair up.
      {"I i", 10, "i i"},
      {"I i", 11, "I I"},
      {"Istanbul Izmir", 2, "istanbul_izmir"},
      {"istanbul", 8, "Istanbul"},
      {"\u0131", 11, "I"},
  };
  // A Turkish default locale would lower I to a dotless i and raise i to a
  // dotted capital; the converter must not follow it.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  for (const Case& c : cases) EXPECT_EQ(ConvertLine(U(c.line), c.style), U(c.result)) << c.line << " / " << c.style;
  QLocale::setDefault(saved);
}

TEST(CaseConverterTest, LineEndsBecomeLineFeeds) {
  struct Case {
    const char* text;
    qint64 style;
    const char* result;
  };
  const Case cases[] = {
      {"", 2, ""},
      {"a b\r\nc d\re f\n", 2, "a_b\nc_d\ne_f\n"},
      {"one. two\nthree", 9, "One. Two\nThree"},
      {"ab\ncd", 12, "aB\ncD"},
      {"  \n\t\nx", 11, "\n\nX"},
      {"keep\r\n", -1, "keep\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(U(c.text), c.style), U(c.result)) << c.text;
}

TEST(CaseConverterTest, CharacterClasses) {
  struct Case {
    const char* ch;
    bool separator, cased, upper, lowerOrDigit;
  };
  const Case cases[] = {
      {"a", false, true, false, true},
      {"Z", false, true, true, false},
      {"5", false, false, false, true},
      {"_", true, false, false, false},
      {"-", true, false, false, false},
      {" ", true, false, false, false},
      {"\x7F", true, false, false, false},
      {"@", true, false, false, false},
      {"\xC3\x89", false, true, true, false},
      {"\xC3\xA9", false, true, false, true},
      {"\xC2\xA0", false, false, false, true},
      {"\xE2\x80\x94", false, false, false, true},
      {"\xE6\x97\xA5", false, false, false, true},
      {"\xF0\x9F\x98\x80", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    EXPECT_EQ(IsSeparator(U(c.ch)), c.separator);
    EXPECT_EQ(IsCased(U(c.ch)), c.cased);
    EXPECT_EQ(IsUpper(U(c.ch)), c.upper);
    EXPECT_EQ(IsLowerOrDigit(U(c.ch)), c.lowerOrDigit);
  }
}

}  // namespace
