/*
 * Checks how random bytes become numbers, characters, whole strings and a status line. Some tests
 * hand the generator a scripted byte source, so they can state the exact result, the read position
 * in the current block and the blocks requested; the others use the default source and check what
 * must hold whatever bytes arrive. Generate spends its draws first on picking characters and then
 * on shuffling them. While nothing is rejected and the range is 2 to 65,536, a draw costs two
 * bytes, so Position shows how many draws a string took.
 */
#include "tools/generators/RandomStringGenerator.h"

#include "base/CodePoints.h"
#include "tests/support/QtPrinters.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

using Settings = RandomStringGenerator::Settings;

// Takes int because a braced list of char would refuse 0xff as a narrowing conversion where char
// is signed.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

// Ties a generator to a script the test can still change: the byte source shares ownership of the
// script and reads it only when a draw needs bytes, so blocks may be set after construction. The
// script must stay declared before the generator, whose initialiser uses it. A block shorter than
// the request is padded with the fill byte, zero by default.
struct Scripted {
  std::shared_ptr<ByteScript> script = std::make_shared<ByteScript>();
  RandomStringGenerator generator{ScriptedBytes(script)};
};

TEST(RandomStringGenerator, RandomBelowRejectsTheBiasedTop) {
  Scripted s;
  // 65,534 and 65,535 are at or above 65,536 - (65,536 mod 62); 0x123f is not.
  s.script->blocks = {Bytes({0xff, 0xfe, 0xff, 0xff, 0x12, 0x3f, 0xff, 0xfd})};
  // 65,536 mod 62 is 2, so values from 65,534 up are redrawn. The third pair, 0x123f, is 4,671 and
  // gives 21.
  EXPECT_EQ(s.generator.RandomBelow(62), 0x123f % 62);
  EXPECT_EQ(s.generator.Position(), 6);  // rejected values use up their bytes too
  // 0xfffd is 65,533, the highest value accepted; it gives 61, the top of the range.
  EXPECT_EQ(s.generator.RandomBelow(62), 0xfffd % 62);
  EXPECT_EQ(s.generator.Position(), 8);
}

// A power of two up to 65,536 divides 65,536 evenly, so even 0xffff is accepted. The range 65,536
// itself still needs only two bytes.
TEST(RandomStringGenerator, PowersOfTwoRejectNothing) {
  Scripted s;
  s.script->blocks = {Bytes({0xff, 0xff, 0xff, 0xff, 0x12, 0x34})};
  EXPECT_EQ(s.generator.RandomBelow(65536), 65535);
  EXPECT_EQ(s.generator.RandomBelow(2), 1);
  EXPECT_EQ(s.generator.RandomBelow(65536), 0x1234);
  EXPECT_EQ(s.generator.Position(), 6);
}

TEST(RandomStringGenerator, NoDrawBelowTwo) {
  Scripted s;
  EXPECT_EQ(s.generator.RandomBelow(1), 0);
  EXPECT_EQ(s.generator.RandomBelow(0), 0);
  EXPECT_EQ(s.generator.RandomBelow(-5), 0);
  // A range of one or less can only give 0, so not even the first block may be requested.
  EXPECT_TRUE(s.script->requests.empty());
}

TEST(RandomStringGenerator, NewBlockAfterExactly2048Draws) {
  Scripted s;
  QByteArray first(4096, '\0');
  first[4094] = 0x00;
  first[4095] = 0x07;
  s.script->blocks = {first, Bytes({0x00, 0x05})};
  // 2,047 draws of two bytes use up 4,094 bytes, which leaves just the 0x00, 0x07 pair at the end
  // of the block.
  for (int i = 0; i < 2047; ++i) s.generator.RandomBelow(10);
  EXPECT_EQ(s.generator.RandomBelow(10), 7);  // the 2,048th draw: last two bytes
  // The used-up block is not replaced until another draw needs bytes; the position then starts
  // again from the new block.
  EXPECT_EQ(s.script->requests, (std::vector<qsizetype>{4096}));
  EXPECT_EQ(s.generator.RandomBelow(10), 5);  // first bytes of the new block
  EXPECT_EQ(s.generator.Position(), 2);
  EXPECT_EQ(s.script->requests, (std::vector<qsizetype>{4096, 4096}));
}

