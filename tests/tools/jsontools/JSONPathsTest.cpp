/*
 * Checks how a child's path is built from its parent's: a dot for keys that read like identifiers,
 * a quoted bracket for other keys, and a bracketed index for array elements.
 */
#include "tools/jsontools/JSONPaths.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace JSONPaths;

TEST(JSONPaths, ChildPath) {
  struct Case {
    QString key;
    QString path;
  } members[] = {
      {u"items"_qs, u"$.items"_qs},
      {u"_id"_qs, u"$._id"_qs},
      {u"a1"_qs, u"$.a1"_qs},
      {u"\u00e9cole"_qs, u"$.\u00e9cole"_qs},
      {u"\u03b1\u03b2"_qs, u"$.\u03b1\u03b2"_qs},
      {u"1st"_qs, u"$[\"1st\"]"_qs},
      {u"a-b"_qs, u"$[\"a-b\"]"_qs},
      {u"b c"_qs, u"$[\"b c\"]"_qs},
      {u""_qs, u"$[\"\"]"_qs},
      {u"a.b"_qs, u"$[\"a.b\"]"_qs},
      {u"$"_qs, u"$[\"$\"]"_qs},
      {u"a\\u0041"_qs, u"$[\"a\\u0041\"]"_qs},
      {u"say \\\"hi\\\""_qs, u"$[\"say \\\"hi\\\"\"]"_qs},
      {u"\u540d\u524d"_qs, u"$[\"\u540d\u524d\"]"_qs},  // ideographs have no case
  };
  for (const Case& c : members) EXPECT_EQ(ChildPath(u"$"_qs, c.key, false, 7), c.path) << c.key.toStdString();
  EXPECT_EQ(ChildPath(u"$.items"_qs, u"ignored"_qs, true, 3), u"$.items[3]"_qs);
  EXPECT_EQ(ChildPath(u"$"_qs, {}, true, 12345), u"$[12345]"_qs);
}

TEST(JSONPaths, IsDigitChar) {
  EXPECT_TRUE(IsDigitChar(u"0"_qs));
  EXPECT_TRUE(IsDigitChar(u"9"_qs));
  EXPECT_FALSE(IsDigitChar(u"12"_qs));
  EXPECT_FALSE(IsDigitChar(u""_qs));
  EXPECT_FALSE(IsDigitChar(u"\u0663"_qs));  // an Arabic-Indic digit
}
