/*
 * Pins down URL percent-encoding, percent-decoding, URL splitting and URL detection with tables of
 * inputs and exact expected results. Encoding has two scopes, one for a single component and one
 * for a full URL, chosen by a bool, and the round-trip test feeds encoder output back into the
 * decoder. Decoding returns an error message, empty on success, and writes its bytes to an output
 * argument. Parsing returns a multi-line text report, which a local helper rebuilds from the
 * expected pieces so that the tables stay short.
 */
#include "tools/encoding/URLCoding.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Turns the UTF-8 literals of the tables into QString. Decoded output is compared as QByteArray
// instead, because a lone byte such as FF would not survive this conversion.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(URLEncode, SafeBytesOfEachScope) {
  const QByteArray marks("-_.!~*'()");
  const QByteArray reserved(";,/?:@&=+$#");
  // Covers the whole byte range, so a byte from 128 up must be unsafe in both scopes. Byte 0 is
  // unsafe too: the size of a QByteArray built from a literal leaves out the terminator, so
  // contains() doesn't find it.
  for (int byte = 0; byte < 256; ++byte) {
    const bool alnum = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
    const bool mark = byte < 128 && marks.contains(static_cast<char>(byte));
    const bool res = byte < 128 && reserved.contains(static_cast<char>(byte));
    EXPECT_EQ(URLCoding::IsSafe(byte, false), alnum || mark) << "byte " << byte;
    EXPECT_EQ(URLCoding::IsSafe(byte, true), alnum || mark || res) << "byte " << byte;
  }
}

TEST(URLEncode, HexByteIsTwoUpperCaseDigits) {
  EXPECT_EQ(URLCoding::HexByte(0), QStringLiteral("00"));
  EXPECT_EQ(URLCoding::HexByte(10), QStringLiteral("0A"));
  EXPECT_EQ(URLCoding::HexByte(255), QStringLiteral("FF"));
}

