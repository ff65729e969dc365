/*
 * Describes what a clipboard's QMimeData holds: a list of formats with sizes, facts about text, a
 * hex dump of raw bytes and a signature for telling one content from another. Probes joins the
 * fixed type names with extra ones, and Rows and Signature ask the mime data for each name in that
 * list, so both should get the same list to agree. PictureOf and DataOf do the reading, and the
 * text helpers measure without building a converted copy. Apart from the fixed list, nothing is
 * kept between calls.
 */
#include "tools/system/ClipboardFormats.h"

#include "base/CodePoints.h"
#include "base/NumberFormat.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QMimeData>
#include <QVariant>

#include <algorithm>

namespace ClipboardFormats {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the raw rows.
const QStringList& FixedTypes() {
  static const QStringList types = {
      QStringLiteral("text/plain;charset=utf-8"),
      QStringLiteral("text/plain;charset=utf-16"),
      QStringLiteral("text/plain"),
      QStringLiteral("UTF8_STRING"),
      QStringLiteral("STRING"),
      QStringLiteral("text/rtf"),
      QStringLiteral("text/richtext"),
      QStringLiteral("text/html"),
      QStringLiteral("application/xml"),
      QStringLiteral("application/json"),
      QStringLiteral("text/csv"),
      QStringLiteral("text/vcard"),
      QStringLiteral("text/x-moz-url"),
      QStringLiteral("text/x-moz-url-desc"),
      QStringLiteral("text/uri-list"),
      QStringLiteral("x-special/gnome-copied-files"),
      QStringLiteral("_NETSCAPE_URL"),
      QStringLiteral("image/png"),
      QStringLiteral("image/tiff"),
      QStringLiteral("image/jpeg"),
      QStringLiteral("image/gif"),
      QStringLiteral("image/bmp"),
      QStringLiteral("application/pdf"),
      QStringLiteral("application/x-qt-image"),
      QStringLiteral("application/x-webarchive"),
      QStringLiteral("application/x-color"),
      QStringLiteral("chromium/x-web-custom-data"),
      QStringLiteral("application/octet-stream"),
  };
  return types;
}

// Duplicates are not removed: an extra that repeats a fixed type is probed twice and gives two
// rows.
QStringList Probes(const QStringList& extras) { return FixedTypes() + extras; }

// Empty pieces are dropped, so "a;;b;" gives a and b, and an empty setting gives no extras.
QStringList SplitExtras(const QString& stored) { return stored.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

// Steps are powers of 1024: 1023 stays in bytes, 1536 is 1.5 KB, and MB starts at 1048576.
QString FormatBytes(qint64 count) {
  if (count < 1024) return QString::number(count) + QStringLiteral(" B");
  if (count < 1048576)
    return NumberFormat::Format(static_cast<double>(count) / 1024.0, QStringLiteral("#,0.0")) + QStringLiteral(" KB");
  return NumberFormat::Format(static_cast<double>(count) / 1048576.0, QStringLiteral("#,0.0")) + QStringLiteral(" MB");
}

namespace {

// The size of the text's UTF-8 form, as QString::toUtf8 writes it (a lone
// surrogate becomes one "?"), without writing it.
qint64 Utf8Length(QStringView text) {
  qint64 bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      bytes += 4;
      ++i;
    } else if (QChar::isSurrogate(c)) {
      bytes += 1;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

// The line ends of a text, read in one pass: CR LF counts as one.
struct LineEnds {
  qint64 count = 0;
  bool lf = false;
  bool crlf = false;
  bool cr = false;
};

// Steps over the LF of a CR LF so that it is not counted again as a bare LF. "a\r\nb\rc\n" gives a
// count of 3 with all three kinds set.
LineEnds ReadLineEnds(QStringView text) {
  LineEnds ends;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      ++ends.count;
      if (i + 1 < text.size() && text[i + 1] == u'\n') {
        ends.crlf = true;
        ++i;
      } else {
        ends.cr = true;
      }
    } else if (c == u'\n') {
      ++ends.count;
      ends.lf = true;
    }
  }
  return ends;
}

QString EndingKinds(const LineEnds& ends) {
  QStringList kinds;
  if (ends.lf) kinds << QStringLiteral("LF");
  if (ends.crlf) kinds << QStringLiteral("CRLF");
  if (ends.cr) kinds << QStringLiteral("CR");
  return kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(" + "));
}

// Finds a hint anywhere in the lowered name, so the hints themselves must be written in lower
// case.
bool ContainsAny(const QString& typeName, std::initializer_list<const char*> hints) {
  const QString lower = typeName.toLower();
  return std::any_of(hints.begin(), hints.end(), [&](const char* hint) { return lower.contains(QLatin1String(hint)); });
}

}  // namespace

