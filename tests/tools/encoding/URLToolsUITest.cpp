/*
 * Drives the URL tool through its view as a user does, with pastes, key strokes and clicks, then
 * reads back the output, the status line and the selected options. Tables of rows pin the exact
 * text for encoding, decoding and parsing; other tests cover how received text picks the mode and
 * what clearing and copying leave alone. The view's BackgroundFrom threshold decides whether a
 * conversion runs at once or on a worker, and tests that set it to 0 must wait for the work before
 * they read its result.
 */
#include "tools/encoding/URLToolsTool.h"
#include "tools/encoding/URLToolsUI.h"

#include "tools/encoding/URLCoding.h"

#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

namespace {

using namespace ViewTesting;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kPrompt = QStringLiteral("Enter a URL or some text.");

class URLToolsUITest : public ToolViewFixture<URLToolsTool, URLToolsUI> {
 protected:
  // Replaces the input as the user would by pasting over a selection.
  void PasteIntoInput(const QString& text) {
    // This overwrites the system clipboard, so a test that needs its own clipboard text has to set
    // it after the paste.
    QApplication::clipboard()->setText(text);
    mUI->InputArea()->setFocus();
    mUI->InputArea()->SelectAll();
    QTest::keyClick(mUI->InputArea(), Qt::Key_V, Qt::ControlModifier);
  }
  void ClickMode(int index) { Click(mUI->ModeMenu()->Segment(index)); }
  // Segment 0 encodes for a component, where + becomes %2B; segment 1 encodes for a full URL,
  // where +, :, /, ?, = and # stay as they are.
  void ClickScope(int index) { Click(mUI->ScopeMenu()->Segment(index)); }
  void SetPlus(bool on) {
    // A click toggles the box, so it is made only when the state differs; a second call with the
    // same value changes nothing.
    if (mUI->PlusCheck()->isChecked() != on) Click(mUI->PlusCheck());
  }

  QString Output() const { return mUI->OutputArea()->Text(); }
  QString Status() const { return mUI->StatusLabel()->text(); }
  bool StatusIsError() const { return ShowsError(mUI->StatusLabel()); }
};

TEST_F(URLToolsUITest, OpensReadyToEncode) {
  EXPECT_EQ(mUI->ModeMenu()->SelectedSegment(), 0);
  EXPECT_EQ(mUI->ScopeMenu()->SelectedSegment(), 0);
  EXPECT_FALSE(mUI->PlusCheck()->isChecked());
  EXPECT_TRUE(mUI->InputArea()->Text().isEmpty());
  EXPECT_TRUE(mUI->OutputArea()->Text().isEmpty());
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_FALSE(StatusIsError());
  EXPECT_EQ(mUI->PrimaryInput.data(), mUI->InputArea());
  for (DerizeVizo::Editor* area : {mUI->InputArea(), mUI->OutputArea()}) {
    EXPECT_TRUE(IsMonospace(Fonts::Resolved(area->FontName())));
    EXPECT_EQ(area->FontSize(), 13);
  }
  EXPECT_TRUE(mUI->OutputArea()->ReadOnly());
  EXPECT_FALSE(mUI->CanOpenFile());
}

TEST_F(URLToolsUITest, EveryKeystrokeConverts) {
  mUI->InputArea()->setFocus();
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("a b"));
  EXPECT_EQ(Output(), QStringLiteral("a%20b"));
  EXPECT_EQ(Status(), QStringLiteral("Encoded."));
  QTest::keyClick(mUI->InputArea(), Qt::Key_Backspace);
  EXPECT_EQ(Output(), QStringLiteral("a%20"));
}

