/*
 * Checks the entity functions without any view: lookup in both directions, encoding, decoding and
 * the test for encoded text. The name table is compared with a data file, then Encode() and
 * Decode() are run on fixed cases and against each other. LooksEncoded() is held to one rule, that
 * it is true exactly when Decode() would change the text, first on chosen cases and then on random
 * ones.
 */
#include "tools/escaping/HtmlEntities.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSet>

#include <random>

namespace {

using namespace HtmlEntities;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// name -> code point, as HTML 4.01 lists them.
QHash<QString, qint64> Html401() {
  // The lines that are kept must hold a name, one space and a decimal number. If the file cannot
  // be opened, the table comes back empty and the caller's size check stops the test.
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/escaping/html401-entities.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QHash<QString, qint64> entities;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QList<QByteArray> parts = line.split(' ');
    entities.insert(QString::fromLatin1(parts[0]), parts[1].toLongLong());
  }
  return entities;
}

TEST(HtmlEntitiesTest, TheTableIsExactlyHtml401) {
  const QHash<QString, qint64> expected = Html401();
  ASSERT_EQ(expected.size(), 252);
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    // The three checks cover number to name, bare name to character, and the full reference with
    // "&" and ";".
    EXPECT_EQ(EntityFor(it.value()), it.key());
    const char32_t c = static_cast<char32_t>(it.value());
    EXPECT_EQ(DecodeEntity(it.key()), QString::fromUcs4(&c, 1));
    EXPECT_EQ(Decode(QLatin1Char('&') + it.key() + QLatin1Char(';')), QString::fromUcs4(&c, 1));
  }
  // No code point beyond the list has a name.
  QSet<qint64> named;
  // The 252 listed code points are already known to have names, and they are distinct because each
  // gives back its own key. A total of 252 over the whole range therefore leaves no room for an
  // extra one.
  for (qint64 cp = 0; cp <= 0x10FFFF; ++cp) {
    if (!EntityFor(cp).isEmpty()) named.insert(cp);
  }
  EXPECT_EQ(named.size(), 252);
  EXPECT_EQ(EntityFor(233), "eacute");
  // The apostrophe has no name in this table, which is why the encoder writes it as &#39; in the
  // name style too.
  EXPECT_EQ(EntityFor(39), "");
  EXPECT_EQ(EntityFor(257), "");
  EXPECT_EQ(EntityFor(0x2329), "lang");
  EXPECT_EQ(EntityFor(0x232A), "rang");
}

