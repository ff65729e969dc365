/*
 * Builds the query window and carries each run from a button or key press to the results table.
 * RunSQL gives the connection and a copy of the SQL to a worker through a shared run record,
 * EndRun takes the outcome back on the window's thread, and ShowOutcome fills the list and labels.
 * The pointer to that record is also the running flag. Code that closes or swaps the connection,
 * or replaces the SQL, calls FinishRun first; its status text is then overwritten by whatever the
 * caller sets afterwards.
 */
#include "tools/sql/SqlQueryUI.h"

#include "base/CodePoints.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/MainWindow.h"
#include "base/NumberFormat.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/ListBox.h"
#include "app/widgets/RoundedCard.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/sql/LibSqlite.h"
#include "tools/sql/SqlTables.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>

using namespace FormControls;

namespace {

const char* const kSampleName = "Sample database (in memory)";

// Run in this order, tables before the rows that refer to them. The inserts leave out the ids, so
// SQLite numbers each empty table's rows from 1, and the orders count on that. The sixth customer
// has no order, so the inner joins of the sample query return five rows.
const char* const kSampleStatements[] = {
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, email TEXT, country TEXT)",
    "CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price REAL NOT NULL)",
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL REFERENCES customers(id), "
    "product_id INTEGER NOT NULL REFERENCES products(id), quantity INTEGER NOT NULL, ordered_at TEXT)",
    "INSERT INTO customers (name, email, country) VALUES ('Mira Castell', 'mira@example.com', 'UK'), "
    "('Tove Brandt', 'tove@example.com', 'US'), ('Veli Korpimaa', 'veli@example.com', 'FI'), "
    "('Nell Ashgrove', 'nell@example.com', 'US'), ('Rhys Pembury', 'rhys@example.com', 'UK'), "
    "('Dora Wynfield', NULL, 'US')",
    "INSERT INTO products (name, price) VALUES ('Mossglint', 49.99), ('Glow Jar', 6.5), "
    "('Spore Packets (50)', 4.25), ('Mist Sprayer', 18), ('Lichen Kit', 12.75)",
    "INSERT INTO orders (customer_id, product_id, quantity, ordered_at) VALUES (1, 1, 1, '2026-01-12'), "
    "(1, 3, 4, '2026-01-12'), (2, 2, 3, '2026-02-03'), (2, 5, 1, '2026-02-03'), (3, 4, 2, '2026-02-20'), "
    "(3, 1, 1, '2026-03-01'), (4, 5, 2, '2026-03-14'), (4, 2, 6, '2026-03-14'), (5, 3, 10, '2026-04-02'), "
    "(1, 5, 1, '2026-04-18'), (2, 1, 2, '2026-05-05'), (3, 3, 5, '2026-05-30')",
};

QString Count(qint64 n) { return NumberFormat::Format(n, "#,0"); }

}  // namespace

// One run, shared by the view and the worker thread that runs it. The
// worker writes its end under the lock; the view reads it only once `over`
// is set, and until then touches `db` only to interrupt it.
struct SqlQueryUI::ActiveRun {
  sqlite3* db = nullptr;
  // Atomic, because it is set on the view's thread without the lock while the worker looks at it
  // between statements, between rows and from the progress handler.
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable ended;
  bool over = false;
  std::optional<SqlRunner::Outcome> outcome;
  std::exception_ptr failure;

  // On the worker.
  void Execute(const QString& sql) {
    // The outcome is gathered in locals first, so the lock is held only for the handover and not
    // for the length of the run.
    std::optional<SqlRunner::Outcome> result;
    std::exception_ptr thrown;
    // Nothing may escape: `over` would stay false and WaitUntilOver would block for good.
    try {
      result = SqlRunner::Run(db, sql, &stop);
    } catch (...) {
      thrown = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> hold(lock);
      outcome = std::move(result);
      failure = thrown;
      over = true;
    }
    // The waiting thread may drop its reference as soon as it sees `over`. The worker's own shared
    // pointer keeps the condition variable alive through this call.
    ended.notify_all();
  }

  // On the view's thread: blocks until the worker has let go of `db`.
  void WaitUntilOver() {
    std::unique_lock<std::mutex> hold(lock);
    // The predicate makes this return at once when the run ended before the wait began, and sends
    // a spurious wakeup back to waiting.
    ended.wait(hold, [this] { return over; });
  }
};

