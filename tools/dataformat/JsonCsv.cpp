#include "tools/dataformat/JsonCsv.h"

#include "json/JSONNode.h"
#include "json/JSONParser.h"

#include <QHash>
#include <QSet>

#include <string>
#include <utility>
#include <vector>

namespace JsonCsv {

TableShapeError::TableShapeError()
    : std::invalid_argument("The JSON needs to be an array of objects (or one object) to become a table.") {}

namespace {

using Kinds = JSONNode::Kinds;

// The header and one row's cells while rows are walked. Column names are
// compared as the raw UTF-8 bytes of the source's keys.
struct Table {
  QList<QByteArray> header;
  QHash<QByteArray, qsizetype> seen;
  // Per row: (column, text) in the order met; a later cell of the same
  // column replaces the earlier one when the row is written.
  std::vector<std::vector<std::pair<qsizetype, QString>>> rows;

  void AddCell(const QByteArray& name, QString text) {
    auto found = seen.constFind(name);
    qsizetype column;
    if (found == seen.constEnd()) {
      column = header.size();
      header.append(name);
      seen.insert(name, column);
    } else {
      column = found.value();
    }
    rows.back().emplace_back(column, std::move(text));
  }
};

void Flatten(const JSONNode& node, const QByteArray& prefix, bool flatten, Table& table) {
  if (!node.IsContainer()) {
    table.AddCell(prefix.isEmpty() ? QByteArrayLiteral("value") : prefix, CellText(node));
    return;
  }
  if (!flatten && !prefix.isEmpty()) {
    table.AddCell(prefix, QString::fromUtf8(node.ToJSON("", false)));
    return;
  }
  const bool array = node.Kind() == Kinds::Array;
  for (qint64 i = 0; i < node.Count(); ++i) {
    QByteArray path = prefix;
    if (!prefix.isEmpty()) path += '.';
    if (array) {
      // A row that is itself an array numbers its elements from 1.
      path += QByteArray::number(prefix.isEmpty() ? i + 1 : i);
    } else {
      const std::string_view key = node.ChildKeyAt(i);
      path.append(key.data(), qsizetype(key.size()));
    }
    Flatten(node.ChildAt(i), path, flatten, table);
  }
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString CellText(const JSONNode& node) {
  switch (node.Kind()) {
    case Kinds::String:
      return node.DecodedString();
    case Kinds::Null:
      return {};
    default:
      return node.RawText();
  }
}

QString CSVField(const QString& value, const QString& delimiter) {
  const bool quote = (!delimiter.isEmpty() && value.contains(delimiter)) || value.contains(u'"') ||
                     value.contains(u'\n') || value.contains(u'\r') ||
                     (!value.isEmpty() && (value.front() == u' ' || value.back() == u' '));
  if (!quote) return value;
  QString field = value;
  field.replace(u'"', QStringLiteral("\"\""));
  return u'"' + field + u'"';
}

QString ToCSV(const QString& json, const QString& delimiter, bool flatten) {
  JSONParser parser;
  const JSONNodePtr root = parser.Parse(json);
  Table table;
  const auto walkRow = [&](const JSONNode& row) {
    table.rows.emplace_back();
    Flatten(row, QByteArray(), flatten, table);
  };
  if (root->Kind() == Kinds::Array) {
    table.rows.reserve(size_t(root->Count()));
    for (qint64 i = 0; i < root->Count(); ++i) walkRow(root->ChildAt(i));
  } else if (root->Kind() == Kinds::Object) {
    walkRow(*root);
  } else {
    throw TableShapeError();
  }

  QStringList lines;
  lines.reserve(qsizetype(table.rows.size()) + 1);
  QStringList fields;
  // An empty line reads back as no row at all, so a line whose one field is
  // empty is written as "", as other CSV writers do.
  const auto addLine = [&] {
    QString line = fields.join(delimiter);
    if (line.isEmpty() && fields.size() == 1) line = QStringLiteral("\"\"");
    lines.append(std::move(line));
  };
  for (const QByteArray& name : table.header) fields.append(CSVField(QString::fromUtf8(name), delimiter));
  addLine();
  std::vector<const QString*> cells;
  const QString empty;
  for (const auto& row : table.rows) {
    cells.assign(size_t(table.header.size()), &empty);
    for (const auto& [column, text] : row) cells[size_t(column)] = &text;
    fields.clear();
    for (const QString* cell : cells) fields.append(CSVField(*cell, delimiter));
    addLine();
  }
  return lines.join(u'\n');
}

QList<QStringList> ParseCSV(const QString& text, const QString& delimiter) {
  const QChar delim = delimiter.isEmpty() ? QChar(u',') : delimiter.front();
  QList<QStringList> table;
  QStringList row;
  QString field;
  bool inQuotes = false;
  bool started = false;
  const qsizetype n = text.size();
  // A byte-order mark (as spreadsheets write one) is not part of the first
  // field's name.
  const qsizetype first = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  const auto endLine = [&] {
    if (started) {
      row.append(field);
      table.append(row);
    }
    row.clear();
    field.clear();
    started = false;
  };
  for (qsizetype i = first; i < n; ++i) {
    const QChar c = text[i];
    if (inQuotes) {
      if (c != u'"') {
        field += c;
      } else if (i + 1 < n && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else {
        inQuotes = false;
      }
      continue;
    }
    if (c == u'"' && field.isEmpty()) {
      inQuotes = true;
      started = true;
    } else if (c == delim) {
      row.append(field);
      field.clear();
      started = true;
    } else if (c == u'\n' || c == u'\r') {
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      endLine();
    } else {
      field += c;
      started = true;
    }
  }
  endLine();
  return table;
}

QString DetectDelimiter(QStringView text) {
  // Only the first five lines count, so a huge text costs nothing extra.
  QList<QStringView> lines;
  const QStringView view = text;
  qsizetype start = 0;
  while (lines.size() < 5 && start <= view.size()) {
    qsizetype end = start;
    while (end < view.size() && view[end] != u'\n' && view[end] != u'\r') ++end;
    lines.append(view.mid(start, end - start));
    if (end >= view.size()) break;
    start = end + ((view[end] == u'\r' && end + 1 < view.size() && view[end + 1] == u'\n') ? 2 : 1);
  }
  QString best = QStringLiteral(",");
  qsizetype bestScore = 0;
  for (const QString& candidate : {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral("|")}) {
    qsizetype score = 0;
    for (QStringView line : lines) score += line.count(candidate);
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

bool LooksLikeNumber(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  if (i < n && text[i] == u'-') ++i;
  const qsizetype digits = i;
  while (i < n && IsAsciiDigit(text[i])) ++i;
  if (i == digits) return false;
  if (i - digits > 1 && text[digits] == u'0') return false;
  if (i < n && text[i] == u'.') {
    const qsizetype fraction = ++i;
    while (i < n && IsAsciiDigit(text[i])) ++i;
    if (i == fraction) return false;
  }
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype exponent = i;
    while (i < n && IsAsciiDigit(text[i])) ++i;
    if (i == exponent) return false;
  }
  return i == n;
}

QString JSONString(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += u'"';
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      out += c;
      out += text[++i];
      continue;
    }
    // A lone surrogate has no UTF-8 form: it is written as U+FFFD.
    if (c.isSurrogate()) {
      out += QChar(0xFFFD);
      continue;
    }
    switch (u) {
      case u'"':
        out += QStringLiteral("\\\"");
        break;
      case u'\\':
        out += QStringLiteral("\\\\");
        break;
      case u'\n':
        out += QStringLiteral("\\n");
        break;
      case u'\r':
        out += QStringLiteral("\\r");
        break;
      case u'\t':
        out += QStringLiteral("\\t");
        break;
      case u'\b':
        out += QStringLiteral("\\b");
        break;
      case u'\f':
        out += QStringLiteral("\\f");
        break;
      default:
        if (u < 32)
          out += QStringLiteral("\\u") + QString::number(uint(u), 16).toUpper().rightJustified(4, u'0');
        else
          out += c;
    }
  }
  out += u'"';
  return out;
}

QString JSONValue(const QString& cell, bool typed) {
  if (!typed || cell.isEmpty()) return JSONString(cell);
  const QString trimmed = cell.trimmed();
  const QString lower = trimmed.toLower();
  if (lower == u"true" || lower == u"false" || lower == u"null") return lower;
  if (LooksLikeNumber(trimmed)) return trimmed;
  return JSONString(cell);
}

QString ToJSON(const QString& csv, const QString& delimiter, bool header, bool typed, const QString& indent) {
  const QList<QStringList> table = ParseCSV(csv, delimiter);
  if (table.isEmpty()) return QStringLiteral("[]");
  const QString lineBreak = indent.isEmpty() ? QString() : QStringLiteral("\n");
  const QString space = indent.isEmpty() ? QString() : QStringLiteral(" ");
  QStringList items;
  items.reserve(table.size());
  if (!header) {
    QStringList values;
    for (const QStringList& row : table) {
      values.clear();
      for (const QString& cell : row) values.append(JSONValue(cell, typed));
      items.append(indent + u'[' + values.join(u',' + space) + u']');
    }
  } else {
    QStringList names;
    QSet<QString> taken;
    for (qsizetype i = 0; i < table[0].size(); ++i) {
      QString base = table[0][i].trimmed();
      if (base.isEmpty()) base = QStringLiteral("column") + QString::number(i + 1);
      QString name = base;
      for (qint64 k = 2; taken.contains(name); ++k) name = base + u'_' + QString::number(k);
      taken.insert(name);
      names.append(JSONString(name));
    }
    const QString memberIndent = indent + indent;
    QStringList members;
    for (qsizetype r = 1; r < table.size(); ++r) {
      members.clear();
      const QStringList& row = table[r];
      for (qsizetype k = 0; k < row.size(); ++k) {
        const QString name =
            k < names.size() ? names[k] : JSONString(QStringLiteral("column") + QString::number(k + 1));
        members.append(memberIndent + name + u':' + space + JSONValue(row[k], typed));
      }
      if (indent.isEmpty())
        items.append(u'{' + members.join(u',') + u'}');
      else
        items.append(indent + QStringLiteral("{\n") + members.join(QStringLiteral(",\n")) + u'\n' + indent + u'}');
    }
  }
  if (items.isEmpty()) return QStringLiteral("[]");
  return u'[' + lineBreak + items.join(u',' + lineBreak) + lineBreak + u']';
}

}  // namespace JsonCsv