TEST(RandomStringGenerator, PoolsWiderThan16BitsDrawFourBytes) {
  Scripted s;
  const qint64 n = 70000;
  // 2^32 mod 70,000 is 47,296, so the limit is 4,294,920,000. The scripted bytes give that value
  // first, high byte first, and then 0x89abcdef, which is 2,309,737,967 and leaves 17,967.
  const quint64 limit = (quint64(1) << 32) - (quint64(1) << 32) % n;
  const quint64 rejected = limit;  // the first value that would bias the draw
  const quint64 accepted = 0x89abcdef;
  s.script->blocks = {Bytes({int(rejected >> 24), int((rejected >> 16) & 0xff), int((rejected >> 8) & 0xff),
                             int(rejected & 0xff), 0x89, 0xab, 0xcd, 0xef})};
  EXPECT_EQ(s.generator.RandomBelow(n), static_cast<qint64>(accepted % n));
  EXPECT_EQ(s.generator.Position(), 8);
}

TEST(RandomStringGenerator, APoolOfMoreThan65536CharactersFinishes) {
  std::u32string custom;
  // These code points all lie above U+FFFF, so each takes two UTF-16 units and lengths must be
  // counted after conversion to UTF-32.
  for (char32_t c = 0x10000; c < 0x10000 + 70000; ++c) custom.push_back(c);
  RandomStringGenerator generator;
  Settings settings;
  settings.upper = settings.lower = settings.digits = false;
  settings.custom = CodePoints::FromUtf32(custom);
  settings.length = 256;
  settings.countText = "20";
  const auto output = generator.Generate(settings);
  ASSERT_FALSE(output.isError);
  EXPECT_EQ(output.poolSize, 70000);
  const QStringList strings = output.text.split('\n');
  ASSERT_EQ(strings.size(), 20);
  // Code points from 0x20000 are the last 4,464 of the 70,000. Among 20 x 256 = 5,120 draws about
  // 327 should fall there, so finding none would mean that the draws stop at 16 bits.
  QSet<char32_t> seen;
  for (const QString& s : strings) {
    const std::u32string points = CodePoints::ToUtf32(s);
    ASSERT_EQ(points.size(), 256u);
    for (char32_t c : points) {
      ASSERT_TRUE(c >= 0x10000 && c < 0x10000 + 70000);
      seen.insert(c);
    }
  }
  // Draws reach beyond the first 65,536 characters of the pool.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](char32_t c) { return c >= 0x20000; }));
}

// The bits are length x log2(pool size), rounded to the nearest whole number: 20 x log2(62) is
// 119.08, shown as 119, and 6 x log2(10) is 19.93, shown as 20. The pool size is counted after
// duplicates and, if asked, lookalikes are removed, so "aab" counts as 2 and 62 drops to 57.
TEST(RandomStringGenerator, StatusReportsPoolAndEntropy) {
  const struct {
    bool upper, lower, digits, symbols, noLookalikes;
    const char* custom;
    qint64 length;
    const char* status;
  } cases[] = {
      {true, true, true, false, false, "", 20, "5 strings from 62 characters, about 119 bits each."},
      {true, true, true, false, true, "", 20, "5 strings from 57 characters, about 117 bits each."},
      {true, true, true, true, false, "", 20, "5 strings from 86 characters, about 129 bits each."},
      {true, true, true, true, false, "", 256, "5 strings from 86 characters, about 1645 bits each."},
      {true, true, true, false, false, "", 16, "5 strings from 62 characters, about 95 bits each."},
      {false, false, false, false, false, "0123456789abcdef", 32, "5 strings from 16 characters, about 128 bits each."},
      {true, true, true, false, false, "-_", 32, "5 strings from 64 characters, about 192 bits each."},
      {false, false, true, false, false, "", 6, "5 strings from 10 characters, about 20 bits each."},
      {false, false, false, false, false, "aab", 20, "5 strings from 2 characters, about 20 bits each."},
      {false, false, false, false, false, "x", 20, "5 strings from 1 characters, about 0 bits each."},
      {false, false, false, false, false, "0O1lI", 20, "5 strings from 5 characters, about 46 bits each."},
      {false, true, false, false, false, "abc!", 20, "5 strings from 27 characters, about 95 bits each."},
  };
  for (const auto& c : cases) {
    // Asking for one of each set must not alter the reported figures.
    for (bool each : {false, true}) {
      RandomStringGenerator generator;
      Settings settings;
      settings.upper = c.upper;
      settings.lower = c.lower;
      settings.digits = c.digits;
      settings.symbols = c.symbols;
      settings.noLookalikes = c.noLookalikes;
      settings.oneOfEach = each;
      settings.custom = QString::fromLatin1(c.custom);
      settings.length = c.length;
      const auto output = generator.Generate(settings);
      EXPECT_EQ(output.status, c.status) << c.custom << " " << c.length;
      EXPECT_FALSE(output.isError);
      const QStringList strings = output.text.split('\n');
      ASSERT_EQ(strings.size(), 5);
      for (const QString& s : strings) EXPECT_EQ(s.size(), c.length);
      if (c.noLookalikes) {
        EXPECT_FALSE(output.text.contains(QRegularExpression("[0O1lI]")));
      }
    }
  }
}