SqlQueryUI::SqlQueryUI() {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;
  const Qt::Edges topRight = Qt::TopEdge | Qt::RightEdge;

  Card1 = Card("Card1", this);
  layout->Place(Card1, {4, 4, 736, 76}, leftTop | Qt::RightEdge);
  // The card's controls sit in its own coordinates: the view's less (4, 4).
  auto* card = new AnchorLayout(Card1, {736, 76});

  OpenButton = ActionButton("OpenButton", "Open Database\u2026", this, &SqlQueryUI::OpenButton_Pressed, Card1);
  card->Place(OpenButton, {8, 8, 130, 20}, leftTop);
  SampleButton = ActionButton("SampleButton", "Sample", this, &SqlQueryUI::SampleButton_Pressed, Card1);
  card->Place(SampleButton, {146, 8, 80, 20}, leftTop);
  ClearButton = ActionButton("ClearButton", "Clear", this, &SqlQueryUI::ClearButton_Pressed, Card1);
  card->Place(ClearButton, {234, 8, 70, 20}, leftTop);
  DbLabel = Label("DbLabel", "No database open", LabelColors::Panel, Card1);
  MessageLine::Use(DbLabel);
  card->Place(DbLabel, {322, 10, 400, 20}, leftTop | Qt::RightEdge);

  TableMenu = new QComboBox(Card1);
  TableMenu->setObjectName("TableMenu");
  // RefreshTables enables it once a database with at least one table or view is in use.
  TableMenu->setEnabled(false);
  // The menu never keeps a row chosen, so its face always shows this.
  TableMenu->setPlaceholderText(QStringLiteral("No tables"));
  card->Place(TableMenu, {568, 41, 152, 22}, topRight);

  RunButton = ActionButton("RunButton", "Run", this, &SqlQueryUI::RunButton_Pressed, Card1);
  RunButton->setDefault(true);
  card->Place(RunButton, {8, 42, 80, 20}, leftTop);
  FormatButton = ActionButton("FormatButton", "Format SQL", this, &SqlQueryUI::FormatButton_Pressed, Card1);
  card->Place(FormatButton, {96, 42, 110, 20}, leftTop);
  // The editor's run key on this platform.
  HintLabel = Label("HintLabel", "Ctrl+Return runs it", LabelColors::Panel, Card1);
  card->Place(HintLabel, {216, 44, 290, 20}, leftTop | Qt::RightEdge);
  TablesLabel = Label("TablesLabel", "Tables", LabelColors::Panel, Card1);
  TablesLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  card->Place(TablesLabel, {514, 44, 50, 20}, topRight);

  InputLabel = Label("InputLabel", "SQL", LabelColors::Panel, this);
  layout->Place(InputLabel, {12, 88, 300, 20}, leftTop);
  InputArea = new DerizeVizo::Editor(this);
  InputArea->setObjectName("InputArea");
  layout->Place(InputArea, {12, 108, 720, 170}, leftTop | Qt::RightEdge);

  ResultsLabel = Label("ResultsLabel", "Results", LabelColors::Panel, this);
  layout->Place(ResultsLabel, {12, 288, 300, 20}, leftTop);
  ResultsInfoLabel = Label("ResultsInfoLabel", "", LabelColors::Panel, this);
  MessageLine::Use(ResultsInfoLabel);
  layout->Place(ResultsInfoLabel, {320, 288, 412, 20}, leftTop | Qt::RightEdge);

  ResultsList = new ListBox(this);
  ResultsList->setObjectName("ResultsList");
  // One blank heading over one column stands for having no result; ClearResults returns the list
  // to this state.
  ResultsList->SetHeadings({QString()});
  ResultsList->SetColumnWidths("*");
  ResultsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->Place(ResultsList, {12, 310, 720, 318}, leftTop | Qt::RightEdge | Qt::BottomEdge);

  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  StatusLabel->setWordWrap(true);
  StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->Place(StatusLabel, {12, 636, 720, 60}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  CopyButton = ActionButton("CopyButton", "Copy Results", this, &SqlQueryUI::CopyButton_Pressed, this);
  layout->Place(CopyButton, {12, 712, 110, 20}, leftBottom);
  SaveButton = ActionButton("SaveButton", "Save CSV\u2026", this, &SqlQueryUI::SaveButton_Pressed, this);
  layout->Place(SaveButton, {130, 712, 110, 20}, leftBottom);

  TabOrder({OpenButton, SampleButton, ClearButton, TableMenu, RunButton, FormatButton, InputArea, ResultsList,
            CopyButton, SaveButton});

  // The signal also comes when code refills or resets the menu, so the handler ignores it while
  // mUpdatingMenu is set and for an index of -1.
  Guarded::Connect(TableMenu, &QComboBox::currentIndexChanged, this, &SqlQueryUI::TableMenu_SelectionChanged);
  // The editor runs its event handlers under its own guard.
  InputArea->Events.CommandReturn = [this] { return InputArea_CommandReturn(); };

  mWork = new LatestWork(this);
  // Only while statements run, so Esc means nothing new otherwise.
  mStopShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc works with the focus on the view or anything inside it, such as the editor, and not
  // elsewhere in the window.
  mStopShortcut->setContext(Qt::WidgetWithChildrenShortcut);
  mStopShortcut->setEnabled(false);
  Guarded::Connect(mStopShortcut, &QShortcut::activated, this, [this] { StopRun(); });
  // Quitting stops the statements and lets the worker go before the
  // application does, whenever the view itself goes.
  Guarded::Connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { FinishRun(); });
}

