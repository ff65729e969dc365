#pragma once

// The widths of characters in one font on one kind of surface, each measured
// once for the whole process: text is measured by adding up widths instead
// of being shaped, so a character outside ASCII costs a table look-up, and a
// character the font lacks has its fallback font looked for once, not in
// every stretch of text that holds it.
//
// Contract:
// - Width of a text is what the font's own measure of the whole text gives
//   (QFontMetricsF::horizontalAdvance), for every text whose characters are
//   not shaped in context. NUL and the other control characters are such
//   characters: measured alone, as the font draws them (its box).
// - Characters whose shape or width depends on their neighbours (marks,
//   joiners, variation selectors, format characters, emoji modifiers and
//   flags, right-to-left and complex scripts) are shaped in short runs with
//   the character before them: never a whole long text at once.
// - In a font that is not fixed pitch, the characters the font itself has
//   are kerned with each other: they are shaped in runs too, which the
//   characters of fallback fonts (never kerned with them) cut.
// - A tab advances to the next stop of the font measure's own tab stops.
// - One caller at a time measures with a table (it holds a lock).
//
//   auto widths = GlyphWidths::For(font, painter.device());
//   double w = widths->Width(spans);      // or a QStringView

#include "editor/model/TextSpans.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QPaintDevice;

namespace DerizeVizo {

class GlyphWidths {
 public:
  // The table for font on device's kind of surface, shared by every caller.
  static std::shared_ptr<GlyphWidths> For(const QFont& font, const QPaintDevice* device);

  GlyphWidths(const QFont& font, const QPaintDevice* device);
  GlyphWidths(const GlyphWidths&) = delete;
  GlyphWidths& operator=(const GlyphWidths&) = delete;

  // With nulShown, a character of code 1 is measured as the picture shown
  // for it (U+2400).
  double Width(const TextSpans& spans, bool nulShown = false);
  double Width(QStringView text, bool nulShown = false);
  // The index of the first character that ends past x (spans.size() when
  // none does), from the widths the characters have alone: where to cut a
  // long text that is drawn only in part.
  qint64 IndexAt(const TextSpans& spans, double x, bool nulShown = false);

  // What each printable ASCII character measures in a fixed-pitch font; -1
  // when the font does not measure fixed pitch.
  double AsciiAdvance() const { return mAdvance; }

  // How c is measured, whatever the font: alone, shaped with the character
  // before it (marks, joiners, variation selectors, format characters,
  // emoji modifiers and flags), or in a run of its complex script (right to
  // left, Indic, Thai and the like).
  enum class Shaping { Alone, Joining, Script };
  static Shaping ShapingOf(char32_t c);
  static bool InContext(char32_t c) { return ShapingOf(c) != Shaping::Alone; }

 private:
  // A cell's value: its width, or one of these.
  static constexpr float kUnknown = -1;  // not measured yet
  static constexpr float kShaped = -2;   // shaped in a run
  class Sum;

  // The cell of c, measured if need be (under mLock).
  float Cell(char32_t c);
  float Measure(char32_t c);
  double ShapedWidth(QStringView run);

  std::mutex mLock;
  QFontMetricsF mMetrics;
  QFont mFont;
  std::optional<QRawFont> mRaw;  // the font itself, without fallbacks (made on first use)
  bool mFixedPitch = false;
  double mAdvance = -1;  // printable ASCII's one advance in a fixed-pitch font
  // Cells for the first 256 characters, then pages of 256 made on first use.
  std::array<float, 256> mLow;
  std::vector<std::unique_ptr<std::array<float, 256>>> mPages;
};

}  // namespace DerizeVizo
