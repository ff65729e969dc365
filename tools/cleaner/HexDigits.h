#pragma once

#include <QChar>
#include <QStringView>

// The hex digits of an escape ("\u0041", "\x41", "%41"), as the decoders of
// the cleaner read them.
namespace HexDigits {

// `count` hex digits at `at` of `text` (before `end`) as one number, or -1
// when fewer stand there or one of them is no hex digit.
inline int Value(QStringView text, qsizetype at, qsizetype end, int count) {
  if (at + count > end) return -1;
  int value = 0;
  for (qsizetype k = at; k < at + count; ++k) {
    const char16_t c = text.at(k).unicode();
    const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10
                      : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                               : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace HexDigits