// Takes the steps of FinishRun without EndRun, which writes to the widgets and may rethrow the
// worker's exception; an exception leaving a destructor would end the program.
SqlQueryUI::~SqlQueryUI() {
  // The worker lets go of the connection before it closes; how the run
  // ended is shown to no one.
  if (mRun) {
    // Interrupted before the wait, which would otherwise last as long as the statements do.
    SqlRunner::Interrupt(mRun->db, mRun->stop);
    mRun->WaitUntilOver();
    mRun.reset();
  }
  if (mDB != nullptr) LibSqlite::Get().close_v2(mDB);
}

// Grouping by the primary key gives each customer one row, so the name and country are fixed
// within a group. The top row is customer 2: 3 * 6.5 + 1 * 12.75 + 2 * 49.99 = 132.23.
QString SqlQueryUI::SampleQuery() {
  return QStringLiteral(
      "SELECT c.name, c.country, COUNT(o.id) AS orders, ROUND(SUM(o.quantity * p.price), 2) AS total\n"
      "FROM customers c\n"
      "JOIN orders o ON o.customer_id = c.id\n"
      "JOIN products p ON p.id = o.product_id\n"
      "GROUP BY c.id\n"
      "ORDER BY total DESC;");
}

void SqlQueryUI::Opening() {
  PrimaryInput = InputArea;
  CodeEditors::Setup(InputArea, "sql", MonospaceFontName(), 13, true, false);
  AcceptFileDrops(InputArea);
  // A monospace face at the list's own size, which is what lets ShowRows estimate column widths
  // from character counts.
  ResultsList->setFont(Fonts::Named(MonospaceFontName(), ResultsList->font().pixelSize()));
  UpdateControls();
  SetStatus("Open a SQLite database, or press Sample for a small practice database.", false);
}

void SqlQueryUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

// A query that found no rows still counts as a result, so its headings can be copied and saved.
void SqlQueryUI::UpdateControls() {
  CopyButton->setEnabled(mHasResults);
  SaveButton->setEnabled(mHasResults);
}

// The list and mResults are emptied together; otherwise the exports could give rows that are no
// longer shown.
void SqlQueryUI::ClearResults() {
  ResultsList->RemoveAllRows();
  ResultsList->SetHeadings({QString()});
  ResultsList->SetColumnWidths("*");
  ResultsInfoLabel->setText(QString());
  mResults = {};
  mHasResults = false;
  UpdateControls();
}

