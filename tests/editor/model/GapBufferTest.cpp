#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"

#include <gtest/gtest.h>

#include <random>

using namespace DerizeVizo;

namespace {

// Exposes the gap for the tests that pin its sizing rule.
class InspectableBuffer : public GapBuffer {
 public:
  qint64 Start() const { return GapStart; }
  qint64 End() const { return GapEnd(); }
  qint64 StorageSize() const { return Buffer->Size(); }
};

}  // namespace

TEST(GapBuffer, NewBufferIsEmptyAndForgiving) {
  GapBuffer b;
  EXPECT_EQ(b.Length(), 0);
  EXPECT_EQ(b.GapLength(), 0);
  EXPECT_EQ(b.GetText(0, 10), QString());
  EXPECT_EQ(b.GetText(-3, 1), QString());
  EXPECT_FALSE(b.Remove(0, 1));
  EXPECT_EQ(b.GetCharAt(0), QString());
}

TEST(GapBuffer, SetTextLeavesAnEmptyGapInTheMiddle) {
  InspectableBuffer b;
  b.SetText(u"hello");
  EXPECT_EQ(b.Length(), 5);
  EXPECT_EQ(b.Start(), 2);
  EXPECT_EQ(b.End(), 2);
  EXPECT_EQ(b.GetText(0, 5), u"hello");
  b.SetText(u"");
  EXPECT_EQ(b.StorageSize(), 0);
  EXPECT_EQ(b.Start(), 0);
  EXPECT_EQ(b.End(), 0);
}

TEST(GapBuffer, FirstEditGrowsTheGapTo256) {
  InspectableBuffer b;
  b.SetText(u"hello");
  b.Insert(5, u"!");
  EXPECT_EQ(b.GetText(0, 6), u"hello!");
  EXPECT_EQ(b.GapLength(), 255);
  EXPECT_EQ(b.Start(), 6);
}

TEST(GapBuffer, GapSizingRule) {
  InspectableBuffer b;
  b.SetText(u"x");
  b.Insert(1, QString(225, QLatin1Char('a')));  // gap 256 -> 31
  EXPECT_EQ(b.GapLength(), 31);
  b.Insert(b.Length(), u"b");  // below 32: grows to 256, then one cell used
  EXPECT_EQ(b.GapLength(), 255);
  b.Remove(0, 45);  // gap 300
  EXPECT_EQ(b.GapLength(), 300);
  b.Insert(0, u"c");  // above 256: shrinks to 32, then one cell used
  EXPECT_EQ(b.GapLength(), 31);
  b.Insert(0, QString(1000, QLatin1Char('d')));  // larger than the gap: gap of exactly n, filled
  EXPECT_EQ(b.GapLength(), 0);
}

TEST(GapBuffer, OutOfBoundsMessageAndNothingChanged) {
  GapBuffer b;
  b.SetText(u"abc");
  try {
    b.Replace(4, 0, u"x");
    FAIL() << "no exception";
  } catch (const OutOfBoundsException& e) {
    EXPECT_EQ(e.Message(), u"Tried to access the buffer at invalid index.\nLogic length = 3, index = 4");
  }
  EXPECT_EQ(b.GetText(0, 3), u"abc");
  EXPECT_NO_THROW(b.Insert(3, u"d"));  // the end itself passes
  EXPECT_THROW(b.GetText(-1, 2), OutOfBoundsException);
}

TEST(GapBuffer, NegativeLengthsAndIndicesAreRefused) {
  GapBuffer b;
  b.SetText(u"abcdef");
  EXPECT_THROW(b.Replace(4, -2, u"x"), OutOfBoundsException);
  EXPECT_THROW(b.Remove(4, -1), OutOfBoundsException);
  EXPECT_THROW(b.GetCharAt(-1), OutOfBoundsException);
  EXPECT_EQ(b.GetText(0, 6), u"abcdef");
  EXPECT_FALSE(b.Remove(-1, 1));
  EXPECT_FALSE(b.Remove(7, 1));
}

TEST(GapBuffer, RangesPastTheEndAreClamped) {
  GapBuffer b;
  b.SetText(u"abcde");
  b.Replace(2, 100, u"");
  EXPECT_EQ(b.GetText(0, 10), u"ab");
  EXPECT_EQ(b.GetCharAt(2), QString());
  EXPECT_EQ(b.GetCharAt(99), QString());
  b.SetText(u"abcde");
  EXPECT_EQ(b.GetText(3, 10), u"de");  // starts after the gap
  EXPECT_EQ(b.GetText(1, 10), u"bcde");  // spans the gap
}

