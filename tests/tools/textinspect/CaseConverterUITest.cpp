/*
 * Drives the case converter's view with key presses, clicks, drops and clipboard text, then reads
 * back what its input area, output area and status label show. Open() has to run before Input(),
 * Output() or Status(), which read through mView. Text enters by typing, by ReceiveText() or by a
 * button, and BackgroundFrom sets the size from which it is converted on a worker instead of at
 * once. After worker conversions, WaitForWork() must come before the final texts are read.
 * Detection needs no view and is asked of the tool itself.
 */
#include "tools/textinspect/CaseConverterTool.h"
#include "tools/textinspect/CaseConverterUI.h"

#include "app/widgets/RoundedCard.h"
#include "app/Settings.h"
#include "editor/control/Editor.h"
#include "platform/Fonts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>

#include <memory>

namespace {

using namespace ViewTesting;

// Has to match the view's wording to the letter. It stands for an empty input and is a plain
// status, not an error.
const QString kPrompt = QStringLiteral("Type or paste some text to convert it.");

class CaseConverterUITest : public ::testing::Test {
 protected:
  // The file is removed between two resets, so that neither a value held in memory nor one stored
  // by an earlier test reaches the next. The checks that rely on a missing "caseStyle" depend on
  // this.
  void SetUp() override {
    Settings::ResetForTesting();
    QFile::remove(Settings::SettingsFile());
    Settings::ResetForTesting();
  }

  // A new view, opened as the main window opens one.
  void Open() {
    // The new view is created before reset() destroys the one from an earlier Open(), so both
    // exist for a moment. A view of another type would give null and stop at the assertion, which
    // needs a function returning void.
    mView.reset(dynamic_cast<CaseConverterUI*>(mTool.CreateView()));
    ASSERT_NE(mView, nullptr);
    Show(*mView);
  }

  QString Input() const { return mView->InputArea()->Text(); }
  QString Output() const { return mView->OutputArea()->Text(); }
  QString Status() const { return mView->StatusLabel()->text(); }

  // Declared before mView and so destroyed after it: the view never outlives the tool that created
  // it.
  CaseConverterTool mTool;
  std::unique_ptr<CaseConverterUI> mView;
};

// With no style stored, the view starts on row 0. It holds only the first of the three lines that
// SampleButton loads. The last check passes -99 as the fallback, an index no style has, so that
// even a stored 0 would be noticed.
TEST_F(CaseConverterUITest, OpensOnTheFirstSampleLineInTheStoredStyle) {
  Open();
  EXPECT_EQ(mView->StyleMenu()->count(), 14);
  EXPECT_EQ(mView->StyleMenu()->itemText(13), "sWAP cASE");
  EXPECT_EQ(mView->StyleMenu()->currentIndex(), 0);
  EXPECT_EQ(Input(), "the quick brown fox jumpsOver theLazy_dog");
  EXPECT_EQ(Output(), "theQuickBrownFoxJumpsOverTheLazyDog");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(mView->PrimaryInput.data(), mView->InputArea());
  EXPECT_FALSE(mView->CanOpenFile());
  EXPECT_TRUE(mView->OutputArea()->ReadOnly());
  for (DerizeVizo::Editor* area : {mView->InputArea(), mView->OutputArea()}) {
    EXPECT_TRUE(IsMonospace(Fonts::Resolved(area->FontName())));
    EXPECT_EQ(area->FontSize(), 13);
  }
  // Opening stores nothing.
  EXPECT_EQ(Settings::GetInteger("caseStyle", -99), -99);
}

TEST_F(CaseConverterUITest, TheStoredStyleIsBroughtIntoRange) {
  // Values beyond either end go to the nearest row: of 14 styles, 99 gives the last, 13, and -1
  // gives 0, while 8 is kept. The value is stored before Open() because the test is about the row
  // a new view starts on.
  for (const auto& [stored, row] : {std::pair{99, 13}, std::pair{-1, 0}, std::pair{8, 8}}) {
    Settings::SetInteger("caseStyle", stored);
    Open();
    EXPECT_EQ(mView->StyleMenu()->currentIndex(), row) << stored;
  }
}

TEST_F(CaseConverterUITest, ChoosingAStyleStoresItAndConverts) {
  Open();
  // Changing the index must convert and store by itself: the output and the setting are checked
  // straight afterwards, with no wait.
  mView->StyleMenu()->setCurrentIndex(2);
  EXPECT_EQ(Output(), "the_quick_brown_fox_jumps_over_the_lazy_dog");
  EXPECT_EQ(Settings::GetInteger("caseStyle", -1), 2);
  // Written at once: a new start reads it back.
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("caseStyle", -1), 2);
  Open();
  EXPECT_EQ(mView->StyleMenu()->currentIndex(), 2);
}

