#include "platform/Dialogs.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tests/support/EditorViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/dataformat/JsonCsvTool.h"
#include "tools/dataformat/JsonCsvUI.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace ViewTesting;

namespace {

class JsonCsvUITest : public EditorViewFixture<JsonCsvTool, JsonCsvUI> {};

}  // namespace

TEST(JsonCsvToolTest, Detect) {
  JsonCsvTool tool;
  struct Case {
    QString text;
    qint64 score;
  } cases[] = {
      {"a,b\n1,2", 45},
      {"a,b,c", 0},
      {"{\"a\":1,\"b\":2}\nx,y", 0},
      {"[1,2]\n3,4", 0},
      {"<a,b>\n1,2", 0},
      {"a\nb", 0},
      {"a,b\n1,2,3", 0},
      {"a,b\n1\n", 0},
      {"a,b\n\n1,2", 0},
      {"a,b\n1,2\n3,4\n5,6\n7,8\n9,0\n1,2,3,4", 45},  // the seventh line is not read
      {"\n\n a;b\r\n1;2\r3;4 \n\n", 45},
      {"a\tb\n1\t2", 45},
      {"id,name,active,score,city\n1,Mira Castell,true,98.5,London\n2,\"Brask, Odile\",true,91,New York", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tool.Detect(c.text), c.score) << c.text.toStdString();
  EXPECT_EQ(tool.Category(), "JSON");
  EXPECT_EQ(tool.IconText(), "CSV");
}

TEST_F(JsonCsvUITest, OpensInJsonToCsv) {
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 0);
  EXPECT_EQ(mUI->InputLabel->text(), "JSON");
  EXPECT_EQ(mUI->OutputLabel->text(), "CSV");
  EXPECT_TRUE(mUI->FlattenCheck->isVisible());
  EXPECT_FALSE(mUI->HeaderCheck->isVisible());
  EXPECT_FALSE(mUI->TypedCheck->isVisible());
  EXPECT_EQ(mUI->DelimMenu->count(), 5);
  EXPECT_EQ(mUI->DelimMenu->currentIndex(), 0);
  EXPECT_EQ(Status(), "Paste or type some JSON.");
  EXPECT_EQ(mUI->mTimer, nullptr);
}

TEST_F(JsonCsvUITest, BothEditorsKeepTheFormsSettings) { CheckNarrowEditorSettings(); }

TEST_F(JsonCsvUITest, SamplesOptionsAndDelimiters) {
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 0);
  EXPECT_EQ(Output(),
            "id,name,active,address,tags,score\n"
            "1,Mira Castell,true,\"{\"\"city\"\":\"\"London\"\",\"\"zip\"\":\"\"N1\"\"}\",,\n"
            "2,\"Brask, Odile\",true,,\"[\"\"navy\"\",\"\"cobol\"\"]\",\n3,Tomas Vireo,false,,,");
  // "score" is null in its only row: a column with an empty cell.
  EXPECT_EQ(Status(), "4 lines of CSV.");
  ClickCheck(mUI->FlattenCheck);
  EXPECT_TRUE(Output().startsWith("id,name,active,address.city,address.zip,tags.0,tags.1,score\n"));
  mUI->DelimMenu->setCurrentIndex(1);
  EXPECT_TRUE(Output().startsWith("id;name;active;address.city;"));
  EXPECT_TRUE(Output().contains("\n2;Brask, Odile;true;"));
  mUI->DelimMenu->setCurrentIndex(4);  // detection is for CSV input only
  EXPECT_TRUE(Output().startsWith("id,name,active,"));

  Click(mUI->ModeMenu->Segment(1));
  EXPECT_EQ(mUI->InputArea->Text(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or type some CSV.");
  EXPECT_FALSE(mUI->FlattenCheck->isVisible());
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 1);
  EXPECT_TRUE(
      Output().startsWith("[\n  {\n    \"id\": 1,\n    \"name\": \"Mira Castell\",\n    \"active\": true,\n"
                          "    \"score\": 98.5,\n    \"city\": \"London\"\n  },\n"));
  EXPECT_TRUE(Output().contains("\"name\": \"Brask, Odile\""));
  EXPECT_TRUE(Output().contains("\"score\": \"\",\n    \"city\": \"Portland\""));
  EXPECT_EQ(Status(), "23 lines of JSON.");
  ClickCheck(mUI->TypedCheck);
  EXPECT_TRUE(Output().contains("\"id\": \"1\""));
  ClickCheck(mUI->HeaderCheck);
  EXPECT_TRUE(Output().startsWith("[\n  [\"id\", \"name\", \"active\", \"score\", \"city\"],\n"));

  // A hidden box keeps its value.
  Click(mUI->ModeMenu->Segment(0));
  EXPECT_TRUE(mUI->FlattenCheck->isChecked());
}

