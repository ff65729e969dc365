#include "json/JSONParser.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

JSONParseException FaultOf(const QString& text) {
  try {
    JSONParser().Parse(text);
  } catch (const JSONParseException& e) {
    return e;
  }
  ADD_FAILURE() << "parsed: " << text.toStdString();
  return JSONParseException({}, 0, 0, -1);
}

}  // namespace

TEST(JSONParseException, Description) {
  EXPECT_EQ(FaultOf(QString()).Description(), u"Line 1, column 1: There is no JSON to parse"_qs);
  EXPECT_EQ(JSONParseException(u"m"_qs, 12345, 67890, 1).Description(), u"Line 12345, column 67890: m"_qs);
  // Catching runtime errors in general catches it too.
  EXPECT_THROW(JSONParser().Parse(u"["_qs), std::runtime_error);
}

TEST(JSONParseException, CharOffsetCountsCharacters) {
  // Column counts the two bytes of é; CharOffset counts it once.
  const QString text = u"[\"\u00e9\" x]"_qs;
  const JSONParseException e = FaultOf(text);
  EXPECT_EQ(e.Offset, 6);
  EXPECT_EQ(e.Column, 7);
  EXPECT_EQ(e.CharOffset(text), 5);
  // An emoji is one character (two UTF-16 units, four bytes).
  const QString emoji = u"[\"\U0001F600\" x]"_qs;
  EXPECT_EQ(FaultOf(emoji).CharOffset(emoji), 5);
  // A byte-order mark is three bytes and one character.
  const QString bom = u"\uFEFF[x]"_qs;
  const JSONParseException b = FaultOf(bom);
  EXPECT_EQ(b.Offset, 4);
  EXPECT_EQ(b.Column, 5);
  EXPECT_EQ(b.CharOffset(bom), 2);
  EXPECT_EQ(JSONParseException(u"m"_qs, 1, 1, -1).CharOffset(text), 0);
  EXPECT_EQ(JSONParseException(u"m"_qs, 1, 1, 999).CharOffset(text), 7);
}

TEST(JSONParseException, Context) {
  const QString line200 = QString(80, u'a') + u'!' + QString(119, u'b');
  struct Case {
    QString text;
    qint64 offset;
    QString context;
  } cases[] = {
      {u"[1 2]"_qs, 3, u"[1 2]\n   ^"_qs},
      {u"x"_qs, 0, u"x\n^"_qs},
      {line200, 80, u"\u2026"_qs + line200.mid(30, 100) + u"\u2026\n"_qs + QString(51, u' ') + u'^'},
      // 50 characters before the fault: no prefix; 51: a prefix.
      {QString(50, u'a') + u"!xyz"_qs, 50, QString(50, u'a') + u"!xyz\n"_qs + QString(50, u' ') + u'^'},
      {QString(51, u'a') + u"!"_qs, 51, u"\u2026"_qs + QString(50, u'a') + u"!\n"_qs + QString(51, u' ') + u'^'},
      // 50 characters from the fault to the end: no suffix; 51: a suffix.
      {u"!"_qs + QString(49, u'b'), 0, u"!"_qs + QString(49, u'b') + u"\n^"_qs},
      {u"!"_qs + QString(50, u'b'), 0, u"!"_qs + QString(49, u'b') + u"\u2026\n^"_qs},
      // At the very end the caret stands one past the last character.
      {u"[1,"_qs, 3, u"[1,\n   ^"_qs},
      // Line ends and tabs become single spaces.
      {u"[1,\r\n\t x]"_qs, 7, u"[1,    x]\n       ^"_qs},
      // Characters, not UTF-16 units or bytes.
      {u"[\"\U0001F600\u00e9\" x]"_qs, 10, u"[\"\U0001F600\u00e9\" x]\n      ^"_qs},
  };
  for (const Case& c : cases) {
    const JSONParseException e(u"m"_qs, 1, 1, c.offset);
    // Offsets above are in bytes: é is 2, the emoji 4.
    EXPECT_EQ(e.Context(c.text), c.context) << c.text.left(20).toStdString();
  }
  // Against a real fault.
  const QString text = u"{\"a\": tru}"_qs;
  EXPECT_EQ(FaultOf(text).Context(text), u"{\"a\": tru}\n      ^"_qs);
}
