/*
 * Runs VisibleText::Of over one table of inputs and compares each result with the expected text.
 * Characters that would draw as nothing must come out as a visible sign or as their code, while
 * ordinary text passes unchanged. Joiners and tag characters depend on their neighbours, so the
 * table holds them both inside a sequence and stray.
 */
#include "base/VisibleText.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleTextTest, ShowsWhatWouldDrawAsNothingAndKeepsTheRest) {
  const struct {
    const char* name;
    // The NUL case passes its length, 13 units, because fromUtf16 without one would stop at the
    // NUL.
    QString in;
    // C0 controls become U+2400 plus their code (tab, 0x09, gives U+2409), DEL becomes U+2421, and
    // others are spelled out, as in "U+0085".
    QString out;
  } cases[] = {
      {"plain text is kept", u"Unexpected character 'x' at 3"_qs, u"Unexpected character 'x' at 3"_qs},
      {"NUL", QString::fromUtf16(u"'\0' then more", 13), u"'\u2400' then more"_qs},
      {"C0 controls", u"\t\n\r\u001B\u001F"_qs, u"\u2409\u240A\u240D\u241B\u241F"_qs},
      {"DEL", u"a\u007Fb"_qs, u"a\u2421b"_qs},
      {"C1 control", u"\u0085\u009F"_qs, u"U+0085U+009F"_qs},
      {"line and paragraph separators", u"a\u2028b\u2029"_qs, u"aU+2028bU+2029"_qs},
      {"bidi override, BOM, zero-width space", u"\u202Eab\uFEFF\u200B"_qs, u"U+202EabU+FEFFU+200B"_qs},
      {"lone high and low surrogates", QString(QChar(0xD800)) + QLatin1Char('x') + QChar(0xDC00), u"U+D800xU+DC00"_qs},
      {"a surrogate pair is one character", u"'\U0001F600'"_qs, u"'\U0001F600'"_qs},
      {"a format character outside the BMP", u"\U000E0001"_qs, u"U+E0001"_qs},
      {"an emoji joiner stays", u"\U0001F468\u200D\U0001F469"_qs, u"\U0001F468\u200D\U0001F469"_qs},
      {"a quoted joiner shows", u"'\u200D'"_qs, u"'U+200D'"_qs},
      {"a joiner in a word stays", u"\u0915\u094D\u200D\u0937"_qs, u"\u0915\u094D\u200D\u0937"_qs},
      {"a joiner after a skin tone stays", u"\U0001F468\U0001F3FB\u200D\U0001F4BB"_qs,
       u"\U0001F468\U0001F3FB\u200D\U0001F4BB"_qs},
      {"a joiner at the end shows", u"a\u200C"_qs, u"aU+200C"_qs},
      {"a flag's tags stay", u"\U0001F3F4\U000E0067\U000E0062\U000E007F"_qs,
       u"\U0001F3F4\U000E0067\U000E0062\U000E007F"_qs},
      {"a stray tag shows", u"a\U000E0067"_qs, u"aU+E0067"_qs},
      {"NBSP, CJK and combining marks are kept", u"\u00A0\u4E2De\u0301"_qs, u"\u00A0\u4E2De\u0301"_qs},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText::Of(c.in), c.out) << c.name;
}

}  // namespace
