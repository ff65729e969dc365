#pragma once

#include "app/views/ToolView.h"
#include "tools/sql/SqlRunner.h"

#include <memory>

class LatestWork;
class ListBox;
class QComboBox;
class QLabel;
class QPushButton;
class QShortcut;
class RoundedCard;
struct sqlite3;

namespace DerizeVizo {
class Editor;
}

// The SQL Query view: a database (a file the user opens, or the in-memory
// sample), its tables in a menu, a SQL editor and the last result in a
// table. Nothing runs while the user types; Run or Ctrl+Return runs it.
//
// The statements run on a worker thread, which has the connection to itself
// until the run ends; the window goes on answering meanwhile. While a run
// goes on the editor takes no typing, and Esc, Run or Ctrl+Return stop it.
// Anything else that needs the database or replaces the SQL (Sample, Open,
// the tables menu, Clear, received text) stops the run and waits for its
// end first, as does closing the view: the worker never outlives the
// connection.
class SqlQueryUI : public ToolView {
  Q_OBJECT
 public:
  SqlQueryUI();
  ~SqlQueryUI() override;

  RoundedCard* Card1;
  QPushButton* OpenButton;
  QPushButton* SampleButton;
  QPushButton* ClearButton;
  QLabel* DbLabel;
  QComboBox* TableMenu;
  QPushButton* RunButton;
  QPushButton* FormatButton;
  QLabel* HintLabel;
  QLabel* TablesLabel;
  QLabel* InputLabel;
  DerizeVizo::Editor* InputArea;
  QLabel* ResultsLabel;
  QLabel* ResultsInfoLabel;
  ListBox* ResultsList;
  QLabel* StatusLabel;
  QPushButton* CopyButton;
  QPushButton* SaveButton;

  void OpenButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void TableMenu_SelectionChanged(int index);
  void RunButton_Pressed();
  void FormatButton_Pressed();
  bool InputArea_CommandReturn();
  void CopyButton_Pressed();
  void SaveButton_Pressed();

  static QString SampleQuery();

  // Whether statements are running now.
  bool Running() const { return mRun != nullptr; }

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  struct ActiveRun;

  void ClearResults();
  // Null with `error` set when a statement fails.
  static sqlite3* MakeSampleDatabase(QString* error);
  void OpenDatabase(const QString& file);
  void RefreshTables();
  void RunSQL();
  // Asks the running statements to stop; their end arrives as any run's does.
  void StopRun();
  // Stops the run, if any, waits for the worker to let go of the database
  // and shows how the run ended.
  void FinishRun();
  // The run's end, on this thread: the editor takes typing again and the
  // outcome is shown.
  void EndRun();
  void ShowOutcome(const SqlRunner::Outcome& outcome);
  void SetStatus(const QString& text, bool isError);
  void ShowRows(const SqlRunner::Results& results);
  void UpdateControls();
  void UseDatabase(sqlite3* database, const QString& name);

  sqlite3* mDB = nullptr;
  QString mDBName;
  bool mHasResults = false;
  bool mRunAfterReceive = false;
  bool mUpdatingMenu = false;
  // What the results list shows, for the exports.
  SqlRunner::Results mResults;
  LatestWork* mWork;
  QShortcut* mStopShortcut;
  // The run going on, shared with the worker; null between runs.
  std::shared_ptr<ActiveRun> mRun;
};
