#include "tools/escaping/HtmlEntities.h"

#include "tools/escaping/HtmlEntityTable.inc"
#include "base/UnicodeUtil.h"

#include <QHash>
#include <QList>

namespace HtmlEntities {

namespace {

struct Table {
  QHash<QString, qint64> byName;
  QHash<qint64, QString> byCode;
};

const Table& TheTable() {
  // Built on first use; a function-local static is initialised once even
  // when two threads ask at the same time.
  static const Table table = [] {
    Table t;
    const QString source = QString::fromLatin1(kHtmlEntityTable);
    for (const QString& pair : source.split(QLatin1Char(';'))) {
      const qsizetype colon = pair.indexOf(QLatin1Char(':'));
      const QString name = pair.left(colon);
      const qint64 code = pair.mid(colon + 1).toLongLong();
      t.byName.insert(name, code);
      if (!t.byCode.contains(code)) t.byCode.insert(code, name);
    }
    return t;
  }();
  return table;
}

constexpr qint64 kWindow = 12;

bool IsDecimalDigit(qint64 c) { return c >= '0' && c <= '9'; }

bool IsAsciiAlnum(qint64 c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsHexDigit(qint64 c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The code point the reference body points[from, to) stands for, or -1.
qint64 EntityValue(const QList<qint64>& points, qsizetype from, qsizetype to) {
  if (from >= to) return -1;
  if (points[from] == '#') {
    qsizetype k = from + 1;
    const bool hex = k < to && (points[k] == 'x' || points[k] == 'X');
    if (hex) ++k;
    if (k >= to) return -1;
    qint64 value = 0;
    for (; k < to; ++k) {
      const qint64 c = points[k];
      if (hex ? !IsHexDigit(c) : !IsDecimalDigit(c)) return -1;
      const qint64 digit = IsDecimalDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * (hex ? 16 : 10) + digit;
      // Past the largest code point nothing can bring it back; stop before
      // the number could overflow.
      if (value > 0x10FFFF) return -1;
    }
    if (value < 1 || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
  }
  QByteArray bytes;
  for (qsizetype k = from; k < to; ++k) UnicodeUtil::AppendUtf8(bytes, points[k]);
  const QString name = QString::fromUtf8(bytes);
  const Table& table = TheTable();
  const auto found = table.byName.constFind(name);
  if (found != table.byName.constEnd()) return found.value();
  if (name.compare(QLatin1String("apos"), Qt::CaseInsensitive) == 0) return '\'';
  return -1;
}

// One pass over the code points; `changed` is set when a reference was
// replaced. With `stopAtFirst` it returns as soon as one is found.
QByteArray DecodePoints(const QList<qint64>& points, bool* changed, bool stopAtFirst) {
  QByteArray out;
  out.reserve(points.size());
  const qsizetype n = points.size();
  qsizetype i = 0;
  while (i < n) {
    if (points[i] != '&') {
      UnicodeUtil::AppendUtf8(out, points[i]);
      ++i;
      continue;
    }
    qsizetype semicolon = -1;
    for (qsizetype j = i + 1; j < n && j <= i + kWindow; ++j) {
      if (points[j] == ';') {
        semicolon = j;
        break;
      }
    }
    const qint64 value = semicolon < 0 ? -1 : EntityValue(points, i + 1, semicolon);
    if (value >= 0) {
      UnicodeUtil::AppendUtf8(out, value);
      if (changed != nullptr) *changed = true;
      if (stopAtFirst) return out;
      i = semicolon + 1;
    } else {
      out.append('&');
      ++i;
    }
  }
  return out;
}

}  // namespace

void Load() { TheTable(); }

QByteArray Encode(QByteArrayView utf8, qint64 style) {
  const Table& table = TheTable();
  QByteArray out;
  out.reserve(utf8.size() + utf8.size() / 8);
  qsizetype i = 0;
  while (i < utf8.size()) {
    const qint64 c = UnicodeUtil::NextCodePoint(utf8, i);
    switch (c) {
      case '&':
        out.append("&amp;");
        continue;
      case '<':
        out.append("&lt;");
        continue;
      case '>':
        out.append("&gt;");
        continue;
      case '"':
        out.append("&quot;");
        continue;
      case '\'':
        out.append("&#39;");
        continue;
      default:
        break;
    }
    if (c < 128 || style == 0) {
      UnicodeUtil::AppendUtf8(out, c);
      continue;
    }
    const auto named = style == 1 ? table.byCode.constFind(c) : table.byCode.constEnd();
    if (named != table.byCode.constEnd()) {
      out.append('&').append(named.value().toLatin1()).append(';');
    } else if (style == 3) {
      out.append("&#x").append(QByteArray::number(c, 16).toUpper()).append(';');
    } else {
      out.append("&#").append(QByteArray::number(c)).append(';');
    }
  }
  return out;
}

QString Encode(const QString& text, qint64 style) {
  return QString::fromUtf8(Encode(QByteArrayView(text.toUtf8()), style));
}

QByteArray Decode(QByteArrayView utf8) { return DecodePoints(UnicodeUtil::CodePoints(utf8), nullptr, false); }

QString Decode(const QString& text) { return QString::fromUtf8(Decode(QByteArrayView(text.toUtf8()))); }

QString DecodeEntity(const QString& body) {
  const QList<qint64> points = UnicodeUtil::CodePoints(body);
  const qint64 value = EntityValue(points, 0, points.size());
  if (value < 0) return QString();
  QByteArray bytes;
  UnicodeUtil::AppendUtf8(bytes, value);
  return QString::fromUtf8(bytes);
}

bool LooksEncoded(const QString& text) {
  if (!text.contains(QLatin1Char('&')) || !text.contains(QLatin1Char(';'))) return false;
  // Each "&" in turn, up to the first one that starts a reference that
  // decodes: the text is never decoded whole. A reference's body (a name of
  // the table, "#" digits or "#x" hex digits) is ASCII letters, digits and
  // "#", so the look stops at the first other character: prose full of "&"
  // costs a few comparisons per "&".
  QList<qint64> body;
  const qsizetype n = text.size();
  for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
    for (qsizetype j = at + 1; j < n && j - at <= kWindow; ++j) {
      const char16_t c = text[j].unicode();
      if (c == u';') {
        if (j == at + 1) break;
        body.clear();
        for (qsizetype k = at + 1; k < j; ++k) body.append(text[k].unicode());
        if (EntityValue(body, 0, body.size()) >= 0) return true;
        break;
      }
      if (!IsAsciiAlnum(c) && c != u'#') break;
    }
  }
  return false;
}

QString EntityFor(qint64 codePoint) { return TheTable().byCode.value(codePoint); }

}  // namespace HtmlEntities