TEST_F(URLToolsUITest, ModeScopeAndPlusDecideTheOutput) {
  struct Row {
    int mode;
    int scope;
    bool plus;
    const char* input;
    const char* output;
    const char* status;
    bool error;
  };
  // Error positions count from 1 and in UTF-8 bytes, not characters: in "\xC3\xA9%zz" the first
  // character takes bytes 1 and 2, so the % is at 3. An error row expects an empty output, not a
  // partly decoded one. Blanks alone count as input, giving %20%20%20 when encoded and empty
  // fields when parsed. With the plus option a + turns into a space, but %2B still gives a real +.
  const Row rows[] = {
      {0, 0, false, "a+b c", "a%2Bb%20c", "Encoded.", false},
      {0, 1, false, "a+b c", "a+b%20c", "Encoded.", false},
      {0, 1, false, "https://x.org/a b?q=1#f", "https://x.org/a%20b?q=1#f", "Encoded.", false},
      {0, 0, false, "\xC3\xA9", "%C3%A9", "Encoded.", false},
      {0, 0, false, "   ", "%20%20%20", "Encoded.", false},
      {1, 0, false, "a+b", "a+b", "Decoded.", false},
      {1, 0, true, "a+b", "a b", "Decoded.", false},
      {1, 0, true, "%2B", "+", "Decoded.", false},
      {1, 1, false, "%c3%a9", "\xC3\xA9", "Decoded.", false},
      {1, 0, false, "   ", "   ", "Decoded.", false},
      {1, 0, false, "abc%4", "", "Incomplete % sequence at position 4.", true},
      {1, 0, false, "\xC3\xA9%zz", "", "Invalid % sequence at position 3.", true},
      {1, 0, false, "%FF", "\xEF\xBF\xBD", "Decoded.", false},  // not UTF-8: shown as a replacement character
      {2, 0, false, "  http://h:8/p?a=1&b \n",
       "Scheme:    http\nUser:      \nHost:      h\nPort:      8\nPath:      /p\nQuery:     a=1&b\nFragment:  \n\n"
       "Query parameters:\n  a = 1\n  b = ",
       "Parsed.", false},
      {2, 1, true, "   ",
       "Scheme:    \nUser:      \nHost:      \nPort:      \nPath:      \nQuery:     \nFragment:  ", "Parsed.", false},
  };
  for (const Row& row : rows) {
    // The options are clicked after the paste, so the rows also check that a change of option
    // converts the present input again. All four are set each time, as the view carries its state
    // from row to row.
    PasteIntoInput(U(row.input));
    ClickMode(row.mode);
    ClickScope(row.scope);
    SetPlus(row.plus);
    EXPECT_EQ(Output(), U(row.output)) << row.input << " mode " << row.mode;
    EXPECT_EQ(Status(), U(row.status)) << row.input;
    EXPECT_EQ(StatusIsError(), row.error) << row.input;
  }
}

TEST_F(URLToolsUITest, ADecodingErrorLastsUntilTheInputIsFixed) {
  ClickMode(1);
  mUI->InputArea()->setFocus();
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("x%4"));
  EXPECT_EQ(Status(), QStringLiteral("Incomplete % sequence at position 2."));
  EXPECT_TRUE(StatusIsError());
  EXPECT_TRUE(Output().isEmpty());
  // The key goes in at the caret, so the input becomes x%41 and the escape is complete: 0x41 is A.
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("1"));
  EXPECT_EQ(Output(), QStringLiteral("xA"));
  EXPECT_EQ(Status(), QStringLiteral("Decoded."));
  EXPECT_FALSE(StatusIsError());
}

TEST_F(URLToolsUITest, LineEndsAreEncodedExactly) {
  // The editor must keep CR LF and a lone CR apart; if it turned both into LF, the output would be
  // a%0Ab%0Ac.
  QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc"));
  Click(mUI->ClipboardButton);
  EXPECT_EQ(Output(), QStringLiteral("a%0D%0Ab%0Dc"));
  EXPECT_EQ(mUI->ModeMenu()->SelectedSegment(), 0);
}