void SqlQueryUI::ShowRows(const SqlRunner::Results& results) {
  ResultsList->RemoveAllRows();
  ResultsList->SetHeadings(results.headers);
  QList<qsizetype> measure;
  // Widths count characters: an emoji is one, not two UTF-16 units.
  for (const QString& header : results.headers) measure.append(CodePoints::Count(header));
  for (qsizetype r = 0; r < results.rows.size(); ++r) {
    const QStringList& row = results.rows[r];
    // AddRow fills column 0, so the loop below sets cells from column 1 on but still measures
    // column 0. For a row without cells, value(0) gives an empty string instead of reading out of
    // range.
    const int index = ResultsList->AddRow(row.value(0));
    for (qsizetype c = 0; c < row.size() && c < measure.size(); ++c) {
      if (c > 0) ResultsList->SetCell(index, int(c), row[c]);
      // Widths follow the first rows only: a long value far down does not
      // widen its column.
      if (r < 200) measure[c] = std::max(measure[c], CodePoints::Count(row[c]));
    }
  }
  // Each column but the last gets 8 pixels a character plus 24, held between 60 and 320: 10
  // characters give 104, 2 give 40 and so 60, 50 give 424 and so 320. The last column is "*",
  // which also covers a result of one column.
  QStringList widths;
  for (qsizetype c = 0; c + 1 < measure.size(); ++c)
    widths << QString::number(std::max<qsizetype>(60, std::min<qsizetype>(320, measure[c] * 8 + 24)));
  widths << "*";
  ResultsList->SetColumnWidths(widths.join(u','));
  // Kept for the exports, which therefore hold the cells as shown, long values shortened and blobs
  // given as their size.
  mResults = results;
  mHasResults = true;
  const qsizetype n = results.rows.size();
  // ReadRows writes a note only when it stopped for too much text. A stop at the row limit sets
  // `cut` alone, and the wording for that is chosen below.
  if (!results.cutNote.isEmpty()) {
    ResultsInfoLabel->setText(results.cutNote);
  } else {
    ResultsInfoLabel->setText(results.cut ? "Showing the first " + Count(SqlRunner::kRowLimit) + " rows"
                                          : Count(n) + (n == 1 ? " row" : " rows"));
  }
  UpdateControls();
}

void SqlQueryUI::RunSQL() {
  // One run at a time may use the connection, and mRun must be empty before it takes the new one.
  FinishRun();
  if (mDB == nullptr) {
    SetStatus("Open a database first, or press Sample for a small practice database.", true);
    return;
  }
  // Shared by mRun and both lambdas below, so the record lives until the last of them lets go,
  // even if the view goes first.
  auto run = std::make_shared<ActiveRun>();
  run->db = mDB;
  mRun = run;
  InputArea->SetReadOnly(true);
  mStopShortcut->setEnabled(true);
  // The SQL is copied out of the editor while the lambda is built, still on this thread, so the
  // worker touches no widget.
  mWork->Run(
      [run, sql = CodeEditors::DocumentText(InputArea)] {
        run->Execute(sql);
        // Carries no news. The outcome travels in the run record, where FinishRun can fetch it
        // without waiting for the callback.
        return true;
      },
      [this, run](bool) {
        // A run that FinishRun ended already has been shown.
        if (mRun == run) EndRun();
      });
}

// Returns without waiting, so Running stays true until the end of the run has been handled.
void SqlQueryUI::StopRun() {
  if (mRun) SqlRunner::Interrupt(mRun->db, mRun->stop);
}

void SqlQueryUI::FinishRun() {
  if (!mRun) return;
  StopRun();
  mRun->WaitUntilOver();
  // Comes after the wait: if the work were dropped before it had started, `over` would never be
  // set and the wait would not end.
  mWork->Cancel();
  EndRun();
}

void SqlQueryUI::EndRun() {
  // The run leaves mRun, and the editor and shortcut are reset, before anything below can throw. A
  // failure therefore cannot leave the view locked as if still running.
  const std::shared_ptr<ActiveRun> run = std::move(mRun);
  mRun.reset();
  InputArea->SetReadOnly(false);
  mStopShortcut->setEnabled(false);
  std::optional<SqlRunner::Outcome> outcome;
  std::exception_ptr failure;
  {
    std::lock_guard<std::mutex> hold(run->lock);
    outcome = std::move(run->outcome);
    failure = run->failure;
  }
  // Carries on, on this thread, an exception caught on the worker. SQL errors do not come this
  // way: SqlRunner::Run turns them into a Failed outcome.
  if (failure) std::rethrow_exception(failure);
  if (outcome) ShowOutcome(*outcome);
}

