// The document level of the TOML reader: rows, keys, tables and arrays of
// tables, and the rules against defining a table twice.

#include "toml/TKParser.h"

#include "base/Utf8Text.h"

#include "toml/TKException.h"
#include "toml/TOMLDeck.h"

#include <QStringDecoder>

#include <algorithm>

namespace TOMLDeck {
namespace {

bool IsBareKeyByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Compares addresses, not contents: two tables with equal entries are still different items.
template <typename T>
bool Holds(const std::vector<const T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Storing the result in a QString is what runs the decoder; decode() alone returns a lazy
  // object, and hasError() would have nothing to report.
  const QString decoded = decoder.decode(bytes);
  return !decoder.hasError();
}

}  // namespace

TKDictionaryPtr ParseTOML(const QString& text) { return TKParser().Parse(text.toUtf8()); }

TKDictionaryPtr ParseTOML(const QByteArray& utf8) {
  // Checked before any parsing. The QString overload needs no such check, as toUtf8() already
  // yields UTF-8.
  if (!IsValidUtf8(utf8)) throw TKException(QStringLiteral("Invalid UTF-8"));
  return TKParser().Parse(utf8);
}

// Resets the root table and the row counters but not the lists of defined tables, so each document
// needs its own parser, as both ParseTOML overloads arrange.
TKDictionaryPtr TKParser::Parse(const QByteArray& utf8) {
  BaseDictionary = std::make_shared<TKDictionary>();
  CurrentDictionary = BaseDictionary;
  RowNumber = 1;
  RowStartByteIndex = 0;

  // Skip a byte-order mark, trim, make every line end one LF, and append the
  // LF sentinel.
  QByteArray text = (utf8.startsWith("\xEF\xBB\xBF") ? utf8.mid(3) : utf8).trimmed();
  QByteArray normalised;
  normalised.reserve(text.size() + 1);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      normalised.append('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalised.append(c);
    }
  }
  normalised.append('\n');
  TOMLMemoryBlock = normalised;
  mData = TOMLMemoryBlock.constData();
  // Index of the sentinel LF, inclusive. Empty input becomes a single LF, so mLast is 0 and the
  // result is an empty table. mData points into TOMLMemoryBlock, which must not change during the
  // parse.
  mLast = TOMLMemoryBlock.size() - 1;

  Pos pos = 0;
  while (pos <= mLast) ParseNextRow(pos);
  return BaseDictionary;
}

// Both ends are inclusive, so a chunk of n bytes from start ends at start + n - 1.
QString TKParser::GetChunk(Pos first, Pos last) const {
  if (last < first) return QString();
  return Utf8Text::Decode(std::string_view(mData + first, size_t(last - first + 1)));
}

void TKParser::SkipWhitespace(Pos& pos) const {
  while (pos <= mLast && (mData[pos] == ' ' || mData[pos] == '\t')) ++pos;
}

void TKParser::SkipToNextRow(Pos& pos) {
  while (pos <= mLast) {
    if (mData[pos++] == '\n') {
      // Error columns are counted from this byte, so it must move together with RowNumber.
      RowStartByteIndex = pos;
      ++RowNumber;
      return;
    }
  }
}

// Also true for an empty array, so a caller that goes on to take back() must test for emptiness
// first.
bool TKParser::IsDictionaryArray(const TKArray& array) {
  return std::all_of(array.begin(), array.end(), [](const TKValue& v) { return v.IsTable(); });
}

