#include "platform/Dialogs.h"
#include "app/Settings.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tests/support/EditorViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/sql/SqlFormatterTool.h"
#include "tools/sql/SqlFormatterUI.h"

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

class SqlFormatterUITest : public EditorViewFixture<SqlFormatterTool, SqlFormatterUI> {};

}  // namespace

TEST(SqlFormatterToolTest, Detect) {
  SqlFormatterTool tool;
  struct Case {
    QString text;
    qint64 score;
  } cases[] = {
      {"SELECT * FROM orders", 65},    {"select 1", 35},
      {"update the notes", 35},        {"DROP TABLE t", 65},
      {"INSERT INTO t VALUES(1)", 65}, {"  \n With x As (select 1) select * from x", 65},
      {"SELECT\n* FROM t", 0},         {"selection of things", 0},
      {"delete from t", 65},           {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tool.Detect(c.text), c.score) << c.text.toStdString();
  EXPECT_EQ(tool.ToolName(), "SQL Formatter");
  EXPECT_EQ(tool.Category(), "Database");
  EXPECT_EQ(tool.IconText(), "SQL");
}

TEST_F(SqlFormatterUITest, OpensEmptyWithItsHint) {
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or type some SQL to format it.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(mUI->ModeMenu->SelectedSegment(), 0);
  EXPECT_EQ(mUI->IndentMenu->SelectedSegment(), 0);
  ASSERT_EQ(mUI->CaseMenu->count(), 3);
  EXPECT_EQ(mUI->CaseMenu->itemText(0), "UPPERCASE keywords");
  EXPECT_EQ(mUI->CaseMenu->itemText(1), "lowercase keywords");
  EXPECT_EQ(mUI->CaseMenu->itemText(2), "Keep keyword case");
  EXPECT_EQ(mUI->CaseMenu->currentIndex(), 0);
  EXPECT_TRUE(mUI->OutputArea->ReadOnly());
  EXPECT_EQ(mUI->mTimer, nullptr);
  EXPECT_TRUE(mView->CanOpenFile());
}

TEST_F(SqlFormatterUITest, SampleThroughEveryChoice) {
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->InputArea->Text().size(), 608);
  EXPECT_TRUE(Output().startsWith("WITH recent AS (\n  SELECT\n    id,\n    customer_id,\n"));
  EXPECT_TRUE(Output().endsWith("UPDATE customers\nSET\n  last_seen = NOW(),\n  visits = visits + 1\nWHERE id = :id;"));
  EXPECT_EQ(Status(), "2 statements, " + QString::number(Output().count('\n') + 1) + " lines");

  Click(mUI->IndentMenu->Segment(2));
  EXPECT_TRUE(Output().contains("\nSET\n\tlast_seen = NOW(),\n\tvisits"));
  Click(mUI->IndentMenu->Segment(1));
  EXPECT_TRUE(Output().contains("\nSET\n    last_seen = NOW(),\n    visits"));
  mUI->CaseMenu->setCurrentIndex(1);
  EXPECT_TRUE(Output().contains("\nset\n    last_seen = now(),"));
  mUI->CaseMenu->setCurrentIndex(2);
  EXPECT_TRUE(Output().contains("\nset\n    last_seen = now(),"));
  mUI->CaseMenu->setCurrentIndex(0);
  Click(mUI->ModeMenu->Segment(1));
  EXPECT_FALSE(Output().contains('\n'));
  EXPECT_TRUE(Output().endsWith("; UPDATE customers SET last_seen = NOW(), visits = visits + 1 WHERE id = :id;"));
  EXPECT_EQ(Status(), "2 statements, 1 line (comments removed)");

  // The indent and case are kept for the next start; the mode is not.
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("sqlIndent", -5), 1);
  EXPECT_EQ(Settings::GetInteger("sqlCase", -5), 0);
  SqlFormatterTool tool;
  std::unique_ptr<ToolView> view(tool.CreateView());
  view->Open();
  auto* again = dynamic_cast<SqlFormatterUI*>(view.get());
  EXPECT_EQ(again->IndentMenu->SelectedSegment(), 1);
  EXPECT_EQ(again->ModeMenu->SelectedSegment(), 0);
}

