#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

class JSONNode;

// Conversion between JSON and CSV, without state.
//
// JSON to CSV: the elements of a root array (or a root object alone) are the
// rows; nested values become dotted column names ("a.b", "tags.0") or, with
// flatten off, one cell of compact JSON. The header is the union of the
// column names in the order first met. Fields are quoted only when needed.
//
// CSV to JSON: the reader honours quoted fields, doubled quotes and LF, CR
// LF and CR line ends; the first row names the members of objects, or every
// row becomes an array. Nothing here fails on any CSV text.
namespace JsonCsv {

// A JSON root that is neither an array nor an object.
class TableShapeError : public std::invalid_argument {
 public:
  TableShapeError();
};

// Throws JSONParseException for text that is not JSON, TableShapeError for
// a scalar root.
QString ToCSV(const QString& json, const QString& delimiter, bool flatten);
// The text of a scalar node as one cell: decoded strings, numbers and
// literals as written, null empty.
QString CellText(const JSONNode& node);
QString CSVField(const QString& value, const QString& delimiter);

QList<QStringList> ParseCSV(const QString& text, const QString& delimiter);
// ",", ";", a tab or "|": the one met most often in the first five lines
// (quotes not honoured); ties and no candidate at all give ",".
QString DetectDelimiter(QStringView text);
// An empty indent writes everything on one line without spaces.
QString ToJSON(const QString& csv, const QString& delimiter, bool header, bool typed, const QString& indent);
QString JSONValue(const QString& cell, bool typed);
// Exactly a JSON number: no plus sign, no leading zeros, no bare ".".
bool LooksLikeNumber(const QString& text);
QString JSONString(const QString& text);

}  // namespace JsonCsv