TEST(RandomStringGenerator, EmptyPoolIsAnErrorAndDrawsNothing) {
  Settings none;
  none.upper = none.lower = none.digits = none.symbols = false;
  Settings lookalikes = none;
  // Every character here is a lookalike, so this pool becomes empty only through cleaning.
  lookalikes.custom = "0O1lI";
  lookalikes.noLookalikes = true;
  for (const Settings& settings : {none, lookalikes}) {
    Scripted s;
    const auto output = s.generator.Generate(settings);
    EXPECT_TRUE(output.isError);
    EXPECT_EQ(output.status, "Choose at least one set of characters.");
    EXPECT_EQ(output.text, "");
    EXPECT_TRUE(s.script->requests.empty());
  }
}

// The count is read from the leading digits, so "12x" gives 12; text without a usable number gives
// 1, and the result is kept within 1 to 1000.
TEST(RandomStringGenerator, CountIsClampedAndSingular) {
  const struct {
    const char* text;
    qint64 count;
  } cases[] = {{"1", 1}, {"0", 1}, {"-3", 1}, {"", 1}, {"abc", 1}, {"5000", 1000}, {"12x", 12}};
  RandomStringGenerator generator;
  for (const auto& c : cases) {
    Settings settings;
    settings.countText = QString::fromLatin1(c.text);
    const auto output = generator.Generate(settings);
    EXPECT_EQ(output.count, c.count) << c.text;
    EXPECT_EQ(output.text.split('\n').size(), c.count) << c.text;
    EXPECT_FALSE(output.text.endsWith('\n'));
  }
  Settings one;
  one.countText = "1";
  EXPECT_TRUE(generator.Generate(one).status.startsWith("1 string from "));
}

// With every byte zero each draw gives 0 and uses two bytes, so the position
// counts the draws a string took.
TEST(RandomStringGenerator, OneOfEachOnlyWhenEverySetFits) {
  Settings settings;
  settings.symbols = true;
  settings.custom = "xyz";  // five entries
  settings.oneOfEach = true;
  settings.countText = "1";

  settings.length = 4;  // no room: fill 4, shuffle 3
  Scripted short4;
  short4.generator.Generate(settings);
  EXPECT_EQ(short4.generator.Position(), (4 + 3) * 2);

  settings.length = 5;  // one of each: 5 set draws, shuffle 4
  Scripted fits5;
  // The picks come in set order: A, a, 0, !, x. Swapping places 4, 3, 2 and 1 with place 0 in turn
  // gives xa0!A, !a0xA, 0a!xA and a0!xA.
  const auto output = fits5.generator.Generate(settings);
  EXPECT_EQ(fits5.generator.Position(), (5 + 4) * 2);
  // Shuffling with j = 0 each time rotates the first pick to the end.
  EXPECT_EQ(output.text, "a0!xA");

  // An entry that cleaning emptied still counts, but adds no character.
  settings.custom = "0O1lI";
  // Four sets give a character each, one more draw fills the fifth place, and the shuffle takes
  // four.
  settings.noLookalikes = true;
  Scripted emptied;
  emptied.generator.Generate(settings);
  EXPECT_EQ(emptied.generator.Position(), (4 + 1 + 4) * 2);
}

