#pragma once

// The drawing surface the editor's lines measure and paint themselves on:
// a QPainter plus the state the lines set and read (font name and size,
// bold, italic, underline, drawing colour) and the surface's size. Positions
// are points; the y given to DrawText is the baseline.
//
// The font name is kept as set ("Menlo", "System"); the font actually used
// is the one the application maps that name to (Fonts::Resolved).
// Widths of printable ASCII in a fixed-pitch font are computed from one
// advance, so a very long line is not shaped glyph by glyph to be measured;
// any other text is measured from the widths its characters have alone in
// the fonts they are drawn in, kept once per font (GlyphWidths), and only
// the runs that need it are shaped.

#include "editor/model/Colors.h"
#include "editor/model/GlyphWidths.h"
#include "editor/model/ShapedPieces.h"
#include "editor/model/TextSegment.h"
#include "editor/model/TextSpans.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <optional>
#include <algorithm>
#include <span>
#include <vector>

namespace DerizeVizo {

class Graphics {
 public:
  Graphics(QPainter& painter, double width, double height);

  const QString& FontName() const { return mFontName; }
  // The font name as runs remember it.
  const DerizeVizo::FontName& FontKey() const { return mFontKey; }
  void SetFontName(const QString& name);
  float FontSize() const { return mFontSize; }
  void SetFontSize(float size);
  bool Bold() const { return mBold; }
  void SetBold(bool value) { mBold = value; }
  bool Italic() const { return mItalic; }
  void SetItalic(bool value) { mItalic = value; }
  bool Underline() const { return mUnderline; }
  void SetUnderline(bool value) { mUnderline = value; }
  void SetFont(const QString& name, float size, bool bold, bool italic, bool underline);
  Color DrawingColor() const { return mColor; }
  void SetDrawingColor(Color color) { mColor = color; }
  // While text is drawn over a selection: the colour a run of text is drawn
  // in instead of its own, so that it stands out from the fill (see
  // SelectionColors). Outside a selection each run keeps its own colour.
  void SetSelectionFill(std::optional<Color> fill, Color text = kBlack) {
    mSelectionFill = fill;
    mSelectionText = text;
    mLastInk.reset();
  }
  Color TextInk(Color ink) const;

