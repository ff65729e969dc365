/*
 * Runs the HTML entity view the way a user does, by pasting, clicking and choosing styles, and
 * reads back the text areas, mode and status line. The base fixture supplies the tool and the
 * view, and each test starts with the view shown. Mode 0 encodes and mode 1 decodes; received text
 * picks the mode by whether it looks encoded, while a loaded file leaves the mode as it is.
 * Setting BackgroundFrom decides whether a conversion is finished on return or runs on a worker,
 * and in the second case WaitForWork() must come before the results are read.
 */
#include "tools/escaping/HtmlEntityTool.h"
#include "tools/escaping/HtmlEntityUI.h"

#include "platform/Dialogs.h"
#include "editor/control/Editor.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

using namespace ViewTesting;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class HtmlEntityUITest : public ToolViewFixture<HtmlEntityTool, HtmlEntityUI> {
 protected:
  void SetUp() override {
    // The status line groups its digits, as in "1,500", so the locale must be fixed before the
    // counts are compared.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ToolViewFixture::SetUp();
    Show(*mUI);
  }
  // A test's hook may refer to that test's local variables, so it has to be removed before another
  // test could call it.
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  // Replaces the input as the user does by pasting over a selection.
  void Type(const QString& text) {
    QApplication::clipboard()->setText(text);
    mUI->InputArea()->setFocus();
    mUI->InputArea()->SelectAll();
    // The paste goes through the editor's own key handling. With everything selected it replaces
    // the old input, and on an empty input it simply inserts.
    QTest::keyClick(mUI->InputArea(), Qt::Key_V, Qt::ControlModifier);
  }
  QString Input() const { return mUI->InputArea()->Text(); }
  QString Output() const { return mUI->OutputArea()->Text(); }
  QString Status() const { return mUI->StatusLabel()->text(); }
  int Mode() const { return mUI->ModeMenu()->SelectedSegment(); }
};

TEST_F(HtmlEntityUITest, OpensReadyToEncode) {
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(mUI->StyleMenu()->count(), 4);
  EXPECT_EQ(mUI->StyleMenu()->currentIndex(), 0);
  EXPECT_EQ(mUI->StyleMenu()->itemText(1), "Non-ASCII as names (e.g. eacute)");
  EXPECT_TRUE(mUI->StyleMenu()->isVisible());
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Type or paste some text.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  EXPECT_TRUE(mUI->CanOpenFile());
}

TEST_F(HtmlEntityUITest, TheSampleInEachStyle) {
  Click(mUI->SampleButton());
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(Output(), U("&lt;p class=&quot;note&quot;&gt;Caf\xC3\xA9 &amp; cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                        "e costs \xE2\x82\xAC"
                        "5 \xE2\x80\x94 \xC2\xA9 2026&lt;/p&gt;"));
  // The output grows by 26: two "<" and two ">" add 3 each, two quotes add 5 each and the "&" adds
  // 4, so 57 becomes 83.
  EXPECT_EQ(Status(), "57 characters in, 83 out.");
  mUI->StyleMenu()->setCurrentIndex(1);
  EXPECT_EQ(Output(),
            "&lt;p class=&quot;note&quot;&gt;Caf&eacute; &amp; cr&egrave;me br&ucirc;l&eacute;e costs "
            "&euro;5 &mdash; &copy; 2026&lt;/p&gt;");
}

TEST_F(HtmlEntityUITest, ModesStylesAndCounts) {
  Type(U("\xC3\xA9"));
  mUI->StyleMenu()->setCurrentIndex(1);
  EXPECT_EQ(Output(), "&eacute;");
  EXPECT_EQ(Status(), "1 characters in, 8 out.");
  Click(mUI->ModeMenu()->Segment(1));
  // The style only matters for encoding, so its menu is hidden while decoding. The choice is kept,
  // and row 1 is back in force when the mode returns to 0.
  EXPECT_FALSE(mUI->StyleMenu()->isVisible());
  EXPECT_EQ(Output(), U("\xC3\xA9"));
  Type(QStringLiteral("&amp;lt;"));
  EXPECT_EQ(Output(), "&lt;");
  Click(mUI->ModeMenu()->Segment(0));
  EXPECT_TRUE(mUI->StyleMenu()->isVisible());
  EXPECT_EQ(mUI->StyleMenu()->currentIndex(), 1);
  // Changing the mode converts the current input again rather than the output: the typed &amp;lt;
  // is still there, and its "&" is now escaped.
  EXPECT_EQ(Output(), "&amp;amp;lt;");
  // Each "<" becomes the four characters of &lt;, so 1,500 turn into 6,000.
  mTool.ReceiveText(mUI, QString(1500, QLatin1Char('<')));
  EXPECT_EQ(Status(), "1,500 characters in, 6,000 out.");
}

