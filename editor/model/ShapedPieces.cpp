#include "editor/model/ShapedPieces.h"
#include "editor/model/PerFont.h"
#include "editor/model/Utf32.h"

#include "editor/model/GlyphWidths.h"
#include "editor/model/OneLineLayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace DerizeVizo {

namespace {

using Utf32::AppendCodePoint;

// Tables kept for the whole process; past this many (sizes zoomed through)
// they are all made again on demand.

}  // namespace

// The text laid out on one line that does not wrap, as drawing a string does.
class ShapedPieces::OneLine {
 public:
  QTextLayout layout;
  QTextLine line;
  OneLine(const QString& text, const QFont& font) : layout(text, font), line(LayOutOnOneLine(layout)) {}
};

namespace {

// The single code point text is made of, or 0 when it holds more than one.
char32_t OnlyCharacter(QStringView text) {
  if (text.isEmpty()) return 0;
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  const bool pair = n >= 2 && QChar::isHighSurrogate(p[0]) && QChar::isLowSurrogate(p[1]);
  const qsizetype step = pair ? 2 : 1;
  if (n % step != 0) return 0;
  for (qsizetype i = step; i < n; i += step)
    if (p[i] != p[0] || (pair && p[i + 1] != p[1])) return 0;
  return pair ? QChar::surrogateToUcs4(p[0], p[1]) : char32_t(p[0]);
}

// The character whose script a character without one of its own takes in
// this context (the toolkit's items: the script before it, else the one
// after it at a text's start); 0 when the context has none.
char32_t ScriptAnchor(QStringView before, QStringView after) {
  char32_t found = 0;
  const auto own = [](char32_t c) { return QChar::script(c) > QChar::Script_Common; };
  for (const char32_t c : before.toUcs4())
    if (own(c)) found = c;
  if (found != 0) return found;
  for (const char32_t c : after.toUcs4())
    if (own(c)) return c;
  return 0;
}

// Whether text is one or more emoji sequences: pictographs and what joins them.
bool EmojiSequence(QStringView text) {
  const QList<uint> all = text.toUcs4();
  if (all.isEmpty() || !GlyphWidths::Pictograph(all.front())) return false;
  return std::all_of(all.begin(), all.end(),
                     [](uint c) { return GlyphWidths::Pictograph(c) || GlyphWidths::EmojiJoiner(c); });
}

}  // namespace

std::shared_ptr<ShapedPieces> ShapedPieces::For(const QFont& font, const QPaintDevice* device) {
  return PerFont<ShapedPieces>(font, device, [](const QFont& font, const QPaintDevice* device) {
    return std::make_shared<ShapedPieces>(device ? QFont(font, device) : font);
  });
}

QString ShapedPieces::KeyOf(QStringView before, QStringView text, QStringView after) {
  QString key;
  key.reserve(2 + before.size() + text.size() + after.size());
  key += QChar(char16_t(before.size()));
  key += QChar(char16_t(after.size()));
  key += before;
  key += text;
  key += after;
  return key;
}

std::shared_ptr<const ShapedPieces::Piece> ShapedPieces::Shape(QStringView before, QStringView text,
                                                               QStringView after) {
  const QString key = KeyOf(before, text, after);
  const std::lock_guard<std::mutex> guard(mLock);
  if (auto found = mPieces.constFind(key); found != mPieces.constEnd()) return *found;
  Piece piece;
  const char32_t only = OnlyCharacter(text);
  const Repeatable* one = only != 0 && text.size() > 2 ? &RepeatableOf(only, ScriptAnchor(before, after)) : nullptr;
  if (one && one->usable) {
    piece = Repeated(*one, text.size() / (only > 0xFFFF ? 2 : 1));
  } else {
    piece = Shaped(key.mid(2), before.size(), text.size());
  }
  if (mPieces.size() >= kMostKept) mPieces.clear();
  auto kept = std::make_shared<const Piece>(std::move(piece));
  mPieces.insert(key, kept);
  return kept;
}

std::vector<std::shared_ptr<const ShapedPieces::Piece>> ShapedPieces::ShapeSequences(
    QStringView before, const std::vector<QString>& texts) {
  std::vector<std::shared_ptr<const Piece>> out(texts.size());
  std::vector<QString> keys(texts.size());
  const std::lock_guard<std::mutex> guard(mLock);
  QString all = before.toString();
  std::vector<std::pair<size_t, qsizetype>> missing;  // a text not kept, and where it starts in `all`
  for (size_t i = 0; i < texts.size(); ++i) {
    keys[i] = KeyOf(before, texts[i], {});
    if (auto found = mPieces.constFind(keys[i]); found != mPieces.constEnd()) {
      out[i] = *found;
    } else {
      missing.emplace_back(i, all.size());
      all += texts[i];
    }
  }
  if (missing.empty()) return out;
  const OneLine laid(all, mFont);
  if (mPieces.size() + static_cast<qsizetype>(missing.size()) >= kMostKept) mPieces.clear();
  for (const auto& [i, at] : missing) {
    out[i] = std::make_shared<const Piece>(PieceOf(laid, all, at, texts[i].size()));
    mPieces.insert(keys[i], out[i]);
  }
  return out;
}

