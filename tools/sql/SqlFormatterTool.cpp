/*
 * Describes the SQL formatter to its base class, creates its view, and scores how much a text
 * looks like SQL from its opening phrase and a second keyword further on.
 */
#include "tools/sql/SqlFormatterTool.h"

#include "base/TextScan.h"
#include "tools/sql/SqlFormatterUI.h"

SqlFormatterTool::SqlFormatterTool()
    : ToolBase("SQL Formatter", "Database", "Pretty-print or minify SQL, with keyword case and indent options",
               "sql format formatter beautify minify query select insert update delete join pretty print database",
               "SQL") {}

ToolView* SqlFormatterTool::CreateView() { return new SqlFormatterUI(); }

qint64 SqlFormatterTool::Detect(const QString& text) const {
  const QStringView t = QStringView(text).trimmed();
  // Each phrase ends in a space and the text is trimmed, so a lone "select" with nothing after it
  // scores 0.
  static const char* const leads[] = {"select ",       "insert into ", "update ",     "delete from ",
                                      "create table ", "alter table ", "drop table ", "with "};
  bool lead = false;
  for (const char* phrase : leads) lead = lead || TextScan::StartsWithLower(t, QLatin1StringView(phrase));
  if (!lead) return 0;
  // A statement-shaped companion makes it more than a sentence that happens
  // to start with a SQL word.
  for (const char* companion : {" from ", " set ", " values", " table ", " as "}) {
    // "create table t" already contains " table ", so the create, alter and drop leads reach 65 on
    // their own.
    if (TextScan::IndexOfLower(t, QLatin1StringView(companion), 1) > 0) return 65;
  }
  // A lead with no companion, such as "select 1", ends here.
  return 35;
}
