#include "platform/Dialogs.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/EditorViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tests/support/WaitScale.h"
#include "tools/jsontools/JSONFormatterTool.h"
#include "tools/jsontools/JSONFormatterUI.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ViewTesting;

namespace {

const QString kSample =
    uR"({"name":"Mossglint","version":1.5,"active":true,"owner":null,"tools":["JSON","Base64","Hash"],"limits":{"max":10,"min":1}})"_qs;

class JSONFormatterUITest : public EditorViewFixture<JSONFormatterTool, JSONFormatterUI> {
 protected:
  // Lets the delayed reformat run.
  void WaitForReformat() {
    EXPECT_TRUE(mUI->mReformatTimer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!mUI->mReformatTimer.isActive(), TestTiming::Scaled(2000));
  }

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Click(mUI->PasteButton);
  }
};

}  // namespace

TEST_F(JSONFormatterUITest, OpensWithItsTeamsFormatted) {
  EXPECT_EQ(Status(), "Valid JSON: object with 3 top-level entries (581 bytes)");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
  EXPECT_TRUE(Output().startsWith("{\n    \"Crows\": {\n        \"players\": {\n            \"Otto\": {\n"));
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 1);
  EXPECT_FALSE(mUI->GoToErrorButton->isVisible());
  EXPECT_TRUE(mView->CanOpenFile());
}

// The card's buttons stand at their designed places, with the names and
// captions of the design, in the tab order of the design.
TEST_F(JSONFormatterUITest, TheInputCardKeepsItsPlacesNamesAndTabOrder) {
  const auto designed = [this](QWidget* control) {
    EXPECT_EQ(control->parentWidget(), static_cast<QWidget*>(mUI->Card1));
    const auto* cardLayout = static_cast<const AnchorLayout*>(mUI->Card1->layout());
    return cardLayout->DesignRect(control).translated(4, 4);
  };
  EXPECT_EQ(designed(mUI->SelectFileButton), QRect(12, 12, 100, 20));
  EXPECT_EQ(designed(mUI->PasteButton), QRect(120, 12, 90, 20));
  EXPECT_EQ(designed(mUI->SampleButton), QRect(218, 12, 80, 20));
  EXPECT_EQ(designed(mUI->ClearButton), QRect(308, 12, 70, 20));
  EXPECT_EQ(mUI->PasteButton->objectName(), "PasteButton");
  EXPECT_EQ(mUI->PasteButton->text(), "Clipboard");
  EXPECT_EQ(mUI->SelectFileButton->text(), "Open File\u2026");
  EXPECT_TRUE(mUI->CanOpenFile());
  mUI->window()->show();
  QApplication::setActiveWindow(mUI->window());
  mUI->SelectFileButton->setFocus(Qt::TabFocusReason);
  for (QWidget* next : std::initializer_list<QWidget*>{mUI->PasteButton, mUI->SampleButton, mUI->ClearButton,
                                                       mUI->SortKeysCheck, mUI->LenientCheck}) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

TEST_F(JSONFormatterUITest, EveryLayoutAndOption) {
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->InputArea->Text(), kSample);
  EXPECT_EQ(Status(), "Valid JSON: object with 6 top-level entries (216 bytes)");
  struct Step {
    QAbstractButton* press;
    QString outputStart;
    QString status;
  } steps[] = {
      {mUI->ModeMenu->Segment(3), kSample, "Valid JSON: object with 6 top-level entries (122 bytes)"},
      // Pressing the selected segment again gives the same result.
      {mUI->ModeMenu->Segment(3), kSample, "Valid JSON: object with 6 top-level entries (122 bytes)"},
      {mUI->ModeMenu->Segment(2), "{\n\t\"name\": \"Mossglint\",\n\t\"version\": 1.5,", {}},
      {mUI->ModeMenu->Segment(0), "{\n  \"name\": \"Mossglint\",\n  \"version\": 1.5,", {}},
      {mUI->SortKeysCheck, "{\n  \"active\": true,\n  \"limits\": {\n    \"max\": 10,", {}},
      {mUI->ModeMenu->Segment(3), R"({"active":true,"limits":{"max":10,"min":1},"name":"Mossglint",)", {}},
  };
  for (const Step& step : steps) {
    Click(step.press);
    EXPECT_TRUE(Output().startsWith(step.outputStart)) << Output().toStdString();
    if (!step.status.isEmpty()) {
      EXPECT_EQ(Status(), step.status);
    }
  }
}

