#pragma once

// Glyphs of short pieces of text, shaped once per font and surface and kept:
// a long text is drawn a bounded piece at a time, so no run (marks on one
// base, joined emoji, a line of NUL pictures) is ever shaped whole, and a
// repaint of the same text (a caret blink, a scroll back) draws the glyphs
// kept from the last paint instead of shaping again.
//
// Contract:
// - A piece is shaped with the characters given before and after it as
//   context (what joins, kerns or takes its script from across its ends is
//   shaped as in the whole text); only the piece's own glyphs are kept, at
//   positions from the piece's left edge and the baseline.
// - A piece that repeats one character that is shaped alone (a NUL picture,
//   a CJK ideograph, an emoji) is made from that character's one glyph,
//   resolved in the fonts once per font and character: drawing it asks the
//   font system nothing per character, whatever fallback fonts were loaded
//   before.
// - At most kMostKept pieces are kept per font (a few screens of emoji
//   sequences, each a piece of its own); past that all are made again on
//   demand. Callers draw on one thread at a time (a lock guards the table).
//
//   auto pieces = ShapedPieces::For(font, painter.device());
//   auto piece = pieces->Shape(before, text, after);
//   ShapedPieces::Draw(painter, *piece, {x, baseline});

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <memory>
#include <mutex>
#include <vector>

class QPainter;
class QPaintDevice;

namespace DerizeVizo {

class ShapedPieces {
 public:
  static constexpr qsizetype kMostKept = 16384;

  struct Piece {
    QList<QGlyphRun> runs;  // x from the piece's left edge, y from the baseline
    double advance = 0;     // how far the pen moves past the piece
  };

  // The table for font on device's kind of surface, shared by every caller.
  static std::shared_ptr<ShapedPieces> For(const QFont& font, const QPaintDevice* device);

  explicit ShapedPieces(const QFont& font) : mFont(font) {}
  ShapedPieces(const ShapedPieces&) = delete;
  ShapedPieces& operator=(const ShapedPieces&) = delete;

  // The glyphs of `text` shaped after `before` and ahead of `after`; the
  // same object for the same three texts while it is kept.
  std::shared_ptr<const Piece> Shape(QStringView before, QStringView text, QStringView after);
  // Emoji sequences one after another, each the piece Shape(before, text,
  // {}) gives: those not kept are shaped together, one text for all, as a
  // sequence takes nothing from its neighbours (an emoji font kerns
  // nothing and joins only inside a sequence) and the toolkit's cost is
  // mostly its own for every text it is asked to shape.
  std::vector<std::shared_ptr<const Piece>> ShapeSequences(QStringView before, const std::vector<QString>& texts);

  static void Draw(QPainter& painter, const Piece& piece, QPointF leftBaseline);

 private:
  // One character's glyph, to be repeated: none when it is not drawn as one
  // glyph of one font at one advance.
  struct Repeatable {
    bool usable = false;
    QGlyphRun run;  // one glyph
    double advance = 0;
  };
  // (In an item of the anchor's script: 0 for none.)
  const Repeatable& RepeatableOf(char32_t c, char32_t anchor);
  Piece Shaped(const QString& text, qsizetype from, qsizetype length) const;
  class OneLine;
  // The piece of [from, from + length) of a text laid out on one line.
  static Piece PieceOf(const OneLine& laid, const QString& text, qsizetype from, qsizetype length);
  static QString KeyOf(QStringView before, QStringView text, QStringView after);
  Piece Repeated(const Repeatable& one, qsizetype count) const;

  std::mutex mLock;
  QFont mFont;
  QHash<QString, std::shared_ptr<const Piece>> mPieces;
  QHash<quint64, Repeatable> mRepeatables;
};

}  // namespace DerizeVizo