ShapedPieces::Piece ShapedPieces::Shaped(const QString& text, qsizetype from, qsizetype length) const {
  return PieceOf(OneLine(text, mFont), text, from, length);
}

ShapedPieces::Piece ShapedPieces::PieceOf(const OneLine& laid, const QString& text, qsizetype from, qsizetype length) {
  const auto start = static_cast<int>(from), end = static_cast<int>(from + length);
  // The piece takes the room between its clusters' outermost edges: a
  // cluster spans from its leading edge to its trailing one, whichever way
  // its run goes (right to left the leading edge is the right one). The
  // trailing edge the toolkit gives is that of the cluster's first glyph
  // only, short of a cluster of several glyphs (a joined family drawn as
  // boxes, one per pictograph); such a cluster ends where the next one
  // begins when both go the same way, so the leading edge of the cluster
  // after the piece (in its context) bounds the piece too.
  const auto edges = [&](int p) {
    return std::pair{laid.line.cursorToX(p, QTextLine::Leading), laid.line.cursorToX(p, QTextLine::Trailing)};
  };
  const auto direction = [](std::pair<double, double> e) { return (e.second > e.first) - (e.second < e.first); };
  double left = laid.line.cursorToX(start, QTextLine::Leading), right = left;
  const auto take = [&](double x) {
    left = std::min(left, x);
    right = std::max(right, x);
  };
  std::pair<double, double> last{left, left};
  for (int p = start; p < end;) {
    const int q = std::clamp(laid.layout.nextCursorPosition(p), p + 1, end);
    last = edges(p);
    take(last.first);
    take(last.second);
    p = q;
  }
  if (end > start && end < text.size()) {
    const auto next = edges(end);
    if (direction(last) != 0 && direction(next) == direction(last)) take(next.first);
  }
  // An emoji sequence drawn with nothing after it (the next sequence is a
  // piece of its own) reaches the end of the text, left to right as emoji
  // go: a sequence no font has one glyph for is a cluster of several.
  if (end > start && end == text.size() && EmojiSequence(QStringView(text).mid(start)))
    take(laid.line.cursorToX(end, QTextLine::Leading));
  // (Shaped with others after it, the next one's leading edge bounds it.)
  Piece piece;
  piece.advance = right - left;
  const QPointF origin(left, laid.line.ascent());
  for (QGlyphRun run : laid.layout.glyphRuns(start, end - start)) {
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p -= origin;
    run.setPositions(positions);
    piece.runs.push_back(run);
  }
  return piece;
}

const ShapedPieces::Repeatable& ShapedPieces::RepeatableOf(char32_t c, char32_t anchor) {
  const quint64 key = (quint64(anchor) << 32) | c;
  if (auto found = mRepeatables.constFind(key); found != mRepeatables.constEnd()) return *found;
  Repeatable one;
  // Only a character shaped alone keeps one glyph and one advance however
  // often it repeats; two of them, after the character whose script picks
  // their fonts, show whether the font adjusts the pair.
  if (GlyphWidths::ShapingOf(c) == GlyphWidths::Shaping::Alone) {
    QString text;
    if (anchor != 0) AppendCodePoint(text, anchor);
    const auto from = static_cast<int>(text.size());
    AppendCodePoint(text, c);
    const auto middle = static_cast<int>(text.size());
    AppendCodePoint(text, c);
    const OneLine laid(text, mFont);
    const QList<QGlyphRun> runs = laid.layout.glyphRuns(from, static_cast<int>(text.size()) - from);
    const double start = laid.line.cursorToX(from);
    const double advance = laid.line.cursorToX(middle) - start;
    if (runs.size() == 1 && runs[0].glyphIndexes().size() == 2 && runs[0].rawFont().isValid()) {
      const QList<quint32> glyphs = runs[0].glyphIndexes();
      const QList<QPointF> positions = runs[0].positions();
      const double step = positions[1].x() - positions[0].x();
      if (glyphs[0] == glyphs[1] && step == advance && positions[0].x() == start &&
          laid.line.cursorToX(static_cast<int>(text.size())) - start == 2 * advance) {
        one.usable = true;
        one.advance = advance;
        one.run = runs[0];
        one.run.setGlyphIndexes({glyphs[0]});
        one.run.setPositions({QPointF(0, positions[0].y() - laid.line.ascent())});
      }
    }
  }
  return *mRepeatables.insert(key, one);
}

ShapedPieces::Piece ShapedPieces::Repeated(const Repeatable& one, qsizetype count) const {
  Piece piece;
  QGlyphRun run = one.run;
  const quint32 glyph = one.run.glyphIndexes().front();
  const double y = one.run.positions().front().y();
  QList<quint32> glyphs(count, glyph);
  QList<QPointF> positions;
  positions.reserve(count);
  // (Each position as a whole string's pen would reach it: i advances.)
  for (qsizetype i = 0; i < count; ++i) positions.push_back(QPointF(one.advance * static_cast<double>(i), y));
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  piece.runs.push_back(run);
  piece.advance = one.advance * static_cast<double>(count);
  return piece;
}

void ShapedPieces::Draw(QPainter& painter, const Piece& piece, QPointF leftBaseline) {
  for (const QGlyphRun& run : piece.runs) painter.drawGlyphRun(leftBaseline, run);
}

}  // namespace DerizeVizo
