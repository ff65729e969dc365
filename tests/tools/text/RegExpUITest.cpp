#include "app/widgets/ExactText.h"
#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/text/RegExpTool.h"
#include "tools/text/RegExpUI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <vector>

namespace {

using namespace ViewTesting;

const QColor kBlue(45, 125, 210);
const QColor kOrange(214, 110, 20);

class RegExpUITest : public ToolViewFixture<RegExpTool, RegExpUI> {
 protected:
  void SetUp() override {
    ToolViewFixture::SetUp();
    QApplication::setActiveWindow(mUI);
  }

  void SetTest(const QString& text) {
    QApplication::clipboard()->setText(text);
    Click(mUI->ClipboardButton);
  }
  void SetChecks(bool ignoreCase, bool multiline, bool dotAll) {
    for (auto [check, on] : {std::pair{mUI->IgnoreCaseCheck(), ignoreCase}, std::pair{mUI->MultilineCheck(), multiline},
                             std::pair{mUI->DotAllCheck(), dotAll}}) {
      if (check->isChecked() != on) Click(check);
    }
  }

  // Each highlight: document start, end, colour, bold.
  struct Mark {
    int start, end;
    QColor colour;
    bool bold;
    bool operator==(const Mark&) const = default;
  };
  std::vector<Mark> Marks() const {
    std::vector<Mark> out;
    for (const auto& s : mUI->TestArea()->extraSelections()) {
      out.push_back({s.cursor.selectionStart(), s.cursor.selectionEnd(), s.format.foreground().color(),
                     s.format.fontWeight() == QFont::Bold});
    }
    return out;
  }

