/*
 * Drives the backslash escape view through its widgets and checks what a user would see: input and
 * output text, status line, selected mode and enabled options. Tests that need a view call Open()
 * themselves, so a test can change the stored settings first; SetUp() clears those settings,
 * because the view takes its opening style from them. Mode 0 escapes and mode 1 unescapes, while
 * the style is a row from 0 to 5. Results are read straight after each action, except where
 * BackgroundFrom is 0 and the test has to wait for a worker.
 */
#include "tools/escaping/BackslashEscapeTool.h"
#include "tools/escaping/BackslashEscapeUI.h"

#include "editor/control/Editor.h"
#include "app/widgets/RoundedCard.h"
#include "app/Settings.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

namespace {

using namespace ViewTesting;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Holds quotes, a line break, a tab, an accented letter, an emoji and a Windows path, so the
// styles have different things to escape. It is 53 code points but 54 QString units, as the emoji
// takes a surrogate pair; the status line is expected to say 53. It must stay equal to the text
// the Sample button fills in.
const QString kSample = U("He said \"hi\" and left.\nTab:\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\temp\\notes.txt");

class BackslashEscapeUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed locale keeps locale-dependent text the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Settings::ResetForTesting();
    QFile::remove(Settings::SettingsFile());
    Settings::ResetForTesting();
  }

  // May be called again within a test: mView then drops the earlier view and holds a new one,
  // which reads the settings afresh. The new view is created before the old one is deleted,
  // because the argument of reset() is evaluated first.
  void Open() {
    mView.reset(dynamic_cast<BackslashEscapeUI*>(mTool.CreateView()));
    ASSERT_NE(mView, nullptr);
    Show(*mView);
  }
  // A click toggles the box, so it is sent only when the state differs. The box has to be enabled
  // at that moment, since a disabled one ignores clicks.
  void SetCheck(QCheckBox* box, bool on) {
    if (box->isChecked() != on) Click(box);
  }
  QString Input() const { return mView->InputArea()->Text(); }
  QString Output() const { return mView->OutputArea()->Text(); }
  QString Status() const { return mView->StatusLabel()->text(); }
  int Mode() const { return mView->ModeMenu()->SelectedSegment(); }

  // Declared before mView, so the view is destroyed first and the tool outlives it.
  BackslashEscapeTool mTool;
  std::unique_ptr<BackslashEscapeUI> mView;
};

TEST_F(BackslashEscapeUITest, OpensInEscapeModeOnTheStoredStyle) {
  Open();
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(mView->StyleMenu()->count(), 6);
  EXPECT_EQ(mView->StyleMenu()->currentIndex(), 0);
  EXPECT_EQ(mView->WrapCheck()->text(), "Add quotes");
  EXPECT_TRUE(mView->NonAsciiCheck()->isEnabled());
  EXPECT_FALSE(mView->NonAsciiCheck()->isChecked());
  EXPECT_EQ(Status(), "Type or paste some text.");
  // The fallback comes back, which shows that merely opening the view writes no style to the
  // settings.
  EXPECT_EQ(Settings::GetInteger("escapeStyle", -99), -99);
  // Stored values outside the six rows are pulled to the nearest end: 9 opens on row 5 and -3 on
  // row 0, while 4 is in range and stays.
  for (const auto& [stored, row] : {std::pair{9, 5}, std::pair{-3, 0}, std::pair{4, 4}}) {
    Settings::SetInteger("escapeStyle", stored);
    Open();
    EXPECT_EQ(mView->StyleMenu()->currentIndex(), row) << stored;
  }
}

TEST_F(BackslashEscapeUITest, ChoosingAStyleStoresIt) {
  Open();
  mView->StyleMenu()->setCurrentIndex(4);
  // The choice has to survive this reset, and then the opening of a second view, to count as
  // stored.
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("escapeStyle", -1), 4);
  Open();
  EXPECT_EQ(mView->StyleMenu()->currentIndex(), 4);
}