TEST_F(SqlFormatterUITest, StoredChoicesAreClamped) {
  Settings::SetInteger("sqlIndent", 7);
  Settings::SetInteger("sqlCase", -3);
  SqlFormatterTool tool;
  std::unique_ptr<ToolView> view(tool.CreateView());
  view->Open();
  auto* ui = dynamic_cast<SqlFormatterUI*>(view.get());
  EXPECT_EQ(ui->IndentMenu->SelectedSegment(), 2);
  EXPECT_EQ(ui->CaseMenu->currentIndex(), 0);
  ui->ReceiveText("select a from t");
  EXPECT_EQ(ui->OutputArea->Text(), "SELECT\n\ta\nFROM t");
  EXPECT_EQ(ui->StatusLabel->text(), "1 statement, 3 lines");
}

TEST_F(SqlFormatterUITest, TypedSqlIsFormattedAfterTheDelay) {
  // Typed line ends are CR: the line comment ends there.
  TypeIntoInput("select a -- first\nfrom t");
  EXPECT_EQ(Status(), "Paste or type some SQL to format it.");
  WaitForRecompute();
  // A clause word after a line comment keeps the comment line's indent.
  EXPECT_EQ(Output(), "SELECT\n  a -- first\n  FROM t");
  EXPECT_EQ(Status(), "1 statement, 3 lines");

  Click(mUI->ModeMenu->Segment(1));
  EXPECT_EQ(Output(), "SELECT a FROM t");
}

// A Return typed inside a quoted string is a line end like any other typed
// one (LF), never a lone CR in the result; a CR LF that came with the text
// stays in its literal.
TEST_F(SqlFormatterUITest, LineEndsInsideLiteralsKeepTheirForm) {
  mUI->ReceiveText("select 'a\nb' from t");
  const QString expected = Output();
  ASSERT_TRUE(expected.contains("'a\nb'"));
  mUI->InputArea->SetText(QString());
  TypeIntoInput("select 'a\nb' from t");
  WaitForRecompute();
  EXPECT_EQ(Output(), expected);
  EXPECT_FALSE(Output().contains(u'\r'));
  Click(mUI->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), expected);

  mUI->ReceiveText("select 'a\r\nb' from t");
  EXPECT_EQ(Output(), QString(expected).replace("'a\nb'", "'a\r\nb'"));
  EXPECT_EQ(Status(), "1 statement, 4 lines");
}

// A received text is formatted as it stands, without reading it back out of
// the input editor: the result is what formatting the editor's document
// gives, whatever the line ends and characters.
TEST_F(SqlFormatterUITest, AReceivedTextIsFormattedAsTheInputEditorsDocument) {
  const QString inputs[] = {
      "select a\r\nfrom t where b = 'x\ry'",
      "select a\rfrom t -- note\rwhere c = 1",
      QString::fromUtf8("select '\xF0\x9F\x98\x80', \"caf\xC3\xA9\"\tfrom t"),
      QString("select 'a") + QChar(0) + QChar(1) + "b' from t\n",
  };
  for (const QString& input : inputs) {
    SCOPED_TRACE(input.toStdString());
    mUI->ReceiveText(input);
    const QString output = Output(), status = Status();
    mUI->ModeMenu_Pressed(0);  // formats the editor's document again
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
  }
}

// A file saved with a byte-order mark is formatted from its first clause on,
// and the mark stays out of the result.
TEST_F(SqlFormatterUITest, AFileWithAByteOrderMark) {
  QTemporaryDir dir;
  QFile file(dir.filePath("query.sql"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xEF\xBB\xBFselect a from t;\r\n");
  file.close();
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return file.fileName(); });
  Click(mUI->SelectFileButton);
  EXPECT_EQ(Output(), "SELECT\n  a\nFROM t;");
  EXPECT_EQ(Status(), "1 statement, 3 lines");
}

