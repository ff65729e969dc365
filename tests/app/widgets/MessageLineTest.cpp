/*
 * Checks that a message label keeps its place in an anchored form however long its text is. The
 * fixture builds a shown form with a three-row label above a button, and each test sets text on
 * the label or adds a caption. The tests compare the rows reported as shown with the full text the
 * label holds, and check that the geometry around it has not moved.
 */
#include "app/widgets/MessageLine.h"

#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "tests/support/ReadableText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

namespace {

// A wrapping message line of three rows in a form whose button sits right
// below it, as an error line above the results does.
class WrappedMessageLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layout = new AnchorLayout(&form, {300, 120});
    line = FormControls::Label("StatusLabel", QString());
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MessageLine::Use(line);
    below = FormControls::Button("CopyButton", "Copy");
    // The height comes from the label's own font, so exactly three rows fit. The label ends above
    // the button's 80 as long as a row is at most 23 pixels high (10 + 3 * 23 = 79).
    layout->Place(line, {10, 10, 280, 3 * QFontMetrics(line->font()).lineSpacing()}, Anchors::kLeftTopRight);
    layout->Place(below, {10, 80, 80, 24});
    form.resize(300, 120);
    form.show();
    ReadableText::SettleLayouts();
  }
  // An empty text gives one empty row, not an empty list.
  QStringList ShownRows() const { return MessageLine::Shown(line).split('\n'); }

  QWidget form;
  AnchorLayout* layout = nullptr;
  QLabel* line = nullptr;
  QPushButton* below = nullptr;
};

TEST_F(WrappedMessageLineTest, TextThatFitsItsRowsIsShownAsItIs) {
  for (const QString& text : {QString("near \"users\": syntax error"), QString("first\nsecond\nthird"), QString()}) {
    line->setText(text);
    EXPECT_EQ(MessageLine::Shown(line), text);
  }
}

TEST_F(WrappedMessageLineTest, ALongerTextKeepsItsRowsAndEndsInAnEllipsis) {
  // Taken before any long text is set, so every case is compared with the same starting layout.
  const QSize minimum = layout->minimumSize();
  const QRect place = line->geometry();
  struct Case {
    const char* what;
    QString text;
    int rows;    // shown
    // Counted from 0. The 400 unbroken characters are cut in row 0, and "tail" still gets row 1.
    int cutRow;  // the one that ends in an ellipsis
  };
  const Case cases[] = {
      {"one long paragraph", QString("no such column: customer_name in the query's result list ").repeated(12), 3, 2},
      {"more lines than rows", "line one\nline two\nline three\nline four\nline five", 3, 2},
      {"a word wider than the line", QString("x").repeated(400) + " tail", 2, 0},
  };
  for (const Case& c : cases) {
    line->setText(c.text);
    ReadableText::SettleLayouts();
    const QStringList rows = ShownRows();
    // Stops the test here on a mismatch, since the next check indexes into the rows.
    ASSERT_EQ(rows.size(), c.rows) << c.what;
    EXPECT_TRUE(rows[c.cutRow].endsWith(QChar(0x2026))) << c.what << ": " << rows[c.cutRow].toStdString();
    EXPECT_EQ(ReadableText::CutText(line), std::nullopt) << c.what;
    EXPECT_EQ(line->text(), c.text) << c.what << ": the label keeps the whole text";
    EXPECT_EQ(line->geometry(), place) << c.what;
    EXPECT_EQ(below->y(), 80) << c.what << ": what stands below stays";
    EXPECT_EQ(layout->minimumSize(), minimum) << c.what;
  }
  // The rows shown are the text's own beginning.
  line->setText(cases[1].text);
  EXPECT_EQ(ShownRows().mid(0, 2), QStringList({"line one", "line two"}));
}

// A caption that wraps is still made room for: only messages keep their rows.
TEST_F(WrappedMessageLineTest, AWrappedCaptionStillTakesTheRowsItNeeds) {
  QLabel* caption =
      FormControls::Label("NoteLabel", QString("A caption that says a good deal more than fits. ").repeated(4));
  caption->setWordWrap(true);
  // The caption ends at 70, so growing by more than 10 pixels would reach the button at 80.
  layout->Place(caption, {10, 50, 280, 20}, Anchors::kLeftTopRight);
  ReadableText::SettleLayouts();
  EXPECT_GT(caption->height(), 20);
  EXPECT_GT(below->y(), 80);
}

}  // namespace