TEST(HtmlEntitiesTest, EncodeInEachStyle) {
  struct Case {
    const char* text;
    qint64 style;
    const char* encoded;
  };
  // Style 0 replaces only the markup characters and quotes, 1 prefers names, 2 writes decimal and
  // 3 hexadecimal. Style 1 falls back to decimal where no name exists, as for U+0101, which gives
  // &#257;. The out-of-range style 7 gives decimal as well. An emoji becomes one reference, not
  // one for each surrogate.
  const Case cases[] = {
      {"", 1, ""},
      {"<a href=\"x\">Tom & Jerry's</a>", 0, "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;"},
      {"<&>\"'", 3, "&lt;&amp;&gt;&quot;&#39;"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 1, "&eacute;&euro;&#128512;"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 2, "&#233;&#8364;&#128512;"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 3, "&#xE9;&#x20AC;&#x1F600;"},
      {"\xC3\xA9", 7, "&#233;"},
      {"\xC2\xA0\xC2\xAD\xC4\x81", 1, "&nbsp;&shy;&#257;"},
      // Below 128 nothing else is replaced, control characters included.
      {"a\t\r\n\x01\x7F", 3, "a\t\r\n\x01\x7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(U(c.text), c.style), U(c.encoded)) << c.text << " / " << c.style;
}

TEST(HtmlEntitiesTest, Decode) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  // Decoding is a single pass, so &amp;lt; gives &lt; and stops there. Names are case-sensitive
  // except apos. Zero, surrogates and values above 0x10FFFF stay as written, and so does a
  // reference longer than 13 characters: &#x with nine digits and ";" is 13 and decodes, with ten
  // digits it is 14 and does not.
  const Case cases[] = {
      {"", ""},
      {"&amp;lt;", "&lt;"},
      {"&AMP; &Amp; &amp;", "&AMP; &Amp; &"},
      {"&apos;&APOS;&Apos;", "'''"},
      {"&#39;&#x27;&#X27;&#0039;", "''''"},
      {"&#; &#x; &#-39; &# 39; &#3.9; &#x2G;", "&#; &#x; &#-39; &# 39; &#3.9; &#x2G;"},
      {"&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999999999999;",
       "&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999999999999;"},
      {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
      {"&#128; &#159;", "\xC2\x80 \xC2\x9F"},
      {"&copy &copy;", "&copy \xC2\xA9"},
      {"&#x000000041;", "A"},
      {"&#x0000000041;", "&#x0000000041;"},
      {"&;", "&;"},
      {"& &amp;", "& &"},
      {"&&amp;", "&&"},
      {"&bogus; &Eacute;&eacute;", "&bogus; \xC3\x89\xC3\xA9"},
      {"a & b; c", "a & b; c"},
      {"&#x1F600;&#128512;", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(U(c.text)), U(c.decoded)) << c.text;
}

TEST(HtmlEntitiesTest, DecodingReversesEncodingInEveryStyle) {
  const QString text =
      U("<p class=\"x\">Caf\xC3\xA9 & cr\xC3\xA8me \xE2\x80\x94 \xF0\x9F\x91\x8B 'q' &amp; \r\n\t</p>");
  // The text already contains &amp;, which must be encoded once more to &amp;amp; so that one
  // decoding pass restores it.
  for (qint64 style : {0, 1, 2, 3}) EXPECT_EQ(Decode(Encode(text, style)), text) << style;
}

// The byte versions turn a stray 0xFF into U+FFFD, which is 65533. In the last case 0xC3 takes "&"
// (0x26) as its second byte: 3 * 64 + 38 = 230, the letter U+00E6, so no reference is left and
// "amp;" remains as text.
TEST(HtmlEntitiesTest, MalformedBytesEncodeAsReplacementCharacters) {
  EXPECT_EQ(Encode(QByteArrayView("a\xFF<"), 2), QByteArray("a&#65533;&lt;"));
  EXPECT_EQ(Decode(QByteArrayView("\xFF"
                                  "&amp;")),
            QByteArray("\xEF\xBF\xBD&"));
  // A lead byte takes the next byte whatever it is, even an "&".
  EXPECT_EQ(Decode(QByteArrayView("\xC3&amp;")), QByteArray("\xC3\xA6"
                                                            "amp;"));
}

TEST(HtmlEntitiesTest, LooksEncodedWhenDecodingChangesTheText) {
  struct Case {
    const char* text;
    bool encoded;
  };
  // An "&" that starts nothing must not hide a later reference, as in &am&amp;. The 13 character
  // limit applies here too: ten decimal digits count as a reference, eleven do not.
  const Case cases[] = {
      {"", false},
      {"Tom & Jerry", false},
      {"<p class=\"note\">Caf\xC3\xA9 & cr\xC3\xA8me</p>", false},
      {"&bogus;", false},
      {"&#x110000;", false},
      {"&copy 2026", false},
      {"x &amp; y", true},
      {"&#233;", true},
      {"&APOS;", true},
      {"&;", false},
      {"&&amp;", true},
      {"& amp;", false},
      {"&am&amp;", true},
      {"&frac12;", true},
      {"&#x1f600;", true},
      {"&#X1F600;", true},
      {"&#0;", false},
      {"&#xD800;", false},
      {"&#x;", false},
      {"&#00000000233;", false},  // the ";" is past the longest reference
      {"&#0000000233;", true},
      {"&\xC3\xA9"
       "acute;",
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksEncoded(U(c.text)), c.encoded) << c.text;
}

// Built from pieces of references, "&" and ";" and characters outside
// ASCII, the texts look encoded exactly when decoding them changes them.
TEST(HtmlEntitiesTest, LooksEncodedAgreesWithDecodeOnRandomTexts) {
  const QStringList pieces = {
      "&",      ";",   "&#",    "&#x", "&#X",  "&amp",   "&lt", "apos", "&APOS", "&Amp",        "eacute",
      "frac12", "233", "1F600", "0",   "D800", "110000", " ",   "a",    "9",     U("\xC3\xA9"), U("\xF0\x9F\x98\x80"),
      "\n"};
  // The fixed seed and the plain remainders below, instead of a library distribution, give the
  // same texts on every platform, so a failure can be repeated.
  std::mt19937 random(34);
  int encoded = 0;
  for (int round = 0; round < 20000; ++round) {
    QString text;
    const int count = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < count; ++i) text += pieces[static_cast<qsizetype>(random() % pieces.size())];
    const bool expected = Decode(text) != text;
    // The bool adds 0 or 1, counting the texts that decoding changes.
    encoded += expected;
    ASSERT_EQ(LooksEncoded(text), expected) << text.toStdString();
  }
  // Both answers are well represented.
  EXPECT_GT(encoded, 400);
  // Together the two bounds keep the comparison from passing on texts that nearly all give one
  // answer.
  EXPECT_LT(encoded, 19000);
}

}  // namespace