TEST_F(SqlFormatterUITest, UnclosedTextWarnsInFrontOfTheSummary) {
  mUI->ReceiveText("select 'open");
  EXPECT_EQ(Output(), "SELECT\n  'open");
  EXPECT_EQ(Status(), "A quoted string or name is not closed. 1 statement, 2 lines");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  mUI->ReceiveText("  \n\t");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or type some SQL to format it.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

TEST_F(SqlFormatterUITest, CopySaveAndClear) {
  CheckCopySaveAndClear("query.sql", "select 1; select 2", "SELECT\n  1;\n\nSELECT\n  2",
                        "Paste or type some SQL to format it.");
}

TEST_F(SqlFormatterUITest, LocksFollowTheSize) {
  mUI->resize(1000, 900);
  QApplication::processEvents();
  EXPECT_EQ(mUI->Card1->geometry(), QRect(4, 4, 992, 76));
  EXPECT_EQ(mUI->CaseMenu->geometry(), QRect(452, 41, 180, 22));
  EXPECT_EQ(mUI->InputArea->geometry(), QRect(12, 108, 976, 236));
  EXPECT_EQ(mUI->OutputArea->geometry(), QRect(12, 376, 976, 444));
  EXPECT_EQ(mUI->StatusLabel->geometry(), QRect(192, 838, 796, 20));
}

// Big inputs are formatted on a worker thread, saying so meanwhile; what
// shows in the end is what formatting at once shows, warning colour and all.
TEST_F(SqlFormatterUITest, BigInputsShowWhatFormattingAtOnceShows) {
  const QString inputs[] = {"select a, b from t where c = 1; select 2", "select 'open", "update t set a = 1"};
  for (const QString& input : inputs) {
    SCOPED_TRACE(input.toStdString());
    mUI->BackgroundFrom = qsizetype(1) << 40;
    mUI->ReceiveText(input);
    const QString output = Output(), status = Status();
    const bool warning = ShowsError(mUI->StatusLabel);
    Click(mUI->ClearButton);
    mUI->BackgroundFrom = 0;
    mUI->ReceiveText(input);
    EXPECT_EQ(Status(), "Formatting…");
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Output(), output);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(ShowsError(mUI->StatusLabel), warning);
    Click(mUI->ClearButton);
  }
}

// A newer input, a newer choice or Clear wins over a result still being made.
TEST_F(SqlFormatterUITest, NewerInputChoiceOrClearSupersedesWork) {
  mUI->BackgroundFrom = 0;
  mUI->ReceiveText("select 1");
  mUI->ReceiveText("select 2");
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "SELECT\n  2");

  mUI->ReceiveText("select 3");
  Click(mUI->ModeMenu->Segment(1));
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "SELECT 3");

  mUI->ReceiveText("select 4");
  Click(mUI->ClearButton);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(Status(), "Paste or type some SQL to format it.");
}

// SQL nested too deep to indent shows the formatter's reason and no result,
// at once or from the background; Minify lays it out.
TEST_F(SqlFormatterUITest, NestingTooDeepToIndentIsRefusedWithItsReason) {
  const QString deep = "select " + QString("case when a then ").repeated(20000) + "1" + QString(" end").repeated(20000);
  for (const qsizetype backgroundFrom : {qsizetype(1) << 40, qsizetype(0)}) {
    mUI->BackgroundFrom = backgroundFrom;
    mUI->ReceiveText(deep);
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Status(),
              "The SQL nests more than 100 levels deep (sub-queries, CASE), too deep to indent; Minify "
              "writes it on one line.");
    EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  }
  Click(mUI->ModeMenu->Segment(1));
  ASSERT_TRUE(WaitForWork());
  EXPECT_TRUE(Output().startsWith("SELECT CASE WHEN a THEN CASE"));
  EXPECT_EQ(Status(), "1 statement, 1 line (comments removed)");
}