  QString Listing() const { return mUI->MatchesArea()->Text(); }
  QString Result() const { return mUI->ResultArea()->Text(); }
  QString Status() const { return mUI->StatusLabel()->text(); }
  bool StatusIsError() const { return ShowsError(mUI->StatusLabel()); }
};

TEST_F(RegExpUITest, OpensAskingForAPattern) {
  EXPECT_EQ(Status(), "Enter a regular expression.");
  EXPECT_FALSE(StatusIsError());
  EXPECT_EQ(Listing(), "");
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(mUI->PatternField()->placeholderText(), "");
  EXPECT_EQ(mUI->PrimaryInput.data(), mUI->PatternField());
  EXPECT_TRUE(IsMonospace(mUI->TestArea()->font()));
  EXPECT_EQ(mUI->TestArea()->font().pixelSize(), 13);
  EXPECT_EQ(mUI->MatchesArea()->FontSize(), 12);
  EXPECT_EQ(mUI->ResultArea()->FontSize(), 13);
  EXPECT_TRUE(IsMonospace(Fonts::Resolved(mUI->ResultArea()->FontName())));
  EXPECT_TRUE(mUI->MatchesArea()->ReadOnly());
  EXPECT_TRUE(mUI->ResultArea()->ReadOnly());
  EXPECT_FALSE(mUI->CanOpenFile());
  EXPECT_EQ(mTool.Detect("^[a-z]+$\n(\\d+)\n.*"), 0);
}

TEST_F(RegExpUITest, ListsMatchesWithEveryGroupAndReplacesThemAll) {
  const struct {
    const char* pattern;
    const char* replacement;
    const char* text;
    bool ignoreCase, multiline, dotAll;
    const char* listing;
    const char* result;
    const char* status;
  } cases[] = {
      {"(\\d)(\\d)", "\\2\\1", "ab12", false, false, false, "#1  [2-4]  12\n      group 1: 1\n      group 2: 2", "ab21",
       "1 match."},
      {"\\d", "#",
       "\xC3\xA9"
       "1",
       false, false, false, "#1  [1-2]  1", "\xC3\xA9#", "1 match."},
      {"\\d", "#",
       "\xF0\x9F\x98\x80"
       "1",
       false, false, false, "#1  [1-2]  1", "\xF0\x9F\x98\x80#", "1 match."},
      {"a?", "-", "bb", false, false, false, "#1  [0-0]  \n#2  [1-1]  \n#3  [2-2]  ", "-b-b-", "3 matches."},
      {"(a)|(b)", "[\\1\\2]", "b", false, false, false, "#1  [0-1]  b\n      group 1: \n      group 2: b", "[b]",
       "1 match."},
      {"x", "y", "abc", false, false, false, "", "abc", "No matches."},
      {"b", "", "abcb", false, false, false, "#1  [1-2]  b\n#2  [3-4]  b", "ac", "2 matches."},
      {"A", "_", "a", true, false, false, "#1  [0-1]  a", "_", "1 match."},
      {"^b", "_", "a\nb", false, false, false, "", "a\nb", "No matches."},
      {"^b", "_", "a\nb", false, true, false, "#1  [2-3]  b", "a\n_", "1 match."},
      {"a.b", "_", "a\nb", false, false, false, "", "a\nb", "No matches."},
      {"a.b", "_", "a\nb", false, false, true, "#1  [0-3]  a\nb", "_", "1 match."},
      // CR LF stays two characters in positions and in the result.
      {"b$", "_", "a\r\nb", false, false, false, "#1  [3-4]  b", "a\r\n_", "1 match."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + std::string(" on ") + c.text);
    SetChecks(c.ignoreCase, c.multiline, c.dotAll);
    Type(mUI->PatternField(), QString::fromUtf8(c.pattern));
    Type(mUI->ReplaceField(), QString::fromUtf8(c.replacement));
    SetTest(QString::fromUtf8(c.text));
    EXPECT_EQ(Listing(), QString::fromUtf8(c.listing));
    EXPECT_EQ(Result(), QString::fromUtf8(c.result));
    EXPECT_EQ(Status(), QString::fromUtf8(c.status));
    EXPECT_FALSE(StatusIsError());
  }
}

TEST_F(RegExpUITest, HighlightsMatchesBoldBlueAndGroupsOrangeAtDocumentPositions) {
  Type(mUI->PatternField(), "(\\d)(\\d)");
  SetTest("ab12");
  EXPECT_EQ(Marks(), (std::vector<Mark>{{2, 4, kBlue, true}, {2, 3, kOrange, false}, {3, 4, kOrange, false}}));
  EXPECT_FALSE(mUI->TestArea()->document()->isUndoAvailable());

  // An emoji is two UTF-16 units in the document; a CR LF pair one position.
  Type(mUI->PatternField(), "b(c)");
  SetTest(
      QString::fromUtf8("\xF0\x9F\x98\x80"
                        "a\r\nbc"));
  EXPECT_EQ(Listing(), "#1  [4-6]  bc\n      group 1: c");
  EXPECT_EQ(Marks(), (std::vector<Mark>{{4, 6, kBlue, true}, {5, 6, kOrange, false}}));

  // Empty matches are listed, not highlighted; an edit clears old marks.
  Type(mUI->PatternField(), "z?");
  EXPECT_TRUE(Marks().empty());
}

TEST_F(RegExpUITest, ListsTheFirstFiveHundredAndReplacesEveryMatch) {
  Type(mUI->PatternField(), "a");
  Type(mUI->ReplaceField(), "b");
  for (int count : {500, 600}) {
    SCOPED_TRACE(count);
    SetTest(QString(count, 'a'));
    EXPECT_EQ(Status(), "500 matches. (Showing the first 500.)");
    EXPECT_EQ(Listing().count('\n'), 499);
    EXPECT_TRUE(Listing().endsWith("#500  [499-500]  a"));
    EXPECT_EQ(Marks().size(), 500u);
    EXPECT_EQ(Result(), QString(count, 'b'));
  }
  SetTest(QString(499, 'a'));
  EXPECT_EQ(Status(), "499 matches.");
}

TEST_F(RegExpUITest, InvalidAndRunawayPatternsAreErrors) {
  SetTest("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!");
  Type(mUI->PatternField(), "a");
  EXPECT_FALSE(Marks().empty());
  Type(mUI->PatternField(), "[");
  EXPECT_TRUE(Status().startsWith("Invalid pattern: ")) << Status().toStdString();
  EXPECT_TRUE(StatusIsError());
  EXPECT_EQ(Listing(), "");
  EXPECT_EQ(Result(), "");
  EXPECT_TRUE(Marks().empty());

  // Valid, but it backtracks without end: the engine gives up, and that is
  // reported rather than shown as "No matches.".
  Type(mUI->PatternField(), "(a+)+$");
  EXPECT_TRUE(Status().startsWith("Could not run that pattern: ")) << Status().toStdString();
  EXPECT_TRUE(StatusIsError());
  EXPECT_EQ(Result(), "");

  // The view stays usable.
  Type(mUI->PatternField(), "!");
  EXPECT_EQ(Status(), "1 match.");
  EXPECT_FALSE(StatusIsError());
}

// The listing and the result are plain read-only editors: Tab moves on, and
// a run whose output is the same as before leaves it where the user scrolled
// to; an output that changes is shown from its start.
TEST_F(RegExpUITest, OutputsKeepTheirPlaceWhileTheyDoNotChange) {
  QString text;
  for (int i = 0; i < 400; ++i) text += "line " + QString::number(i) + '\n';
  SetTest(text);
  Type(mUI->PatternField(), "zz");
  EXPECT_EQ(Status(), "No matches.");
  mUI->ResultArea()->SetScrollPosition(300);
  ASSERT_GT(mUI->ResultArea()->ScrollPosition(), 0);
  const qint64 scrolled = mUI->ResultArea()->ScrollPosition();
  QTest::keyClick(mUI->PatternField(), Qt::Key_Z);
  EXPECT_EQ(mUI->PatternField()->text(), "zzz");
  EXPECT_EQ(mUI->ResultArea()->ScrollPosition(), scrolled);
  EXPECT_EQ(Result(), text);

  Type(mUI->PatternField(), "line 39\\b");
  EXPECT_EQ(Status(), "1 match.");
  EXPECT_EQ(mUI->ResultArea()->ScrollPosition(), 0);
  EXPECT_EQ(Result(), QString(text).replace("line 39\n", "\n"));

  mUI->MatchesArea()->setFocus();
  QTest::keyClick(mUI->MatchesArea(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), mUI->ResultArea());
  EXPECT_EQ(Listing(), "#1  [302-309]  line 39");
}

// A big test text is searched on a worker thread. What shows in the end is
// what the same run shows at once: highlights at document positions,
// listing, result, status and its colour, errors included.
TEST_F(RegExpUITest, BigTextsShowWhatRunningAtOnceShows) {
  const QString text = QString::fromUtf8(
                           "\xF0\x9F\x98\x80"
                           "a\r\nbc ab12 x@y.com\r\nAB34 \xC3\xA9\xC3\xA9\n") +
                       QString(60, u'a') + '!';
  const struct {
    const char* pattern;
    const char* replacement;
    bool ignoreCase, multiline, dotAll;
  } cases[] = {
      {"(\\w)(\\d)", "\\2\\1", false, false, false},
      {"[a-z]+", "<\\0>", true, false, false},
      {"^\\w+$", "#", false, true, false},
      {"b.c", "", false, false, true},
      {"zz", "y", false, false, false},
      {"[", "", false, false, false},
      {"(a+)+$", "", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    SetChecks(c.ignoreCase, c.multiline, c.dotAll);
    mUI->BackgroundFrom = qsizetype(1) << 40;
    Type(mUI->PatternField(), QString::fromUtf8(c.pattern));
    Type(mUI->ReplaceField(), QString::fromUtf8(c.replacement));
    SetTest(text);
    const std::vector<Mark> marks = Marks();
    const QString listing = Listing(), result = Result(), status = Status();
    const bool error = StatusIsError();
    Click(mUI->ClearButton);
    mUI->BackgroundFrom = 0;
    SetTest(text);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Marks(), marks);
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(Result(), result);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(StatusIsError(), error);
  }
}

// A run still working never replaces that of a newer text, pattern or
// option, and an output the newer run leaves as it was keeps its place.
TEST_F(RegExpUITest, ANewerChangeWinsOverARunStillWorking) {
  mUI->BackgroundFrom = 0;
  QString text;
  for (int i = 0; i < 400; ++i) text += "line " + QString::number(i) + '\n';
  SetTest(text);
  Type(mUI->PatternField(), "zz");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Status(), "No matches.");
  mUI->ResultArea()->SetScrollPosition(300);
  const qint64 scrolled = mUI->ResultArea()->ScrollPosition();
  ASSERT_GT(scrolled, 0);
  QTest::keyClick(mUI->PatternField(), Qt::Key_Z);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mUI->ResultArea()->ScrollPosition(), scrolled);
  EXPECT_EQ(Result(), text);

  Type(mUI->PatternField(), "line 1\\b");
  Click(mUI->IgnoreCaseCheck());
  Type(mUI->PatternField(), "LINE 39\\b");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Status(), "1 match.");
  EXPECT_EQ(Listing(), "#1  [302-309]  line 39");
  EXPECT_EQ(mUI->ResultArea()->ScrollPosition(), 0);
  EXPECT_EQ(Marks().size(), 1u);
  // A small text searched at once outlives the big one before it.
  SetTest("line 39 and line 39");
  mUI->BackgroundFrom = qsizetype(1) << 40;
  SetTest("line 39");
  EXPECT_EQ(Status(), "1 match.");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Status(), "1 match.");
  EXPECT_EQ(Result(), "");
}