TEST_F(HtmlEntityUITest, ReceivedTextChoosesTheModeALoadedFileDoesNot) {
  mTool.ReceiveText(mUI, QStringLiteral("a &amp; b"));
  EXPECT_EQ(Mode(), 1);
  EXPECT_EQ(Output(), "a & b");
  // Text that does not look encoded switches back to mode 0, so the mode follows the received text
  // in both directions.
  mTool.ReceiveText(mUI, QStringLiteral("a & b"));
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(Output(), "a &amp; b");

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("page.html"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x &amp; y");
  // Closing writes out the buffered bytes before the view reads the file.
  file.close();
  QString chosen = path;
  // The hook answers in place of the file dialog. It captures by reference, so assigning to chosen
  // later changes what the next click picks.
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return chosen; });
  Click(mUI->SelectFileButton());
  // The file's text looks encoded, yet the mode stays at 0 and the "&" is escaped a second time.
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(Output(), "x &amp;amp; y");
  // Picking a folder must report an error and leave the earlier output standing.
  chosen = dir.path();
  Click(mUI->SelectFileButton());
  EXPECT_EQ(Status(), "That is a folder, not a file.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(Output(), "x &amp;amp; y");
}

TEST_F(HtmlEntityUITest, UseAsInputReversesTheConversion) {
  mUI->StyleMenu()->setCurrentIndex(3);
  mTool.ReceiveText(mUI, U("<b>\xF0\x9F\x98\x80</b>\r\n"));
  EXPECT_EQ(Output(), "&lt;b&gt;&#x1F600;&lt;/b&gt;\r\n");
  // Use as input moves the output over and flips the mode, so the new output is the text that was
  // first received. The second click undoes the first, with the line ending unchanged.
  Click(mUI->SwapButton());
  EXPECT_EQ(Mode(), 1);
  EXPECT_EQ(Input(), "&lt;b&gt;&#x1F600;&lt;/b&gt;\r\n");
  EXPECT_EQ(Output(), U("<b>\xF0\x9F\x98\x80</b>\r\n"));
  Click(mUI->SwapButton());
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(Input(), U("<b>\xF0\x9F\x98\x80</b>\r\n"));

  // Clear empties the text but keeps the mode and the style.
  Click(mUI->ClearButton());
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(mUI->StyleMenu()->currentIndex(), 3);
  EXPECT_EQ(Status(), "Type or paste some text.");
  // Copying an empty output still sets the clipboard, to an empty text, and reports success.
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Status(), "Copied.");
}

// A big input is converted on a worker thread and reaches the input area
// from another. What shows in the end is what the same input shows when
// converted at once, in each mode and style, counts included; Use as input
// then takes the output made there.
TEST_F(HtmlEntityUITest, BigInputsShowWhatConvertingAtOnceShows) {
  const QString plain = U("<p>caf\xC3\xA9 & \xF0\x9F\x98\x80 \xE2\x80\x94</p>\r\nna\xC3\xAFve\r\xC2\xA0");
  const QString encoded = QStringLiteral("&lt;p&gt;caf&eacute; &amp; &#x1F600; &#8212;&lt;/p&gt;\r\n&nbsp;&bogus;");
  // Style -1 means the style is left alone, since that input decodes. The mode is not set by hand:
  // the plain text contains a bare "&" and no reference, so it is encoded, while the other input
  // contains references and is decoded.
  const struct {
    const char* name;
    QString input;
    int style;
  } cases[] = {
      {"special characters", plain, 0}, {"names", plain, 1}, {"decimal", plain, 2}, {"hex", plain, 3},
      {"decode", encoded, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.style >= 0) mUI->StyleMenu()->setCurrentIndex(c.style);
    // The first run converts at once, so its output, status and mode can be read without waiting
    // and serve as the expected values for the worker run.
    mUI->BackgroundFrom = qsizetype(1) << 40;
    mTool.ReceiveText(mUI, c.input);
    const QString output = Output(), status = Status();
    const int mode = Mode();
    Click(mUI->ClearButton());
    mUI->BackgroundFrom = 0;
    mTool.ReceiveText(mUI, c.input);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Mode(), mode);
    EXPECT_EQ(Input(), c.input);
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
    Click(mUI->SwapButton());
    // The threshold is still 0 when the output becomes the new input, so this step needs its own
    // wait.
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Input(), output);
  }
}