TEST_F(URLToolsUITest, ReceivedTextChoosesTheMode) {
  // Neither is the default, so the loop can show that received text leaves scope and check box
  // alone.
  ClickScope(1);
  SetPlus(true);
  struct Row {
    const char* text;
    int mode;
  };
  // An http or ftp URL selects parsing, even in capitals or with blanks around it; a % followed by
  // two hex digits selects decoding; the rest is encoded. The encode rows come after a decode row,
  // so a mode left over from the row before would be noticed.
  const Row rows[] = {{" HTTP://x ", 2}, {"ftp://h/f", 2}, {"a%41", 1}, {"100%zz", 0}, {"50%", 0}, {"plain", 0}};
  for (const Row& row : rows) {
    mTool.ReceiveText(mUI, U(row.text));
    EXPECT_EQ(mUI->InputArea()->Text(), U(row.text));
    EXPECT_EQ(mUI->ModeMenu()->SelectedSegment(), row.mode) << row.text;
    EXPECT_EQ(mUI->ScopeMenu()->SelectedSegment(), 1);
    EXPECT_TRUE(mUI->PlusCheck()->isChecked());
  }
  EXPECT_EQ(mTool.Detect(QStringLiteral("a%zz")), 40);  // scored for the tool, yet encoded
  mTool.ReceiveText(mUI, QStringLiteral("a%zz"));
  EXPECT_EQ(Output(), QStringLiteral("a%25zz"));
}

TEST_F(URLToolsUITest, SampleIsParsed) {
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->ModeMenu()->SelectedSegment(), 2);
  EXPECT_EQ(Status(), QStringLiteral("Parsed."));
  EXPECT_EQ(Output(), QStringLiteral("Scheme:    https\nUser:      user\nHost:      docs.example.com\nPort:      8080\n"
                                     "Path:      /a/b%20c\nQuery:     q=mossglint&lang=en\nFragment:  top\n\n"
                                     "Query parameters:\n  q = mossglint\n  lang = en"));
}

TEST_F(URLToolsUITest, ClearKeepsModeScopeAndCheckBox) {
  ClickMode(1);
  ClickScope(1);
  SetPlus(true);
  PasteIntoInput(QStringLiteral("a+b"));
  ASSERT_EQ(Output(), QStringLiteral("a b"));
  Click(mUI->ClearButton);
  EXPECT_TRUE(mUI->InputArea()->Text().isEmpty());
  EXPECT_TRUE(Output().isEmpty());
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_EQ(mUI->ModeMenu()->SelectedSegment(), 1);
  EXPECT_EQ(mUI->ScopeMenu()->SelectedSegment(), 1);
  EXPECT_TRUE(mUI->PlusCheck()->isChecked());
}

TEST_F(URLToolsUITest, CopyLeavesTheStatusAlone) {
  QApplication::clipboard()->setText(QStringLiteral("before"));
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
  EXPECT_EQ(Status(), kPrompt);

  ClickMode(1);
  // The paste leaves % on the clipboard, so a copy of the empty output can be told from no copy at
  // all.
  PasteIntoInput(QStringLiteral("%"));
  const QString error = Status();
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
  EXPECT_EQ(Status(), error);

  QApplication::clipboard()->setText(QStringLiteral("a\r\n"));
  // The view is still set to decode, but the text brought in by this button holds no escape and
  // switches it back to encoding.
  Click(mUI->ClipboardButton);
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a%0D%0A"));
}

