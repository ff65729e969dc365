/*
 * Turns a feed document into a release record and puts version texts in order. ParseRelease checks
 * the JSON member by member, passing single values through ToText, and gives up with null at the
 * first one it cannot turn into text, so a caller never sees a half-filled record. CompareVersions
 * works on lists of numbers that VersionParts and LeadingNumber make from the texts. Nothing is
 * kept between calls.
 */
#include "app/update/UpdateKit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// A member value as text: null counts as empty, numbers and booleans are
// written out, an empty object counts as empty; anything else is refused.
std::optional<QString> ToText(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return QString();
    case QJsonValue::Bool:
      return QString(value.toBool() ? "true" : "false");
    case QJsonValue::Double: {
      const double number = value.toDouble();
      // The bound lies just below 2^53, up to which a double holds every whole number exactly, so
      // 2 is written "2" with no fraction or exponent. Other numbers get 17 significant digits,
      // enough to read the same double back.
      if (std::trunc(number) == number && std::fabs(number) < 9.0e15) return QString::number(qint64(number));
      return QString::number(number, 'g', 17);
    }
    case QJsonValue::Object:
      if (value.toObject().isEmpty()) return QString();
      return std::nullopt;
    case QJsonValue::Array:
      return std::nullopt;
  }
  return std::nullopt;
}

// The value of the decimal number `part` begins with (optional sign, then
// digits), held at the 64-bit limits; 0 when it begins with none.
qint64 LeadingNumber(const QString& part) {
  qsizetype i = 0;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  qint64 value = 0;
  bool saturated = false;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
    const int digit = part[i].unicode() - '0';
    // Tests before multiplying, since signed overflow is undefined. After 922337203685477580 a
    // digit 7 still fits and gives the largest qint64, while a digit 8 lowers the bound to
    // 922337203685477579 and saturates. From then on the value stays frozen while the remaining
    // digits are passed over.
    if (value > (std::numeric_limits<qint64>::max() - digit) / 10) saturated = true;
    if (!saturated) value = value * 10 + digit;
  }
  if (saturated) return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
  return negative ? -value : value;
}

// "v1.10.0-beta" gives 1, 10, 0, as reading each part stops at its first non-digit. An empty text
// still gives one part, 0, because split returns a single empty string.
QList<qint64> VersionParts(const QString& version) {
  QString text = version.trimmed();
  text.remove(QChar('v'), Qt::CaseInsensitive);
  QList<qint64> parts;
  for (const QString& part : text.split('.')) parts << LeadingNumber(part);
  return parts;
}

}  // namespace

namespace UpdateKit {

QString Release::DownloadURL(const QString& platform) const {
  const auto entry = Downloads.constFind(platform.toLower());
  return entry != Downloads.cend() ? *entry : PageURL;
}

std::shared_ptr<const Release> ParseRelease(const QByteArray& text) {
  QJsonObject object;
  if (!text.trimmed().isEmpty()) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return nullptr;
    object = document.object();
  }
  if (!object.contains("version")) return nullptr;

  auto release = std::make_shared<Release>();
  const std::optional<QString> version = ToText(object.value("version"));
  if (!version) return nullptr;
  release->Version = version->trimmed();
  // A null version ends here too, since ToText makes it empty text.
  if (release->Version.isEmpty()) return nullptr;

  // Member pointers let one loop fill the three plain text fields. An absent member leaves its
  // field empty, but one that ToText refuses rejects the whole document.
  const std::pair<const char*, QString Release::*> plain[] = {
      {"product", &Release::Product}, {"released", &Release::ReleaseDate}, {"url", &Release::PageURL}};
  for (const auto& [member, field] : plain) {
    if (!object.contains(member)) continue;
    const std::optional<QString> value = ToText(object.value(member));
    if (!value) return nullptr;
    (*release).*field = *value;
  }

  if (object.contains("notes")) {
    const QJsonValue notes = object.value("notes");
    // Notes may be one text or an array of lines: ["a", 2] becomes "a", a line break and "2".
    if (notes.isArray()) {
      QStringList lines;
      for (const QJsonValue& entry : notes.toArray()) {
        const std::optional<QString> line = ToText(entry);
        if (!line) return nullptr;
        lines << *line;
      }
      release->Notes = lines.join('\n');
    } else {
      const std::optional<QString> value = ToText(notes);
      if (!value) return nullptr;
      release->Notes = *value;
    }
  }

  if (object.contains("downloads")) {
    const QJsonValue downloads = object.value("downloads");
    // An empty array is the empty object of some feed writers.
    const bool none = downloads.isArray() && downloads.toArray().isEmpty();
    // Null is refused here, unlike for the plain members. An empty array passes, and toObject then
    // yields an empty object, so the loop below adds nothing.
    if (!none && !downloads.isObject()) return nullptr;
    const QJsonObject entries = downloads.toObject();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
      const std::optional<QString> address = ToText(entry.value());
      if (!address) return nullptr;
      // DownloadURL folds its argument the same way, so the two must stay in step. Of keys that
      // differ only in case, the last one visited wins.
      release->Downloads.insert(entry.key().toLower(), *address);
    }
  }
  return release;
}

int CompareVersions(const QString& a, const QString& b) {
  const QList<qint64> left = VersionParts(a);
  const QList<qint64> right = VersionParts(b);
  const qsizetype count = std::max(left.size(), right.size());
  for (qsizetype i = 0; i < count; ++i) {
    // Padding with 0 makes "1.1" equal to "1.1.0". Parts compare as numbers, so "1.2" is older
    // than "1.10", although it sorts later as text.
    const qint64 x = left.value(i, 0);
    const qint64 y = right.value(i, 0);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

QString CurrentPlatform() { return QStringLiteral("linux"); }

}  // namespace UpdateKit
