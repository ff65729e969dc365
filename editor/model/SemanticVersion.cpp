/*
 * Parses, compares and prints three-part version numbers. Text is split at the dots and every part
 * is checked before the setters store any. Output is rebuilt from the stored numbers, so "+1.02.3"
 * prints as "1.2.3".
 */
#include "editor/model/SemanticVersion.h"

#include "editor/model/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace DerizeVizo {
namespace {

const QString kFormat = QStringLiteral("The string should be in the form: \"MAJOR.MINOR.PATCH\"");

// Plain digits, or a sign and digits; nothing else reads as a number.
bool ReadsAsNumber(const QString& part, qint64& value) {
  if (part.isEmpty()) return false;
  qsizetype i = (part[0] == QLatin1Char('-') || part[0] == QLatin1Char('+')) ? 1 : 0;
  if (i >= part.size()) return false;
  for (qsizetype j = i; j < part.size(); ++j)
    if (part[j] < QLatin1Char('0') || part[j] > QLatin1Char('9')) return false;
  bool ok = false;
  // Digits alone can still overflow: 9223372036854775808 is one past the qint64 range, so ok turns
  // false.
  value = part.toLongLong(&ok);
  return ok;
}

}  // namespace

// The setters turn negatives into 0, so (1, -2, 3) gives 1.0.3, where the text "1.-2.3" throws.
SemanticVersion::SemanticVersion(qint64 major, qint64 minor, qint64 patch) {
  SetMajor(major);
  SetMinor(minor);
  SetPatch(patch);
}

SemanticVersion::SemanticVersion(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 3) throw InvalidArgumentException(kFormat);
  qint64 values[3];
  for (int i = 0; i < 3; ++i) {
    // The first bad part picks the message: "1.-2.x" fails as negative before x is read.
    if (!ReadsAsNumber(parts[i], values[i])) throw InvalidArgumentException(kFormat);
    if (values[i] < 0) throw InvalidArgumentException(QStringLiteral("Components must be >= 0"));
  }
  SetMajor(values[0]);
  SetMinor(values[1]);
  SetPatch(values[2]);
}

int SemanticVersion::Compare(const SemanticVersion* other) const {
  if (!other) return 1;
  if (other == this) return 0;
  auto cmp = [](qint64 a, qint64 b) { return a > b ? 1 : (a < b ? -1 : 0); };
  // The first number that differs decides: 1.10.0 is above 1.9.5.
  if (int c = cmp(mMajor, other->mMajor)) return c;
  if (int c = cmp(mMinor, other->mMinor)) return c;
  return cmp(mPatch, other->mPatch);
}

void SemanticVersion::Convert(const QString& text) {
  try {
    // Parsed into a temporary, so a failure leaves this version unchanged.
    const SemanticVersion v(text);
    *this = v;
  } catch (const std::exception&) {
    throw InvalidArgumentException(QStringLiteral("The passed string is not in the format: \"MAJOR.MINOR.PATCH\""));
  }
}

QString SemanticVersion::ToString() const {
  return QString::number(mMajor) + QLatin1Char('.') + QString::number(mMinor) + QLatin1Char('.') +
         QString::number(mPatch);
}

QString SemanticVersion::ToJSON() const {
  // The JSON writer's form of one string value.
  const QByteArray array = QJsonDocument(QJsonArray{ToString()}).toJson(QJsonDocument::Compact);
  // Cuts the array's brackets but keeps the quotes: ["1.2.3"] becomes "1.2.3".
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace DerizeVizo