TEST_F(BackslashEscapeUITest, TheSampleInEveryStyle) {
  Open();
  // Indexed by style row. Row 3 leaves the quotes but escapes the dots, row 4 escapes spaces and
  // writes the line break as $'\n', and row 5 returns the sample unchanged.
  const char* const expected[] = {
      "He said \\\"hi\\\" and left.\\nTab:\\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\\\temp\\\\notes.txt",
      "He said \\\"hi\\\" and left.\\nTab:\\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\\\temp\\\\notes.txt",
      "He said \\\"hi\\\" and left.\\nTab:\\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\\\temp\\\\notes.txt",
      "He said \"hi\" and left\\.\\nTab:\\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\\\temp\\\\notes\\.txt",
      "He\\ said\\ \\\"hi\\\"\\ and\\ left.$'\\n'Tab:$'\\t'caf\xC3\xA9\\ \xF0\x9F\x91\x8B\\ \\ C:\\\\temp\\\\notes.txt",
      "He said \"hi\" and left.\nTab:\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\temp\\notes.txt",
  };
  for (int style = 0; style < 6; ++style) {
    mView->StyleMenu()->setCurrentIndex(style);
    // Leaves Escape mode on purpose, so that the check for mode 0 below proves the Sample button
    // switches back by itself.
    Click(mView->ModeMenu()->Segment(1));
    Click(mView->SampleButton());
    EXPECT_EQ(Mode(), 0);
    EXPECT_EQ(Input(), kSample);
    EXPECT_EQ(Output(), U(expected[style])) << style;
    EXPECT_TRUE(Status().startsWith("53 characters in, ")) << Status().toStdString();
  }
}

TEST_F(BackslashEscapeUITest, OptionsFollowModeAndStyle) {
  Open();
  SetCheck(mView->NonAsciiCheck(), true);
  // Style 3 disables the non-ASCII option without clearing it, so the tick is still in force when
  // style 1 enables the box again.
  mView->StyleMenu()->setCurrentIndex(3);
  EXPECT_FALSE(mView->NonAsciiCheck()->isEnabled());
  EXPECT_TRUE(mView->NonAsciiCheck()->isChecked());
  mView->StyleMenu()->setCurrentIndex(1);
  EXPECT_TRUE(mView->NonAsciiCheck()->isEnabled());
  mTool.ReceiveText(mView.get(), U("\xC3\xA9\xF0\x9F\x98\x80"));
  EXPECT_EQ(Output(), "\\u00E9\\U0001F600");
  EXPECT_EQ(Status(), "2 characters in, 16 out.");
  Click(mView->ModeMenu()->Segment(1));
  EXPECT_FALSE(mView->NonAsciiCheck()->isEnabled());
  EXPECT_EQ(mView->WrapCheck()->text(), "Remove quotes");
  EXPECT_TRUE(mView->WrapCheck()->isEnabled());
}

TEST_F(BackslashEscapeUITest, ReceivedTextThatLooksEscapedUnescapes) {
  Open();
  mTool.ReceiveText(mView.get(), QStringLiteral("line\\nnext \\u20AC"));
  EXPECT_EQ(Mode(), 1);
  EXPECT_EQ(Output(), U("line\nnext \xE2\x82\xAC"));
  // Plain text afterwards leaves the mode alone.
  mTool.ReceiveText(mView.get(), QStringLiteral("plain"));
  EXPECT_EQ(Mode(), 1);
  // A path with one backslash already scores 40, whereas an escape sequence beside a real line
  // break scores 0.
  EXPECT_EQ(mTool.Detect(QStringLiteral("C:\\Temp")), 40);
  EXPECT_EQ(mTool.Detect(QStringLiteral("a\\nb\nc")), 0);
}

TEST_F(BackslashEscapeUITest, UseAsInputRoundTripsWithQuotes) {
  Open();
  SetCheck(mView->WrapCheck(), true);
  // Each pass ends in Unescape mode, and the Sample button brings the next one back to Escape, so
  // Output() holds the escaped text when it is saved. Style 3 is not among the rows tried.
  for (int style : {0, 1, 2, 4, 5}) {
    mView->StyleMenu()->setCurrentIndex(style);
    Click(mView->SampleButton());
    const QString escaped = Output();
    Click(mView->SwapButton());
    EXPECT_EQ(Mode(), 1);
    EXPECT_EQ(Input(), escaped);
    EXPECT_EQ(mView->WrapCheck()->text(), "Remove quotes");
    EXPECT_EQ(Output(), kSample) << style;
  }
  // The shell word in single quotes keeps its backslashes.
  mView->StyleMenu()->setCurrentIndex(4);
  // The path looks escaped ("\t", "\n"), so it arrives in Unescape.
  mTool.ReceiveText(mView.get(), QStringLiteral("C:\\temp\\notes.txt"));
  // Switching the mode keeps the received path as input. With quotes still on, the shell style
  // wraps it in single quotes and doubles no backslash.
  Click(mView->ModeMenu()->Segment(0));
  EXPECT_EQ(Output(), "'C:\\temp\\notes.txt'");
  Click(mView->SwapButton());
  EXPECT_EQ(Output(), "C:\\temp\\notes.txt");
}

