/*
 * Drives the SQL query view through its buttons, editor and table menu, and checks what then
 * shows: status line, result rows, menu entries and exported text. A statement runs in the
 * background after the click returns, so results may be read only after waiting for that work; the
 * tests of a statement still running leave the wait out on purpose. Databases come from the Sample
 * button or from temporary files, which are built with SQLite directly and handed to the view by a
 * hook that answers the file dialog. Running needs an open database, so most tests press Sample or
 * Open first.
 */
#include "platform/Dialogs.h"
#include "app/widgets/ListBox.h"
#include "editor/control/Editor.h"
#include "tests/support/EditorViewTesting.h"
#include "tests/support/SanitizerBuild.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "tools/sql/SqlQueryTool.h"
#include "tools/sql/SqlQueryUI.h"

#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>

#include <sqlite3.h>

using namespace ViewTesting;

namespace {

// The helpers read the widgets afresh on each call, so their answers are only as current as the
// last wait. Start work through Run, ClickAndWait or ChooseTable unless the test is about a
// statement still running.
class SqlQueryUITest : public ToolViewFixture<SqlQueryTool, SqlQueryUI> {
 protected:
  // The hook outlives the test that set it, and one test's hook captures locals by reference; left
  // in place, it would reach into a finished test.
  void TearDown() override { Dialogs::SetFileHookForTesting(nullptr); }

