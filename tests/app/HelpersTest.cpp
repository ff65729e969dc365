#include "app/ExactText.h"
#include "app/NumberFormat.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

TEST(NumberFormatTest, Patterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {0, "#,0", "0"},
      {1234567, "#,0", "1,234,567"},
      {-1234.4, "#,0", "-1,234"},
      {999.5, "#,0", "1,000"},
      {1234.5, "#,0.#", "1,234.5"},
      {1234, "#,0.#", "1,234"},
      {0.25, "0.00", "0.25"},
      {3, "0.00", "3.00"},
      {-0.001, "0.00", "0.00"},
      {1234.5678, "#,##0.###", "1,234.568"},
      {7, "000", "007"},
      {0.5, "#.##", ".5"},
      {42, "#,0 ms", "42 ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.expected) << c.pattern;
}

TEST(NumberFormatTest, WholeNumbersAreExact) {
  EXPECT_EQ(NumberFormat::Format(qint64(9007199254740993LL), "#,0"), "9,007,199,254,740,993");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<qint64>::min(), "#,0"), "-9,223,372,036,854,775,808");
  EXPECT_EQ(NumberFormat::Format(qint64(1000), "#,0.00"), "1,000.00");
  EXPECT_EQ(NumberFormat::Format(qint64(5), "0"), "5");
}

TEST(ExactTextTest, TextAreaGivesBackExactlyWhatItWasGiven) {
  QPlainTextEdit area;
  const QString text = QString::fromUtf8("a\r\nb\rc\nd\u00A0e\u2028f\U0001F600");
  ExactText::Set(&area, text);
  EXPECT_NE(area.toPlainText(), text);
  EXPECT_EQ(area.toPlainText(), ExactText::Shown(text));
  EXPECT_EQ(ExactText::Get(&area), text);
}

TEST(ExactTextTest, TheExactTextIsReadyWhenTextChangedIsRaised) {
  QPlainTextEdit area;
  QString seen;
  QObject::connect(&area, &QPlainTextEdit::textChanged, [&] { seen = ExactText::Get(&area); });
  ExactText::Set(&area, "x\r\ny");
  EXPECT_EQ(seen, "x\r\ny");
}

TEST(ExactTextTest, EditsKeepTheUntouchedCharacters) {
  struct Case {
    QString exact;
    QString now;  // what the area shows after the user's edit
    QString expected;
  };
  const Case cases[] = {
      {"a\r\nb\u00A0c", "a\nb c!", "a\r\nb\u00A0c!"},
      {"a\r\nb", "Xa\nb", "Xa\r\nb"},
      {"a\r\nb", "a\n\nb", "a\r\n\nb"},
      {"a\r\nb", "ab", "ab"},
      {"a\r\n\r\nb", "a\nb", "a\r\nb"},
      {"one\u00A0two", "", ""},
      {"", "typed", "typed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExactText::Merge(c.exact, ExactText::Shown(c.exact), c.now), c.expected) << c.now.toStdString();
}

TEST(ExactTextTest, TypingIntoTheAreaMerges) {
  QPlainTextEdit area;
  ExactText::Set(&area, "line\r\nnext");
  area.show();
  area.moveCursor(QTextCursor::End);
  QTest::keyClicks(&area, "!");
  EXPECT_EQ(ExactText::Get(&area), "line\r\nnext!");
  area.moveCursor(QTextCursor::Start);
  QTest::keyClicks(&area, ">");
  EXPECT_EQ(ExactText::Get(&area), ">line\r\nnext!");
}

}  // namespace