// A big input is converted on a worker thread with the choices made when it
// started: what shows in the end is what converting at once shows.
TEST_F(BackslashEscapeUITest, BigInputsConvertWithTheChoicesOfTheirStart) {
  Open();
  const QString text = U("He said \"hi\"\r\n\tcaf\xC3\xA9 \xF0\x9F\x91\x8B C:\\temp");
  // The cases run in one view, so each inherits the mode and options of the one before. The
  // unescape cases stand last because that mode can disable the non-ASCII box, and SetCheck()
  // could then no longer change it.
  const struct {
    int mode, style;
    bool nonAscii, wrap;
  } cases[] = {{0, 0, false, false}, {0, 1, true, true},  {0, 4, false, true},
               {0, 5, true, false},  {1, 0, false, true}, {1, 2, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", style " << c.style << ", non-ASCII " << c.nonAscii
                                    << ", quotes " << c.wrap);
    mView->StyleMenu()->setCurrentIndex(c.style);
    SetCheck(mView->NonAsciiCheck(), c.nonAscii);
    SetCheck(mView->WrapCheck(), c.wrap);
    // A threshold of 2^40 is far above the length of this text, so the conversion is done by the
    // time the calls return and can be read without waiting. The cast comes before the shift
    // because an int cannot be shifted by 40.
    mView->BackgroundFrom = qsizetype(1) << 40;
    mTool.ReceiveText(mView.get(), text);
    Click(mView->ModeMenu()->Segment(c.mode));
    const QString input = Input(), output = Output(), status = Status();
    // Removes the first result, so the comparison below cannot pass on text left over from it.
    Click(mView->ClearButton());
    // With the threshold at 0 the same input goes to the worker. The mode is clicked before
    // waiting, so the choice can arrive while work is under way.
    mView->BackgroundFrom = 0;
    mTool.ReceiveText(mView.get(), input);
    Click(mView->ModeMenu()->Segment(c.mode));
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Input(), input);
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
  }
}

TEST_F(BackslashEscapeUITest, ClearCopyAndEmptyOutputs) {
  Open();
  SetCheck(mView->WrapCheck(), true);
  Click(mView->ClearButton());
  // Empty input with quotes on still gives a pair of quotes, yet the status stays on the prompt
  // and is not shown as an error.
  EXPECT_EQ(Output(), "\"\"");
  EXPECT_EQ(Status(), "Type or paste some text.");
  EXPECT_FALSE(ShowsError(mView->StatusLabel()));
  Click(mView->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "\"\"");
  EXPECT_EQ(Status(), "Copied.");
  // Without quotes the output is empty too, so Use as input moves an empty text over and still
  // changes the mode.
  SetCheck(mView->WrapCheck(), false);
  Click(mView->SwapButton());
  EXPECT_EQ(Mode(), 1);
  EXPECT_EQ(Input(), "");
  EXPECT_EQ(Status(), "Type or paste some text.");
}

TEST_F(BackslashEscapeUITest, TheToolsTexts) {
  // Two characters in the source make one backslash, so the icon is two backslashes.
  EXPECT_EQ(mTool.IconText(), "\\\\");
  EXPECT_TRUE(mTool.Keywords().contains(" \\\\n "));
  EXPECT_EQ(mTool.Category(), "Encoding");
}

TEST_F(BackslashEscapeUITest, WideningAndHeighteningFollowTheLockedEdges) {
  Open();
  // The text areas stretch to a 12 pixel right margin: 12 + 820 = 832 = 844 - 12. The buttons keep
  // their widths, and the status label takes the rest of the row, 262 + 570 = 832.
  mView->resize(844, 876);
  EXPECT_EQ(mView->Card1()->geometry(), QRect(4, 4, 836, 76));
  EXPECT_EQ(mView->InputArea()->geometry(), QRect(12, 108, 820, 236));
  EXPECT_EQ(mView->OutputArea()->geometry(), QRect(12, 376, 820, 420));
  EXPECT_EQ(mView->CopyButton()->geometry(), QRect(12, 812, 80, 20));
  EXPECT_EQ(mView->SwapButton()->geometry(), QRect(100, 812, 150, 20));
  EXPECT_EQ(mView->StatusLabel()->geometry(), QRect(262, 814, 570, 20));
}

}  // namespace