  QString Status() const { return mUI->StatusLabel->text(); }
  QStringList MenuItems() const {
    QStringList items;
    for (int i = 0; i < mUI->TableMenu->count(); ++i) items << mUI->TableMenu->itemText(i);
    return items;
  }
  // Takes as many cells as the list has columns, so comparing a whole row also checks the width of
  // the result.
  QStringList Row(int r) const {
    QStringList cells;
    for (int c = 0; c < mUI->ResultsList->columnCount(); ++c) cells << mUI->ResultsList->Cell(r, c);
    return cells;
  }
  // Runs `sql` as the Run button does and waits for the run's end.
  void Run(const QString& sql) {
    mUI->InputArea->SetText(sql);
    ClickAndWait(mUI->RunButton);
  }
  // A failed ASSERT in a helper returns from the helper only; the calling test goes on and may
  // then report further failures that follow from the first.
  static void ClickAndWait(QAbstractButton* button) {
    Click(button);
    ASSERT_TRUE(WaitForWork());
  }
  // Setting the index from code starts the query just as a user's choice does. A combo box signals
  // a change only when the index differs, so choosing the same table twice relies on the view
  // going back to -1 in between.
  void ChooseTable(int index) {
    mUI->TableMenu->setCurrentIndex(index);
    ASSERT_TRUE(WaitForWork());
  }
  // The open dialog answers with `path`.
  void AnswerOpen(const QString& path) {
    // The path is captured by value because the hook is called later, after this function's
    // argument is gone. Both hook arguments are ignored, so a save dialog would get the same
    // answer.
    Dialogs::SetFileHookForTesting([path](bool, const QString&) { return path; });
  }
  // Creates the file if it is missing and runs all the statements in `sql`, separated by
  // semicolons. The connection is closed again so that the view under test is the only one holding
  // the file.
  static void MakeDatabase(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
};

}  // namespace

// White space around the text is ignored, but inside it only spaces separate the words: a line
// feed or tab beside SELECT or FROM gives 0. Something must follow FROM ("select a from" gives 0),
// while nothing need stand before it ("SELECT FROM t" gives 30).
TEST(SqlQueryToolTest, DetectScoresOnlyASpaceSeparatedSelectFrom) {
  SqlQueryTool tool;
  struct Case {
    QString text;
    qint64 score;
  } cases[] = {
      {"SELECT name FROM orders", 30},
      {"  \n select name from orders \n", 30},
      {"SELECT FROM t", 30},
      {"SELECT\nname FROM orders", 0},
      {"SELECT name\nFROM orders", 0},
      {"SELECT name FROM\torders", 0},
      {"SELECT 1", 0},
      {"WITH x AS (select a from b) select * from x", 0},
      {"select a from", 0},
      {"", 0},
      {"   ", 0},
  };
  // The text is streamed so that a failure names the case it came from.
  for (const Case& c : cases) EXPECT_EQ(tool.Detect(c.text), c.score) << c.text.toStdString();
}

TEST_F(SqlQueryUITest, FreshViewHasNoDatabaseAndNoExports) {
  EXPECT_EQ(Status(), "Open a SQLite database, or press Sample for a small practice database.");
  EXPECT_EQ(mUI->DbLabel->text(), "No database open");
  EXPECT_FALSE(mUI->TableMenu->isEnabled());
  EXPECT_EQ(mUI->TableMenu->count(), 0);
  EXPECT_FALSE(mUI->CopyButton->isEnabled());
  EXPECT_FALSE(mUI->SaveButton->isEnabled());

  // Neither Run nor Ctrl+Return runs anything without a database.
  Run("SELECT 1");
  // The wording differs from the opening hint and is shown as an error, so this proves that Run
  // was noticed and refused.
  EXPECT_EQ(Status(), "Open a database first, or press Sample for a small practice database.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(mUI->ResultsList->RowCount(), 0);
}

// A CR LF inside a literal of received or opened text reaches the database
// as it is; a typed Return (the editor's lone CR) ends a "--" comment.
TEST_F(SqlQueryUITest, LineEndsReachTheDatabaseAsTheDocumentHasThem) {
  ClickAndWait(mUI->SampleButton);
  Run("CREATE TABLE q(x)");
  Run("INSERT INTO q VALUES ('x\r\ny')");
  Run("SELECT length(x), hex(x) FROM q");
  ASSERT_EQ(mUI->ResultsList->RowCount(), 1);
  // Four characters, 78 0D 0A 79 in hex: x, CR, LF, y. Had the line end been normalised on the
  // way, the length would be 3.
  EXPECT_EQ(Row(0).mid(0, 2), QStringList({"4", "780D0A79"}));

  mUI->InputArea->SetText(QString());
  // SQLite ends a "--" comment at a line feed only, so a lone CR passed on as it is would swallow
  // ", 8 AS w" and leave one column.
  TypeInto(mUI->InputArea, "SELECT 7 AS v -- note\n, 8 AS w");
  ClickAndWait(mUI->RunButton);
  ASSERT_EQ(mUI->ResultsList->RowCount(), 1);
  EXPECT_EQ(Row(0).mid(0, 2), QStringList({"7", "8"}));
}

// A .sql file saved with a byte-order mark, dropped on the editor: its
// SELECT runs as a query and shows its rows.
TEST_F(SqlQueryUITest, ADroppedFileWithAByteOrderMarkRunsItsQuery) {
  QTemporaryDir dir;
  const QString path = dir.filePath("query.sql");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xEF\xBB\xBFSELECT name FROM products WHERE price < 5;\r\n");
  file.close();
  ClickAndWait(mUI->SampleButton);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  // The drag events go to the viewport, the child widget that receives them in a scrolling editor.
  // As in a real drag, the enter event comes before the drop.
  QWidget* canvas = mUI->InputArea->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &drop);
  // Checks for the statement only, leaving open how the editor holds the mark and the line end;
  // the run below shows that neither spoils the query.
  ASSERT_TRUE(mUI->InputArea->Text().contains("SELECT name FROM products"));
  ClickAndWait(mUI->RunButton);
  ASSERT_EQ(mUI->ResultsList->RowCount(), 1);
  EXPECT_EQ(Row(0), QStringList{"Spore Packets (50)"});
}

TEST_F(SqlQueryUITest, SampleBuildsTheDatabaseAndRunsItsQuery) {
  ClickAndWait(mUI->SampleButton);
  EXPECT_EQ(mUI->DbLabel->text(), "Sample database (in memory)  -  3 tables and views");
  EXPECT_EQ(MenuItems(), QStringList({"customers", "orders", "products"}));
  EXPECT_TRUE(mUI->TableMenu->isEnabled());
  EXPECT_EQ(mUI->TableMenu->currentIndex(), -1);
  // Counts either form of line end, so five means six lines of SQL whether the editor keeps LF or
  // CR.
  EXPECT_EQ(mUI->InputArea->Text().count(u'\n') + mUI->InputArea->Text().count(u'\r'), 5);

  ASSERT_EQ(mUI->ResultsList->columnCount(), 4);
  EXPECT_TRUE(IsMonospace(mUI->ResultsList->font()));
  EXPECT_EQ(mUI->ResultsList->headerItem()->text(0), "name");
  EXPECT_EQ(mUI->ResultsList->headerItem()->text(3), "total");
  ASSERT_EQ(mUI->ResultsList->RowCount(), 5);
  // The rows come in falling order of the last column, from 132.23 down to 42.5. Numbers show
  // without padding: 64.5, not 64.50.
  EXPECT_EQ(Row(0), QStringList({"Tove Brandt", "US", "3", "132.23"}));
  EXPECT_EQ(Row(1), QStringList({"Veli Korpimaa", "FI", "3", "107.24"}));
  EXPECT_EQ(Row(2), QStringList({"Mira Castell", "UK", "3", "79.74"}));
  EXPECT_EQ(Row(3), QStringList({"Nell Ashgrove", "US", "2", "64.5"}));
  EXPECT_EQ(Row(4), QStringList({"Rhys Pembury", "UK", "1", "42.5"}));
  EXPECT_EQ(mUI->ResultsInfoLabel->text(), "5 rows");
  // The elapsed time varies from run to run, so only the text around it is compared.
  EXPECT_TRUE(Status().startsWith("5 rows (")) << Status().toStdString();
  EXPECT_TRUE(Status().endsWith(" ms)"));
  EXPECT_TRUE(mUI->CopyButton->isEnabled());
  EXPECT_TRUE(mUI->SaveButton->isEnabled());

  // A fresh sample each time: deleted rows come back.
  Run("DELETE FROM customers WHERE id > 2");
  // Six customers less ids 1 and 2 leaves four deleted. The count of 6 after the second Sample
  // shows that the database was built anew and not reused.
  EXPECT_TRUE(Status().startsWith("4 rows affected. (")) << Status().toStdString();
  EXPECT_FALSE(mUI->CopyButton->isEnabled());
  ClickAndWait(mUI->SampleButton);
  Run("SELECT count(*) FROM customers");
  EXPECT_EQ(Row(0), QStringList({"6"}));
}

TEST_F(SqlQueryUITest, ChoosingATableQueriesItAndLeavesNoSelection) {
  ClickAndWait(mUI->SampleButton);
  // The second pass chooses the same table again. It would start no query if the first had left
  // index 2 selected, since the combo box would see no change.
  for (int pass = 0; pass < 2; ++pass) {
    mUI->InputArea->SetText(QString());
    ChooseTable(2);
    EXPECT_EQ(mUI->InputArea->Text(), "SELECT * FROM \"products\" LIMIT 100;");
    EXPECT_EQ(mUI->ResultsList->RowCount(), 5);
    EXPECT_EQ(mUI->ResultsList->Cell(3, 1), "Mist Sprayer");
    EXPECT_EQ(mUI->TableMenu->currentIndex(), -1);
  }
}

TEST_F(SqlQueryUITest, RunReportsEachOutcome) {
  ClickAndWait(mUI->SampleButton);

  // Comments and bare semicolons hold no statement, so this counts as empty input: a hint and not
  // an error, with the earlier rows left alone.
  Run("-- nothing here\n;; /* still nothing */");
  EXPECT_EQ(Status(), "Type some SQL to run.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(mUI->ResultsList->RowCount(), 5) << "the last result stays";

  // The row count in the status belongs to the last statement, the SELECT. The new table must
  // reach the menu and the label without the database being opened again.
  Run("CREATE TABLE Notes (t TEXT); INSERT INTO Notes VALUES ('a,b'), (NULL); SELECT t FROM Notes");
  EXPECT_TRUE(Status().startsWith("Ran 3 statements. 2 rows (")) << Status().toStdString();
  // Capitals sort before small letters here, so Notes comes first and the sample tables move up by
  // one index.
  EXPECT_EQ(MenuItems(), QStringList({"Notes", "customers", "orders", "products"}));
  EXPECT_EQ(mUI->DbLabel->text(), "Sample database (in memory)  -  4 tables and views");
  EXPECT_EQ(mUI->ResultsList->Cell(1, 0), "NULL");

  Run("UPDATE Notes SET t = 'x' WHERE 0");
  EXPECT_TRUE(Status().startsWith("0 rows affected. (")) << Status().toStdString();
  EXPECT_EQ(mUI->ResultsList->RowCount(), 0);
  EXPECT_EQ(mUI->ResultsList->columnCount(), 1);

  Run("PRAGMA foreign_keys = ON");
  EXPECT_EQ(mUI->ResultsInfoLabel->text(), "The statement returned no rows.");
  EXPECT_FALSE(mUI->CopyButton->isEnabled());

  // The first statement keeps its effect; the third never runs.
  Run("DROP TABLE Notes; SELECT * FROM missing; CREATE TABLE never (x)");
  // The position is given only when several statements were run; the single failing statement
  // further down shows the bare message.
  EXPECT_TRUE(Status().startsWith("Statement 2 of 3: no such table: missing")) << Status().toStdString();
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  // The menu is refreshed after a failed run too, because the statements before the failure may
  // have changed the tables.
  EXPECT_EQ(MenuItems(), QStringList({"customers", "orders", "products"}));
  EXPECT_EQ(mUI->ResultsList->RowCount(), 0);

  Run("SELECT * FROM missing");
  EXPECT_EQ(Status(), "no such table: missing");
}

TEST_F(SqlQueryUITest, ControlReturnInTheEditorRuns) {
  ClickAndWait(mUI->SampleButton);
  mUI->InputArea->SetText("SELECT 1");
  mUI->InputArea->setFocus();
  // The key goes to the editor itself, which has to pass it on as a run and not insert a line end.
  QTest::keyClick(mUI->InputArea, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(mUI->ResultsList->Cell(0, 0), "1");
  EXPECT_EQ(mUI->ResultsInfoLabel->text(), "1 row");
  EXPECT_EQ(mUI->InputArea->Text(), "SELECT 1") << "the key adds nothing to the editor";
}

TEST_F(SqlQueryUITest, OpenDatabaseKeepsTheOldOneOnFailure) {
  QTemporaryDir dir;
  const QString good = dir.filePath("shop.db");
  MakeDatabase(good, "CREATE TABLE items (id INTEGER); CREATE VIEW v AS SELECT 1");
  const QString text = dir.filePath("notes.txt");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 60 characters times 20 make 1,200 bytes, well past SQLite's 100-byte file header, so the file
  // is refused for its content and not for being short.
  file.write(QByteArray("this is not a database, just some words that fill the header").repeated(20));
  file.close();
  const QString empty = dir.filePath("empty.db");
  // Opening for writing is enough to create a file of zero bytes, which SQLite accepts as a
  // database without tables.
  QFile(empty).open(QIODevice::WriteOnly);

  mUI->InputArea->SetText("SELECT 1");
  AnswerOpen(good);
  // No wait follows, so opening must be finished when the click returns. Success also clears the
  // editor; the failed attempt below has to leave the SQL, the rows and the old database in place.
  Click(mUI->OpenButton);
  EXPECT_EQ(Status(), "Opened " + QDir::toNativeSeparators(good));
  EXPECT_EQ(mUI->DbLabel->text(), "shop.db  -  2 tables and views");
  EXPECT_EQ(MenuItems(), QStringList({"items", "v"}));
  EXPECT_EQ(mUI->InputArea->Text(), "");

  Run("SELECT 7");
  AnswerOpen(text);
  Click(mUI->OpenButton);
  EXPECT_TRUE(Status().startsWith("Could not open that file as a SQLite database: ")) << Status().toStdString();
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(mUI->DbLabel->text(), "shop.db  -  2 tables and views");
  EXPECT_EQ(mUI->InputArea->Text(), "SELECT 7");
  EXPECT_EQ(mUI->ResultsList->Cell(0, 0), "7");

  // Cancelling changes nothing.
  AnswerOpen(QString());
  // An empty path from the hook stands for a cancelled dialog.
  Click(mUI->OpenButton);
  EXPECT_EQ(mUI->DbLabel->text(), "shop.db  -  2 tables and views");

  AnswerOpen(empty);
  Click(mUI->OpenButton);
  EXPECT_EQ(mUI->DbLabel->text(), "empty.db  -  0 tables and views");
  EXPECT_FALSE(mUI->TableMenu->isEnabled());
}

// Counts without end: only a stop ends it.
const QString kEndless = "with recursive c(x) as (select 1 union all select x+1 from c) select count(*) from c";

// A statement that never ends runs while the window goes on answering; the
// editor takes no typing meanwhile, and Esc stops the statement, which then
// fails as the database reports it. The view works on afterwards.
TEST_F(SqlQueryUITest, EscStopsARunningStatement) {
  ClickAndWait(mUI->SampleButton);
  const QString before = Status();
  mUI->InputArea->SetText(kEndless);
  // A plain click, because waiting here would never end.
  Click(mUI->RunButton);
  // Reached at all: the click came back while the statement runs.
  ASSERT_TRUE(mUI->Running());
  // Gives queued events a chance to be handled; the run must still be going afterwards.
  QCoreApplication::processEvents();
  EXPECT_TRUE(mUI->Running());
  EXPECT_TRUE(mUI->InputArea->ReadOnly());
  TypeInto(mUI->InputArea, "x");
  EXPECT_EQ(mUI->InputArea->Text(), kEndless);
  EXPECT_EQ(mUI->RunButton->text(), "Run");
  EXPECT_EQ(Status(), before);
  EXPECT_EQ(mUI->ResultsList->RowCount(), 5) << "the last result stays while the statement runs";

  QTest::keyClick(mUI->InputArea, Qt::Key_Escape);
  ASSERT_TRUE(WaitForWork());
  EXPECT_FALSE(mUI->Running());
  // This is SQLite's own message for an interrupted statement, shown like any other failure, so
  // the old rows go as well.
  EXPECT_EQ(Status(), "interrupted");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel));
  EXPECT_EQ(mUI->ResultsList->RowCount(), 0);
  EXPECT_FALSE(mUI->CopyButton->isEnabled());
  EXPECT_FALSE(mUI->InputArea->ReadOnly());
  mUI->InputArea->SetText(QString());
  TypeInto(mUI->InputArea, "SELECT 6");
  ClickAndWait(mUI->RunButton);
  EXPECT_EQ(Row(0), QStringList{"6"});
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));

  // Esc when nothing runs does nothing.
  QTest::keyClick(mUI->InputArea, Qt::Key_Escape);
  EXPECT_EQ(Row(0), QStringList{"6"});
}