TEST_F(CaseConverterUITest, TypingConvertsEveryLine) {
  Open();
  mView->StyleMenu()->setCurrentIndex(4);
  mView->InputArea()->setFocus();
  mView->InputArea()->SelectAll();
  // Deleting the selected sample leaves an empty input, which brings up the prompt. The first
  // typed text must then clear it again.
  QTest::keyClick(mView->InputArea(), Qt::Key_Delete);
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_FALSE(ShowsError(mView->StatusLabel()));
  QTest::keyClicks(mView->InputArea(), QStringLiteral("fooBar"));
  QTest::keyClick(mView->InputArea(), Qt::Key_Return);
  // A run of capitals gives its last one to the word that follows, so XMLHttp splits into XML and
  // Http.
  QTest::keyClicks(mView->InputArea(), QStringLiteral("XMLHttp"));
  EXPECT_EQ(Output(), "foo-bar\nxml-http");
  EXPECT_EQ(Status(), "");
}

// Tab types a tab in the input; the output takes no typing.
TEST_F(CaseConverterUITest, TabTypesATabAndTheOutputTakesNoTyping) {
  Open();
  mView->StyleMenu()->setCurrentIndex(2);
  mView->InputArea()->setFocus();
  mView->InputArea()->SelectAll();
  QTest::keyClicks(mView->InputArea(), QStringLiteral("a"));
  // Tab could also move the focus to the next widget, so the focus is checked below as well as the
  // text.
  QTest::keyClick(mView->InputArea(), Qt::Key_Tab);
  QTest::keyClicks(mView->InputArea(), QStringLiteral("bC"));
  EXPECT_EQ(Input(), "a\tbC");
  EXPECT_EQ(QApplication::focusWidget(), mView->InputArea());
  // The tab separates words and the capital starts one, so this holds a_b_c. Keys sent to the
  // focused output must leave it as it is.
  const QString converted = Output();
  mView->OutputArea()->setFocus();
  QTest::keyClicks(mView->OutputArea(), QStringLiteral("x"));
  EXPECT_EQ(Output(), converted);
}

// A big text (a dropped file may hold 50 MB) is converted and shown
// whole: every line of it, also the last.
TEST_F(CaseConverterUITest, ABigTextIsConvertedAndShownWhole) {
  Open();
  mView->StyleMenu()->setCurrentIndex(2);
  QString text;
  for (int i = 0; i < 200000; ++i) text += QStringLiteral("someName%1\n").arg(i);
  // This line has no line feed, so the 200,000 line feeds counted below belong to 200,001 lines,
  // and a lost tail shows in endsWith().
  text += QStringLiteral("lastLine");
  mView->ReceiveText(text);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), text);
  const QString output = Output();
  EXPECT_TRUE(output.startsWith(QStringLiteral("some_name0\nsome_name1\n")));
  EXPECT_TRUE(output.endsWith(QStringLiteral("some_name199999\nlast_line")));
  // The two checks above see only the ends; the count also notices lines lost or doubled in the
  // middle.
  EXPECT_EQ(output.count(QChar('\n')), 200000);
}

