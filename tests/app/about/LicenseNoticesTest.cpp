/*
 * Checks the licence notices as one text: its characters and ending, the layout of each
 * component's section, and the licence texts reproduced in it. The section check walks the lines
 * and relies on separators coming in pairs around each heading, so it also pins the components and
 * their order.
 */
#include "app/about/LicenseNotices.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

const QString kSeparator(64, '-');

QStringList NoticeLines() { return LicenseNotices::Text().split('\n'); }

TEST(LicenseNotices, IsPlainAsciiInLinesEndingWithOneLineFeed) {
  const QString text = LicenseNotices::Text();
  EXPECT_TRUE(
      text.startsWith("Mossglint includes the open source software listed below. Each component is used "
                      "under the terms of its license, which are reproduced here.\n\n"));
  EXPECT_TRUE(text.endsWith("\n"));
  EXPECT_FALSE(text.endsWith("\n\n"));
  for (const QChar c : text) {
    // Allows 32 to 126 and the line feed, which keeps out tabs, carriage returns and typographic
    // quotes.
    ASSERT_TRUE((c.unicode() >= 32 && c.unicode() < 127) || c == '\n') << "character " << int(c.unicode());
  }
  EXPECT_EQ(text, LicenseNotices::Text());
}

TEST(LicenseNotices, EachComponentStandsBetweenSeparatorsWithItsAddress) {
  const QStringList lines = NoticeLines();
  QStringList names;
  int separators = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].contains("---")) {
      ASSERT_EQ(lines[i], kSeparator) << "line " << i + 1;
      ++separators;
    }
    if (lines[i] != kSeparator || lines.value(i - 1) == kSeparator) continue;
    // The count already includes this line: 1, 3, 5 open a heading and 2, 4, 6 close it.
    if (separators % 2 == 0) continue;  // a closing separator
    // An opening separator: name, address, perhaps a note, the closing one,
    // then an empty line, the usage line and another empty line.
    names << lines.value(i + 1);
    EXPECT_TRUE(lines.value(i + 2).startsWith("https://")) << lines.value(i + 2).toStdString();
    const qsizetype closing = lines.indexOf(kSeparator, i + 1);
    // Name and address put the closing line at i + 3; a note in parentheses moves it to i + 4.
    EXPECT_TRUE(closing == i + 3 || (closing == i + 4 && lines.value(i + 3).startsWith("(")));
    EXPECT_TRUE(lines.value(closing + 1).isEmpty());
    EXPECT_TRUE(lines.value(closing + 2).startsWith("Used ")) << lines.value(closing + 2).toStdString();
    EXPECT_TRUE(lines.value(closing + 3).isEmpty());
    EXPECT_TRUE(lines.value(closing + 5).isEmpty());
  }
  EXPECT_EQ(separators % 2, 0);
  EXPECT_EQ(names, (QStringList{"Qt", "Qt WebEngine", "OpenSSL", "zxing-cpp", "SQLite"}));
}

TEST(LicenseNotices, LicenceTextsKeepTheirPublishedShape) {
  const QString text = LicenseNotices::Text();
  // The indentation is part of the match, so trimmed or re-centred headings would not be counted.
  EXPECT_EQ(text.count("Apache License\n                           Version 2.0, January 2004"), 2);
  EXPECT_EQ(text.count("GNU LESSER GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"), 2);
  EXPECT_EQ(text.count("GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"), 1);
  EXPECT_EQ(text.count("May you share freely, never taking more than you give."), 1);
  EXPECT_TRUE(text.contains("END OF TERMS AND CONDITIONS"));
  // Prose is left to the window to wrap; licence lines are hard-wrapped.
  qsizetype longest = 0;
  int wide = 0;
  for (const QString& line : NoticeLines()) {
    longest = std::max(longest, line.size());
    if (line.size() >= 80) ++wide;
  }
  // Some line must be long, which shows that prose was not wrapped, while few may reach 80
  // characters.
  EXPECT_GT(longest, 200);
  EXPECT_LT(wide, 12);
}

}  // namespace