// Not exclusive with LooksLikeText: "image/svg+xml" passes both, through "image/" here and "xml"
// there, so the order in which a caller asks matters.
bool LooksLikeImage(const QString& typeName) {
  // "x-qt-image" is Qt's own picture type, which carries no "image/" prefix.
  return ContainsAny(typeName, {"png", "tiff", "jpeg", "jpg", "gif", "image/", "bmp", "jfif", "pict", "x-qt-image"});
}

bool LooksLikeText(const QString& typeName) {
  // "copied-files" is the desktop's list of copied file names.
  return ContainsAny(typeName, {"text", "rtf", "html", "xml", "url", "uri", "json", "csv", "plain", "string", "vcard",
                                "filename", "copied-files"});
}

// Shows at most the first 4096 bytes, 256 rows of 16, which bounds the text for large data; a last
// line tells how many bytes were left out.
QString HexDump(const QByteArray& data) {
  const qsizetype total = data.size();
  const qsizetype n = std::min<qsizetype>(total, 4096);
  static const char kDigits[] = "0123456789ABCDEF";
  QStringList rows;
  for (qsizetype o = 0; o < n; o += 16) {
    QString hex;
    QString chars;
    for (qsizetype i = 0; i < 16; ++i) {
      if (o + i < n) {
        // Plain char may be signed, and a byte from 0x80 up would then give a negative index into
        // kDigits.
        const auto b = static_cast<unsigned char>(data[o + i]);
        hex += QLatin1Char(kDigits[b >> 4]);
        hex += QLatin1Char(kDigits[b & 15]);
        hex += QLatin1Char(' ');
        chars += (b >= 32 && b <= 126) ? QLatin1Char(static_cast<char>(b)) : QLatin1Char('.');
      } else {
        // Three blanks take the place of a missing byte, so the characters of a short last row
        // stay in their column.
        hex += QStringLiteral("   ");
      }
    }
    rows << QStringLiteral("%1").arg(o, 6, 16, QLatin1Char('0')).toUpper() + QStringLiteral("  ") + hex +
                QLatin1Char(' ') + chars;
  }
  if (n < total)
    rows << QStringLiteral("... ") + NumberFormat::Format(static_cast<qint64>(total - n), QStringLiteral("#,0")) +
                QStringLiteral(" more bytes not shown");
  return rows.join(QLatin1Char('\n'));
}

QString LineEndings(const QString& text) { return EndingKinds(ReadLineEnds(text)); }

// Every fact in a pass or two over the text and no copy of it: the
// clipboard may hold tens of megabytes.
QString TextFacts(const QString& text) {
  const qint64 characters = CodePoints::Count(text);
  const qint64 bytes = Utf8Length(text);
  const LineEnds ends = ReadLineEnds(text);
  // Counts line ends plus one, so empty text is one line and "a\n" is two.
  const qint64 lines = ends.count + 1;
  QString facts = NumberFormat::Format(characters, QStringLiteral("#,0")) + QStringLiteral(" characters, ") +
                  NumberFormat::Format(bytes, QStringLiteral("#,0")) + QStringLiteral(" bytes, ") +
                  NumberFormat::Format(lines, QStringLiteral("#,0")) +
                  (lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines")) +
                  QStringLiteral(". Line endings: ") + EndingKinds(ends) + QLatin1Char('.');
  // The check for empty text must come first, since front() and back() need at least one
  // character.
  if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
    facts += QStringLiteral(" Has leading or trailing whitespace.");
  if (text.contains(QLatin1Char('\t'))) facts += QStringLiteral(" Contains tabs.");
  return facts;
}

// Gives a null image for a null pointer, for data without a picture and for image data that does
// not convert, so callers need one isNull test.
QImage PictureOf(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasImage()) return {};
  return qvariant_cast<QImage>(mime->imageData());
}

