/*
 * Checks which proposed spans of a text may be cut out and what the text looks like afterwards.
 * The table tests mark one span in each text with brackets, strip the brackets to get offsets,
 * propose the span to a fresh Redactions and compare both the resulting text and the refusal
 * count. The later tests give offsets by hand, because they make several proposals on one object,
 * read through JSON or percent escapes, or record passes with a trace. Offsets are half-open and
 * count UTF-16 units of the text being read, which for a decoded reading is not the text that gets
 * edited.
 */
#include "tools/cleaner/Redactions.h"

#include <gtest/gtest.h>

namespace {

// A text with the proposed span between "⟦" and "⟧", the kind proposed,
// and the kept text when it is taken (nullptr when it must be refused).
struct Span {
  const char* text;
  ValueKind kind;
  const char* kept;
};

// The text without its brackets, and the half-open range [from, to) that they enclosed.
struct Marked {
  QString text;
  qsizetype from;
  qsizetype to;
};

Marked Unmark(const char* marked) {
  QString text = QString::fromUtf8(marked);
  // The opening bracket has to go before the closing one is looked up, so that both offsets fit
  // the cleaned text: "-p ⟦pw⟧ -h db" gives from 3 and to 5. Every case needs both brackets.
  const qsizetype from = text.indexOf(QChar(0x27E6));
  text.remove(from, 1);
  const qsizetype to = text.indexOf(QChar(0x27E7));
  text.remove(to, 1);
  return {text, from, to};
}

// Each case gets its own Redactions and a single Take, so the refusal count can only be 0 or 1
// here, and a refused span must leave the text exactly as it was. The marked text is printed on
// failure to show which row broke.
void ExpectSpans(std::initializer_list<Span> spans) {
  for (const Span& span : spans) {
    const Marked m = Unmark(span.text);
    Redactions edits(m.text);
    edits.Whole().Take(m.from, m.to, span.kind);
    const QString kept = edits.Apply();
    if (span.kept == nullptr) {
      EXPECT_EQ(edits.RefusedHere(), 1) << span.text;
      EXPECT_EQ(kept, m.text) << span.text;
    } else {
      EXPECT_EQ(edits.RefusedHere(), 0) << span.text;
      EXPECT_EQ(kept, QString::fromUtf8(span.kept)) << span.text;
    }
  }
}

// A blank, a line end, a bare quote or a closing bracket inside the span gets it refused, while a
// quote behind a backslash is accepted. A word followed by a space leaves "..." in its place; one
// followed by "&" or by the end of the text leaves nothing.
TEST(RedactionsTest, AWordIsTakenAloneAndNothingWiderIs) {
  ExpectSpans({
      {"api_key=⟦abc⟧&q=1", ValueKind::Word, "api_key=&q=1"},
      {"-p ⟦pw⟧ -h db", ValueKind::Word, "-p ... -h db"},
      {"token=⟦a\\\"b⟧", ValueKind::Word, "token="},
      {"https://⟦u:pw@⟧h/", ValueKind::Word, "https://h/"},
      {"-p ⟦pw -h⟧ db", ValueKind::Word, nullptr},
      {"f(⟦a, b⟧)", ValueKind::Word, nullptr},
      {"x=⟦a\nb⟧", ValueKind::Word, nullptr},
      {"x=⟦it's⟧", ValueKind::Word, nullptr},
      {"x=⟦a]b⟧", ValueKind::Word, nullptr},
  });
}

// Part of a string may be taken, but both ends must lie within the same closed string. The
// apostrophe in "don't" must not count as an opening quote, or the password after it would be
// judged against the wrong string.
TEST(RedactionsTest, AQuotedStringsContentStaysOnItsLine) {
  ExpectSpans({
      {"password = \"⟦two words⟧\" # c", ValueKind::Quoted, "password = \"\" # c"},
      {"-p '⟦a b⟧' x", ValueKind::Quoted, "-p '' x"},
      {"msg=\"⟦part⟧ of it\"", ValueKind::Quoted, "msg=\" of it\""},
      {"don't say password=\"⟦x y⟧\"", ValueKind::Quoted, "don't say password=\"\""},
      // Across the close, between two strings, or onto the next line.
      {"a=\"⟦x\" y⟧", ValueKind::Quoted, nullptr},
      {"\"a\" ⟦x⟧ \"b\"", ValueKind::Quoted, nullptr},
      {"a=\"⟦x\ny⟧\"", ValueKind::Quoted, nullptr},
      {"a=\"⟦x⟧", ValueKind::Quoted, nullptr},
  });
}

// The span must start after the separator and reach the end of the value, so stopping at "correct"
// before "horse" is refused. Blanks ahead of a comment stay in place, and "..." is left only where
// a comment follows.
TEST(RedactionsTest, ASettingIsTheRestOfItsLineUpToAComment) {
  ExpectSpans({
      {"password = ⟦correct horse battery⟧\nport = 1", ValueKind::Setting, "password = \nport = 1"},
      {"password: ⟦correct horse⟧ # ops", ValueKind::Setting, "password: ... # ops"},
      {"password=⟦a b⟧  ; old", ValueKind::Setting, "password=...  ; old"},
      {"password = ⟦correct⟧ horse", ValueKind::Setting, nullptr},
      {"password ⟦= correct⟧", ValueKind::Setting, nullptr},
      {"password = ⟦a\nport = 1⟧", ValueKind::Setting, nullptr},
      {"say ⟦hello⟧", ValueKind::Setting, nullptr},
  });
}

// Each kind has its own limit: a key block may cover several lines but not its END line, and part
// content may not run over a boundary. CDATA may hold a "<", and an open quote is accepted only
// when no closing quote follows.
TEST(RedactionsTest, StructuredValuesOfTheirKinds) {
  ExpectSpans({
      {"<password>⟦p w⟧</password>", ValueKind::ElementText, "<password></password>"},
      {"<k><![CDATA[⟦a<b⟧]]></k>", ValueKind::ElementText, "<k><![CDATA[]]></k>"},
      {"<p>⟦Hi</p><p>Your⟧ password</p>", ValueKind::ElementText, nullptr},
      {"--b\r\nContent-Disposition: form-data; name=\"pw\"\r\n\r\n⟦p w⟧\r\n--b--", ValueKind::PartContent,
       "--b\r\nContent-Disposition: form-data; name=\"pw\"\r\n\r\n\r\n--b--"},
      {"--b\r\nX: 1\r\n\r\n⟦a\r\n--b\r\n⟧", ValueKind::PartContent, nullptr},
      {"-----BEGIN KEY-----\n⟦MIIE\nAbc\n⟧-----END KEY-----", ValueKind::KeyBlock,
       "-----BEGIN KEY-----\n-----END KEY-----"},
      {"-----BEGIN KEY-----\n⟦MIIE\n-----END KEY-----\nnext⟧", ValueKind::KeyBlock, nullptr},
      {"a = \"⟦open to the end⟧\nb = 1", ValueKind::OpenQuote, "a = \"\nb = 1"},
      {"a = \"⟦closed⟧\" b", ValueKind::OpenQuote, nullptr},
  });
}

// A run of digit groups is taken whole, as one "...", and never a piece
// of a longer run, a run of mixed joiners or a run with words in it.
TEST(RedactionsTest, ARunOfDigitGroupsIsTakenWhole) {
  // Space, tab and no-break space may be mixed as joiners, but a blank and a hyphen may not. In
  // "4111 1111-1" the hyphen therefore ends the run and "-1" stays.
  ExpectSpans({
      {"charge ⟦4111 1111 1111 1111⟧ exp 12/29", ValueKind::DigitGroups, "charge ... exp 12/29"},
      {"card ⟦3782-822463-10005⟧.", ValueKind::DigitGroups, "card ...."},
      {"(⟦4000\u00a00566\t5566 5556⟧)", ValueKind::DigitGroups, "(...)"},
      {"⟦4111 1111⟧", ValueKind::DigitGroups, "..."},
      {"4111 ⟦1111 1111⟧ 1111", ValueKind::DigitGroups, nullptr},
      {"⟦4111 1111⟧1", ValueKind::DigitGroups, nullptr},
      {"⟦4111 1111⟧-1", ValueKind::DigitGroups, "...-1"},
      {"⟦4111-1111 1111⟧", ValueKind::DigitGroups, nullptr},
      {"⟦4111  1111⟧", ValueKind::DigitGroups, nullptr},
      {"⟦4111\n1111⟧", ValueKind::DigitGroups, nullptr},
      {"⟦4111 x 1111⟧", ValueKind::DigitGroups, nullptr},
      {"⟦41111111⟧", ValueKind::DigitGroups, nullptr},
      {"x⟦ 4111 1111⟧", ValueKind::DigitGroups, nullptr},
  });
}

TEST(RedactionsTest, ADecodedJsonStringIsReadLineByLine) {
  // {"text":"A=r\nPW=x y\u0041","n":1}
  const QString sent = QStringLiteral(R"({"text":"A=r\nPW=x y\u0041 z","n":1})");
  // Skips the colon and the opening quote; close is the index of the closing quote, so the range
  // holds just the escaped content.
  const qsizetype open = sent.indexOf(u':') + 2;
  const qsizetype close = sent.indexOf(QLatin1StringView("\",\"n\""));
  {
    Redactions edits(sent);
    const Reading text = edits.Whole().Decoded(open, close, Escapes::Json);
    ASSERT_EQ(text.Text(), QStringLiteral("A=r\nPW=x yA z"));
    text.Take(7, 11, ValueKind::Setting);  // "x yA": not the rest of its line
    text.Take(7, 13, ValueKind::Setting);  // "x yA z"
    EXPECT_EQ(edits.Apply(), QStringLiteral(R"({"text":"A=r\nPW=","n":1})"));
    EXPECT_EQ(edits.RefusedHere(), 1);
  }
  {
    // Across a decoded line end, and splitting an escape's character.
    Redactions edits(sent);
    const Reading text = edits.Whole().Decoded(open, close, Escapes::Json);
    text.Take(2, 9, ValueKind::Quoted);
    // The whole content is accepted although it contains a decoded line end, unlike the partial
    // span before it.
    text.Take(0, text.Size(), ValueKind::Quoted);
    EXPECT_EQ(edits.Apply(), QStringLiteral(R"({"text":"","n":1})"));
    EXPECT_EQ(edits.RefusedHere(), 1);
  }
  {
    const QString pair = QStringLiteral(R"(["\ud83d\ude00 pw\\nx"])");
    Redactions edits(pair);
    const Reading text = edits.Whole().Decoded(2, pair.size() - 2, Escapes::Json);
    ASSERT_EQ(text.Text(), QStringLiteral("\U0001F600 pw\\nx"));
    // The emoji fills offsets 0 and 1 as a surrogate pair, so this span would leave half a
    // character behind.
    text.Take(1, 2, ValueKind::Word);  // half of the pair
    text.Take(3, 8, ValueKind::Word);  // "pw\nx": a backslash and an n, one word
    EXPECT_EQ(edits.Apply(), QStringLiteral(R"(["\ud83d\ude00 "])"));
    EXPECT_EQ(edits.RefusedHere(), 1);
  }
}

TEST(RedactionsTest, PercentEncodedTextIsReadDecoded) {
  const QString sent = QStringLiteral("next=https%3A%2F%2Fu%3Ap%40h%2F%3Ftoken%3Dt%26q%3D1");
  Redactions edits(sent);
  const Reading url = edits.Whole().Decoded(5, sent.size(), Escapes::Percent);
  ASSERT_EQ(url.Text(), QStringLiteral("https://u:p@h/?token=t&q=1"));
  url.Take(8, 12, ValueKind::Word);   // u:p@
  // A refusal does not block the range: the narrower take that follows, starting at the same
  // offset, still succeeds.
  url.Take(21, 26, ValueKind::Word);  // "t&q=1": two values
  url.Take(21, 22, ValueKind::Word);  // t
  EXPECT_EQ(edits.Apply(), QStringLiteral("next=https%3A%2F%2Fh%2F%3Ftoken%3D%26q%3D1"));
  EXPECT_EQ(edits.RefusedHere(), 1);
}

TEST(RedactionsTest, OverlapsAddNothingOrAreRefused) {
  const QString sent = QStringLiteral("a = 'x y' b=c");
  Redactions edits(sent);
  const Reading text = edits.Whole();
  text.Take(5, 8, ValueKind::Quoted);
  text.Take(5, 6, ValueKind::Word);  // inside the one taken
  text.Take(12, 13, ValueKind::Word);
  // A wider span replaces the smaller one it contains, so "=" disappears too and nothing counts as
  // refused.
  text.Take(11, 13, ValueKind::Word);  // "=c" holds the one above
  EXPECT_EQ(edits.Apply(), QStringLiteral("a = '' b"));
  EXPECT_EQ(edits.RefusedHere(), 0);

  const QString word = QStringLiteral("abcdef");
  Redactions crossing(word);
  crossing.Whole().Take(0, 3, ValueKind::Word);
  // Shares only "c" with the span already taken. Neither contains the other, so the later one is
  // refused and the first stands.
  crossing.Whole().Take(2, 5, ValueKind::Word);
  EXPECT_EQ(crossing.Apply(), QStringLiteral("def"));
  EXPECT_EQ(crossing.RefusedHere(), 1);
}

TEST(RedactionsTest, ATraceRecordsEachPassAndWhatItChanged) {
  // Must exist before the calls to Once, which are recorded in it without being handed the object.
  Redactions::Trace trace;
  const auto propose = [](const Reading& text) {
    const qsizetype at = text.Text().indexOf(u'=') + 1;
    // Proposes only a value starting with "a", so the second pass, which finds "..." at offset 3,
    // proposes nothing.
    if (text.Text().sliced(at).startsWith(u'a')) text.Take(at, at + 1, ValueKind::Word);
  };
  const QString kept = Redactions::Once(QStringLiteral("pw=a b"), propose);
  EXPECT_EQ(kept, QStringLiteral("pw=... b"));
  // The mark is no value: reading the kept text again changes nothing.
  EXPECT_EQ(Redactions::Once(kept, propose), kept);
  // Stops the test before the indexing below if a pass is missing; a pass that changes nothing is
  // recorded as well.
  ASSERT_EQ(trace.Passes().size(), 2u);
  const Redactions::Pass& first = trace.Passes()[0];
  EXPECT_EQ(first.before, QStringLiteral("pw=a b"));
  ASSERT_EQ(first.changes.size(), 1u);
  EXPECT_EQ(first.changes[0].from, 3);
  EXPECT_EQ(first.changes[0].with, QStringLiteral("..."));
  EXPECT_TRUE(trace.Passes()[1].changes.empty());
}

}  // namespace
