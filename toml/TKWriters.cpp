/*
 * Formats single TOML assignments for the theme writers. Text values pass through BasicString for
 * quoting and escaping, while booleans and colours are formatted directly because their output
 * needs no escapes.
 */
#include "toml/TOMLDeck.h"

namespace TOMLDeck {

QString BasicString(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out.append(QLatin1Char('"'));
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '"':
        out.append(QStringLiteral("\\\""));
        break;
      case '\\':
        out.append(QStringLiteral("\\\\"));
        break;
      case '\b':
        out.append(QStringLiteral("\\b"));
        break;
      case '\t':
        out.append(QStringLiteral("\\t"));
        break;
      case '\n':
        out.append(QStringLiteral("\\n"));
        break;
      case '\f':
        out.append(QStringLiteral("\\f"));
        break;
      case '\r':
        out.append(QStringLiteral("\\r"));
        break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
          out.append(QStringLiteral("\\u") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
        else
          out.append(c);
    }
  }
  out.append(QLatin1Char('"'));
  return out;
}

QString KeyValueBoolean(const QString& key, bool value) {
  return key + QStringLiteral(" = ") + (value ? QStringLiteral("true") : QStringLiteral("false"));
}

QString KeyValue(const QString& key, TKColor value) {
  // Zero padding keeps a leading transparency of 00: 0x00FF8000 gives "&h00FF8000". The prefix is
  // added outside toUpper, so its h stays lower case.
  return key + QStringLiteral(" = \"&h") + QStringLiteral("%1").arg(value.value, 8, 16, QLatin1Char('0')).toUpper() +
         QLatin1Char('"');
}

QString KeyValue(const QString& key, const QString& value) { return key + QStringLiteral(" = ") + BasicString(value); }

}  // namespace TOMLDeck