// The length equals the number of sets, so no place is left to chance. A plain draw of two from
// the 27 characters would miss "abc!" about 73% of the time, (23/27)^2, so 1,000 strings would
// show a lost guarantee.
TEST(RandomStringGenerator, OneOfEachGuaranteesEverySetWithRealBytes) {
  RandomStringGenerator generator;
  Settings settings;
  settings.upper = settings.digits = false;
  settings.custom = "abc!";
  settings.oneOfEach = true;
  settings.length = 2;
  settings.countText = "1000";
  const auto output = generator.Generate(settings);
  EXPECT_EQ(output.poolSize, 27);
  // One character may satisfy both patterns, since a, b and c belong to both sets.
  for (const QString& s : output.text.split('\n')) {
    EXPECT_TRUE(s.contains(QRegularExpression("[a-z]"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression("[abc!]"))) << s.toStdString();
  }
}

TEST(RandomStringGenerator, SingleCharacterPoolSpendsBytesOnlyOnTheShuffle) {
  Scripted s;
  Settings settings;
  settings.upper = settings.lower = settings.digits = false;
  settings.custom = "x";
  settings.countText = "1";
  const auto output = s.generator.Generate(settings);
  EXPECT_EQ(output.text, QString(20, 'x'));
  EXPECT_EQ(output.bits, 0);
  // Picking from one character draws nothing, but the shuffle of 20 places still makes 19 draws,
  // each from a range of at least two.
  EXPECT_EQ(s.generator.Position(), 19 * 2);
}

TEST(RandomStringGenerator, BytePoolCarriesOverBetweenBatches) {
  Scripted s;
  Settings settings;
  settings.countText = "1";
  s.generator.Generate(settings);
  const qint64 after = s.generator.Position();
  EXPECT_GT(after, 0);
  s.generator.Generate(settings);
  EXPECT_GT(s.generator.Position(), after);
  // Each batch takes 20 picks and 19 shuffle draws, 78 bytes, so both fit easily in one block of
  // 4,096.
  EXPECT_EQ(s.script->requests.size(), 1u);
}

TEST(RandomStringGenerator, CharactersAreCodePoints) {
  RandomStringGenerator generator;
  Settings settings;
  settings.upper = settings.lower = settings.digits = false;
  settings.custom = QStringLiteral("\U0001F600\U0001F600\U0001F389");
  const auto output = generator.Generate(settings);
  // Working on UTF-16 units would give a pool of four surrogates instead of two characters.
  EXPECT_EQ(output.poolSize, 2);
  for (const QString& s : output.text.split('\n')) {
    EXPECT_EQ(CodePoints::Count(s), 20);
    for (char32_t c : CodePoints::ToUtf32(s)) EXPECT_TRUE(c == 0x1F600 || c == 0x1F389);
  }
}

TEST(RandomStringGenerator, CleaningHelpers) {
  EXPECT_EQ(RandomStringGenerator::RemoveLookalikes("0O1lIoiLx"), "oiLx");
  EXPECT_EQ(RandomStringGenerator::Dedupe("abacabA"), "abcA");
  EXPECT_EQ(RandomStringGenerator::Dedupe(QStringLiteral("\U0001F600a\U0001F600")), QStringLiteral("\U0001F600a"));
  // \U takes exactly eight hex digits, so the last 1 is a character of its own, and it is the one
  // removed.
  EXPECT_EQ(RandomStringGenerator::RemoveLookalikes(QStringLiteral("\U0001F6001")), QStringLiteral("\U0001F600"));
}

}  // namespace