TEST_F(JsonCsvUITest, ErrorsAndTypedLineEnds) {
  mUI->ReceiveText("[1,");
  EXPECT_TRUE(Status().startsWith("Line "));
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  mUI->ReceiveText("[42]");
  EXPECT_EQ(Output(), "value\n42");
  mUI->ReceiveText("  42");
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 1);  // not JSON-shaped: read as CSV
  Click(mUI->ModeMenu->Segment(0));
  TypeIntoInput("42");
  WaitForRecompute();
  EXPECT_EQ(Status(), "The JSON needs to be an array of objects (or one object) to become a table.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(Output(), "");

  // A typed error names the line it is on.
  mUI->InputArea->SetText(QString());
  TypeIntoInput("[\n{\"a\": 1},\n{\"a\" 2}\n]");
  WaitForRecompute();
  EXPECT_TRUE(Status().startsWith("Line 3, column 6: ")) << Status().toStdString();

  // Typed CSV gives the same JSON as CSV with LF line ends.
  Click(mUI->ModeMenu->Segment(1));
  TypeIntoInput("a,b\n\"x\ny\",2\n");
  WaitForRecompute();
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": \"x\\ny\",\n    \"b\": 2\n  }\n]");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

// Line ends inside quotes are cell data: a CR LF that came with the text
// stays CR LF both ways, while a Return typed into the editor is a LF.
TEST_F(JsonCsvUITest, QuotedLineEndsComeThroughAsTheyCame) {
  mUI->ReceiveText("a,b\r\n\"x\r\ny\",2\r\n");
  ASSERT_EQ(mUI->ModeMenu->SelectedSegment(), 1);
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": \"x\\r\\ny\",\n    \"b\": 2\n  }\n]");
  mUI->ReceiveText("[{\"a\": \"x\\r\\ny\"}]");
  EXPECT_EQ(Output(), "a\n\"x\r\ny\"");
  Click(mUI->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "a\n\"x\r\ny\"");
  Click(mUI->SwapButton);
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": \"x\\r\\ny\"\n  }\n]");

  mUI->InputArea->SetText(QString());
  TypeIntoInput("a\n\"x\ny\"\n");
  WaitForRecompute();
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": \"x\\ny\"\n  }\n]");
}

// Files saved with a byte-order mark open in the right mode and keep their
// first column's name.
TEST_F(JsonCsvUITest, FilesWithAByteOrderMark) {
  QTemporaryDir dir;
  const auto open = [&](const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    Dialogs::SetFileHookForTesting([&](bool, const QString&) { return dir.filePath(name); });
    Click(mUI->SelectFileButton);
    Dialogs::SetFileHookForTesting(nullptr);
  };
  open("rows.json", "\xEF\xBB\xBF[{\"id\": 1}]\r\n");
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 0);
  EXPECT_EQ(Output(), "id\n1");
  open("rows.csv", "\xEF\xBB\xBFid,name\r\n1,x\r\n");
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 1);
  EXPECT_EQ(Output(), "[\n  {\n    \"id\": 1,\n    \"name\": \"x\"\n  }\n]");
}

TEST_F(JsonCsvUITest, DetectedDelimiterAndSwap) {
  mUI->ReceiveText("a;b\n1;2");
  EXPECT_EQ(Output(), "[\n  {\n    \"a;b\": \"1;2\"\n  }\n]");
  mUI->DelimMenu->setCurrentIndex(4);
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": 1,\n    \"b\": 2\n  }\n]");
  Click(mUI->SwapButton);
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 0);
  EXPECT_EQ(mUI->InputLabel->text(), "JSON");
  EXPECT_EQ(Output(), "a,b\n1,2");
  EXPECT_EQ(Status(), "2 lines of CSV.");

  Click(mUI->ClearButton);
  Click(mUI->SwapButton);
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 1);
  EXPECT_EQ(Status(), "Paste or type some CSV.");
}

