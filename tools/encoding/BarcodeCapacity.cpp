#include "tools/encoding/BarcodeCapacity.h"

#include "base/NumberFormat.h"
#include "tools/encoding/BarcodeCodec.h"

namespace BarcodeCapacity {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The characters of a QR Code's alphanumeric mode.
bool IsAlphanumeric(char16_t c) {
  if (IsDigit(c) || (c >= u'A' && c <= u'Z')) return true;
  switch (c) {
    case u' ':
    case u'$':
    case u'%':
    case u'*':
    case u'+':
    case u'-':
    case u'.':
    case u'/':
    case u':':
      return true;
    default:
      return false;
  }
}

QString Count(qint64 n) { return NumberFormat::Format(n, QStringLiteral("#,0")); }

}  // namespace

std::optional<QString> Excess(const QString& value, int type) {
  if (type == BarcodeCodec::Code128) {
    // Characters beyond ASCII are refused by the writer whatever the length:
    // a shorter text would not help.
    for (QChar c : value)
      if (c.unicode() > 127) return std::nullopt;
    if (value.size() <= kCode128Characters) return std::nullopt;
    return QStringLiteral("it is %1 characters long, and a Code 128 barcode holds at most %2.")
        .arg(Count(value.size()), Count(kCode128Characters));
  }
  bool digits = true;
  bool alphanumeric = true;
  for (QChar c : value) {
    const char16_t unit = c.unicode();
    digits = digits && IsDigit(unit);
    alphanumeric = alphanumeric && IsAlphanumeric(unit);
    if (!alphanumeric) break;
  }
  if (digits) {
    if (value.size() <= kQRDigits) return std::nullopt;
    return QStringLiteral("it is %1 digits long, and a QR Code holds at most %2.")
        .arg(Count(value.size()), Count(kQRDigits));
  }
  if (alphanumeric) {
    if (value.size() <= kQRAlphanumeric) return std::nullopt;
    return QStringLiteral(
               "it is %1 characters long, and a QR Code of capital letters, digits, spaces and $%*+-./: "
               "holds at most %2.")
        .arg(Count(value.size()), Count(kQRAlphanumeric));
  }
  // The bytes the writer is given.
  const qsizetype bytes = value.toUtf8().size();
  if (bytes <= kQRBytes) return std::nullopt;
  return QStringLiteral("it is %1 bytes long, and a QR Code holds at most %2.").arg(Count(bytes), Count(kQRBytes));
}

}  // namespace BarcodeCapacity