// Big inputs are converted on a worker thread: a paste shows its output and
// status once the work is done, and they are what converting at once shows.
TEST_F(URLToolsUITest, BigInputsShowWhatConvertingAtOnceShows) {
  QString cjk;
  while (cjk.size() < 200'000) cjk += QString::fromUtf16(u"\u4e2d\u6587\U0001F600 a+b\r\n");
  const QString encodedCjk = URLCoding::PercentEncode(cjk, false);
  // No expected text is given: each case is first converted at once, and that result is what the
  // worker has to match.
  const struct {
    const char* name;
    int mode;
    int scope;
    bool plus;
    QString input;
  } cases[] = {
      {"encode a component", 0, 0, false, U("a+b c/\xC3\xA9\r\n")},
      {"encode a full URL", 0, 1, false, U("https://x.org/a b?q=1#f")},
      {"encode a lone surrogate", 0, 0, false, QString(QChar(0xD800)) + "x"},
      {"encode big CJK", 0, 1, false, cjk},
      {"decode with plus", 1, 0, true, U("a+b%2B%c3%a9")},
      {"decode bytes that are not UTF-8", 1, 0, false, U("%FF%C3")},
      {"decode an error", 1, 0, false, U("\xC3\xA9%zz")},
      {"decode big", 1, 0, true, encodedCjk},
      {"decode big with a late error", 1, 0, false, encodedCjk + "%4"},
      {"parse", 2, 0, false, U("  http://u@h:8/p?a=1&b=%C3%A9#f \n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second round on the threshold is still 0, so these clicks can start worker jobs for
    // the old input. The pastes below have to win over them.
    ClickMode(c.mode);
    ClickScope(c.scope);
    SetPlus(c.plus);
    // 2 to the power of 40 is larger than any input here, so the next paste is converted at once
    // and can be read without waiting.
    mUI->BackgroundFrom = qsizetype(1) << 40;
    PasteIntoInput(c.input);
    const QString output = Output(), status = Status();
    const bool error = StatusIsError();
    // Puts a different result on show, so that the later check can tell the old output from the
    // finished one.
    PasteIntoInput(QStringLiteral("before"));
    const QString before = Output();
    mUI->BackgroundFrom = 0;
    PasteIntoInput(c.input);
    // Still the output of the text before, until the worker is done.
    EXPECT_EQ(Output(), before);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(mUI->InputArea()->Text(), c.input);
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(StatusIsError(), error);
  }
}

// A conversion still working never replaces that of a newer input or
// option, whether the newer one also runs on the worker or at once.
TEST_F(URLToolsUITest, ANewerInputOrOptionWinsOverWorkStillRunning) {
  mUI->BackgroundFrom = 0;
  PasteIntoInput(QStringLiteral("first one"));
  PasteIntoInput(QStringLiteral("a+b"));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), QStringLiteral("a%2Bb"));
  ClickScope(1);
  ClickMode(1);
  SetPlus(true);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), QStringLiteral("a b"));
  EXPECT_EQ(Status(), QStringLiteral("Decoded."));
  // A small input converted at once outlives the big one before it.
  PasteIntoInput(QStringLiteral("%41"));
  // The job for %41 may still be running, with A as its result, when B is produced at once.
  mUI->BackgroundFrom = qsizetype(1) << 40;
  PasteIntoInput(QStringLiteral("%42"));
  EXPECT_EQ(Output(), QStringLiteral("B"));
  ASSERT_TRUE(WaitForWork());
  // Checked again after the wait, since a late result could otherwise be written over the newer
  // one.
  EXPECT_EQ(Output(), QStringLiteral("B"));
  // So does the empty input's prompt.
  mUI->BackgroundFrom = 0;
  PasteIntoInput(QStringLiteral("%41"));
  Click(mUI->ClearButton);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), QString());
  EXPECT_EQ(Status(), kPrompt);
}

TEST_F(URLToolsUITest, ToolTexts) {
  EXPECT_EQ(mTool.ToolName(), QStringLiteral("URL Tools"));
  EXPECT_EQ(mTool.Category(), QStringLiteral("Encoding"));
  EXPECT_EQ(mTool.Description(), QStringLiteral("Encode, decode and take apart URLs and query strings"));
  EXPECT_EQ(mTool.Keywords(), QStringLiteral("url uri percent encode decode parse query string escape"));
  EXPECT_EQ(mTool.IconText(), QStringLiteral("%"));
  EXPECT_EQ(mTool.Detect(QStringLiteral(" https://x\n")), 80);
}

TEST_F(URLToolsUITest, GrowsWithTheView) {
  mUI->resize(844, 876);
  // The sizes follow from 844 by 876: the card keeps 4 on either side (836), the editors 12 (820),
  // and the output ends at 796, 80 above the bottom edge.
  EXPECT_EQ(mUI->Card1->geometry(), QRect(4, 4, 836, 72));
  EXPECT_EQ(mUI->InputArea()->geometry(), QRect(12, 100, 820, 220));
  EXPECT_EQ(mUI->OutputArea()->geometry(), QRect(12, 352, 820, 444));
  EXPECT_EQ(mUI->CopyButton()->geometry(), QRect(12, 812, 80, 20));
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(100, 814, 630, 20));
  EXPECT_EQ(mUI->ModeMenu()->geometry(), QRect(12, 46, 198, 24));
  EXPECT_EQ(mUI->PlusCheck()->geometry(), QRect(404, 47, 285, 20));
}

}  // namespace