// The run key pressed again stops the statement, Run or Ctrl+Return alike.
TEST_F(SqlQueryUITest, RunPressedAgainStopsTheRun) {
  ClickAndWait(mUI->SampleButton);
  const std::function<void()> presses[] = {
      [this] { Click(mUI->RunButton); },
      [this] { QTest::keyClick(mUI->InputArea, Qt::Key_Return, Qt::ControlModifier); },
  };
  for (const auto& press : presses) {
    // Puts one row and a status without an error in place first, so the error and the empty list
    // checked below can only come from the stopped run.
    Run("SELECT 1");
    mUI->InputArea->SetText(kEndless);
    mUI->InputArea->setFocus();
    press();
    ASSERT_TRUE(mUI->Running());
    // The same action now has to stop and not queue a second run; with an endless statement, a new
    // run would keep the wait below from finishing.
    press();
    ASSERT_TRUE(WaitForWork());
    EXPECT_FALSE(mUI->Running());
    EXPECT_EQ(Status(), "interrupted");
    EXPECT_TRUE(ShowsError(mUI->StatusLabel));
    EXPECT_EQ(mUI->ResultsList->RowCount(), 0);
    EXPECT_FALSE(mUI->InputArea->ReadOnly());
    EXPECT_EQ(mUI->InputArea->Text(), kEndless);
  }
}