// A big test text's document is made on a worker thread and swapped in:
// the area then holds the text as setting it in place would (its exact
// characters kept, no undo step, its own font), takes typing again, and
// undoes it. Until then it takes no typing, and a newer text wins over it.
TEST_F(RegExpUITest, ABigTestTextArrivesFromAWorker) {
  Type(mUI->PatternField(), "b+");
  const QString text = QString::fromUtf8("a\r\nbb\xC2\xA0\xF0\x9F\x98\x80 b\rc");
  const QFont font = mUI->TestArea()->document()->defaultFont();
  mUI->BackgroundFrom = 0;
  mTool.ReceiveText(mUI, text);
  mUI->TestArea()->setFocus();
  QTest::keyClick(mUI->TestArea(), Qt::Key_X);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), text);
  EXPECT_EQ(mUI->TestArea()->toPlainText(), ExactText::Shown(text));
  EXPECT_FALSE(mUI->TestArea()->document()->isUndoAvailable());
  EXPECT_EQ(mUI->TestArea()->document()->defaultFont(), font);
  EXPECT_FALSE(mUI->TestArea()->isReadOnly());
  EXPECT_EQ(Status(), "2 matches.");
  EXPECT_EQ(Marks(), (std::vector<Mark>{{2, 4, kBlue, true}, {8, 9, kBlue, true}}));

  mUI->TestArea()->moveCursor(QTextCursor::End);
  QTest::keyClick(mUI->TestArea(), Qt::Key_B);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), text + "b");
  EXPECT_EQ(Status(), "3 matches.");
  mUI->TestArea()->undo();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), text);

  mTool.ReceiveText(mUI, "bbb");
  Click(mUI->ClearButton);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), "");
  EXPECT_FALSE(mUI->TestArea()->isReadOnly());
  EXPECT_EQ(Status(), "No matches.");
}

