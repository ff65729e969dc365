/*
 * Checks the helpers that turn values and text into what the user sees, mostly the exact-text
 * layer over QPlainTextEdit. The edit area normalises what it holds, so the tests treat the exact
 * string and its shown form as two views of one text: Set stores the first, the area displays the
 * second, and Get must return the first again after edits, pastes, drops and cuts. The merge tests
 * run on plain strings through ExpectMerges. The clipboard tests send real events to a shown,
 * focused area, because key presses and menus have to reach the widget as they would from a user.
 */
#include "app/widgets/ExactText.h"
#include "app/MainMenuBar.h"
#include "base/NumberFormat.h"
#include "app/TextFiles.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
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
  // Rounding comes before grouping, so 999.5 gains a digit and a separator as "1,000". A negative
  // value that rounds to zero loses its sign: -0.001 gives "0.00".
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

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through the floating-point
// overload would end in 992. The smallest qint64 has no positive counterpart in 64 bits, so the
// sign cannot be dropped by plain negation.
TEST(NumberFormatTest, WholeNumbersAreExact) {
  EXPECT_EQ(NumberFormat::Format(qint64(9007199254740993LL), "#,0"), "9,007,199,254,740,993");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<qint64>::min(), "#,0"), "-9,223,372,036,854,775,808");
  EXPECT_EQ(NumberFormat::Format(qint64(1000), "#,0.00"), "1,000.00");
  EXPECT_EQ(NumberFormat::Format(qint64(5), "0"), "5");
}

TEST(TextFilesTest, TheSetHoldsOneTypeForAnyFileWithData) {
  TextFiles::_Initialize();
  TextFiles::_Initialize();  // start-up runs it once; a second run changes nothing
  const FileType* any = TextFiles::AnyFile();
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any, TextFiles::AnyFile());
  EXPECT_EQ(any->Name, "AnyFile");
  EXPECT_EQ(any->Extensions, "");
  EXPECT_EQ(any->MacType, "");
  EXPECT_EQ(any->MacCreator, "");
  EXPECT_EQ(any->MimeType, "");
  EXPECT_TRUE(any->Imported);
  EXPECT_EQ(any->ConformsTo, ", public.data");
  EXPECT_EQ(TextFiles::All(), std::vector<const FileType*>{any});
}

// The string holds a CRLF pair, a lone CR, a lone LF, a no-break space, a line separator and a
// character outside the 16-bit range. The first expectation proves that the area really alters
// this text; without that, the last one would show nothing.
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
  // Connected before Set, so the slot runs while Set is still at work. Exact text recorded only
  // after the signal would read here as "x\ny".
  QObject::connect(&area, &QPlainTextEdit::textChanged, [&] { seen = ExactText::Get(&area); });
  ExactText::Set(&area, "x\r\ny");
  EXPECT_EQ(seen, "x\r\ny");
}

struct MergeCase {
  QString exact;
  QString now;  // what the area shows after the user's edit
  QString expected;
};

// Each edit keeps the expected exact text, and that text shows as the edit.
void ExpectMerges(std::initializer_list<MergeCase> cases) {
  for (const MergeCase& c : cases) {
    // Merge gets the exact text, what the area showed for it before the edit, and what it shows
    // now.
    const QString merged = ExactText::Merge(c.exact, ExactText::Shown(c.exact), c.now);
    EXPECT_EQ(merged, c.expected) << c.now.toStdString();
    EXPECT_EQ(ExactText::Shown(merged), c.now) << c.now.toStdString();
  }
}

TEST(ExactTextTest, EditsKeepTheUntouchedCharacters) {
  // In the fifth case one of two line ends is deleted, and a whole CRLF pair must go with it:
  // "a\r\n\r\nb" becomes "a\r\nb", with no stray CR left.
  ExpectMerges({
      {"a\r\nb\u00A0c", "a\nb c!", "a\r\nb\u00A0c!"},
      {"a\r\nb", "Xa\nb", "Xa\r\nb"},
      {"a\r\nb", "a\n\nb", "a\r\n\nb"},
      {"a\r\nb", "ab", "ab"},
      {"a\r\n\r\nb", "a\nb", "a\r\nb"},
      {"one\u00A0two", "", ""},
      {"", "typed", "typed"},
  });
}

// Keeping the CR in the first case would give "a\r\n", which shows as one line end instead of two,
// so the CR turns into LF. In the last case the new LF follows a complete pair, which can stay.
TEST(ExactTextTest, ALoneCarriageReturnNeverPairsWithANewLineFeed) {
  // The area shows a lone CR and an LF after it as two line ends; the kept
  // text must too, or later edits land in the wrong place.
  ExpectMerges({
      {"a\r", "a\n\n", "a\n\n"},        // Enter typed after a lone CR
      {"a\rX\nb", "a\n\nb", "a\n\nb"},  // the character between them deleted
      {"a\r\nb", "a\n\nb", "a\r\n\nb"},
  });
}

TEST(ExactTextTest, ShownIsWhatTheAreaShowsForEveryCharacter) {
  QString every;
  // Surrogates are skipped because they mean nothing alone. The "x" after each character keeps CR
  // and LF from meeting here; the tail added below covers adjacent line ends.
  for (char32_t c = 1; c < 0x10000; ++c)
    if (!QChar::isSurrogate(c)) every += QChar(char16_t(c)) + QString("x");
  every += "\r\n\r\n\n\r\r";
  QPlainTextEdit area;
  area.setPlainText(every);
  // A plain truth check, so that a failure does not print a string of well over 100,000
  // characters.
  EXPECT_TRUE(area.toPlainText() == ExactText::Shown(every));
  ExactText::Set(&area, every);
  EXPECT_TRUE(ExactText::Get(&area) == every);
}