// A big input is converted on a worker thread and reaches the input area
// from another. What shows in the end is what the same input shows when
// converted at once, in every style: line ends made LF, emoji, marks, blank
// lines and a text of white space alone.
TEST_F(CaseConverterUITest, BigInputsShowWhatConvertingAtOnceShows) {
  Open();
  const QString lines =
      QString::fromUtf16(u"someName \U0001F600caf\u00e9\r\nHTTPServer_error\rcafe\u0301 x\n\n  \nlastLine");
  const struct {
    const char* name;
    QString input;
  } inputs[] = {
      {"mixed lines", lines},
      {"white space only", QStringLiteral(" \n\t\r\n ")},
      {"one line", QStringLiteral("oneLine_only")},
  };
  for (const auto& input : inputs) {
    // Styles 9 and 12 treat a letter by its place in the line and start afresh on each line, so a
    // line broken in the wrong place would change their output.
    for (int style : {0, 2, 8, 9, 11, 12, 13}) {
      SCOPED_TRACE(std::string(input.name) + ", style " + std::to_string(style));
      mView->StyleMenu()->setCurrentIndex(style);
      // A limit of 2^40 is far above these inputs, so this pass converts at once and gives the
      // reference. The 0 further down sends even a short text to the worker. The cast comes before
      // the shift because 40 bits do not fit an int.
      mView->BackgroundFrom = qsizetype(1) << 40;
      mView->ReceiveText(input.input);
      const QString output = Output(), status = Status();
      // Empties both areas, so that the second pass cannot succeed on text left over from the
      // first.
      Click(mView->ClearButton);
      mView->BackgroundFrom = 0;
      mView->ReceiveText(input.input);
      ASSERT_TRUE(WaitForWork());
      EXPECT_EQ(Input(), input.input);
      EXPECT_EQ(Output(), output);
      EXPECT_EQ(Status(), status);
    }
  }
}

// A conversion still working never replaces that of a newer input or
// style, whether that newer one also runs on the worker or at once. While
// a big input is on its way, the input area takes no typing, and a style
// chosen meanwhile converts the text on its way in.
TEST_F(CaseConverterUITest, ANewerInputOrStyleWinsOverWorkStillRunning) {
  Open();
  mView->StyleMenu()->setCurrentIndex(2);
  // With the limit at 0 every input here takes the worker's path, so the second text arrives while
  // the first may still be in work.
  mView->BackgroundFrom = 0;
  mView->ReceiveText("firstInput");
  mView->ReceiveText("secondInput");
  mView->InputArea()->setFocus();
  // This x must be refused: the input is expected to be "secondInput" without it, in the style
  // chosen on the next line.
  QTest::keyClicks(mView->InputArea(), QStringLiteral("x"));
  mView->StyleMenu()->setCurrentIndex(3);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), "secondInput");
  EXPECT_EQ(Output(), "SECOND_INPUT");
  // Typed into once it is there, it converts as typed.
  mView->InputArea()->SetCaretPos(mView->InputArea()->TextLength());
  // The limit is still 0, so typed text is converted on the worker too and has to be waited for.
  QTest::keyClicks(mView->InputArea(), QStringLiteral("Now"));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "SECOND_INPUT_NOW");
  // A small input converted at once outlives the big one before it.
  mView->ReceiveText("bigOne");
  // Raised only after "bigOne" has started, so the worker's result is still due when "smallOne" is
  // converted at once. The output is checked before the wait to show that it came at once, and
  // after it to show that the late result was dropped.
  mView->BackgroundFrom = qsizetype(1) << 40;
  mView->ReceiveText("smallOne");
  EXPECT_EQ(Output(), "SMALL_ONE");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), "smallOne");
  EXPECT_EQ(Output(), "SMALL_ONE");
  // So does the empty input's prompt.
  mView->BackgroundFrom = 0;
  mView->ReceiveText("bigOne");
  Click(mView->ClearButton);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), kPrompt);
}