// What replaces the SQL or the database stops the run first and then does
// its own work.
TEST_F(SqlQueryUITest, OtherActionsStopTheRunFirst) {
  ClickAndWait(mUI->SampleButton);
  const std::function<void()> actions[] = {
      [this] { ChooseTable(2); },
      [this] { ClickAndWait(mUI->SampleButton); },
      [this] { ClickAndWait(mUI->ClearButton); },
  };
  // Expected rows for each action in turn: the products table has 5, the sample query gives 5, and
  // Clear leaves none.
  const int rows[] = {5, 5, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    mUI->InputArea->SetText(kEndless);
    Click(mUI->RunButton);
    ASSERT_TRUE(mUI->Running());
    actions[i]();
    EXPECT_FALSE(mUI->Running());
    EXPECT_FALSE(mUI->InputArea->ReadOnly());
    // The stopped statement's "interrupted" must not surface after the action that replaced it.
    EXPECT_FALSE(ShowsError(mUI->StatusLabel)) << Status().toStdString();
    EXPECT_EQ(mUI->ResultsList->RowCount(), rows[i]);
  }
}

// Closing the view (as quitting the application does) while a statement
// runs stops it and waits for the worker: nothing still holds the file.
TEST_F(SqlQueryUITest, ClosingTheViewDuringARunEndsIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("shop.db");
  MakeDatabase(path, "CREATE TABLE t(a); INSERT INTO t VALUES (1)");
  AnswerOpen(path);
  Click(mUI->OpenButton);
  // The join makes the endless statement read a table in the file, so it holds a lock there while
  // it runs; the recursive query alone touches no table.
  mUI->InputArea->SetText(kEndless + " join t");
  Click(mUI->RunButton);
  ASSERT_TRUE(mUI->Running());
  mView.reset();
  // The pointer leads into the view just destroyed. No wait comes before the next check, so the
  // destruction itself must have ended the work.
  mUI = nullptr;
  EXPECT_EQ(LatestWork::Outstanding(), 0);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
  // An exclusive transaction fails as busy while another connection holds a lock on the file, so
  // success shows that the view has let go.
  EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO t VALUES (2); COMMIT", nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  sqlite3_close(other);
}

