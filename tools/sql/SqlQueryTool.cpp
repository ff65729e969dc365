#include "tools/sql/SqlQueryTool.h"

#include "base/TextScan.h"
#include "tools/sql/SqlQueryUI.h"

SqlQueryTool::SqlQueryTool()
    : ToolBase("SQL Query", "Database", "Open a SQLite database and run SQL against it, with results in a table",
               "sql query sqlite database db select table rows run execute browse", "DB") {}

ToolView* SqlQueryTool::CreateView() { return new SqlQueryUI(); }

qint64 SqlQueryTool::Detect(const QString& text) const {
  const QStringView t = QStringView(text).trimmed();
  // Only a plain space counts around the words; the space after "select"
  // may also open " from ", so "select from t" scores.
  if (TextScan::StartsWithLower(t, QLatin1StringView("select ")) &&
      TextScan::IndexOfLower(t, QLatin1StringView(" from "), 6) >= 0)
    return 30;
  return 0;
}