TEST(GapBuffer, CharactersOutsideTheBmpCountOnce) {
  GapBuffer b;
  b.SetText(u"a\U0001F600\u00E9b");
  EXPECT_EQ(b.Length(), 4);
  EXPECT_EQ(b.GetCharAt(1), u"\U0001F600");
  EXPECT_EQ(b.GetText(1, 2), u"\U0001F600\u00E9");
  b.Insert(2, u"\U0001F680");
  EXPECT_EQ(b.GetText(0, 5), u"a\U0001F600\U0001F680\u00E9b");
  // A lone surrogate survives as its own character.
  const QString lone = QString(QChar(0xD800)) + QLatin1Char('z');
  b.SetText(lone);
  EXPECT_EQ(b.Length(), 2);
  EXPECT_EQ(b.GetText(0, 2), lone);
}

TEST(GapBuffer, CrLfIsTwoCharacters) {
  GapBuffer b;
  b.SetText(u"a\r\nb");
  EXPECT_EQ(b.Length(), 4);
  EXPECT_EQ(b.GetCharAt(1), u"\r");
}

TEST(GapBuffer, ReadsAroundTheGapMatchReadsElsewhere) {
  // The gap sits at 5 after this insertion; ranges ending at, starting at and
  // spanning it must read the same as a plain string.
  GapBuffer b;
  b.SetText(u"0123456789");
  b.Insert(5, u"X");
  const QString expected = u"01234X56789"_qs;
  for (qint64 from = 0; from <= 11; ++from)
    for (qint64 len = 1; len <= 11 - from; ++len)
      ASSERT_EQ(b.GetText(from, len), expected.mid(from, len)) << from << "," << len;
}

TEST(GapBuffer, RandomEditsAgainstAPlainString) {
  std::mt19937 rng(7);
  GapBuffer b;
  std::u32string model = U"seed text\r\nwith lines";
  b.SetText(std::u32string_view(model));
  const char32_t alphabet[] = {U'a', U'b', U'\r', U'\n', U' ', U'\U0001F600', U'\u00E9'};
  for (int step = 0; step < 3000; ++step) {
    const qint64 len = static_cast<qint64>(model.size());
    const qint64 offset = std::uniform_int_distribution<qint64>(0, len)(rng);
    const qint64 removed = std::uniform_int_distribution<qint64>(0, std::min<qint64>(len - offset, 40))(rng);
    std::u32string insert;
    const int n = std::uniform_int_distribution<int>(0, step % 50 == 0 ? 600 : 6)(rng);
    for (int i = 0; i < n; ++i) insert.push_back(alphabet[std::uniform_int_distribution<int>(0, 6)(rng)]);
    b.Replace(offset, removed, std::u32string_view(insert));
    model.replace(static_cast<size_t>(offset), static_cast<size_t>(removed), insert);
    ASSERT_EQ(b.Length(), static_cast<qint64>(model.size()));
    ASSERT_EQ(b.GetText32(0, b.Length()), model) << "step " << step;
    ASSERT_GE(b.GapLength(), 0);
  }
}

TEST(GapBuffer, LoadingKeepsEveryCharacterWhereverPairsFall) {
  // Text is converted in blocks; pairs and lone surrogates on either side of
  // a block's edge, and near the text's end, must come out as in a plain copy.
  const QString pair = QStringLiteral("\U0001F600");
  for (int at = 0; at < 70; ++at) {
    for (const QString& odd : {pair, QString(QChar(0xDC00)), QString(QChar(0xD83D))}) {
      QString text(70, QLatin1Char('x'));
      text.insert(at, odd);
      GapBuffer b;
      b.SetText(text);
      ASSERT_EQ(b.Length(), 71) << at;  // a pair is one character, a lone surrogate too
      ASSERT_EQ(b.GetText(0, b.Length()), text) << at;
    }
  }
}

TEST(GapBuffer, LargeTextsSurviveEditsThatGrowAndShrinkTheStore) {
  // About 24 MB of cells: the store is mapped from the system and resized in
  // place by the gap rule; nothing of the text may move or get lost.
  QString text;
  for (int i = 0; i < 200000; ++i) text += QStringLiteral("line %1 \U0001F600 text\n").arg(i);
  GapBuffer b;
  b.SetText(text);
  const qint64 length = b.Length();
  ASSERT_EQ(b.GetText(0, length), text);
  const QString big(3'000'000, QLatin1Char('y'));
  b.Insert(length / 3, big);  // grows the store past its mapped size
  b.Insert(5, u"abc");
  EXPECT_EQ(b.GetText(0, 8), text.left(5) + QStringLiteral("abc"));
  EXPECT_EQ(b.GetText(length / 3 + 3, big.size()), big);
  EXPECT_TRUE(b.Remove(length / 3 + 3, big.size()));  // and shrinks it again
  EXPECT_TRUE(b.Remove(5, 3));
  EXPECT_EQ(b.GetText(0, b.Length()), text);
  b.SetText(u"small again");  // from a mapped store back to a small one
  EXPECT_EQ(b.GetText(0, b.Length()), u"small again");
}
