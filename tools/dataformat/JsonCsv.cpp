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
  // A leading U+FEFF is quoted too: at the start of the text, a reader takes
  // it for a byte-order mark and drops it.
  const bool quote =
      (!delimiter.isEmpty() && value.contains(delimiter)) || value.contains(u'"') || value.contains(u'\n') ||
      value.contains(u'\r') ||
      (!value.isEmpty() && (value.front() == u' ' || value.back() == u' ' || value.front() == u'\uFEFF'));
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
  // Names are the keys' raw bytes; a name that begins with U+FEFF keeps it.
  for (const QByteArray& name : table.header)
    fields.append(CSVField(JSONNode::ToText(std::string_view(name.constData(), size_t(name.size()))), delimiter));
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

namespace {

// Reads CSV text one row at a time and hands each row's fields to
// `onRow(fields, count)`. The field buffers are reused from row to row, so
// reading keeps no more than one row however long the text.
template <typename OnRow>
void ReadRows(const QString& text, const QString& delimiter, OnRow&& onRow) {
  const QChar delim = delimiter.isEmpty() ? QChar(u',') : delimiter.front();
  std::vector<QString> fields(1);
  qsizetype count = 0;  // fields finished in this row
  bool inQuotes = false;
  bool started = false;
  const QChar* data = text.constData();
  const qsizetype n = text.size();
  const auto field = [&]() -> QString& { return fields[size_t(count)]; };
  const auto endField = [&] {
    ++count;
    if (size_t(count) == fields.size()) fields.emplace_back();
    field().resize(0);
  };
  const auto endLine = [&] {
    if (started) {
      ++count;
      onRow(fields.data(), count);
    }
    count = 0;
    fields[0].resize(0);
    started = false;
  };
  // A byte-order mark (as spreadsheets write one) is not part of the first
  // field's name.
  qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  while (i < n) {
    if (inQuotes) {
      qsizetype end = i;
      while (end < n && data[end] != u'"') ++end;
      field().append(data + i, end - i);
      if (end == n) break;
      if (end + 1 < n && data[end + 1] == u'"') {
        field() += u'"';
        i = end + 2;
      } else {
        inQuotes = false;
        i = end + 1;
      }
      continue;
    }
    // A run of ordinary characters goes in at once.
    qsizetype end = i;
    while (end < n && data[end] != delim && data[end] != u'"' && data[end] != u'\n' && data[end] != u'\r') ++end;
    if (end > i) {
      field().append(data + i, end - i);
      started = true;
      i = end;
      continue;
    }
    const QChar c = data[i];
    if (c == delim) {
      endField();
      started = true;
    } else if (c == u'"') {
      // A quote opens a quoted field only at the field's start.
      if (field().isEmpty())
        inQuotes = true;
      else
        field() += c;
      started = true;
    } else {
      if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n') ++i;
      endLine();
    }
    ++i;
  }
  endLine();
}

}  // namespace

QList<QStringList> ParseCSV(const QString& text, const QString& delimiter) {
  QList<QStringList> table;
  ReadRows(text, delimiter,
           [&](const QString* fields, qsizetype count) { table.append(QStringList(fields, fields + count)); });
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
  for (const QString& candidate :
       {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral("|")}) {
    qsizetype score = 0;
    for (QStringView line : lines) score += line.count(candidate);
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

namespace {

bool IsNumber(QStringView text) {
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

void AppendString(QString& out, QStringView text) {
  out += u'"';
  const qsizetype n = text.size();
  qsizetype plain = 0;  // start of the run not yet written
  const auto flush = [&](qsizetype upTo) {
    if (upTo > plain) out.append(text.data() + plain, upTo - plain);
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (u >= 0x20 && u != u'"' && u != u'\\' && !c.isSurrogate()) continue;
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    flush(i);
    plain = i + 1;
    switch (u) {
      case u'"':
        out += u"\\\"";
        break;
      case u'\\':
        out += u"\\\\";
        break;
      case u'\n':
        out += u"\\n";
        break;
      case u'\r':
        out += u"\\r";
        break;
      case u'\t':
        out += u"\\t";
        break;
      case u'\b':
        out += u"\\b";
        break;
      case u'\f':
        out += u"\\f";
        break;
      default:
        // A lone surrogate has no UTF-8 form: it is written as U+FFFD.
        if (c.isSurrogate())
          out += QChar(0xFFFD);
        else
          out += QStringLiteral("\\u") + QString::number(uint(u), 16).toUpper().rightJustified(4, u'0');
    }
  }
  flush(n);
  out += u'"';
}

void AppendValue(QString& out, QStringView cell, bool typed) {
  if (!typed || cell.isEmpty()) return AppendString(out, cell);
  const QStringView trimmed = cell.trimmed();
  // Only a short cell can be one of the three words.
  if (trimmed.size() <= 8) {
    const QString lower = trimmed.toString().toLower();
    if (lower == u"true" || lower == u"false" || lower == u"null") return void(out += lower);
  }
  if (IsNumber(trimmed)) return void(out += trimmed);
  AppendString(out, cell);
}

}  // namespace

bool LooksLikeNumber(const QString& text) { return IsNumber(text); }

QString JSONString(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  AppendString(out, text);
  return out;
}

QString JSONValue(const QString& cell, bool typed) {
  QString out;
  AppendValue(out, cell, typed);
  return out;
}

QString ToJSON(const QString& csv, const QString& delimiter, bool header, bool typed, const QString& indent) {
  // Rows are written as they are read, into one output: no table of cells
  // and no list of items is ever held.
  const bool pretty = !indent.isEmpty();
  const QString memberIndent = indent + indent;
  QString out;
  out.reserve(csv.size() + csv.size() / 2 + 16);
  out += u'[';
  bool first = true;
  const auto beginItem = [&] {
    if (!first) out += u',';
    first = false;
    if (pretty) out += u'\n';
    out += indent;
  };
  QStringList names;  // JSON strings, with the header
  bool named = !header;
  ReadRows(csv, delimiter, [&](const QString* row, qsizetype count) {
    if (!named) {
      QSet<QString> taken;
      for (qsizetype i = 0; i < count; ++i) {
        QString base = row[i].trimmed();
        if (base.isEmpty()) base = QStringLiteral("column") + QString::number(i + 1);
        QString name = base;
        for (qint64 k = 2; taken.contains(name); ++k) name = base + u'_' + QString::number(k);
        taken.insert(name);
        names.append(JSONString(name));
      }
      named = true;
      return;
    }
    beginItem();
    if (!header) {
      out += u'[';
      for (qsizetype k = 0; k < count; ++k) {
        if (k) out += pretty ? QStringView(u", ") : QStringView(u",");
        AppendValue(out, row[k], typed);
      }
      out += u']';
      return;
    }
    out += pretty ? QStringView(u"{\n") : QStringView(u"{");
    for (qsizetype k = 0; k < count; ++k) {
      if (k) out += pretty ? QStringView(u",\n") : QStringView(u",");
      out += memberIndent;
      if (k < names.size())
        out += names[k];
      else
        AppendString(out, QString(QStringLiteral("column") + QString::number(k + 1)));
      out += pretty ? QStringView(u": ") : QStringView(u":");
      AppendValue(out, row[k], typed);
    }
    if (pretty) {
      out += u'\n';
      out += indent;
    }
    out += u'}';
  });
  if (first) return QStringLiteral("[]");
  if (pretty) out += u'\n';
  out += u']';
  out.squeeze();
  return out;
}

}  // namespace JsonCsv