// Quitting the application, whoever asks for it, stops a running statement
// as the event loop ends, before anything is torn down.
TEST_F(SqlQueryUITest, QuittingStopsARunningStatement) {
  ClickAndWait(mUI->SampleButton);
  mUI->InputArea->SetText(kEndless);
  Click(mUI->RunButton);
  ASSERT_TRUE(mUI->Running());
  // Fires only once the loop below is running; a quit before exec would have no effect. The run
  // must be over when exec returns, as nothing waits for it afterwards.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
  EXPECT_FALSE(mUI->Running());
  EXPECT_EQ(Status(), "interrupted");
}

// A crafted file: a view of one cell of about 1 GB, a hundred rows of long
// text and a cell of line feeds. SQLite's printf stops at the length limit
// and gives NULL instead of the 1 GB; the others show their rows with each
// cell cut to what it can show.
TEST_F(SqlQueryUITest, HugeCellsOfACraftedFileAreBounded) {
  QTemporaryDir dir;
  const QString path = dir.filePath("crafted.db");
  // The precision given for %c is a repeat count, so a few bytes of SQL in the file expand into
  // millions of characters when the view is queried.
  MakeDatabase(path,
               "CREATE VIEW huge AS SELECT printf('%.*c', 999999000, 'x') AS v;"
               "CREATE VIEW rows AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
               "SELECT i, printf('%.*c', 2000000, 'y') AS v FROM n;"
               "CREATE VIEW feeds AS SELECT printf('%.*c', 5000000, char(10)) AS v");
  AnswerOpen(path);
  Click(mUI->OpenButton);
  // The sorted order fixes the indices used below: feeds 0, huge 1, rows 2.
  ASSERT_EQ(MenuItems(), QStringList({"feeds", "huge", "rows"}));

#if !defined(MOSSGLINT_ASAN) && !defined(MOSSGLINT_TSAN)
  // (Under either sanitizer's allocator every reallocation copies the whole
  // string: millions of copies of 50 to 100 MB would never end.)
  ChooseTable(1);
  ASSERT_EQ(mUI->ResultsList->RowCount(), 1);
  EXPECT_EQ(Row(0), QStringList{"NULL"});
#endif

  ChooseTable(2);
  ASSERT_EQ(mUI->ResultsList->RowCount(), 100);
  EXPECT_EQ(mUI->ResultsInfoLabel->text(), "100 rows");
  // Each cell shows its first 1,000 characters and then its full size in bytes.
  EXPECT_EQ(Row(99), (QStringList{"100", QString(1000, u'y') + " \u2026 (2,000,000 bytes in all)"}));

  ChooseTable(0);
  ASSERT_EQ(mUI->ResultsList->RowCount(), 1);
  // The cut counts characters of the value and not of the display: 1,000 line feeds are kept, and
  // each shows as three characters, a return sign between two spaces.
  EXPECT_EQ(Row(0), QStringList{QStringLiteral(" \u21B5 ").repeated(1000) + " \u2026 (5,000,000 bytes in all)"});
}

