/*
 * Compares TextScan's case-blind searches with the same searches on a lower-cased copy, then
 * checks where a search starts and how a minimum count is answered. The words sought are in lower
 * case already; only the text's case varies.
 */
#include "base/TextScan.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Every answer must be the one a lower-cased copy of the text would give.
TEST(TextScan, LowerQuestionsAnswerAsALowerCasedCopyWould) {
  const QString kelvin = QString(QChar(0x212A));
  const QString dotted = QString(QChar(0x0130));
  const QString texts[] = {
      "",
      "SELECT a FROM t",
      "  Select a From t",
      "\u017Felect a from t",  // long s: folds to "s" but does not lower-case to it
      "DROP TABLE " + kelvin + "elvin",
      "curl x",
      "CUR" + dotted,
      "<P>hi " + dotted + "<IMG src=x>",
      "<h1>" + kelvin,
      QString::fromUtf8("\xF0\x9F\x98\x80<Html>"),
      "ma" + dotted,
  };
  const char* const words[] = {"select ", " from ", "drop table k", "curl", "curi", "<img",
                               "<p>",     "<h1>k",  "<html",        "mai",  "ma"};
  for (const QString& text : texts) {
    const QString lower = text.toLower();
    for (const char* word : words) {
      const QLatin1StringView w(word);
      SCOPED_TRACE(text.toStdString() + " / " + word);
      EXPECT_EQ(TextScan::StartsWithLower(text, w), lower.startsWith(w));
      EXPECT_EQ(TextScan::ContainsLower(text, w), lower.contains(w));
    }
  }
}

TEST(TextScan, IndexOfLowerStartsWhereAsked) {
  const QString text = "FROM from FROM";
  EXPECT_EQ(TextScan::IndexOfLower(text, QLatin1StringView("from")), 0);
  EXPECT_EQ(TextScan::IndexOfLower(text, QLatin1StringView("from"), 1), 5);
  EXPECT_EQ(TextScan::IndexOfLower(text, QLatin1StringView("from"), 11), -1);
  // A negative start means the beginning. QString::indexOf would count it from the end: 14 - 3 =
  // 11, past the last "FROM" at 10, and find nothing.
  EXPECT_EQ(TextScan::IndexOfLower(text, QLatin1StringView("from"), -3), 0);
  EXPECT_EQ(TextScan::IndexOfLower(QString(), QLatin1StringView("")), 0);
}

// The number asked for is a minimum: three line feeds satisfy a request for two, and zero is met
// even by empty text.
TEST(TextScan, HasAtLeastCountsOnlyAsFarAsAsked) {
  struct Case {
    const char* text;
    qsizetype times;
    bool expected;
  } cases[] = {
      {"", 0, true}, {"", 1, false}, {"a\nb", 1, true}, {"a\nb", 2, false}, {"\n\n", 2, true}, {"\n\n\n", 2, true},
  };
  for (const Case& c : cases) EXPECT_EQ(TextScan::HasAtLeast(QString(c.text), u'\n', c.times), c.expected) << c.text;
}

}  // namespace