void SqlQueryUI::ShowOutcome(const SqlRunner::Outcome& outcome) {
  using Kind = SqlRunner::Outcome::Kind;
  // The results of the run before stay on show, since no statement has replaced them.
  if (outcome.kind == Kind::NothingToRun) {
    SetStatus("Type some SQL to run.", false);
    return;
  }
  if (outcome.kind == Kind::Failed) {
    ClearResults();
    SetStatus(outcome.message, true);
    // Statements before the failing one may have taken effect. After "CREATE TABLE t(a); SELECT b
    // FROM t" the second fails, yet the menu must list the new table.
    if (outcome.commandRan) RefreshTables();
    return;
  }
  const QString time = " (" + NumberFormat::Format(outcome.elapsedMicroseconds / 1000.0, "#,0.#") + " ms)";
  // In a script of several statements only the last one's result is shown; the count tells that
  // the others ran too.
  const QString prefix =
      outcome.statementCount >= 2 ? "Ran " + QString::number(outcome.statementCount) + " statements. " : QString();
  if (outcome.commandRan) RefreshTables();
  switch (outcome.kind) {
    case Kind::Rows:
      ShowRows(outcome.results);
      SetStatus(prefix + ResultsInfoLabel->text() + time, false);
      break;
    // Reached when a statement opens with a query keyword but yields no columns, such as WITH ...
    // INSERT without RETURNING.
    case Kind::NoColumns:
      ClearResults();
      ResultsInfoLabel->setText("The statement returned no rows.");
      SetStatus(prefix + ResultsInfoLabel->text() + time, false);
      break;
    default:
      ClearResults();
      SetStatus(prefix + outcome.message + time, false);
      break;
  }
}

void SqlQueryUI::RefreshTables() {
  // Adding rows to an empty combo box makes the first one current and signals it. Without the
  // flag, each refresh would put a SELECT for the first table in the editor and run it.
  mUpdatingMenu = true;
  TableMenu->clear();
  QStringList names;
  // A failure while reading keeps the names read so far, without a message.
  if (mDB != nullptr) names = SqlTables::TableNames(mDB, nullptr);
  TableMenu->addItems(names);
  TableMenu->setCurrentIndex(-1);
  TableMenu->setEnabled(!names.isEmpty());
  TableMenu->setPlaceholderText(names.isEmpty() ? QStringLiteral("No tables") : QStringLiteral("Choose a table\u2026"));
  mUpdatingMenu = false;
  const qsizetype n = names.size();
  DbLabel->setText(mDBName + "  -  " + Count(n) + (n == 1 ? " table or view" : " tables and views"));
}

// Takes ownership of `database` and closes the connection it replaces.
void SqlQueryUI::UseDatabase(sqlite3* database, const QString& name) {
  // Must precede the close, as the worker may still be stepping on the old connection. What the
  // ended run showed is wiped by ClearResults below.
  FinishRun();
  if (mDB != nullptr) LibSqlite::Get().close_v2(mDB);
  mDB = database;
  mDBName = name;
  ClearResults();
  RefreshTables();
}

void SqlQueryUI::OpenDatabase(const QString& file) {
  QString error;
  sqlite3* db = SqlTables::OpenUntrusted(file, &error);
  if (db != nullptr) {
    // A file SQLite cannot read as a database fails here, not at open.
    sqlite3_stmt* check = nullptr;
    // Reading the schema table makes SQLite read the file's header. If the prepare fails, `check`
    // stays null, which finalize accepts.
    int rc = LibSqlite::Get().prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = LibSqlite::Get().step(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      // Copied before finalize and close, because the message belongs to the connection.
      error = QString::fromUtf8(LibSqlite::Get().errmsg(db));
      LibSqlite::Get().finalize(check);
      LibSqlite::Get().close_v2(db);
      db = nullptr;
    } else {
      LibSqlite::Get().finalize(check);
    }
  }
  // Nothing of the view has changed yet, so the database in use, its SQL and its results all stay.
  if (db == nullptr) {
    SetStatus("Could not open that file as a SQLite database: " + error, true);
    return;
  }
  // Ends the old run, which may write a status of its own, so the editor and the status are set
  // only after it.
  UseDatabase(db, QFileInfo(file).fileName());
  InputArea->SetText(QString());
  SetStatus("Opened " + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), false);
}

