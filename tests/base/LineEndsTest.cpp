#include "base/LineEnds.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char16_t* text;
  const char16_t* document;  // EditorDocument
  const char16_t* lines;     // ToLineFeeds
};

// Lone CRs are the editor's own line ends (typed or pasted Returns); CR LF
// pairs came with a file or a received text and are data.
const Case kCases[] = {
    {u"", u"", u""},
    {u"plain", u"plain", u"plain"},
    {u"a\rb", u"a\nb", u"a\nb"},
    {u"a\r\nb\r\n", u"a\r\nb\r\n", u"a\nb\n"},
    {u"a\nb", u"a\nb", u"a\nb"},
    {u"\r", u"\n", u"\n"},
    {u"\r\r\n", u"\n\r\n", u"\n\n"},
    {u"\r\n\r", u"\r\n\n", u"\n\n"},
    {u"x\r\n\ny\r", u"x\r\n\ny\n", u"x\n\ny\n"},
    {u"\n\r", u"\n\n", u"\n\n"},
    {u"'x\r\ny'\r-- c\rSELECT", u"'x\r\ny'\n-- c\nSELECT", u"'x\ny'\n-- c\nSELECT"},
    {u"\U0001F44B\r\U0001F44B", u"\U0001F44B\n\U0001F44B", u"\U0001F44B\n\U0001F44B"},
};

TEST(LineEndsTest, EditorDocumentTurnsOnlyLoneCarriageReturnsIntoLineFeeds) {
  for (const Case& c : kCases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(LineEnds::EditorDocument(text), QString::fromUtf16(c.document)) << text.toStdString();
    // A document read again is the same document.
    EXPECT_EQ(LineEnds::EditorDocument(LineEnds::EditorDocument(text)), QString::fromUtf16(c.document));
  }
}

TEST(LineEndsTest, ToLineFeedsUnifiesEveryLineEnd) {
  for (const Case& c : kCases)
    EXPECT_EQ(LineEnds::ToLineFeeds(QString::fromUtf16(c.text)), QString::fromUtf16(c.lines))
        << QString::fromUtf16(c.text).toStdString();
}

}  // namespace
