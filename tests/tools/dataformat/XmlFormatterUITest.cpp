#include "platform/Dialogs.h"
#include "app/Settings.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tests/support/EditorViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/dataformat/XmlFormatterTool.h"
#include "tools/dataformat/XmlFormatterUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ViewTesting;

namespace {

class XmlFormatterUITest : public EditorViewFixture<XmlFormatterTool, XmlFormatterUI> {};

}  // namespace

TEST(XmlFormatterToolTest, Detect) {
  XmlFormatterTool tool;
  struct Case {
    QString text;
    qint64 score;
  } cases[] = {
      {"  <?XML version='1.0'?><a/>", 85},
      {"<?xml version='1.0'?><html></html>", 85},
      {"<!DOCTYPE html><html></html>", 0},
      {"<root><html>x</html></root>", 0},
      {"<a>x</a>", 35},
      {"<a/>", 0},
      {"</a><b></b>", 0},
      {"<a>x</a> tail", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tool.Detect(c.text), c.score) << c.text.toStdString();
  EXPECT_EQ(tool.ToolName(), "XML Formatter");
  EXPECT_EQ(tool.Category(), "Text");
  EXPECT_EQ(tool.IconText(), "XML");
}

TEST_F(XmlFormatterUITest, OpensEmptyWithItsHint) {
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or type some XML to format it.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 0);
  EXPECT_EQ(mUI->IndentMenu->SelectedSegment(), 0);
  EXPECT_FALSE(mUI->WrapCheck->isChecked());
  EXPECT_FALSE(mUI->CommentsCheck->isChecked());
  EXPECT_TRUE(mUI->OutputArea->ReadOnly());
  EXPECT_EQ(mUI->mTimer, nullptr);
  EXPECT_TRUE(mView->CanOpenFile());
}

TEST_F(XmlFormatterUITest, BothEditorsKeepTheFormsSettings) { CheckNarrowEditorSettings(); }

TEST_F(XmlFormatterUITest, SampleThroughEveryOption) {
  Click(mUI->SampleButton);
  EXPECT_TRUE(mUI->InputArea->Text().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- Sample catalog -->"));
  EXPECT_EQ(mUI->InputArea->Text().size(), 362);
  EXPECT_TRUE(
      Output().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Sample catalog -->\n"
                          "<catalog updated=\"2026-10-20\">\n  <book id=\"b1\" lang=\"en\">\n"
                          "    <title>Mossglint Guide</title>\n"));
  EXPECT_EQ(Status(), "Well-formed XML: 362 bytes in, 424 out, 17 lines.");

  Click(mUI->IndentMenu->Segment(2));
  EXPECT_TRUE(Output().contains("\n\t<book id=\"b1\" lang=\"en\">\n\t\t<title>"));
  ClickCheck(mUI->WrapCheck);
  EXPECT_TRUE(Output().contains("\n\t<book\n\t\tid=\"b1\"\n\t\tlang=\"en\">\n"));
  ClickCheck(mUI->CommentsCheck);
  EXPECT_FALSE(Output().contains("<!--"));
  Click(mUI->ModeMenu->Segment(1));
  EXPECT_FALSE(Output().contains('\n'));
  EXPECT_TRUE(Output().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><catalog updated=\"2026-10-20\"><book"));
  EXPECT_TRUE(Status().endsWith(" out, 1 line."));

  // Only the indent is kept for the next start.
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("xmlIndent", -5), 2);
}

TEST_F(XmlFormatterUITest, StoredIndentIsClamped) {
  for (auto [stored, segment] : {std::pair{7, 2}, {-1, 0}, {1, 1}}) {
    Settings::SetInteger("xmlIndent", stored);
    XmlFormatterTool tool;
    std::unique_ptr<ToolView> view(tool.CreateView());
    view->Open();
    EXPECT_EQ(dynamic_cast<XmlFormatterUI*>(view.get())->IndentMenu->SelectedSegment(), segment) << stored;
  }
}

