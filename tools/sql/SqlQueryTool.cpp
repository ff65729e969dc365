#include "tools/sql/SqlQueryTool.h"

#include "tools/sql/SqlQueryUI.h"

SqlQueryTool::SqlQueryTool()
    : ToolBase("SQL Query", "Database", "Open a SQLite database and run SQL against it, with results in a table",
               "sql query sqlite database db select table rows run execute browse", "DB") {}

ToolView* SqlQueryTool::CreateView() { return new SqlQueryUI(); }

qint64 SqlQueryTool::Detect(const QString& text) const {
  const QString t = text.trimmed().toLower();
  // Only a plain space counts around the words; the space after "select"
  // may also open " from ", so "select from t" scores.
  if (t.startsWith(QLatin1String("select ")) && t.indexOf(QLatin1String(" from "), 6) >= 0) return 30;
  return 0;
}