TEST_F(SqlQueryUITest, CopyAndSaveExportTheShownResults) {
  ClickAndWait(mUI->SampleButton);
  Run("SELECT 'a,\"b\"' AS x, NULL AS y UNION ALL SELECT 'c', 1");
  Click(mUI->CopyButton);
  // The clipboard text is separated by tabs and takes the values as they are, without quoting.
  EXPECT_EQ(QApplication::clipboard()->text(), "x\ty\na,\"b\"\tNULL\nc\t1");
  EXPECT_EQ(Status(), "Copied the results.");

  QTemporaryDir dir;
  const QString path = dir.filePath("out.csv");
  QString suggested;
  // Captures by reference to bring the suggested name out; the flag tells a save dialog from an
  // open one.
  Dialogs::SetFileHookForTesting([&](bool save, const QString& name) {
    EXPECT_TRUE(save);
    suggested = name;
    return path;
  });
  Click(mUI->SaveButton);
  EXPECT_EQ(suggested, "results.csv");
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // In CSV a value with a comma or quote is enclosed in quotes and its own quotes are doubled, so
  // a,"b" becomes "a,""b""". NULL is written as a word, and no line end follows the last row.
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), "x,y\n\"a,\"\"b\"\"\",NULL\nc,1");
}

TEST_F(SqlQueryUITest, ClearKeepsTheDatabaseAndFormatNeedsText) {
  ClickAndWait(mUI->SampleButton);
  Click(mUI->ClearButton);
  EXPECT_EQ(mUI->InputArea->Text(), "");
  EXPECT_EQ(mUI->ResultsList->RowCount(), 0);
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(mUI->CopyButton->isEnabled());
  EXPECT_EQ(mUI->DbLabel->text(), "Sample database (in memory)  -  3 tables and views");
  // Shows that the connection itself survived Clear, not just its label.
  Run("SELECT count(*) FROM orders");
  EXPECT_EQ(mUI->ResultsList->Cell(0, 0), "12");

  // White space alone counts as no SQL and gives a hint, not an error.
  mUI->InputArea->SetText("  \n\n ");
  Click(mUI->FormatButton);
  EXPECT_EQ(Status(), "There is no SQL to format.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel));
}

TEST_F(SqlQueryUITest, ColumnWidthsFollowTheFirstRows) {
  ClickAndWait(mUI->SampleButton);
  Run("SELECT 'abc' AS ab, '" + QString(40, u'x') + "' AS long, 1 AS last");
  // A width is 8 pixels a character plus 24, held between 60 and 320: three characters give 48,
  // raised to 60, and forty give 344, cut to 320. The last column takes the space left over.
  EXPECT_EQ(mUI->ResultsList->ColumnWidths(), "60,320,*");
  // Characters, not UTF-16 units: eight emoji are 8 * 8 + 24 pixels.
  const QString wave = QString::fromUtf16(u"\U0001F44B");
  // The header counts as well as the cells: the first column holds just "1", yet its eight-emoji
  // name makes it 88. Ten emoji give 10 * 8 + 24 = 104; counted in UTF-16 units they would give
  // 184.
  Run("SELECT 1 AS \"" + wave.repeated(8) + "\", 'x' AS b, '" + wave.repeated(10) + "' AS c, 2 AS d");
  EXPECT_EQ(mUI->ResultsList->ColumnWidths(), "88,60,104,*");
}