TEST_F(XmlFormatterUITest, TypedXmlIsCheckedAfterTheDelay) {
  TypeIntoInput("<a>\n<b>\n</a>");
  EXPECT_EQ(Status(), "Paste or type some XML to format it.");
  WaitForRecompute();
  // Lines are counted from the typed line ends.
  EXPECT_EQ(Status(), "Line 3: expected </b> (opened on line 2) but found </a>.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(Output(), "");

  mUI->InputArea->SetText("  <r>\u00e9</r>\n");
  WaitForRecompute();
  EXPECT_EQ(Output(), "<r>\u00e9</r>");
  EXPECT_EQ(Status(), "Well-formed XML: 12 bytes in, 9 out, 1 line.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

TEST_F(XmlFormatterUITest, WhiteSpaceOnlyIsNoError) {
  mUI->ReceiveText("  \n\t\n");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or type some XML to format it.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

TEST_F(XmlFormatterUITest, CopySaveAndClear) {
  CheckCopySaveAndClear("formatted.xml", "<a><b>x</b></a>", "<a>\n  <b>x</b>\n</a>",
                        "Paste or type some XML to format it.");
}

TEST_F(XmlFormatterUITest, LocksFollowTheSize) {
  mUI->resize(1000, 900);
  QApplication::processEvents();
  EXPECT_EQ(mUI->Card1->geometry(), QRect(4, 4, 992, 76));
  EXPECT_EQ(mUI->InputArea->geometry(), QRect(12, 108, 976, 236));
  EXPECT_EQ(mUI->OutputArea->geometry(), QRect(12, 376, 976, 444));
  EXPECT_EQ(mUI->CopyButton->geometry().top(), 836);
  EXPECT_EQ(mUI->StatusLabel->geometry(), QRect(192, 838, 796, 20));
  EXPECT_EQ(mUI->ModeMenu->Segment(0)->focusPolicy() & Qt::TabFocus, 0);
  EXPECT_EQ(mUI->IndentMenu->Segment(2)->focusPolicy() & Qt::TabFocus, 0);
}

// Input handed over (paste, file, sample, clear) is formatted at once and
// only once: the typing pause it started is cancelled.
TEST_F(XmlFormatterUITest, HandedInputIsFormattedOnceAtOnce) {
  const auto pending = [this] { return mUI->mTimer != nullptr && mUI->mTimer->isActive(); };
  TypeIntoInput("<a/>");
  ASSERT_TRUE(pending());
  mUI->ReceiveText("<r><s/></r>");
  EXPECT_EQ(Output(), "<r>\n  <s/>\n</r>");
  EXPECT_FALSE(pending());
  TypeIntoInput("x");
  ASSERT_TRUE(pending());
  Click(mUI->ClearButton);
  EXPECT_EQ(Output(), "");
  EXPECT_FALSE(pending());
}

// Handed-over text is formatted as given, with the same line numbers and
// byte counts as the editor's copy; a pass after the input changed again
// reads the editor, not the text handed over before.
TEST_F(XmlFormatterUITest, HandedTextAndTheEditorsTextFormatAlike) {
  mUI->ReceiveText("<r>\r\n<s/>\r</r>");
  EXPECT_EQ(Output(), "<r>\n  <s/>\n</r>");
  EXPECT_EQ(Status(), "Well-formed XML: 14 bytes in, 15 out, 3 lines.");
  mUI->ReceiveText("<r>\r<s>\r\n</r>");
  EXPECT_EQ(Status(), "Line 3: expected </s> (opened on line 2) but found </r>.");

  mUI->ReceiveText("<a/>");
  mUI->InputArea->SetCaretPos(0);
  TypeIntoInput("x");
  Click(mUI->ModeMenu->Segment(1));
  EXPECT_EQ(Output(), "x<a/>");
}

// Big inputs are formatted on a worker thread. What shows in the end is what
// the same input shows when formatted at once: output, status and its
// colour, under the default options and under every other one.
TEST_F(XmlFormatterUITest, BigInputsShowWhatFormattingAtOnceShows) {
  const QString inputs[] = {
      "<?xml version=\"1.0\"?>\r\n<r a=\"1\" b='2'><s>\u00e9</s><!-- c --><t/></r>",
      "<r>\r<s>\r\n</r>",
      "<a><![CDATA[x<y]]>\U0001F600</a>",
      "<!-- only a comment -->",
  };
  for (const bool otherOptions : {false, true}) {
    if (otherOptions) {
      Click(mUI->IndentMenu->Segment(2));
      ClickCheck(mUI->WrapCheck);
      ClickCheck(mUI->CommentsCheck);
    }
    for (const QString& input : inputs) {
      SCOPED_TRACE(input.toStdString() + (otherOptions ? " (other options)" : ""));
      mUI->BackgroundFrom = qsizetype(1) << 40;
      mUI->ReceiveText(input);
      const QString output = Output(), status = Status();
      const bool error = ShowsError(mUI->StatusLabel);
      Click(mUI->ClearButton);
      mUI->BackgroundFrom = 0;
      mUI->ReceiveText(input);
      EXPECT_EQ(Status(), "Paste or type some XML to format it.");  // not yet: the input has just arrived
      ASSERT_TRUE(WaitForWork());
      EXPECT_EQ(Output(), output);
      EXPECT_EQ(Status(), status);
      EXPECT_EQ(ShowsError(mUI->StatusLabel), error);
      Click(mUI->ClearButton);
    }
  }
}

// A document of one long line pasted with Ctrl+V into the input: the input
// holds it exactly with the caret at its end; the output is what
// the same text handed over shows; typing goes on after it, and Undo takes
// the paste back whole.
TEST_F(XmlFormatterUITest, ALongLinePastedWithCtrlVIsFormattedAndUndoneWhole) {
  QString xml = QStringLiteral("<catalog>");
  for (int i = 0; xml.size() < 200000; ++i)
    xml += QStringLiteral("<book id='bk%1'><title>caf\u00e9 &amp; %1</title></book>").arg(i);
  xml += QStringLiteral("</catalog>");
  mUI->ReceiveText(xml);
  ASSERT_TRUE(WaitForWork());
  const QString output = Output(), status = Status();
  ASSERT_TRUE(output.startsWith(QStringLiteral("<catalog>\n  <book id='bk0'>"))) << output.left(80).toStdString();
  Click(mUI->ClearButton);
  ASSERT_TRUE(WaitForWork());

  DerizeVizo::Editor* input = mUI->InputArea;
  QApplication::clipboard()->setText(xml);
  input->setFocus();
  QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(input->Text(), xml);
  EXPECT_EQ(input->CaretPos(), xml.size());
  WaitForRecompute();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), output);
  EXPECT_EQ(Status(), status);

  TypeIntoInput(QStringLiteral("x"));
  EXPECT_EQ(input->Text(), xml + QStringLiteral("x"));
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(input->Text(), xml);
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(input->Text(), QString());
}

// A pass still running never replaces the result of a newer input or
// option, nor shows under text typed since.
TEST_F(XmlFormatterUITest, ANewerInputOrOptionWinsOverWorkStillRunning) {
  mUI->BackgroundFrom = 0;
  mUI->ReceiveText("<a><b/></a>");
  mUI->ReceiveText("<c><d/></c>");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "<c>\n  <d/>\n</c>");

  Click(mUI->ModeMenu->Segment(1));  // minify
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "<c><d/></c>");

  mUI->ReceiveText("<e/>");
  mUI->InputArea->SetCaretPos(0);
  TypeIntoInput("x");  // the pass over "<e/>" is dropped
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "<c><d/></c>");
  WaitForRecompute();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "x<e/>");

  // A small input formatted at once also wins over a big one still running.
  mUI->ReceiveText("<f/>");
  mUI->BackgroundFrom = qsizetype(1) << 40;
  mUI->ReceiveText("<g/>");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "<g/>");
}

