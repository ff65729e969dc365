#include "tools/encoding/BarcodeCapacity.h"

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

}  // namespace

bool Exceeds(const QString& value, int type) {
  if (type == BarcodeCodec::Code128) {
    // Characters beyond ASCII are refused by the writer whatever the length:
    // a shorter text would not help.
    for (QChar c : value)
      if (c.unicode() > 127) return false;
    return value.size() > kCode128Characters;
  }
  bool digits = true;
  bool alphanumeric = true;
  for (QChar c : value) {
    const char16_t unit = c.unicode();
    digits = digits && IsDigit(unit);
    alphanumeric = alphanumeric && IsAlphanumeric(unit);
    if (!alphanumeric) break;
  }
  if (digits) return value.size() > kQRDigits;
  if (alphanumeric) return value.size() > kQRAlphanumeric;
  // The bytes the writer is given; no text of more characters than that
  // has fewer bytes.
  if (value.size() > kQRBytes) return true;
  return value.toUtf8().size() > kQRBytes;
}

}  // namespace BarcodeCapacity
