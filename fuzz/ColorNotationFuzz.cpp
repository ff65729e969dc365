// The colour notations on arbitrary text. A reader that refuses leaves the
// channels alone; one that accepts gives channels 0 to 255. The texts shown
// for an accepted colour read back to it: hex and RGB exactly, HSL and HSV
// within what their whole degrees and percentages can hold.

#include "fuzz/FuzzCheck.h"
#include "tools/colour/ColorNotation.h"
#include "tools/colour/HexColor.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

using Reader = bool (*)(const QString&, qint64&, qint64&, qint64&);

struct Channels {
  qint64 red = -7, green = -7, blue = -7;
};

bool Read(Reader reader, const QString& text, Channels& c) { return reader(text, c.red, c.green, c.blue); }

void CheckShown(const Channels& c) {
  const ColorNotation::Shown shown = ColorNotation::Show(c.red, c.green, c.blue);
  static const QRegularExpression hex(QStringLiteral("^#[0-9A-F]{6}$"));
  FUZZ_CHECK(hex.match(shown.hex).hasMatch());
  FUZZ_CHECK(shown.luminance >= 0 && shown.luminance <= 1);
  for (Reader exact : {&ColorNotation::ParseHex, &ColorNotation::ParseRGB}) {
    Channels back;
    FUZZ_CHECK(Read(exact, exact == &ColorNotation::ParseHex ? shown.hex : shown.rgb, back));
    FUZZ_CHECK(back.red == c.red && back.green == c.green && back.blue == c.blue);
  }
  // Half a degree and half a percent in each of three numbers move a channel
  // by a few steps at most.
  const struct {
    Reader reader;
    QString text;
  } near[] = {{&ColorNotation::ParseHSL, shown.hsl}, {&ColorNotation::ParseHSV, shown.hsv}};
  for (const auto& n : near) {
    Channels back;
    if (!Read(n.reader, n.text, back)) {
      std::fprintf(stderr, "unreadable: %s\n", FuzzShow(n.text).constData());
      FUZZ_CHECK(false);
    }
    const qint64 off =
        std::max({std::abs(back.red - c.red), std::abs(back.green - c.green), std::abs(back.blue - c.blue)});
    if (off > 8)
      std::fprintf(stderr, "%s is %lld steps off\n", FuzzShow(n.text).constData(), static_cast<long long>(off));
    FUZZ_CHECK(off <= 8);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));

  for (double n : ColorNotation::Numbers(text)) FUZZ_CHECK(!std::isnan(n));
  const qint64 score = ColorNotation::Detect(text);
  FUZZ_CHECK(score == 0 || score == 80 || score == 85);

  for (Reader reader :
       {&ColorNotation::ParseHex, &ColorNotation::ParseRGB, &ColorNotation::ParseHSL, &ColorNotation::ParseHSV}) {
    Channels c;
    if (!Read(reader, text, c)) {
      FUZZ_CHECK(c.red == -7 && c.green == -7 && c.blue == -7);
      continue;
    }
    for (qint64 channel : {c.red, c.green, c.blue}) FUZZ_CHECK(channel >= 0 && channel <= 255);
    CheckShown(c);
    const double hue = ColorNotation::HueOf(c.red, c.green, c.blue);
    FUZZ_CHECK(hue >= 0 && hue < 360);
  }

  Rgb color{-1, -1, -1};
  if (HexColor::Parse(text, &color)) {
    Rgb back;
    FUZZ_CHECK(HexColor::Parse(HexColor::Of(color), &back));
    FUZZ_CHECK(back == color);
  } else {
    FUZZ_CHECK(color == (Rgb{-1, -1, -1}));
  }
  return 0;
}