// Returns the bytes stored under a type. Qt's picture type can be present without bytes of its
// own; the picture is then encoded as PNG so that there is something to measure or dump. Unlike
// PictureOf, this needs a mime that is not null.
QByteArray DataOf(const QMimeData* mime, const QString& type) {
  QByteArray data = mime->data(type);
  if (!data.isEmpty() || type != QLatin1String("application/x-qt-image")) return data;
  const QImage picture = PictureOf(mime);
  if (picture.isNull()) return data;
  // The buffer writes straight into data, which is empty at this point because a non-empty result
  // has already been returned.
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return data;
}

// Puts the text and picture rows before the raw formats, in probe order. The third string is a key
// saying what a row stands for: "text", "picture", or "raw:" followed by the type name.
std::vector<Row> Rows(const QMimeData* mime, const QStringList& probes) {
  std::vector<Row> rows;
  if (mime == nullptr) return rows;
  if (mime->hasText())
    rows.push_back({QStringLiteral("Text (plain)"), FormatBytes(Utf8Length(mime->text())), QStringLiteral("text")});
  const QImage picture = PictureOf(mime);
  if (!picture.isNull()) {
    rows.push_back({QStringLiteral("Picture (") + QString::number(picture.width()) + QStringLiteral(" x ") +
                        QString::number(picture.height()) + QLatin1Char(')'),
                    QString(), QStringLiteral("picture")});
  }
  for (const QString& type : probes) {
    if (!mime->hasFormat(type)) continue;
    // Measured through DataOf, so a picture without bytes of its own shows the size of its PNG
    // form.
    rows.push_back({type, FormatBytes(DataOf(mime, type).size()), QStringLiteral("raw:") + type});
  }
  return rows;
}

// Joins parts with "|": T with the UTF-8 length and MD5 of the text, P with the picture's width
// and height, then the names of the formats present. Raw formats count by name alone, so their
// data is not fetched here. A null mime gives an empty string.
QString Signature(const QMimeData* mime, const QStringList& probes) {
  if (mime == nullptr) return {};
  QStringList parts;
  if (mime->hasText()) {
    // The UTF-8 form is digested a piece at a time rather than made whole;
    // a piece never ends between the two halves of a surrogate pair.
    const QString text = mime->text();
    QCryptographicHash md5(QCryptographicHash::Md5);
    constexpr qsizetype kPiece = 1 << 16;
    for (qsizetype at = 0; at < text.size();) {
      qsizetype end = std::min(text.size(), at + kPiece);
      // If the cut falls between two halves of a pair, the piece takes one unit more. Split apart,
      // each half would be encoded as "?" and the digest would differ from that of the whole text.
      if (end < text.size() && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate()) ++end;
      md5.addData(QStringView(text).sliced(at, end - at).toUtf8());
      at = end;
    }
    parts << QLatin1Char('T') + QString::number(Utf8Length(text)) + QLatin1Char(':') +
                 QString::fromLatin1(md5.result().toHex());
  }
  const QImage picture = PictureOf(mime);
  if (!picture.isNull())
    parts << QLatin1Char('P') + QString::number(picture.width()) + QLatin1Char('x') + QString::number(picture.height());
  for (const QString& type : probes) {
    if (mime->hasFormat(type)) parts << type;
  }
  return parts.join(QLatin1Char('|'));
}

}  // namespace ClipboardFormats
