#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class QMimeData;

// What the Clipboard Inspector reads from a clipboard and how it writes it
// down: the MIME types it probes, the rows of its format list, the size,
// text-facts and hex-dump texts, and the signature the watch compares.
namespace ClipboardFormats {

// The type probed for plain UTF-8 text; where it is present its bytes are
// taken over the decoded text.
inline const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

// The 28 fixed types probed on every refresh, in order.
const QStringList& FixedTypes();
// The fixed types followed by the user's extra names, repeats kept.
QStringList Probes(const QStringList& extras);
// The extra names stored as one setting text: the non-empty pieces between ";".
QStringList SplitExtras(const QString& stored);

// "0 B", "1023 B", "1.0 KB", "1,024.0 KB", "1.0 MB": powers of 1024.
QString FormatBytes(qint64 count);
// By name alone: whether a type holds a picture or text.
bool LooksLikeImage(const QString& typeName);
bool LooksLikeText(const QString& typeName);

// Rows of 16 bytes, 73 characters each: offset, hex pairs, printable
// characters. At most the first 4,096 bytes, then a row counting the rest.
QString HexDump(const QByteArray& data);
// "13 characters, 13 bytes, 3 lines. Line endings: LF + CRLF." and notes on
// surrounding white space and tabs.
QString TextFacts(const QString& text);
// The ending kinds present, "LF", "CRLF", "CR" in that order, or "none".
QString LineEndings(const QString& text);

// The clipboard's picture, or a null image when it holds none.
QImage PictureOf(const QMimeData* mime);

// The bytes of one type, as the list counts them and the detail shows them.
// Qt's own picture type ("application/x-qt-image") can hold a picture
// rather than bytes: it then counts as the PNG file other programs are
// handed for it.
QByteArray DataOf(const QMimeData* mime, const QString& type);

struct Row {
  QString format;
  QString size;
  QString tag;  // "text", "picture" or "raw:" + type
};
// The list: the text row, the picture row, then one row per probed type the
// clipboard holds, in probe order.
std::vector<Row> Rows(const QMimeData* mime, const QStringList& probes);

// Sums up the clipboard: text length and MD5, picture size, and the probed
// types present, joined by "|"; empty for a clipboard with none of them.
QString Signature(const QMimeData* mime, const QStringList& probes);

}  // namespace ClipboardFormats
