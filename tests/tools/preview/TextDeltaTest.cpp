#include "tools/preview/TextDelta.h"

#include <gtest/gtest.h>

namespace {

// Each part, sent on its own as UTF-8 the way the page receives it, must
// join into what `after` becomes when sent whole: a surrogate pair split
// between two parts would arrive as two replacement characters.
QString Sent(const QString& text) { return QString::fromUtf8(text.toUtf8()); }

TEST(TextDeltaTest, TheDeltaRebuildsTheNewTextAndNeverSplitsAPair) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, a pair
  const QString grin = QString::fromUtf8("\xF0\x9F\x98\x81");   // same high half
  const QChar high(0xD83D), low(0xDE00);
  const struct {
    QString before, after;
    qsizetype front, end;
  } cases[] = {
      {"", "", 0, 0},
      {"same", "same", 4, 0},
      {"", "new", 0, 0},
      {"old", "", 0, 0},
      {"<p>a</p><p>b</p>", "<p>a</p><p>B</p>", 11, 4},
      {"abc", "abXc", 2, 1},
      {"abc", "Xabc", 0, 3},
      {"abc", "abcX", 3, 0},
      // Repeats: the kept ends must not overlap.
      {"aaa", "aa", 2, 0},
      {"aa", "aaa", 2, 0},
      // A pair whose low half changes: the front stops before the pair.
      {"a" + smile + "b", "a" + grin + "b", 1, 1},
      // A pair whose high half changes: the end starts after the pair.
      {"x" + QString(QChar(0xD83C)) + low, "x" + smile, 1, 0},
      // A lone high half that the edit pairs up, and a lone low half.
      {"x" + QString(high) + "y", "x" + smile + "y", 1, 1},
      {"x" + QString(low) + "y", "x" + smile + "y", 1, 1},
      // A pair that the edit splits.
      {"x" + smile + "y", "x" + QString(high) + "!" + QString(low) + "y", 1, 1},
  };
  for (const auto& c : cases) {
    const TextDelta delta = TextDelta::Between(c.before, c.after);
    const std::string label = c.before.toStdString() + " -> " + c.after.toStdString();
    EXPECT_EQ(delta.Front, c.front) << label;
    EXPECT_EQ(delta.End, c.end) << label;
    EXPECT_EQ(delta.Apply(c.before), c.after) << label;
    EXPECT_LE(delta.Front + delta.End, std::min(c.before.size(), c.after.size())) << label;
    EXPECT_EQ(Sent(c.before.left(delta.Front)) + Sent(delta.Middle) + Sent(c.before.right(delta.End)), Sent(c.after))
        << label;
  }
}

}  // namespace
