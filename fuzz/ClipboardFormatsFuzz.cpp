// The Clipboard Inspector's readings of whatever a clipboard holds. The hex
// dump has one 73-character row for every 16 of the first 4,096 bytes, each
// naming its offset, then one row counting the rest. The text facts count
// what the text holds: its UTF-8 bytes and its lines, with the same line
// ending kinds LineEndings names. The extra type names are the non-empty
// pieces between ";". The signature names the text by its UTF-8 length and
// digest (read in pieces when long), and the probed types present.
//
// Input: the bytes, read also as UTF-8 and as UTF-16 units (lone surrogates
// included); about one input in 1024 is made longer than the dump shows,
// and its text long enough to be digested in pieces (rarely, as that costs
// a hundred short inputs).

#include "base/NumberFormat.h"
#include "fuzz/FuzzCheck.h"
#include "tools/system/ClipboardFormats.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QMimeData>

#include <cstring>

namespace {

void CheckHexDump(const QByteArray& bytes) {
  const QStringList rows = ClipboardFormats::HexDump(bytes).split(QLatin1Char('\n'));
  const qsizetype shown = std::min<qsizetype>(bytes.size(), 4096);
  const qsizetype dumpRows = (shown + 15) / 16;
  const bool more = bytes.size() > 4096;
  if (bytes.isEmpty()) {
    FUZZ_CHECK_EQUAL(rows, QStringList{QString()});
    return;
  }
  FUZZ_CHECK_EQUAL(rows.size(), dumpRows + (more ? 1 : 0));
  for (qsizetype r = 0; r < dumpRows; ++r) {
    FUZZ_CHECK_EQUAL(rows[r].size(), 73 - std::max<qsizetype>(0, (r + 1) * 16 - shown));
    FUZZ_CHECK_EQUAL(rows[r].left(6), QStringLiteral("%1").arg(r * 16, 6, 16, QLatin1Char('0')).toUpper());
    const auto first = static_cast<unsigned char>(bytes[r * 16]);
    FUZZ_CHECK_EQUAL(rows[r].mid(8, 2), QString::number(first, 16).rightJustified(2, QLatin1Char('0')).toUpper());
  }
  if (more) FUZZ_CHECK(rows.last().endsWith(QStringLiteral(" more bytes not shown")));
}

void CheckText(const QString& text) {
  QString marked = text;
  const qsizetype crlf = marked.count(QStringLiteral("\r\n"));
  marked.replace(QStringLiteral("\r\n"), QStringLiteral("\1"));
  const qsizetype cr = marked.count(QLatin1Char('\r'));
  const qsizetype lf = marked.count(QLatin1Char('\n'));
  QStringList kinds;
  if (lf > 0) kinds << QStringLiteral("LF");
  if (crlf > 0) kinds << QStringLiteral("CRLF");
  if (cr > 0) kinds << QStringLiteral("CR");
  const QString endings = kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(" + "));
  FUZZ_CHECK_EQUAL(ClipboardFormats::LineEndings(text), endings);

  const qint64 lines = crlf + cr + lf + 1;
  const QString facts = ClipboardFormats::TextFacts(text);
  const QString expected = QStringLiteral(" characters, ") +
                           NumberFormat::Format(qint64(text.toUtf8().size()), QStringLiteral("#,0")) +
                           QStringLiteral(" bytes, ") + NumberFormat::Format(lines, QStringLiteral("#,0")) +
                           (lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines")) +
                           QStringLiteral(". Line endings: ") + endings + QLatin1Char('.');
  FUZZ_CHECK(facts.contains(expected));
  FUZZ_CHECK_EQUAL(facts.contains(QStringLiteral(" Contains tabs.")), text.contains(QLatin1Char('\t')));

  QStringList pieces;
  for (const QString& piece : text.split(QLatin1Char(';')))
    if (!piece.isEmpty()) pieces << piece;
  FUZZ_CHECK_EQUAL(ClipboardFormats::SplitExtras(text), pieces);
}

void CheckSignature(const QString& text, const QByteArray& bytes) {
  const QStringList probes =
      ClipboardFormats::Probes(ClipboardFormats::SplitExtras(QString::fromLatin1(bytes.left(40))));
  QMimeData mime;
  mime.setText(text);
  mime.setData(QStringLiteral("application/octet-stream"), bytes);
  const QByteArray utf8 = text.toUtf8();
  const QString digest = QLatin1Char('T') + QString::number(utf8.size()) + QLatin1Char(':') +
                         QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Md5).toHex());
  const QStringList parts = ClipboardFormats::Signature(&mime, probes).split(QLatin1Char('|'));
  FUZZ_CHECK_EQUAL(parts.first(), digest);
  for (const QString& part : parts.mid(1)) FUZZ_CHECK(probes.contains(part) && mime.hasFormat(part));
  for (const ClipboardFormats::Row& row : ClipboardFormats::Rows(&mime, probes)) FUZZ_CHECK(!row.format.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  QString units(qsizetype(size / 2), Qt::Uninitialized);
  std::memcpy(units.data(), data, size / 2 * 2);
  const QString text = QString::fromUtf8(bytes);

  CheckHexDump(bytes);
  const bool lengthen = size > 1 && FuzzRarely(data, size, 1024);
  if (lengthen) CheckHexDump(bytes.repeated(4096 / qsizetype(size) + 1));
  for (const QString& each : {text, units}) CheckText(each);
  QString digested = units;
  if (lengthen) digested = units.repeated((1 << 16) / units.size() + 1);
  CheckSignature(digested, bytes);
  return 0;
}
