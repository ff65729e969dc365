/*
 * Supplies the converter's title, category and search words, opens its view, and scores pasted
 * text as CSV when its first lines hold equally many delimiters.
 */
#include "tools/dataformat/JsonCsvTool.h"

#include "tools/dataformat/JsonCsv.h"
#include "tools/dataformat/JsonCsvUI.h"

#include <QList>
#include <QStringView>

JsonCsvTool::JsonCsvTool()
    : ToolBase("JSON and CSV", "JSON", "Convert JSON to CSV and CSV to JSON, with nested data flattened",
               "json csv convert table spreadsheet excel comma delimited tsv rows columns flatten", "CSV") {}

ToolView* JsonCsvTool::CreateView() { return new JsonCsvUI(); }

qint64 JsonCsvTool::Detect(const QString& text) const {
  // Trimming also drops a final line end, which would otherwise add an empty line of one piece and
  // fail the comparison below.
  const QStringView t = QStringView(text).trimmed();
  if (t.startsWith(u'{') || t.startsWith(u'[') || t.startsWith(u'<')) return 0;
  // Only the first six lines are compared, however long the text.
  QList<QStringView> lines;
  const QStringView view = t;
  qsizetype start = 0;
  while (lines.size() < 6) {
    qsizetype end = start;
    while (end < view.size() && view[end] != u'\n' && view[end] != u'\r') ++end;
    lines.append(view.mid(start, end - start));
    if (end >= view.size()) break;
    // CR LF is stepped over as one line end: "a,b\r\nc,d" gives two lines, not three with an empty
    // one between.
    start = end + ((view[end] == u'\r' && end + 1 < view.size() && view[end + 1] == u'\n') ? 2 : 1);
  }
  if (lines.size() < 2) return 0;
  const QString delimiter = JsonCsv::DetectDelimiter(t);
  const qsizetype pieces = lines[0].count(delimiter) + 1;
  if (pieces < 2) return 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].count(delimiter) + 1 != pieces) return 0;
  }
  return 45;
}
