#pragma once

#include <QString>
#include <QtGlobal>

// An opaque colour of three 8-bit channels. The colour tools never produce
// or keep transparency, so there is no alpha here.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;

  bool operator==(const Rgb&) const = default;
};

// Hexadecimal colour text, shared by the three colour tools: read from three
// or six hexadecimal digits in either case, with or without one leading "#"
// and white space around them; written as "#" and six upper-case digits.
namespace HexColor {

// True when `text` is hex colour text; `color` is written only then.
bool Parse(const QString& text, Rgb* color);

// `value` (0 to 255) as at least two upper-case hexadecimal digits.
QString Byte(qint64 value);

// "#" and the three channels' bytes, e.g. "#2E7DD2".
QString Of(const Rgb& color);

}  // namespace HexColor