// The status line takes the place of "Go to Error" while the button is
// hidden, and stands beside it, not under it, while it shows.
TEST_F(JSONFormatterUITest, TheStatusTakesTheErrorButtonsPlaceWhileItIsHidden) {
  const auto place = [this](QWidget* control) { return QRect(control->mapTo(mUI, QPoint()), control->size()); };
  const QRect button = place(mUI->GoToErrorButton);
  for (const bool error : {true, false, true}) {
    Paste(error ? u"[1, x]"_qs : u"[1, 2]"_qs);
    EXPECT_EQ(mUI->GoToErrorButton->isVisible(), error);
    const QRect status = place(mUI->StatusLabel);
    if (error)
      EXPECT_GT(status.left(), button.right()) << "the status lies under the button";
    else
      EXPECT_EQ(status.left(), button.left());
    EXPECT_EQ(status.right(), place(mUI->InputArea).right());
  }
}

TEST_F(JSONFormatterUITest, ErrorsMoveTheCaretWhenTextIsLoaded) {
  // After multi-byte characters the caret still lands on the character.
  Paste(u"[\"\u00e9\U0001F600\", x]"_qs);
  EXPECT_EQ(Status(), "Line 1, column 12: Unexpected character 'x'");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(Output(), u"Line 1, column 12: Unexpected character 'x'\n\n[\"\u00e9\U0001F600\", x]\n       ^"_qs);
  EXPECT_TRUE(mUI->GoToErrorButton->isVisible());
  EXPECT_EQ(mUI->InputArea->CaretPos(), 7);
  EXPECT_EQ(mUI->InputArea->Text().mid(8, 1), u"x"_qs);  // 7 characters, 8 UTF-16 units

  // The delayed second reformat shows the same and leaves the caret alone.
  mUI->InputArea->SetCaretPos(0);
  WaitForReformat();
  EXPECT_EQ(Status(), "Line 1, column 12: Unexpected character 'x'");
  EXPECT_EQ(mUI->InputArea->CaretPos(), 0);
  Click(mUI->GoToErrorButton);
  EXPECT_EQ(mUI->InputArea->CaretPos(), 7);

  // Copy, Save and Open in Viewer do nothing while an error shows.
  QApplication::clipboard()->setText("kept");
  bool asked = false;
  Dialogs::SetFileHookForTesting([&](bool, const QString&) {
    asked = true;
    return QString();
  });
  Click(mUI->CopyButton);
  Click(mUI->SaveButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  EXPECT_FALSE(asked);
}

TEST_F(JSONFormatterUITest, TypedLinesAreCountedAndTheCaretStays) {
  Click(mUI->ClearButton);
  WaitForReformat();
  TypeIntoInput("[1,\n2\n3]");
  const qint64 caret = mUI->InputArea->CaretPos();
  // The editor keeps typed line ends as CR.
  EXPECT_TRUE(mUI->InputArea->Text().contains(u'\r'));
  EXPECT_EQ(Status(), "Paste or open some JSON to format it.");
  WaitForReformat();
  EXPECT_EQ(Status(), "Line 3, column 1: Expected ',' or ']'");
  EXPECT_TRUE(mUI->GoToErrorButton->isVisible());
  EXPECT_EQ(mUI->InputArea->CaretPos(), caret);
  Click(mUI->GoToErrorButton);
  EXPECT_EQ(mUI->InputArea->Text().mid(mUI->InputArea->CaretPos(), 1), u"3"_qs);
}

// Pasted text is formatted at once; the delayed reformat its change started
// finds nothing new and leaves the output, with the user's place in it, as it
// is. Typing afterwards is formatted after the pause as before.
TEST_F(JSONFormatterUITest, APasteIsFormattedOnceAndTypingAfterItAgain) {
  Paste(kSample);
  const QString formatted = Output();
  mUI->OutputArea->SetCaretPos(20);
  WaitForReformat();
  EXPECT_EQ(Output(), formatted);
  EXPECT_EQ(mUI->OutputArea->CaretPos(), 20);
  EXPECT_EQ(Status(), "Valid JSON: object with 6 top-level entries (216 bytes)");

  mUI->InputArea->SetCaretPos(1);
  TypeIntoInput("\"a\":0,");
  EXPECT_EQ(Output(), formatted);
  WaitForReformat();
  EXPECT_TRUE(Output().startsWith("{\n    \"a\": 0,\n    \"name\"")) << Output().toStdString();
  EXPECT_EQ(Status(), "Valid JSON: object with 7 top-level entries (228 bytes)");
}

TEST_F(JSONFormatterUITest, LenientParsingAcceptsCommentsAndTrailingCommas) {
  mView->ReceiveText("[1, // one\n2, /* two */],");
  EXPECT_EQ(Status(), "Line 1, column 5: Unexpected character '/'");
  ClickCheck(mUI->LenientCheck);
  EXPECT_EQ(Status(), "Line 2, column 14: Unexpected content after the end of the JSON value");
  mView->ReceiveText("[1, // one\n2, /* two */]");
  EXPECT_EQ(Output(), "[\n    1,\n    2\n]");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
  EXPECT_FALSE(mUI->GoToErrorButton->isVisible());
  // Turning it off reformats at once.
  ClickCheck(mUI->LenientCheck);
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
}

TEST_F(JSONFormatterUITest, ClearCopyAndSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.json");
  QString suggested;
  Dialogs::SetFileHookForTesting([&](bool save, const QString& name) {
    suggested = save ? name : QString();
    return path;
  });
  Click(mUI->SampleButton);
  Click(mUI->SaveButton);
  EXPECT_EQ(suggested, "formatted.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), Output());
  Click(mUI->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), Output());
  EXPECT_EQ(Status(), "Valid JSON: object with 6 top-level entries (216 bytes)");  // no status of its own

  Click(mUI->ClearButton);
  EXPECT_EQ(mUI->InputArea->Text(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or open some JSON to format it.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
  Click(mUI->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  suggested.clear();
  Click(mUI->SaveButton);
  EXPECT_TRUE(suggested.isEmpty());
}

TEST_F(JSONFormatterUITest, FileErrorsKeepTheInput) {
  QTemporaryDir dir;
  QFile big(dir.filePath("big.json"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(52428801));
  big.close();
  QFile good(dir.filePath("good.json"));
  ASSERT_TRUE(good.open(QIODevice::WriteOnly));
  good.write("{\"from\": \"file\"}\n");
  good.close();
  struct Case {
    QString path;
    QString status;
    bool error;
  } cases[] = {
      {big.fileName(), "That file is too large (the limit is 50 MB).", true},
      {dir.path(), "That is a folder, not a file.", true},
      {good.fileName(), "Valid JSON: object with 1 top-level entry (22 bytes)", false},
  };
  for (const Case& c : cases) {
    const QString before = mUI->InputArea->Text();
    Dialogs::SetFileHookForTesting([&](bool, const QString&) { return c.path; });
    Click(mUI->SelectFileButton);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(ShowsError(mUI->StatusLabel), c.error);
    if (c.error) {
      EXPECT_EQ(mUI->InputArea->Text(), before);
    }
  }
  EXPECT_EQ(mUI->InputArea->Text(), "{\"from\": \"file\"}\n");
}

// A message that quotes a character of a file full of NUL bytes shows the
// NUL's picture: a raw NUL would end the line where it is drawn or copied.
TEST_F(JSONFormatterUITest, AQuotedControlCharacterShowsInAVisibleForm) {
  QTemporaryDir dir;
  QFile nuls(dir.filePath("nuls.json"));
  ASSERT_TRUE(nuls.open(QIODevice::WriteOnly));
  nuls.write(QByteArray(4096, '\0'));
  nuls.close();
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return nuls.fileName(); });
  Click(mUI->SelectFileButton);
  EXPECT_EQ(Status(), u"Line 1, column 1: Unexpected character '\u2400'"_qs);
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
}

// Big inputs are reformatted on a worker thread. What shows in the end is
// what the same input shows when reformatted at once, the caret's jump to an
// error included.
TEST_F(JSONFormatterUITest, BigInputsShowWhatReformattingAtOnceShows) {
  const QString inputs[] = {kSample, u"[\"\u00e9\U0001F600\", x]"_qs, "  ", "{\"a\": [1, 2,]}"};
  for (const QString& input : inputs) {
    SCOPED_TRACE(input.toStdString());
    mUI->BackgroundFrom = qsizetype(1) << 40;
    Paste(input);
    const QString output = Output(), status = Status();
    const bool error = ShowsError(mUI->StatusLabel);
    const bool button = mUI->GoToErrorButton->isVisible();
    const qint64 caret = mUI->InputArea->CaretPos();
    Click(mUI->ClearButton);
    mUI->BackgroundFrom = 0;
    Paste(input);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(ShowsError(mUI->StatusLabel), error);
    EXPECT_EQ(mUI->GoToErrorButton->isVisible(), button);
    EXPECT_EQ(mUI->InputArea->CaretPos(), caret);
  }
}

// A result still being computed never replaces that of a newer input or
// option, nor shows under text typed since.
TEST_F(JSONFormatterUITest, ANewerInputOrOptionWinsOverWorkStillRunning) {
  mUI->BackgroundFrom = 0;
  Paste("[1]");
  Paste("[2]");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[\n    2\n]");
  Click(mUI->ModeMenu->Segment(3));  // minified
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[2]");
  Paste("[3]");
  mUI->InputArea->SetCaretPos(2);
  TypeIntoInput(",4");  // the reformat of "[3]" is dropped
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[2]");
  WaitForReformat();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[3,4]");
}
