// JSON and CSV conversion on arbitrary text. Reading CSV never fails and
// its JSON is always strict JSON; fields written by CSVField read back as
// themselves; JSON that is no table fails only with the two known errors,
// and the CSV of one that is reads back as its table.

#include "fuzz/FuzzCheck.h"
#include "json/JSONNode.h"
#include "json/JSONParser.h"
#include "tools/dataformat/JsonCsv.h"

#include <QSet>

#include <vector>

namespace {

// The CSV written for a JSON table reads back as that table: a header, then
// one row per element with a field per column, and every scalar member of
// an object in the column of its name. Names and cells holding CR are left
// out, as the reader makes CR LF one line end.
void CheckTable(const QString& json, const QString& csv, const QString& delimiter) {
  const QList<QStringList> rows = JsonCsv::ParseCSV(csv, delimiter);
  if (rows.isEmpty() || (rows.size() == 1 && rows.first() == QStringList{QString()})) return;
  const QStringList& header = rows.first();
  if (header.join(QString()).contains(QLatin1Char('\r')) ||
      QSet<QString>(header.begin(), header.end()).size() != header.size())
    return;
  const JSONNodePtr root = JSONParser().Parse(json);
  std::vector<const JSONNode*> elements;
  if (root->Kind() == JSONNode::Kinds::Object) {
    elements.push_back(root.get());
  } else {
    for (qint64 i = 0; i < root->Count(); ++i) elements.push_back(&root->ChildAt(i));
  }
  FUZZ_CHECK_EQUAL(rows.size(), qsizetype(elements.size()) + 1);
  for (size_t r = 0; r < elements.size(); ++r) {
    const QStringList& row = rows[qsizetype(r) + 1];
    FUZZ_CHECK_EQUAL(row.size(), header.size());
    const JSONNode& element = *elements[r];
    if (element.Kind() != JSONNode::Kinds::Object) continue;
    // Each member's column: its name, or "value" for an empty name, as for a
    // row that is no object. The members of an object with an empty name
    // take columns of their own names, which any member's may be.
    QStringList columns;
    bool spilled = false;
    for (qint64 i = 0; i < element.Count(); ++i) {
      const QString name = element.ChildKeyTextAt(i);
      columns << (name.isEmpty() ? QStringLiteral("value") : name);
      spilled = spilled || (name.isEmpty() && element.ChildAt(i).IsContainer());
    }
    if (spilled) continue;
    for (qint64 i = 0; i < element.Count(); ++i) {
      const JSONNode& member = element.ChildAt(i);
      // A dotted name may also be the column of a nested member.
      if (member.IsContainer() || columns.count(columns[i]) > 1 || columns[i].contains(QLatin1Char('.'))) continue;
      const QString cell = JsonCsv::CellText(member);
      if (cell.contains(QLatin1Char('\r'))) continue;
      const qsizetype column = header.indexOf(columns[i]);
      FUZZ_CHECK(column >= 0);
      FUZZ_CHECK_EQUAL(row[column], cell);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const QStringList delimiters{QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"),
                                      QStringLiteral("|")};
  const QString delimiter = delimiters[data[0] % 4];
  const bool header = (data[0] & 4) != 0;
  const bool typed = (data[0] & 8) != 0;
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));

  JsonCsv::DetectDelimiter(text);
  const QList<QStringList> rows = JsonCsv::ParseCSV(text, delimiter);
  const QString json = JsonCsv::ToJSON(text, delimiter, header, typed, QString());
  try {
    JSONParser().Parse(json);
  } catch (const JSONParseException&) {
    FUZZ_CHECK(!"CSV gave JSON that does not read");
  }

  // The text cut at each U+0001 is one row of fields: quoting must carry
  // delimiters, quotes and line ends through. A CR is left out, as the
  // reader makes CR LF one line end.
  const QStringList fields = text.split(QChar(1));
  QStringList written;
  for (const QString& field : fields) written << JsonCsv::CSVField(field, delimiter);
  const QString line = written.join(delimiter);
  if (!text.contains(QLatin1Char('\r')) && !line.isEmpty()) {
    const QList<QStringList> back = JsonCsv::ParseCSV(line, delimiter);
    FUZZ_CHECK(!back.isEmpty());
    FUZZ_CHECK_EQUAL(back.first(), fields);
  }

  try {
    CheckTable(text, JsonCsv::ToCSV(text, delimiter, (data[0] & 16) != 0), delimiter);
  } catch (const JSONParseException&) {
  } catch (const JsonCsv::TableShapeError&) {
  }
  return 0;
}
