/*
 * Builds the identities that address notices and keeps a notice's entries in a short list searched
 * from the front. Keys of the integer types that Normalize lists are widened to qint64 both when
 * added and when looked up, so an entry added under int 2 is found under qint64 2. Values are
 * stored as given and widened only when SameValue compares them.
 */
#include "editor/model/Message.h"

namespace DerizeVizo {

MessageType MessageType::Of(const void* object) {
  MessageType t;
  t.mIsObject = true;
  t.mObject = object;
  return t;
}

// The identity is the bare address, so this equals the type made from the plain pointer;
// mKeepAlive takes no part in comparison.
MessageType MessageType::Of(std::shared_ptr<const void> object) {
  MessageType t;
  t.mIsObject = true;
  t.mObject = object.get();
  t.mKeepAlive = std::move(object);
  return t;
}

MessageType MessageType::Number(qint64 number) {
  MessageType t;
  t.mNumber = number;
  return t;
}

QString MessageType::ToString() const {
  if (!mIsObject) return QString::number(mNumber);
  return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(mObject), 16);
}

namespace {

// Integer keys and values of any width compare by value. (Read straight from
// the variant: the general conversion costs more than the rest of a notice.)
template <class T>
QVariant Widened(const QVariant& v) {
  // Reads the variant's storage as a T, so T must be exactly the stored type; the switch in
  // Normalize pairs each type id with its T.
  return QVariant::fromValue<qint64>(static_cast<qint64>(*static_cast<const T*>(v.constData())));
}

QVariant Normalize(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
      return Widened<int>(v);
    case QMetaType::UInt:
      return Widened<uint>(v);
    case QMetaType::Short:
      return Widened<short>(v);
    case QMetaType::UShort:
      return Widened<ushort>(v);
    case QMetaType::Long:
      return Widened<long>(v);
    case QMetaType::ULong:
      return Widened<ulong>(v);
    case QMetaType::ULongLong:
      // Values above the qint64 maximum wrap round: 2^64 - 1 becomes -1 and compares equal to a
      // signed -1.
      return Widened<qulonglong>(v);
    case QMetaType::Char:
      return Widened<char>(v);
    case QMetaType::SChar:
      return Widened<signed char>(v);
    case QMetaType::UChar:
      return Widened<uchar>(v);
    default:
      return v;
  }
}

}  // namespace

bool Message::SameValue(const QVariant& a, const QVariant& b) { return Normalize(a) == Normalize(b); }

void Message::AddInfo(const QVariant& rawKey, const QVariant& value) {
  QVariant key = Normalize(rawKey);
  if (mInfo.empty()) {
    mInfo.emplace_back(std::move(key), value);
    return;
  }
  for (auto& entry : mInfo) {
    // Keys are nearly always integers: compared as such without the general
    // comparison.
    const bool same =
        entry.first.typeId() == QMetaType::LongLong && key.typeId() == QMetaType::LongLong
            ? *static_cast<const qint64*>(entry.first.constData()) == *static_cast<const qint64*>(key.constData())
            : entry.first == key;
    if (same) {
      // A key is held once: adding 3 with 5 and then 3 with 7 leaves one entry, in its old place,
      // with 7.
      entry.second = value;
      return;
    }
  }
  mInfo.emplace_back(key, value);
}

QVariant Message::Info(const QVariant& rawKey) const {
  const QVariant key = Normalize(rawKey);
  for (const auto& entry : mInfo)
    if (entry.first == key) return entry.second;
  return QVariant();
}

QString Message::ToString() const {
  QString out = QStringLiteral("Type: ") + mType.ToString() + QLatin1Char('\n');
  for (const auto& [key, value] : mInfo)
    out += key.toString() + QStringLiteral(": ") + value.toString() + QLatin1Char('\n');
  return out;
}

}  // namespace DerizeVizo