// Handles a blank row, a comment, a key with its value, or a table header. A header changes
// CurrentDictionary, and the key rows after it write there until the next header.
void TKParser::ParseNextRow(Pos& pos) {
  SkipWhitespace(pos);
  if (pos > mLast) return;
  if (At(pos) == '\n') {
    SkipToNextRow(pos);
    return;
  }
  if (MaybeParseComment(pos)) return;
  if (At(pos) != '[') {
    ParseKeyAndValueIntoDictionary(pos, CurrentDictionary, false);
    MaybeRaiseIllegalCharacterException(pos);
    return;
  }

  // The checks below run after the header has been read, so they report the row saved here.
  const qint64 headerRow = RowNumber;
  ++pos;
  bool arrayOfTables = false;
  QStringList keys;
  if (At(pos) == '[') {
    arrayOfTables = true;
    ++pos;
    SkipWhitespace(pos);
    keys = ParseKeys(pos);
    MaybeRaiseUnexpectedCharException(pos, ']');
    ++pos;
  } else {
    MaybeRaiseUnexpectedEOLException(pos);
    keys = ParseKeys(pos);
  }
  if (At(pos) != ']') RaiseUnexpectedCharException(pos, ']');
  ++pos;
  MaybeRaiseIllegalCharacterException(pos);

  // Bare parts are added only when they have bytes, so an empty part here came from a quoted key.
  for (const QString& part : keys)
    if (part.isEmpty()) RaiseIllegalKeyException(headerRow);
  if (keys.isEmpty()) RaiseIllegalKeyException(headerRow);

  CurrentDictionary = BaseDictionary;
  QString name;
  // For [[a.b]] the path is just a, and b names the array handled at the end. For [a.b] both parts
  // are walked and the last table becomes current.
  if (arrayOfTables) name = keys.takeLast();

  // Walk the path.
  bool lastWasTable = true;
  for (const QString& part : keys) {
    const TKValue* v = CurrentDictionary->Lookup(part);
    TKDictionaryPtr next;
    if (v) {
      // A path through an array of tables continues in its newest element: after [[a]], the header
      // [a.b] puts b into the last a.
      if (v->IsArray() && !v->Array()->empty() && IsDictionaryArray(*v->Array())) {
        next = v->Array()->back().Table();
        lastWasTable = false;
      } else if (v->IsTable() && v->Table()->IsInline()) {
        RaiseDuplicateKeyException(part, headerRow);
      } else if (v->IsTable()) {
        next = v->Table();
        lastWasTable = true;
      } else {
        RaiseDuplicateKeyException(part, headerRow);
      }
    } else {
      // Tables created on the way are not recorded as defined, so [a.b] may be followed by [a].
      next = std::make_shared<TKDictionary>();
      CurrentDictionary->Insert(part, TKValue::FromTable(next));
      lastWasTable = true;
    }
    CurrentDictionary = next;
  }

  if (!arrayOfTables) {
    const QString& key = keys.last();
    // The path ended in an array element: [a] after [[a]] is a duplicate.
    if (!lastWasTable) RaiseDuplicateKeyException(key, headerRow);
    // Refuses a second [a], and also [a] for a table that a dotted key such as a.b = 1 created.
    if (Holds(SectionDefinedDictionaries, CurrentDictionary.get()) ||
        Holds(DotDefinedDictionaries, CurrentDictionary.get()))
      RaiseDuplicateKeyException(key, headerRow);
    SectionDefinedDictionaries.push_back(CurrentDictionary.get());
    return;
  }

  TKArrayPtr array;
  if (const TKValue* v = CurrentDictionary->Lookup(name)) {
    // Arrays listed in InlineArrays can't be extended by a header.
    if (!v->IsArray() || Holds(InlineArrays, v->Array().get())) RaiseDuplicateKeyException(name, headerRow);
    array = v->Array();
  } else {
    array = std::make_shared<TKArray>();
    CurrentDictionary->Insert(name, TKValue::FromArray(array));
  }
  auto table = std::make_shared<TKDictionary>();
  array->push_back(TKValue::FromTable(table));
  CurrentDictionary = table;
}

// Each outer pass reads one part up to its dot, and length counts the bare bytes since start. For
// a.b = 1, the dot adds "a", the space adds "b", and '=' ends the key and is left for the caller.
QStringList TKParser::ParseKeys(Pos& pos) {
  QStringList parts;
  while (true) {
    if (pos > mLast) return parts;
    MaybeRaiseUnexpectedEOLException(pos);
    Pos start = pos;
    qint64 length = 0;
    bool empty = true;
    bool closed = false;
    bool first = true;
    while (true) {
      const char b = At(pos);
      if (b == '\'' || b == '"') {
        // A quote may only open a part, so a"b" is refused.
        if (pos != start) RaiseException(QStringLiteral("Invalid quoting on row ") + QString::number(RowNumber));
        if (At(pos + 1) == b && At(pos + 2) == b)
          RaiseException(QStringLiteral("Multiline keys are not allowed on row  ") + QString::number(RowNumber));
        parts.append(b == '\'' ? ParseLiteralString(pos) : ParseBasicString(pos));
        SkipWhitespace(pos);
        closed = true;
        empty = false;
        first = false;
      } else if (b == '.') {
        if (first) RaiseIllegalKeyException(RowNumber);
        if (length > 0) parts.append(GetChunk(start, start + length - 1));
        ++pos;
        break;
      } else if (b == ' ' || b == '\t') {
        if (length > 0) parts.append(GetChunk(start, start + length - 1));
        SkipWhitespace(pos);
        closed = true;
        length = 0;
        start = pos;
        first = false;
      } else if (IsBareKeyByte(b)) {
        // Whitespace or a quoted string has already ended this part, so a b = 1 is an illegal key.
        if (closed) RaiseIllegalKeyException(RowNumber);
        ++length;
        ++pos;
        empty = false;
        first = false;
      } else {
        // No key byte was seen in this part, as in "= 1" or after the dot in "a.= 1".
        if (empty) RaiseIllegalKeyException(RowNumber);
        if (length > 0) parts.append(GetChunk(start, start + length - 1));
        return parts;
      }
    }
  }
}

