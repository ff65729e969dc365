/*
 * Writes a TKValue out as text and implements the keyed table. A table keeps its entries in a
 * vector in insertion order, plus a hash from key to position in that vector, so Lookup finds an
 * entry by hash while Keys walks the vector. Insert writes both, and stored positions stay right
 * because entries are neither moved nor removed.
 */
#include "toml/TKValue.h"

#include <cmath>

namespace TOMLDeck {

std::optional<QString> TKValue::AsText() const {
  switch (GetKind()) {
    case Kind::String:
      return String();
    case Kind::Integer:
      return QString::number(Integer());
    case Kind::Float: {
      const double d = Float();
      if (std::isnan(d)) return QStringLiteral("nan");
      if (std::isinf(d)) return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
      // Seventeen significant digits are enough to read the same double back; 0.1 comes out as
      // 0.10000000000000001.
      return QString::number(d, 'g', 17);
    }
    case Kind::Boolean:
      return Boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::LocalTime:
      return LocalTime().ToString();
    case Kind::DateTime: {
      const TKDateTime& d = DateTime();
      QString text = QStringLiteral("%1-%2-%3T%4:%5:%6")
                         .arg(d.Year(), 4, 10, QLatin1Char('0'))
                         .arg(d.Month(), 2, 10, QLatin1Char('0'))
                         .arg(d.Day(), 2, 10, QLatin1Char('0'))
                         .arg(d.Hour(), 2, 10, QLatin1Char('0'))
                         .arg(d.Minute(), 2, 10, QLatin1Char('0'))
                         .arg(d.Second(), 2, 10, QLatin1Char('0'));
      if (d.Nanosecond() > 0) {
        // Padding to nine digits keeps the place value before the zeros are cut: 50000000 ns
        // becomes "050000000", then ".05".
        QString digits = QStringLiteral("%1").arg(d.Nanosecond(), 9, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        text += QLatin1Char('.') + digits;
      }
      if (d.OffsetSeconds()) {
        const int off = *d.OffsetSeconds();
        if (off == 0) {
          text += QLatin1Char('Z');
        } else {
          // Split the absolute value, so that the sign is written once: -19800 gives 5 and 30,
          // hence "-05:30".
          const int a = off < 0 ? -off : off;
          text += QStringLiteral("%1%2:%3")
                      .arg(off < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                      .arg(a / 3600, 2, 10, QLatin1Char('0'))
                      .arg((a % 3600) / 60, 2, 10, QLatin1Char('0'));
        }
      }
      return text;
    }
    default:
      return std::nullopt;
  }
}

// The pointer leads into the entry vector, so an Insert that adds a key can invalidate it.
const TKValue* TKDictionary::Lookup(const QString& key) const {
  auto it = mIndex.constFind(key);
  if (it == mIndex.constEnd()) return nullptr;
  return &mEntries[static_cast<size_t>(it.value())].second;
}

TKValue TKDictionary::Value(const QString& key, const TKValue& fallback) const {
  const TKValue* v = Lookup(key);
  return v ? *v : fallback;
}

void TKDictionary::Insert(const QString& key, const TKValue& value) {
  auto it = mIndex.constFind(key);
  if (it != mIndex.constEnd()) {
    mEntries[static_cast<size_t>(it.value())].second = value;
    return;
  }
  // The size before the append is the new entry's position, so this line must come first.
  mIndex.insert(key, static_cast<qsizetype>(mEntries.size()));
  mEntries.emplace_back(key, value);
}

QStringList TKDictionary::Keys() const {
  QStringList keys;
  keys.reserve(Count());
  for (const auto& e : mEntries) keys.append(e.first);
  return keys;
}

}  // namespace TOMLDeck