// A big paste, with Ctrl+V or the Edit menu, is taken in as a big text is,
// from a worker: the area then holds the pasted characters exactly in place
// of its selection, the caret after them, the matches run once; typing goes
// on there, and Undo takes the paste back as one step. A paste past the area's limit is
// refused and the area keeps what it had.
TEST_F(RegExpUITest, ABigPasteWithCtrlVArrivesFromAWorkerAsOneUndoStep) {
  Type(mUI->PatternField(), "b+");
  const QString before = QStringLiteral("a\r\nxyz");
  mTool.ReceiveText(mUI, before);
  mUI->BackgroundFrom = 0;
  QTextCursor cursor = mUI->TestArea()->textCursor();
  cursor.setPosition(2);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  mUI->TestArea()->setTextCursor(cursor);
  const QString pasted = QString::fromUtf8(
      "bb\r\nb\xC2\xA0\xF0\x9F\x98\x80"
      "c");
  QApplication::clipboard()->setText(pasted);
  mUI->TestArea()->setFocus();
  QTest::keyClick(mUI->TestArea(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(mUI->TestArea()->isReadOnly());
  ASSERT_TRUE(WaitForWork());
  const QString after = QStringLiteral("a\r\n") + pasted + QStringLiteral("yz");
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), after);
  EXPECT_EQ(mUI->TestArea()->toPlainText(), ExactText::Shown(after));
  EXPECT_FALSE(mUI->TestArea()->isReadOnly());
  EXPECT_FALSE(mUI->TestArea()->textCursor().hasSelection());
  EXPECT_EQ(mUI->TestArea()->textCursor().position(), 2 + ExactText::Shown(pasted).size());
  EXPECT_EQ(Status(), "2 matches.");
  EXPECT_EQ(Listing(), QStringLiteral("#1  [3-5]  bb\n#2  [7-8]  b"));

  QTest::keyClick(mUI->TestArea(), Qt::Key_B);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), QStringLiteral("a\r\n") + pasted + QStringLiteral("byz"));
  EXPECT_EQ(Status(), "3 matches.");
  mUI->TestArea()->undo();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), after);
  mUI->TestArea()->undo();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), before);
  EXPECT_EQ(Status(), "No matches.");

  // The Edit menu's Paste (and the area's own menu, which turns to the
  // same command) takes the same way.
  mUI->TestArea()->moveCursor(QTextCursor::End);
  ExactText::Paste(mUI->TestArea());
  EXPECT_TRUE(mUI->TestArea()->isReadOnly());
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), before + pasted);
  EXPECT_FALSE(mUI->TestArea()->isReadOnly());
  mUI->TestArea()->undo();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), before);

  QApplication::clipboard()->setText(QString(250'001, u'x'));
  QTest::keyClick(mUI->TestArea(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), before);
  EXPECT_FALSE(mUI->TestArea()->isReadOnly());
  EXPECT_TRUE(StatusIsError());
}

TEST_F(RegExpUITest, SampleClearReceiveAndCopy) {
  Click(mUI->MultilineCheck());
  mUI->CopyButton()->setFocus();
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->PatternField()->text(), "(\\w+)@(\\w+)\\.com");
  EXPECT_EQ(mUI->ReplaceField()->text(), "\\2: \\1");
  EXPECT_EQ(Status(), "2 matches.");
  const QStringList listing = Listing().split('\n');
  ASSERT_EQ(listing.size(), 6);
  EXPECT_TRUE(listing[1].startsWith("      group 1: "));
  const QStringList lines = ExactText::Get(mUI->TestArea()).split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[3], "not an email");
  const QStringList result = Result().split('\n');
  ASSERT_EQ(result.size(), 4);
  EXPECT_TRUE(result[0].contains(": "));
  EXPECT_EQ(result.mid(2), lines.mid(2));
  EXPECT_EQ(QApplication::focusWidget(), mUI->PatternField());
  EXPECT_TRUE(mUI->MultilineCheck()->isChecked());

  mUI->CopyButton()->setFocus();
  mTool.ReceiveText(mUI, QString::fromUtf8("x@y.com\r\nz\xC2\xA0"));
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), QString::fromUtf8("x@y.com\r\nz\xC2\xA0"));
  EXPECT_EQ(Status(), "1 match.");
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("y: x\r\nz\xC2\xA0"));
  EXPECT_EQ(QApplication::focusWidget(), mUI->CopyButton());

  Click(mUI->ClearButton);
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), "");
  EXPECT_EQ(Status(), "No matches.");
  EXPECT_EQ(mUI->PatternField()->text(), "(\\w+)@(\\w+)\\.com");
  EXPECT_EQ(QApplication::focusWidget(), mUI->PatternField());
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "");

  Type(mUI->PatternField(), "");
  EXPECT_EQ(Status(), "Enter a regular expression.");
}

}  // namespace

// A test text the area could only show by holding the window for seconds is
// refused with the reason; the text and the matches shown stay.
TEST_F(RegExpUITest, ATestTextPastWhatTheAreaTakesIsRefused) {
  mTool.ReceiveText(mUI, "a@b.com");
  const QString matches = mUI->MatchesArea()->Text();
  mTool.ReceiveText(mUI, QString(250'001, u'x'));
  EXPECT_EQ(ExactText::Get(mUI->TestArea()), "a@b.com");
  EXPECT_EQ(mUI->MatchesArea()->Text(), matches);
  EXPECT_EQ(Status(), "That text is too long for this box (the limit is 8,000,000 characters, 250,000 on one line).");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  mTool.ReceiveText(mUI, QString(250'000, u'x'));
  EXPECT_EQ(ExactText::Get(mUI->TestArea()).size(), 250'000);
}
