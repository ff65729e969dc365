#include "editor/model/Message.h"

namespace DerizeVizo {

MessageType MessageType::Of(const void* object) {
  MessageType t;
  t.mIsObject = true;
  t.mObject = object;
  return t;
}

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

// Integer keys and values of any width compare by value.
QVariant Normalize(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return QVariant::fromValue<qint64>(v.toLongLong());
    default:
      return v;
  }
}

}  // namespace

bool Message::SameValue(const QVariant& a, const QVariant& b) { return Normalize(a) == Normalize(b); }

void Message::AddInfo(const QVariant& rawKey, const QVariant& value) {
  const QVariant key = Normalize(rawKey);
  for (auto& entry : mInfo) {
    if (entry.first == key) {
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