// The value is read first; then all parts but the last are walked, creating missing tables.
// isInline is true when the pair belongs to an inline table being read, which lifts the ban on
// adding to inline tables.
void TKParser::ParseKeyAndValueIntoDictionary(Pos& pos, const TKDictionaryPtr& target, bool isInline) {
  QStringList keys = ParseKeys(pos);
  MaybeRaiseUnexpectedCharException(pos, '=');
  ++pos;
  SkipWhitespace(pos);
  const TKValue value = ParseValue(pos);
  const QString name = keys.takeLast();
  TKDictionaryPtr current = target;
  for (const QString& part : keys) {
    const TKValue* v = current->Lookup(part);
    if (v && v->IsTable()) {
      const TKDictionaryPtr& table = v->Table();
      if (!isInline && table->IsInline())
        RaiseException(QStringLiteral("Cannot add to the inline table referenced by '") + part +
                       QStringLiteral("' on row ") + QString::number(RowNumber));
      // A table with its own header can't be extended by a dotted key: after [a.b] and then [a],
      // the row b.c = 1 raises a duplicate for b.
      if (Holds(SectionDefinedDictionaries, table.get())) RaiseDuplicateKeyException(part, RowNumber);
      current = table;
    } else if (v) {
      RaiseException(QStringLiteral("They key '") + part + QStringLiteral("' is not a table"));
    } else {
      auto table = std::make_shared<TKDictionary>();
      current->Insert(part, TKValue::FromTable(table));
      // Recorded so that a later header can't reopen this table. Further dotted keys still can:
      // a.b = 1 and a.c = 2 share one a.
      DotDefinedDictionaries.push_back(table.get());
      current = table;
    }
  }
  // An existing key is never overwritten.
  if (current->HasKey(name)) RaiseDuplicateKeyException(name, RowNumber);
  current->Insert(name, value);
}

// --- messages -------------------------------------------------------------------

void TKParser::RaiseException(const QString& message) const { throw TKException(message); }

// Takes the row from the caller, because header errors report the header's row rather than the
// current one.
void TKParser::RaiseDuplicateKeyException(const QString& key, qint64 row) const {
  RaiseException(QStringLiteral("Duplicate key '") + key + QStringLiteral("' on row ") + QString::number(row));
}

// Columns start at 1 and count bytes, so a character of two UTF-8 bytes takes up two columns.
void TKParser::RaiseIllegalCharacterException(Pos index) const {
  RaiseException(QStringLiteral("Illegal character on row ") + QString::number(RowNumber) +
                 QStringLiteral(", column ") + QString::number(index - RowStartByteIndex + 1));
}

void TKParser::RaiseIllegalKeyException(qint64 row) const {
  RaiseException(QStringLiteral("An illegal key was found on row ") + QString::number(row));
}

void TKParser::RaiseUnexpectedCharException(Pos pos, char expected) const {
  // The found byte shows as the Latin-1 character of its value.
  const QChar found(static_cast<unsigned char>(pos <= mLast ? mData[pos] : '\n'));
  RaiseException(QStringLiteral("Error on row ") + QString::number(RowNumber) + QStringLiteral(", column ") +
                 QString::number(pos - RowStartByteIndex + 1) + QStringLiteral(": Expected '") +
                 QChar(QLatin1Char(expected)) + QStringLiteral("' but found '") + found + QStringLiteral("'"));
}

void TKParser::RaiseUnexpectedEndOfDataException() const {
  RaiseException(QStringLiteral("Data has ended unexpectedly on row ") + QString::number(RowNumber));
}

void TKParser::RaiseInvalidUnderscoreException() const {
  RaiseException(QStringLiteral("An underscore cannot be the first or last number character in row ") +
                 QString::number(RowNumber));
}

}  // namespace TOMLDeck