  double TextWidth(const QString& text);
  // The width of characters as the editor's store holds them (two pieces,
  // as either side of its gap), measured as TextWidth of the same text but,
  // for plain ASCII in a fixed-pitch font, without making a string of it.
  // `nulShown`: a character of code 1 is measured as the picture shown for it.
  double TextWidth(const TextSpans& spans, bool nulShown = false);
  double TextWidth(std::u32string_view first, std::u32string_view second, bool nulShown = false);
  // How far the first `count` characters reach where the whole is drawn
  // (a caret's place): their own width, but for characters the font
  // adjusts in context (kerning, ligatures), adjusted by those after them.
  double PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown = false);
  // The same for a long text whose places to start measuring over are kept
  // (see GlyphWidths::Restarts).
  double TextWidth(const TextSpans& spans, bool nulShown, GlyphWidths::Restarts& restarts);
  double PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown, GlyphWidths::Restarts& restarts);
  // TextWidth of a text that ends within `limit` points; for one that
  // reaches past it, a width past it, found without measuring the rest
  // (for a text drawn up to a view's edge).
  double WidthWithin(const TextSpans& spans, double limit, bool nulShown = false);
  // How many characters from the first end within x points: the index of
  // the first that ends past x (spans.size() when none does), from the
  // widths characters have alone.
  qint64 IndexAt(const TextSpans& spans, double x, bool nulShown = false);
  // What TextWidth gives for each printable ASCII character (0x20 to 0x7E)
  // in the present style, a count of them being that many times as wide;
  // -1 when the font does not measure fixed pitch.
  double AsciiAdvance() { return CurrentStyle().asciiAdvance; }
  // Whether every character is printable ASCII (0x20 to 0x7E), so that the
  // part is its count of advances wide.
  template <class Char>
  static bool PrintableAscii(std::span<const Char> part) {
    // Printable ASCII is what is left at or below 0x5E once 0x20 is taken
    // away (lower characters wrap round to high values): one running maximum
    // in the characters' own width, which for a narrow store compares a
    // vector of bytes at a time instead of widening each to 32 bits.
    Char highest = 0;
    for (const Char c : part) highest = std::max(highest, static_cast<Char>(c - Char(0x20)));
    return highest <= Char(0x5E);
  }
  // The same for a text, looked at in its cells (a mixed store's too).
  static bool PrintableAscii(const TextSpans& spans) {
    return spans.VisitCells(
        [](const auto& pieces) { return PrintableAscii(pieces.first) && PrintableAscii(pieces.second); });
  }
  double TextHeight();
  double FontAscent();
  double Width() const { return mWidth; }
  double Height() const { return mHeight; }
  void SetSize(double width, double height) {
    mWidth = width;
    mHeight = height;
  }

  void DrawText(const QString& text, double x, double baseline);
  // Draws the characters from x as DrawText draws them as a string, but of
  // a long text only the part that can show between 0 and Width(): a long
  // line is neither copied nor shaped whole to be drawn in part. The text is
  // drawn in pieces of a bounded length cut between clusters, each shaped
  // with its neighbours as context and kept (ShapedPieces), so that drawing
  // the same text again shapes nothing.
  // `nulShown`: a character of code 1 is drawn as its picture (U+2400).
  void DrawVisibleText(const TextSpans& spans, double x, double baseline, bool nulShown = false);
  void FillRectangle(double x, double y, double width, double height);
  void FillRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight);
  void DrawRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight);
  void DrawPicture(const QImage& picture, double x, double y);

  QPainter& Painter() { return mPainter; }
  // The QFont for a font name and style, with the fallbacks described above.
  static QFont MakeFont(const QString& name, float size, bool bold, bool italic, bool underline);

 private:
  struct Style {
    std::optional<QFont> font;
    std::optional<QFontMetricsF> metrics;
    double asciiAdvance = -1;              // one character of a fixed-pitch font; -1 when not fixed pitch
    std::shared_ptr<GlyphWidths> widths;   // shared by every surface of the kind
    std::shared_ptr<ShapedPieces> pieces;  // made when the style first draws
    // Asked for every word painted: the metrics take the font engine's lock
    // each time, so they are read once per style.
    double height = 0;
    double ascent = 0;
  };
  Style& CurrentStyle();
  class PieceWalk;
  // The characters IndexAt last walked to their end, and their width, for
  // TextWidth of the same characters right after (soft wrap asks both of
  // each stretch of a row): they are not walked a second time.
  struct Walked {
    std::shared_ptr<GlyphWidths> widths;  // (held: no other table takes its place)
    bool nulShown = false;
    std::u32string chars;
    double width = 0;
  };
  static constexpr qint64 kMostWalked = 4096;
  bool IsWalked(const Style& s, const TextSpans& spans, bool nulShown) const;
  // What the first `count` characters (fewer than all) measure where they
  // are printable ASCII in a fixed-pitch font and the character after them
  // takes nothing of them; else none.
  std::optional<double> AsciiPrefix(const TextSpans& spans, qint64 count);

  QPainter& mPainter;
  double mWidth;
  double mHeight;
  QString mFontName = QStringLiteral("System");
  DerizeVizo::FontName mFontKey{QStringLiteral("System")};
  float mFontSize = 12;
  bool mBold = false;
  bool mItalic = false;
  bool mUnderline = false;
  Color mColor = kBlack;
  std::optional<Color> mSelectionFill;
  Color mSelectionText = kBlack;
  mutable std::optional<std::pair<Color, Color>> mLastInk;  // the last run's colour and what it became
  std::array<Style, 8> mStyles;                             // by bold, italic, underline; reset when the font changes
  Walked mWalked;
};

}  // namespace DerizeVizo