// A conversion still working never replaces that of a newer input or
// choice. While a big input is on its way, the input area takes no typing,
// and a mode chosen meanwhile converts the text on its way in.
TEST_F(HtmlEntityUITest, ANewerInputOrChoiceWinsOverWorkStillRunning) {
  mUI->BackgroundFrom = 0;
  // The second input follows without a wait, so the result of "<first>" must never be what
  // remains.
  mTool.ReceiveText(mUI, QStringLiteral("<first>"));
  mTool.ReceiveText(mUI, QStringLiteral("a < b"));
  mUI->InputArea()->setFocus();
  // This key press has to be lost: the input is checked to be exactly "a < b" afterwards.
  QTest::keyClicks(mUI->InputArea(), QStringLiteral("x"));
  Click(mUI->ModeMenu()->Segment(1));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), "a < b");
  EXPECT_EQ(Output(), "a < b");
  // Mode and style change back to back, and the result must reflect both. The "<" grows from 1 to
  // 4 characters, which makes 5 in and 8 out.
  Click(mUI->ModeMenu()->Segment(0));
  mUI->StyleMenu()->setCurrentIndex(2);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "a &lt; b");
  EXPECT_EQ(Status(), "5 characters in, 8 out.");
  // A small input converted at once outlives the big one before it, and
  // so does the empty input's prompt.
  mTool.ReceiveText(mUI, U("\xC3\xA9"));
  // Raising the threshold makes the next input convert at once while the one before may still be
  // on its worker. Waiting afterwards gives that older result its chance to arrive, and it must
  // not show.
  mUI->BackgroundFrom = qsizetype(1) << 40;
  mTool.ReceiveText(mUI, QStringLiteral("&"));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), "&");
  EXPECT_EQ(Output(), "&amp;");
  mUI->BackgroundFrom = 0;
  mTool.ReceiveText(mUI, U("\xC3\xA9"));
  // Clearing must also win over the work in progress, so the late result may fill neither the text
  // areas nor the status line.
  Click(mUI->ClearButton());
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Input(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Type or paste some text.");
}

TEST_F(HtmlEntityUITest, DetectScoresTextThatDecodingChanges) {
  // Empty text and a bare "&" score 0, because decoding leaves them as they are.
  EXPECT_EQ(mTool.Detect(QString()), 0);
  EXPECT_EQ(mTool.Detect(QStringLiteral("Tom & Jerry")), 0);
  EXPECT_EQ(mTool.Detect(QStringLiteral("Tom &amp; Jerry")), 55);
}

TEST_F(HtmlEntityUITest, WideningAndHeighteningFollowTheLockedEdges) {
  // The extra height goes to the text areas and the button row keeps its distance from the bottom:
  // the output ends at 376 + 420 = 796, the buttons start 16 lower at 812 and end at 832, 44 above
  // the edge at 876.
  mUI->resize(844, 876);
  EXPECT_EQ(mUI->Card1()->geometry(), QRect(4, 4, 836, 76));
  EXPECT_EQ(mUI->InputArea()->geometry(), QRect(12, 108, 820, 236));
  EXPECT_EQ(mUI->OutputArea()->geometry(), QRect(12, 376, 820, 420));
  EXPECT_EQ(mUI->SwapButton()->geometry(), QRect(100, 812, 150, 20));
  EXPECT_EQ(mUI->StatusLabel()->geometry(), QRect(262, 814, 570, 20));
}

}  // namespace
