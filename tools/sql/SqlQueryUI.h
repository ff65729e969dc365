#pragma once

#include "app/views/ToolView.h"
#include "tools/sql/SqlRunner.h"

class ListBox;
class QComboBox;
class QLabel;
class QPushButton;
class RoundedCard;
struct sqlite3;

namespace DerizeVizo {
class Editor;
}

// The SQL Query view: a database (a file the user opens, or the in-memory
// sample), its tables in a menu, a SQL editor and the last result in a
// table. Nothing runs while the user types; Run or Ctrl+Return runs it.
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

  // How long one run may take before its statement is stopped.
  std::chrono::milliseconds RunBudget = SqlRunner::kTimeBudget;

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void ClearResults();
  // Null with `error` set when a statement fails.
  static sqlite3* MakeSampleDatabase(QString* error);
  void OpenDatabase(const QString& file);
  void RefreshTables();
  void RunSQL();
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
};