TEST_F(CaseConverterUITest, ButtonsSampleClearClipboardAndCopy) {
  Open();
  Click(mView->SampleButton);
  EXPECT_EQ(Input(), "the quick brown fox jumpsOver theLazy_dog\nmy_function_name\nHTTPServerError");
  EXPECT_EQ(Output(), "theQuickBrownFoxJumpsOverTheLazyDog\nmyFunctionName\nhttpServerError");

  // The input keeps the CR LF as it came, while the output has a plain LF.
  QApplication::clipboard()->setText(QStringLiteral("one_two\r\nthree"));
  Click(mView->ClipboardButton);
  EXPECT_EQ(Input(), "one_two\r\nthree");
  EXPECT_EQ(Output(), "oneTwo\nthree");

  QApplication::clipboard()->clear();
  // An empty clipboard leaves the input alone instead of clearing it.
  Click(mView->ClipboardButton);
  EXPECT_EQ(Input(), "one_two\r\nthree");

  Click(mView->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "oneTwo\nthree");
  EXPECT_EQ(Status(), "Copied.");

  Click(mView->ClearButton);
  EXPECT_EQ(Input(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_EQ(QApplication::focusWidget(), mView->InputArea());
  // Copying an empty output still writes to the clipboard: it held "oneTwo\nthree" until here and
  // is empty afterwards.
  Click(mView->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Status(), "Copied.");
}

TEST_F(CaseConverterUITest, DroppedFilesAndFolders) {
  Open();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("names.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("alpha_beta\n");
  // Closing writes the buffered bytes out before the drop below hands over the path.
  file.close();
  // Sends the enter event before the drop, as a real drag does, and both to the viewport, where a
  // scroll area takes its drag events. sendEvent() returns only after delivery, so the local mime
  // data outlives both.
  auto drop = [&](const QString& target) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(target)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mView->InputArea()->viewport(), &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mView->InputArea()->viewport(), &event);
  };
  drop(path);
  EXPECT_EQ(Output(), "alphaBeta\n");
  // A refused folder changes the status only; the output of the file before it stays. Typing then
  // takes the error away.
  drop(dir.path());
  EXPECT_EQ(Status(), "That is a folder, not a file.");
  EXPECT_TRUE(ShowsError(mView->StatusLabel()));
  EXPECT_EQ(Output(), "alphaBeta\n");
  mView->InputArea()->setFocus();
  QTest::keyClicks(mView->InputArea(), QStringLiteral("x"));
  EXPECT_FALSE(ShowsError(mView->StatusLabel()));
}

TEST_F(CaseConverterUITest, DetectNeverReachesPasteAndDetect) {
  struct Case {
    const char* text;
    qint64 score;
  };
  // White space at the ends is ignored, so a final line feed does no harm, but one between two
  // names gives 0. A space elsewhere spoils foo-bar, yet not world_x. The two long texts mark the
  // limit: 60 characters score, 61 do not. No case goes above 15.
  const Case cases[] = {
      {"my_var", 15},
      {"foo-bar", 15},
      {"hello world_x", 15},
      {"  my_var  \n", 15},
      {"a_b\rc_d", 15},
      {"foo-bar baz", 0},
      {"-flag", 0},
      {"__init__", 0},
      {"HTTPServerError", 0},
      {"camelCase", 0},
      {"", 0},
      {" \t\n", 0},
      {"a_b\nc_d", 0},
      {"abcd_6789012345678901234567890123456789012345678901234567890", 15},
      {"abcd_67890123456789012345678901234567890123456789012345678901", 0},
      {"\xF0\x9F\x98\x80_\xF0\x9F\x98\x80", 15},
  };
  for (const Case& c : cases) EXPECT_EQ(mTool.Detect(QString::fromUtf8(c.text)), c.score) << c.text;
}

TEST_F(CaseConverterUITest, WideningAndHeighteningFollowTheLockedEdges) {
  Open();
  // Input, output and status end at x = 832, which is 12 short of the width: 12 + 820 and 100 +
  // 732. The output ends at y = 796 and the Copy button starts 16 below it, at 812.
  mView->resize(844, 876);
  EXPECT_EQ(mView->Card1->geometry(), QRect(4, 4, 836, 40));
  EXPECT_EQ(mView->InputArea()->geometry(), QRect(12, 72, 820, 190));
  EXPECT_EQ(mView->StyleMenu()->geometry(), QRect(96, 272, 200, 22));
  EXPECT_EQ(mView->OutputArea()->geometry(), QRect(12, 304, 820, 492));
  EXPECT_EQ(mView->CopyButton()->geometry(), QRect(12, 812, 80, 20));
  EXPECT_EQ(mView->StatusLabel()->geometry(), QRect(100, 814, 732, 20));
}

}  // namespace