TEST_F(JsonCsvUITest, CopyAndSave) {
  QStringList names;
  Dialogs::SetFileHookForTesting([&](bool, const QString& name) {
    names << name;
    return QString();  // cancelled
  });
  Click(mUI->SaveButton);
  EXPECT_TRUE(names.isEmpty());
  Click(mUI->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Status(), "Copied.");
  mUI->ReceiveText("[{\"a\": 1}]");
  Click(mUI->SaveButton);
  mUI->ReceiveText("a\n1");
  Click(mUI->SaveButton);
  EXPECT_EQ(names, QStringList({"data.csv", "data.json"}));
}

// Big inputs convert on a worker thread. What shows in the end is what the
// same input shows when it converts at once: output, status and its colour.
TEST_F(JsonCsvUITest, BigInputsShowWhatConvertingAtOnceShows) {
  const QString inputs[] = {
      "id,name\r\n1,\"x\r\ny\"\r\n2,z",
      "[{\"a\": 1, \"b\": {\"c\": [true, null]}}, {\"a\": \"two\"}]",
      "[1,",
      "42",
      "{\"only\": \"one\"}",
  };
  for (const QString& input : inputs) {
    SCOPED_TRACE(input.toStdString());
    mUI->BackgroundFrom = qsizetype(1) << 40;
    mUI->ReceiveText(input);
    const QString output = Output(), status = Status();
    const bool error = ShowsError(mUI->StatusLabel);
    Click(mUI->ClearButton);
    mUI->BackgroundFrom = 0;
    mUI->ReceiveText(input);
    EXPECT_EQ(Output(), "");  // not yet: the input has just arrived
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(ShowsError(mUI->StatusLabel), error);
    Click(mUI->ClearButton);
  }
}

// A result still being computed never replaces that of a newer input or
// option, nor shows under text typed since.
TEST_F(JsonCsvUITest, ANewerInputOrOptionWinsOverWorkStillRunning) {
  mUI->BackgroundFrom = 0;
  mUI->ReceiveText("a,b\n1,2");
  mUI->ReceiveText("a,b\n3,4");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": 3,\n    \"b\": 4\n  }\n]");

  ClickCheck(mUI->TypedCheck);  // numbers as text from now on
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": \"3\",\n    \"b\": \"4\"\n  }\n]");

  mUI->ReceiveText("a,b\n5,6");
  TypeIntoInput("x");  // the conversion of "a,b\n5,6" is dropped
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": \"3\",\n    \"b\": \"4\"\n  }\n]");
  WaitForRecompute();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "[\n  {\n    \"xa\": \"5\",\n    \"b\": \"6\"\n  }\n]");
}

// A big input reaches the input editor from a worker thread, exactly as it
// was handed over, while its conversion runs from the text on its way in.
// Meanwhile the editor takes no typing, an option changed converts that
// text, and a newer input, however small, wins over it. Leaving the view
// puts the text in place at once.
TEST_F(JsonCsvUITest, ABigInputArrivesInTheInputEditorAfterItsWork) {
  mUI->BackgroundFrom = 0;
  mUI->LoadInBackgroundFrom = 0;
  const QString csv = "a;b\r\n1;\"x\ry\"\r\n";
  mUI->ReceiveText(csv);
  TypeIntoInput("z");
  mUI->DelimMenu->setCurrentIndex(1);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mUI->InputArea->Text(), csv);
  EXPECT_EQ(Output(), "[\n  {\n    \"a\": 1,\n    \"b\": \"x\\ny\"\n  }\n]");
  EXPECT_EQ(Status(), "6 lines of JSON.");

  mUI->ReceiveText("[{\"a\": 1}]");
  mUI->LoadInBackgroundFrom = qsizetype(1) << 40;
  Click(mUI->ClearButton);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mUI->InputArea->Text(), "");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or type some JSON.");
  TypeIntoInput("[2]");
  WaitForRecompute();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mUI->InputArea->Text(), "[2]");

  mUI->LoadInBackgroundFrom = 0;
  mUI->ReceiveText("[{\"b\": 2}]");
  mUI->hide();
  EXPECT_EQ(LatestWork::Outstanding(), 0);
  EXPECT_EQ(mUI->InputArea->Text(), "[{\"b\": 2}]");
  mUI->show();
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "b\n2");
}