// Nesting too deep to indent (as "Paste and Detect" may hand over) ends in
// the formatter's message at once, with no result; Minify lays it out.
TEST_F(XmlFormatterUITest, NestingTooDeepToIndentIsRefusedWithItsMessage) {
  const QString deep = QString("<a>").repeated(30000) + "<b/>" + QString("</a>").repeated(30000);
  for (const qsizetype backgroundFrom : {qsizetype(1) << 40, qsizetype(0)}) {
    mUI->BackgroundFrom = backgroundFrom;
    mUI->ReceiveText(deep);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Status(),
              "Line 1: <a> nests more than 100 levels deep, too deep to indent; Minify writes it without "
              "indentation.");
    EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  }
  Click(mUI->ModeMenu->Segment(1));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), deep);
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

// Moving on to another tool cancels the pass still running (and a typing
// pause); coming back runs it again.
TEST_F(XmlFormatterUITest, LeavingTheViewCancelsItsWork) {
  const QString big = QString("<r>") + QString("<a x='1'>t</a>").repeated(50000) + "</r>";
  mUI->BackgroundFrom = 0;
  mUI->ReceiveText(big);
  mUI->hide();
  EXPECT_EQ(LatestWork::Outstanding(), 0);
  EXPECT_EQ(Output(), "");
  mUI->show();
  ASSERT_TRUE(WaitForWork());
  EXPECT_TRUE(Output().startsWith("<r>\n  <a x='1'>t</a>\n"));

  TypeIntoInput(" ");
  mUI->hide();
  mUI->show();
  ASSERT_TRUE(WaitForWork());
  EXPECT_TRUE(Status().startsWith("Well-formed XML: ")) << Status().toStdString();
}