TEST(ExactTextTest, TypingIntoTheAreaMerges) {
  QPlainTextEdit area;
  ExactText::Set(&area, "line\r\nnext");
  area.show();
  area.moveCursor(QTextCursor::End);
  QTest::keyClicks(&area, "!");
  // The end is position 9 in the shown text but 10 in the exact text, as the CRLF counts as one
  // shown character.
  EXPECT_EQ(ExactText::Get(&area), "line\r\nnext!");
  area.moveCursor(QTextCursor::Start);
  QTest::keyClicks(&area, ">");
  EXPECT_EQ(ExactText::Get(&area), ">line\r\nnext!");
}

}  // namespace

namespace {

// An area holding exact text in a shown window, for the ways text comes in
// from the clipboard or a drop and goes out to the clipboard.
class ExactTextClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mArea.resize(300, 200);
    mArea.show();
    QApplication::setActiveWindow(&mArea);
    mArea.setFocus();
    ExactText::Set(&mArea, "ab\r\ncd\u00A0ef");
  }

  // Puts the cursor at `start`, selecting up to `end`, in shown characters.
  void Select(int start, int end) {
    // textCursor() returns a copy, so the selection takes effect only through setTextCursor.
    QTextCursor cursor = mArea.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    mArea.setTextCursor(cursor);
  }

  QPlainTextEdit mArea;
};

TEST_F(ExactTextClipboardTest, PastedTextKeepsItsCharactersWhicheverWayItComesIn) {
  const QString pasted = "x\r\ny\u00A0z\r";
  struct Case {
    const char* way;
    std::function<void(QPlainTextEdit&)> paste;
  };
  const Case cases[] = {
      {"Ctrl+V", [](QPlainTextEdit& area) { QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert", [](QPlainTextEdit& area) { QTest::keyClick(&area, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"Edit menu", [](QPlainTextEdit& area) { EditCommands::Perform("EditPaste", &area); }},
      {"contextual menu",
       [](QPlainTextEdit& area) {
         // The menu is found as the active popup and its entry by object name, not by its text. A
         // failed ASSERT leaves only this lambda; the loop goes on and the comparison after it
         // fails as well.
         QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), area.viewport()->mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(area.viewport(), &event);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         QAction* paste = nullptr;
         for (QAction* action : menu->actions())
           if (action->objectName() == "edit-paste") paste = action;
         ASSERT_NE(paste, nullptr);
         QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
       }},
  };
  for (const Case& c : cases) {
    // Each round ends with a typed "!", so the text is set afresh.
    ExactText::Set(&mArea, "ab\r\ncd\u00A0ef");
    QApplication::clipboard()->setText(pasted);
    Select(1, 4);  // "b", the line end and "c"
    c.paste(mArea);
    EXPECT_EQ(ExactText::Get(&mArea), "a" + pasted + "d\u00A0ef") << c.way;
    // Typing afterwards still merges around the pasted characters.
    mArea.moveCursor(QTextCursor::End);
    QTest::keyClicks(&mArea, "!");
    EXPECT_EQ(ExactText::Get(&mArea), "a" + pasted + "d\u00A0ef!") << c.way;
  }
}

TEST_F(ExactTextClipboardTest, DroppedTextKeepsItsCharacters) {
  QMimeData mime;
  mime.setText("1\r\n2\u00A0");
  // Dropped at the end of the text.
  QTextCursor atEnd(mArea.document());
  // This cursor is separate from the area's own, which stays at the start, so the text lands at
  // the end only if the drop point decides.
  atEnd.movePosition(QTextCursor::End);
  const QPoint end = mArea.cursorRect(atEnd).center();
  QDragEnterEvent enter(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mArea.viewport(), &enter);
  QDropEvent drop(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mArea.viewport(), &drop);
  EXPECT_EQ(ExactText::Get(&mArea), QString("ab\r\ncd\u00A0ef") + "1\r\n2\u00A0");
}

TEST_F(ExactTextClipboardTest, CopyAndCutPutTheExactSelectionOnTheClipboard) {
  Select(1, 6);  // "b", the line end, "cd" and the no-break space
  QTest::keyClick(&mArea, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "b\r\ncd\u00A0");
  // Emptied so that the menu command cannot pass on what Ctrl+C left behind.
  QApplication::clipboard()->clear();
  EditCommands::Perform("EditCopy", &mArea);
  EXPECT_EQ(QApplication::clipboard()->text(), "b\r\ncd\u00A0");
  QTest::keyClick(&mArea, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "b\r\ncd\u00A0");
  EXPECT_EQ(ExactText::Get(&mArea), "aef");
  // What was cut pastes back exactly.
  QTest::keyClick(&mArea, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ExactText::Get(&mArea), "ab\r\ncd\u00A0ef");
}

TEST_F(ExactTextClipboardTest, AnAreaReadBeforeItWasSetIsWatchedToo) {
  QPlainTextEdit fresh;
  fresh.show();
  QApplication::setActiveWindow(&fresh);
  fresh.setFocus();
  // This first Get must come before the paste: it alone has to make the area watched, as Set is
  // not called on it.
  EXPECT_EQ(ExactText::Get(&fresh), "");
  QApplication::clipboard()->setText("p\r\nq");
  QTest::keyClick(&fresh, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ExactText::Get(&fresh), "p\r\nq");
}

}  // namespace