TEST(URLEncode, ComponentAndFullURL) {
  struct Case {
    const char* text;
    const char* component;
    const char* full;
  };
  // Escapes are made per UTF-8 byte, so é gives two and an emoji four. "%" is escaped in both
  // scopes, which means encoding twice changes the text: "%41" becomes "%2541".
  const Case cases[] = {
      {"a b", "a%20b", "a%20b"},
      {"a+b", "a%2Bb", "a+b"},
      {"\xC3\xA9", "%C3%A9", "%C3%A9"},
      {"%", "%25", "%25"},
      {"a\nb\r\t", "a%0Ab%0D%09", "a%0Ab%0D%09"},
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80", "%F0%9F%98%80"},
      {"https://x.org/a b?q=1&r=2#top", "https%3A%2F%2Fx.org%2Fa%20b%3Fq%3D1%26r%3D2%23top",
       "https://x.org/a%20b?q=1&r=2#top"},
      {"-_.!~*'()", "-_.!~*'()", "-_.!~*'()"},
      {";,/?:@&=+$#", "%3B%2C%2F%3F%3A%40%26%3D%2B%24%23", ";,/?:@&=+$#"},
      {"\"<>[]{}|\\^`", "%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60", "%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(URLCoding::PercentEncode(U(c.text), false), U(c.component)) << c.text;
    EXPECT_EQ(URLCoding::PercentEncode(U(c.text), true), U(c.full)) << c.text;
  }
}

TEST(URLDecode, DecodesBytesAndPlus) {
  struct Case {
    const char* text;
    bool plus;
    const char* expected;
  };
  // Plus-as-space applies only to a literal "+"; "%2B" still gives "+" with the flag on. One
  // expected string is split before "A" because A is a hex digit and would otherwise be read as
  // part of the \xA9 escape.
  const Case cases[] = {
      {"a+b", false, "a+b"},
      {"a+b", true, "a b"},
      {"%2B", false, "+"},
      {"%2B", true, "+"},
      {"%c3%a9", false, "\xC3\xA9"},
      {"%C3%A9", false, "\xC3\xA9"},
      {"a%20b", false, "a b"},
      {"   ", false, "   "},
      {"%FF", false, "\xFF"},  // not valid UTF-8, passed on as it is
      {"\xC3\xA9%41", false,
       "\xC3\xA9"
       "A"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // The marker text shows that success replaces the old content, even when the input is empty.
    QByteArray out("unchanged");
    EXPECT_EQ(URLCoding::PercentDecode(U(c.text), c.plus, out), QString()) << c.text;
    EXPECT_EQ(out, QByteArray(c.expected)) << c.text;
  }
}

TEST(URLDecode, ErrorsNameTheBytePositionOfThePercent) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Positions count UTF-8 bytes from 1: in "%41%g1" the first sequence fills bytes 1 to 3, so the
  // bad one is at 4. Length is checked before digits, hence "%z" is incomplete while "%zz" is
  // invalid.
  const Case cases[] = {
      {"%", "Incomplete % sequence at position 1."},
      {"%4", "Incomplete % sequence at position 1."},
      {"abc%4", "Incomplete % sequence at position 4."},
      {"%z", "Incomplete % sequence at position 1."},
      {"%4g", "Invalid % sequence at position 1."},
      {"%zz", "Invalid % sequence at position 1."},
      {"%41%g1", "Invalid % sequence at position 4."},
      // é is two bytes, so the "%" after it is byte 3.
      {"\xC3\xA9%zz", "Invalid % sequence at position 3."},
      {"\xF0\x9F\x98\x80%", "Incomplete % sequence at position 5."},
  };
  for (const Case& c : cases) {
    QByteArray out("unchanged");
    EXPECT_EQ(URLCoding::PercentDecode(U(c.text), false, out), U(c.message)) << c.text;
    // A failed decode must leave the output alone, even when earlier sequences such as the "%41"
    // in "%41%g1" were good.
    EXPECT_EQ(out, QByteArray("unchanged")) << c.text;
  }
}

TEST(URLDecode, ComponentEncodingRoundTrips) {
  const char* texts[] = {"a+b c&d=e/f?g#h", "\xC3\xA9\xF0\x9F\x98\x80 100%", "line\r\nend", " "};
  for (const char* text : texts) {
    // Both settings must give the same bytes, since the component scope writes "+" as "%2B" and a
    // space as "%20", leaving no literal "+" to reinterpret.
    for (bool plus : {false, true}) {
      QByteArray out;
      ASSERT_EQ(URLCoding::PercentDecode(URLCoding::PercentEncode(U(text), false), plus, out), QString());
      EXPECT_EQ(out, QByteArray(text));
    }
  }
  // The full-URL scope keeps "+", which decoding with plus-as-space then reads as a space.
  QByteArray out;
  ASSERT_EQ(URLCoding::PercentDecode(URLCoding::PercentEncode(U("a+b c"), true), true, out), QString());
  EXPECT_EQ(out, QByteArray("a b c"));
}

TEST(URLDecode, HexValueAndLooksEncoded) {
  EXPECT_EQ(URLCoding::HexValue('0'), 0);
  EXPECT_EQ(URLCoding::HexValue('9'), 9);
  EXPECT_EQ(URLCoding::HexValue('A'), 10);
  EXPECT_EQ(URLCoding::HexValue('f'), 15);
  EXPECT_EQ(URLCoding::HexValue('g'), -1);
  EXPECT_EQ(URLCoding::HexValue('G'), -1);
  // U+FF10 is the fullwidth digit zero, so a check that accepts any Unicode digit would fail here.
  EXPECT_EQ(URLCoding::HexValue(0xFF10), -1);

  struct Case {
    const char* text;
    bool encoded;
  };
  // One complete sequence with two hex digits is enough, wherever it stands: "x%4g%20" counts
  // because of "%20" despite the bad "%4g".
  const Case cases[] = {{"a%41", true}, {"%aF", true}, {"100%zz", false}, {"50%", false},
                        {"%4", false},  {"%", false},  {"", false},       {"x%4g%20", true}};
  for (const Case& c : cases) EXPECT_EQ(URLCoding::LooksEncoded(U(c.text)), c.encoded) << c.text;
}

// Builds the expected report from raw pieces, with params already in their decoded "name = value"
// form.
QString Report(const char* scheme, const char* user, const char* host, const char* port, const char* path,
               const char* query, const char* fragment, QStringList params = {}) {
  QStringList lines{QStringLiteral("Scheme:    ") + U(scheme),  QStringLiteral("User:      ") + U(user),
                    QStringLiteral("Host:      ") + U(host),    QStringLiteral("Port:      ") + U(port),
                    QStringLiteral("Path:      ") + U(path),    QStringLiteral("Query:     ") + U(query),
                    QStringLiteral("Fragment:  ") + U(fragment)};
  // The parameter block depends on the raw query, not on the list: "&&" yields the heading with no
  // entries, while an empty query yields no heading and params is ignored.
  if (*query) {
    lines << QString() << QStringLiteral("Query parameters:");
    for (const QString& p : params) lines << QStringLiteral("  ") + p;
  }
  return lines.join(QLatin1Char('\n'));
}

TEST(URLParse, SplitsIntoSevenPieces) {
  struct Case {
    const char* url;
    QString report;
  };
  // Without a non-empty scheme before "://", everything up to "?" or "#" is path, even
  // "example.com:80/x". The fragment is cut off before the query is sought, so "#x?y" stays whole.
  // The last "@" ends the user, giving "a@b:pw" and host "h", and colons inside brackets don't
  // start a port. A port is passed on without a numeric check.
  const Case cases[] = {
      {"https://user@docs.example.com:8080/a/b%20c?q=mossglint&lang=en#top",
       Report("https", "user", "docs.example.com", "8080", "/a/b%20c", "q=mossglint&lang=en", "top",
              {"q = mossglint", "lang = en"})},
      {"", Report("", "", "", "", "", "", "")},
      {"https://example.com", Report("https", "", "example.com", "", "", "", "")},
      {"example.com:80/x", Report("", "", "", "", "example.com:80/x", "", "")},
      {"mailto:a@b.org", Report("", "", "", "", "mailto:a@b.org", "", "")},
      {"://host/p", Report("", "", "", "", "://host/p", "", "")},
      {"/p?u=http://x", Report("", "", "", "", "/p", "u=http://x", "", {"u = http://x"})},
      {"a/b#f://x", Report("", "", "", "", "a/b", "", "f://x")},
      {"http://h/p#x?y", Report("http", "", "h", "", "/p", "", "x?y")},
      {"http://h/p?q#x?y", Report("http", "", "h", "", "/p", "q", "x?y", {"q = "})},
      {"http://h?a=1", Report("http", "", "h", "", "", "a=1", "", {"a = 1"})},
      {"ftp://a@b:pw@h/", Report("ftp", "a@b:pw", "h", "", "/", "", "")},
      {"http://[::1]:8080/", Report("http", "", "[::1]", "8080", "/", "", "")},
      {"http://[fe80::1]/", Report("http", "", "[fe80::1]", "", "/", "", "")},
      {"http://h:/", Report("http", "", "h", "", "/", "", "")},
      {"http://h:abc/", Report("http", "", "h", "abc", "/", "", "")},
      {"HTTP://Host/Path", Report("HTTP", "", "Host", "", "/Path", "", "")},
      {"http://h/?", Report("http", "", "h", "", "/", "", "")},
      {"http://h/?&&", Report("http", "", "h", "", "/", "&&", "", {})},
      // Characters outside the Basic Multilingual Plane split like any other.
      {"http://\xF0\x9F\x98\x80@h\xC3\xA9:1/\xF0\x9F\x98\x80",
       Report("http", "\xF0\x9F\x98\x80", "h\xC3\xA9", "1", "/\xF0\x9F\x98\x80", "", "")},
  };
  for (const Case& c : cases) EXPECT_EQ(URLCoding::ParseURL(U(c.url)), c.report) << c.url;
}

TEST(URLParse, QueryParametersAreDecoded) {
  struct Case {
    const char* query;
    QStringList params;
  };
  // Pairs split at the first "=", empty pairs are dropped, and order and duplicates are kept. Name
  // and value are decoded separately, and one that fails stays raw: "%zz=%41" gives "%zz = A".
  const Case cases[] = {
      {"a", {"a = "}},        {"=v", {" = v"}},         {"a=b=c", {"a = b=c"}},          {"q=a+b%20c", {"q = a b c"}},
      {"q=%zz", {"q = %zz"}}, {"%zz=%41", {"%zz = A"}}, {"a=1&a=2", {"a = 1", "a = 2"}}, {"n=%C3%A9", {"n = \xC3\xA9"}},
      {"&x=1&", {"x = 1"}},
  };
  for (const Case& c : cases) {
    const QString url = QStringLiteral("http://h/p?") + U(c.query);
    // The Query line keeps the undecoded text; only the parameter list is decoded.
    EXPECT_EQ(URLCoding::ParseURL(url), Report("http", "", "h", "", "/p", c.query, "", c.params)) << c.query;
  }
}

TEST(URLParse, LastIndexOfCharCountsCharacters) {
  EXPECT_EQ(URLCoding::LastIndexOfChar(U"a@b@c", U'@'), 3);
  EXPECT_EQ(URLCoding::LastIndexOfChar(U"abc", U'@'), -1);
  EXPECT_EQ(URLCoding::LastIndexOfChar(U"", U'@'), -1);
  // The emoji is a single char32_t, so "@" is at index 1; counting UTF-16 units would give 2.
  EXPECT_EQ(URLCoding::LastIndexOfChar(U"\U0001F600@", U'@'), 1);
}

TEST(URLDetect, Scores) {
  struct Case {
    const char* text;
    qint64 score;
  };
  // Outer whitespace is ignored, but an inner space or newline forces 0, even after a good scheme
  // or escape; an inner tab or carriage return does not. An http, https or ftp prefix in any case
  // scores 80. Otherwise a "%" followed by at least two bytes scores 40 without a hex check, so
  // "a%zz" passes here though LooksEncoded rejects "100%zz".
  const Case cases[] = {
      {"", 0},
      {" \t\n", 0},
      {"https://example.com", 80},
      {"  http://example.com/x\n", 80},
      {"HTTP://X", 80},
      {"Ftp://x", 80},
      {"https://", 80},
      {"http://a b", 0},
      {"http://a\nsecond line", 0},
      {"a%20b c", 0},
      {"http://a\rb", 80},
      {"http://a\tb", 80},
      {"a%zz", 40},
      {"%41", 40},
      {"%\xC3\xA9", 40},  // é is two bytes after the "%"
      {"abc%4", 0},
      {"abc%", 0},
      {"mailto:x@y", 0},
      {"http:/x%20", 40},
      {"file:///x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(URLCoding::DetectScore(U(c.text)), c.score) << c.text;
}

}  // namespace
