#pragma once

// The TOML reader and the one-line writers the editor's themes use.
//
// ParseTOML reads a TOML 1.0 document into its root table (see TKValue.h).
// Every fault in the text raises TKException with one sentence that names the
// row and, where known, the byte column. Integers that do not fit in 64 bits
// and date or time fields out of range are faults like any other.
//
// The KeyValue writers return "key = value" with no line end; the key is
// written as given (callers pass bare keys).

#include "toml/TKException.h"
#include "toml/TKValue.h"

#include <QByteArray>
#include <QString>

#include <type_traits>

namespace TOMLDeck {

TKDictionaryPtr ParseTOML(const QString& text);
// The bytes are taken as UTF-8; invalid UTF-8 fails with "Invalid UTF-8".
TKDictionaryPtr ParseTOML(const QByteArray& utf8);

// A colour value for the writer: &hAARRGGBB, transparency first.
struct TKColor {
  quint32 value = 0;
};

QString KeyValueBoolean(const QString& key, bool value);
// Only a real bool reaches this overload (a string literal would otherwise
// convert to bool before it converts to QString).
template <typename B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
QString KeyValue(const QString& key, B value) {
  return KeyValueBoolean(key, value);
}
// The colour as "&h" and eight upper-case hexadecimal digits, quoted.
QString KeyValue(const QString& key, TKColor value);
// The text as a TOML basic string: quotes, backslashes and control
// characters escaped, so the reader reads back the same text.
QString KeyValue(const QString& key, const QString& value);

// The text as a quoted TOML basic string.
QString BasicString(const QString& text);

}  // namespace TOMLDeck