// The caller owns the connection. The database exists only as long as that connection, so pressing
// Sample again starts from fresh rows and loses changes made to the earlier one.
sqlite3* SqlQueryUI::MakeSampleDatabase(QString* error) {
  sqlite3* db = nullptr;
  if (LibSqlite::Get().open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *error = db != nullptr ? QString::fromUtf8(LibSqlite::Get().errmsg(db)) : QStringLiteral("out of memory");
    // A failed open usually still returns a handle that has to be released; when it is null, for
    // lack of memory, close_v2 does nothing.
    LibSqlite::Get().close_v2(db);
    return nullptr;
  }
  for (const char* statement : kSampleStatements) {
    if (LibSqlite::Get().exec(db, statement, nullptr, nullptr, nullptr) != SQLITE_OK) {
      *error = QString::fromUtf8(LibSqlite::Get().errmsg(db));
      LibSqlite::Get().close_v2(db);
      return nullptr;
    }
  }
  return db;
}

void SqlQueryUI::OpenButton_Pressed() {
  const QString file = Dialogs::ChooseOpenFile("Choose a SQLite database");
  if (file.isEmpty()) return;
  OpenDatabase(file);
}

void SqlQueryUI::SampleButton_Pressed() { LoadSample(); }

void SqlQueryUI::ClearButton_Pressed() { ClearInput(); }

void SqlQueryUI::TableMenu_SelectionChanged(int index) {
  if (mUpdatingMenu || index < 0) return;
  // The old run ends before its SQL is replaced; RunSQL then finds none to finish.
  FinishRun();
  InputArea->SetText(SqlTables::SelectAllSql(TableMenu->itemText(index)) + " LIMIT 100;");
  RunSQL();
  // The menu acts as a list of commands: it keeps no selection, so the same
  // table can be chosen again.
  mUpdatingMenu = true;
  TableMenu->setCurrentIndex(-1);
  mUpdatingMenu = false;
}

// Pressed again while statements run, Run stops them.
void SqlQueryUI::RunButton_Pressed() {
  if (Running())
    StopRun();
  else
    RunSQL();
}

// Only reads the editor, so it leaves a run in progress alone.
void SqlQueryUI::FormatButton_Pressed() {
  const QString text = CodeEditors::DocumentText(InputArea);
  if (text.trimmed().isEmpty()) {
    SetStatus("There is no SQL to format.", false);
    return;
  }
  MainWindow::Instance()->ShowTool("SQL Formatter", text);
}

bool SqlQueryUI::InputArea_CommandReturn() {
  RunButton_Pressed();
  return true;
}

// The heading line comes first, and stands alone when the query found no rows.
void SqlQueryUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(SqlRunner::ResultsAsTSV(mResults));
  SetStatus("Copied the results.", false);
}

void SqlQueryUI::SaveButton_Pressed() { SaveTextFile(SqlRunner::ResultsAsCSV(mResults), "results.csv"); }

// Clears the SQL, the results and the status but keeps the database open. The run ends first, or
// its outcome would fill the cleared view again.
void SqlQueryUI::ClearRequested() {
  FinishRun();
  InputArea->SetText(QString());
  ClearResults();
  SetStatus(QString(), false);
}

void SqlQueryUI::FileError(const QString& message) { SetStatus(message, true); }

// The SQL is put in place but not run, and the earlier results stay until the next run.
void SqlQueryUI::FileLoaded(const QString& text, const QString&) {
  FinishRun();
  InputArea->SetText(text);
}

QString SqlQueryUI::SampleRequested() {
  QString error;
  sqlite3* db = MakeSampleDatabase(&error);
  // The database in use is kept when the sample cannot be made.
  if (db == nullptr) {
    SetStatus("Could not create the sample database: " + error, true);
    return QString();
  }
  UseDatabase(db, kSampleName);
  // TextReceived runs the query once its text is in the editor. The flag sets it apart from other
  // received text, which is shown but not run.
  mRunAfterReceive = true;
  return SampleQuery();
}

void SqlQueryUI::TextReceived(const QString& text) {
  FinishRun();
  InputArea->SetText(text);
  if (mRunAfterReceive) {
    // Reset before the run, so one request for the sample starts one run and later text does not.
    mRunAfterReceive = false;
    RunSQL();
  }
}
