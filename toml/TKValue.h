#pragma once

// The values the TOML reader produces. Tables keep their keys in the order in
// which each key first appears in the text and compare keys exactly (case
// included); inline tables are TKInlineDictionary. Tables and arrays are
// shared objects, compared by identity.

#include "toml/TKDateTime.h"
#include "toml/TKLocalTime.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace TOMLDeck {

class TKValue;
class TKDictionary;
using TKArray = std::vector<TKValue>;
using TKArrayPtr = std::shared_ptr<TKArray>;
using TKDictionaryPtr = std::shared_ptr<TKDictionary>;

class TKValue {
 public:
  enum class Kind { None, String, Integer, Float, Boolean, Array, Table, DateTime, LocalTime };

  TKValue() = default;
  static TKValue FromString(const QString& v) { return TKValue(v); }
  static TKValue FromInteger(qint64 v) { return TKValue(v); }
  static TKValue FromFloat(double v) { return TKValue(v); }
  static TKValue FromBoolean(bool v) { return TKValue(v); }
  static TKValue FromArray(TKArrayPtr v) { return TKValue(std::move(v)); }
  static TKValue FromTable(TKDictionaryPtr v) { return TKValue(std::move(v)); }
  static TKValue FromDateTime(const TKDateTime& v) { return TKValue(v); }
  static TKValue FromLocalTime(const TKLocalTime& v) { return TKValue(v); }

  Kind GetKind() const { return static_cast<Kind>(mValue.index()); }
  bool IsNone() const { return GetKind() == Kind::None; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsInteger() const { return GetKind() == Kind::Integer; }
  bool IsFloat() const { return GetKind() == Kind::Float; }
  bool IsBoolean() const { return GetKind() == Kind::Boolean; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsTable() const { return GetKind() == Kind::Table; }
  bool IsDateTime() const { return GetKind() == Kind::DateTime; }
  bool IsLocalTime() const { return GetKind() == Kind::LocalTime; }

  const QString& String() const { return std::get<QString>(mValue); }
  qint64 Integer() const { return std::get<qint64>(mValue); }
  double Float() const { return std::get<double>(mValue); }
  bool Boolean() const { return std::get<bool>(mValue); }
  const TKArrayPtr& Array() const { return std::get<TKArrayPtr>(mValue); }
  const TKDictionaryPtr& Table() const { return std::get<TKDictionaryPtr>(mValue); }
  const TKDateTime& DateTime() const { return std::get<TKDateTime>(mValue); }
  const TKLocalTime& LocalTime() const { return std::get<TKLocalTime>(mValue); }

  // The value as text: strings as they are, numbers and booleans written out,
  // dates and times in TOML form; none for arrays and tables.
  std::optional<QString> AsText() const;

 private:
  explicit TKValue(const QString& v) : mValue(v) {}
  explicit TKValue(qint64 v) : mValue(v) {}
  explicit TKValue(double v) : mValue(v) {}
  explicit TKValue(bool v) : mValue(v) {}
  explicit TKValue(TKArrayPtr v) : mValue(std::move(v)) {}
  explicit TKValue(TKDictionaryPtr v) : mValue(std::move(v)) {}
  explicit TKValue(const TKDateTime& v) : mValue(v) {}
  explicit TKValue(const TKLocalTime& v) : mValue(v) {}

  std::variant<std::monostate, QString, qint64, double, bool, TKArrayPtr, TKDictionaryPtr, TKDateTime, TKLocalTime>
      mValue;
};

class TKDictionary {
 public:
  virtual ~TKDictionary() = default;
  // True for a table written inline ({ ... }).
  virtual bool IsInline() const { return false; }

  bool HasKey(const QString& key) const { return mIndex.contains(key); }
  // The value stored under key, or null.
  const TKValue* Lookup(const QString& key) const;
  TKValue Value(const QString& key, const TKValue& fallback = TKValue()) const;
  // Adds the key at the end, or replaces the value of an existing key in place.
  void Insert(const QString& key, const TKValue& value);
  qsizetype Count() const { return static_cast<qsizetype>(mEntries.size()); }
  const std::vector<std::pair<QString, TKValue>>& Entries() const { return mEntries; }
  QStringList Keys() const;

 private:
  std::vector<std::pair<QString, TKValue>> mEntries;
  QHash<QString, qsizetype> mIndex;
};

class TKInlineDictionary : public TKDictionary {
 public:
  bool IsInline() const override { return true; }
};

}  // namespace TOMLDeck
