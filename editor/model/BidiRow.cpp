#include "editor/model/BidiRow.h"

#include "editor/model/Graphics.h"
#include "editor/model/PerFont.h"
#include "editor/model/Utf32.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace DerizeVizo {

namespace {
// What a piece's context is drawn in: fully transparent.
constexpr Color kUnseen = 0xFF000000u;

// Whether the piece is of an override's content, its characters forced to
// a direction (whose shaping can differ from their words' measure), from
// one end to the other at the content's own level.
bool Overridden(const BidiPiece& piece) {
  return piece.InRun() &&
         std::any_of(piece.openers.begin(), piece.openers.end(), [](char32_t c) { return c == 0x202D || c == 0x202E; });
}
}  // namespace

// One piece laid out on one line, as a string drawn reads: left to right,
// never wrapped.
class BidiRow::Laid {
 public:
  Laid(const QString& text, std::vector<int> units, const QFont& font, const QList<QTextLayout::FormatRange>& formats,
       double tabWidth)
      : mLayout(text, font), mUnits(std::move(units)) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    mLayout.setFormats(formats);
    // A tab is as wide as its spaces wherever it stands (nothing is ordered
    // across a tab): laid out first next to nothing (the toolkit's
    // narrowest stop), then to a stop that far past where the text before
    // it ends, the tabs before it counted so. (Each stop waits for a character the
    // text does not hold: the toolkit then places a tab at it at once,
    // where a plain left stop would have it measure all the text after.)
    const bool tabs = text.contains(QLatin1Char('\t'));
    if (tabs) option.setTabStopDistance(1.0 / 64);
    mLayout.setTextOption(option);
    LayOut();
    if (!tabs) return;
    char16_t absent = 0xFFFF;
    while (text.contains(QChar(absent))) --absent;
    // (What the narrowest stops added is taken off again.)
    QList<QTextOption::Tab> stops;
    double narrow = 0;
    for (qsizetype u = 0; u < text.size(); ++u) {
      if (text[u] != QLatin1Char('\t')) continue;
      const double start = mLine.cursorToX(static_cast<int>(u));
      const double end = u + 1 < text.size() ? mLine.cursorToX(static_cast<int>(u + 1)) : start;
      narrow += end - start;
      stops.push_back(QTextOption::Tab(end - narrow + static_cast<double>(stops.size() + 1) * tabWidth,
                                       QTextOption::DelimiterTab, QChar(absent)));
    }
    option.setTabStopDistance(QTextOption().tabStopDistance());
    option.setTabs(stops);
    mLayout.setTextOption(option);
    LayOut();
  }

  qint64 Count() const { return static_cast<qint64>(mUnits.size()) - 1; }
  double X(qint64 k) const { return mLine.cursorToX(mUnits[static_cast<size_t>(k)]); }
  // The character at a place between UTF-16 units.
  qint64 CharOf(int unit) const {
    return static_cast<qint64>(std::lower_bound(mUnits.begin(), mUnits.end(), unit) - mUnits.begin());
  }
  qint64 PlaceAt(double x) const { return CharOf(mLine.xToCursor(x)); }
  double Ascent() const { return mLine.ascent(); }

  // Draws the laid-out text (its context is transparent) with its left
  // edge at origin's x and its top at origin's y.
  void Draw(QPainter& painter, const QPointF& origin) const { mLayout.draw(&painter, origin); }

  // How wide characters [from, to) are drawn, where they stand together
  // in one direction (whichever): from the edges of their first and last
  // clusters. (The caret place after an opening character can stand at
  // either end of what follows it, so the edges are read off the glyphs.)
  double Across(qint64 from, qint64 to) const {
    if (from >= to) return 0;
    const int start = mUnits[static_cast<size_t>(from)], end = mUnits[static_cast<size_t>(to)];
    const auto first = ClusterExtent(start, std::clamp(mLayout.nextCursorPosition(start), start + 1, end));
    const auto last = ClusterExtent(std::clamp(mLayout.previousCursorPosition(end), start, end - 1), end);
    return std::max(first.second, last.second) - std::min(first.first, last.first);
  }

  // The leading edge of the first character laid out (its right edge when
  // it reads right to left): the toolkit puts the caret place right after
  // the opening characters laid out before it where they stand instead.
  double FirstLeading() const {
    const int start = mUnits.front(), end = mUnits.back();
    if (start >= end) return X(0);
    const int next = std::clamp(mLayout.nextCursorPosition(start), start + 1, end);
    const auto [lo, hi] = ClusterExtent(start, next);
    return mLine.cursorToX(next) <= lo + 0.01 ? hi : lo;
  }

  // Where character k is drawn: its cluster's left and right edges.
  std::pair<double, double> Extent(qint64 k) {
    if (mExtents.empty()) MakeExtents();
    return mExtents[static_cast<size_t>(k)];
  }

 private:
  void LayOut() {
    mLayout.beginLayout();
    mLine = mLayout.createLine();
    mLayout.endLayout();
  }

  void MakeExtents() {
    mExtents.assign(static_cast<size_t>(Count()), {0.0, 0.0});
    const int units = mUnits.back();
    for (int u = 0; u < units;) {
      const int next = std::clamp(mLayout.nextCursorPosition(u), u + 1, units);
      const std::pair<double, double> extent = ClusterExtent(u, next);
      for (qint64 k = CharOf(u); k < Count() && mUnits[static_cast<size_t>(k)] < next; ++k)
        mExtents[static_cast<size_t>(k)] = extent;
      u = next;
    }
  }

  // The left and right edges of the glyphs of UTF-16 units [u, next) that
  // take room (else where the first is, or the caret place).
  std::pair<double, double> ClusterExtent(int u, int next) const {
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    double first = std::numeric_limits<double>::max();
    for (const QGlyphRun& run : mLayout.glyphRuns(u, next - u)) {
      const QList<QPointF> positions = run.positions();
      const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
      for (qsizetype i = 0; i < positions.size(); ++i) {
        first = std::min(first, positions[i].x());
        const double advance = i < advances.size() ? advances[i].x() : 0;
        if (advance <= 0) continue;
        lo = std::min(lo, positions[i].x());
        hi = std::max(hi, positions[i].x() + advance);
      }
    }
    if (lo > hi) lo = hi = first == std::numeric_limits<double>::max() ? X(CharOf(u)) : first;
    return {lo, hi};
  }

  QTextLayout mLayout;
  QTextLine mLine;
  std::vector<int> mUnits;  // where each character begins, and the end
  std::vector<std::pair<double, double>> mExtents;
};

// The pieces laid out in one font on one kind of surface, by their text
// and styles.
class BidiRow::Layouts {
 public:
  explicit Layouts(const QFont& font) : mFont(font) {}
  const QFont& Font() const { return mFont; }

  std::shared_ptr<Laid> Find(const QString& key) {
    const std::lock_guard<std::mutex> guard(mLock);
    auto found = mKept.constFind(key);
    return found == mKept.constEnd() ? nullptr : *found;
  }
  void Keep(const QString& key, std::shared_ptr<Laid> laid) {
    const std::lock_guard<std::mutex> guard(mLock);
    if (mKept.size() >= kMostKept) mKept.clear();
    mKept.insert(key, std::move(laid));
  }

 private:
  std::mutex mLock;
  QFont mFont;
  QHash<QString, std::shared_ptr<Laid>> mKept;
};

BidiRow::BidiRow(Graphics& g, Text text) : mG(g), mText(std::move(text)) {
  mOverrides = std::any_of(mText.pieces->begin(), mText.pieces->end(), Overridden);
  const QFont font = Graphics::MakeFont(g.FontName(), g.FontSize(), false, false, false);
  const QPaintDevice* device = g.Painter().device();
  mLayouts = PerFont<Layouts>(font, device, [](const QFont& font, const QPaintDevice* device) {
    return std::make_shared<Layouts>(device ? QFont(font, device) : font);
  });
}

BidiRow::~BidiRow() = default;

double BidiRow::Width(qint64 count) {
  if (!mOverrides || count <= 0) return Measured(count);
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  const auto before = std::upper_bound(pieces.begin(), pieces.end(), count,
                                       [](qint64 at, const BidiPiece& piece) { return at < piece.to; });
  return Measured(count) + Forced(static_cast<size_t>(before - pieces.begin()));
}

double BidiRow::Forced(size_t count) {
  while (mForced.size() <= count) {
    const size_t index = mForced.size() - 1;
    const BidiPiece& piece = (*mText.pieces)[index];
    double more = 0;
    if (Overridden(piece)) {
      const Laid& laid = LaidOut(index);
      more = laid.Across(piece.from - piece.layoutFrom, piece.to - piece.layoutFrom) -
             (Measured(piece.to) - Measured(piece.from));
    }
    mForced.push_back(mForced.back() + more);
  }
  return mForced[count];
}

double BidiRow::Measured(qint64 count) {
  if (count <= 0) return 0;
  auto found = mWidths.find(count);
  if (found == mWidths.end()) found = mWidths.emplace(count, mText.width(count)).first;
  return found->second;
}

size_t BidiRow::PieceAt(qint64 p) const {
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  const auto after = std::upper_bound(pieces.begin(), pieces.end(), p,
                                      [](qint64 at, const BidiPiece& piece) { return at < piece.from; });
  return static_cast<size_t>(std::max<std::ptrdiff_t>(after - pieces.begin() - 1, 0));
}

BidiRow::Laid& BidiRow::LaidOut(size_t index) {
  if (auto found = mLaid.find(index); found != mLaid.end()) return *found->second;
  const BidiPiece& piece = (*mText.pieces)[index];
  QString text;
  for (const char32_t c : piece.openers) Utf32::AppendCodePoint(text, c);
  std::vector<int> units;
  units.reserve(static_cast<size_t>(piece.layoutTo - piece.layoutFrom) + 1);
  bool tabs = false;
  mText.chars.Mid(piece.layoutFrom, piece.layoutTo - piece.layoutFrom).Visit([&](const auto& pieces) {
    const auto add = [&](char32_t c) {
      units.push_back(static_cast<int>(text.size()));
      // (The toolkit would end the line at a line separator; the form feed
      // is measured and drawn alike.)
      if (c == 0x2028) c = 0x0C;
      if (c == 1) c = 0x2400;
      tabs = tabs || c == U'\t';
      Utf32::AppendCodePoint(text, c);
    };
    for (const auto c : pieces.first) add(char32_t(c));
    for (const auto c : pieces.second) add(char32_t(c));
  });
  units.push_back(static_cast<int>(text.size()));
  // The last piece of an embedding's content ends before the embedding does:
  // a mark of its direction after it (drawn as nothing) keeps its last
  // blanks and signs from reading as the line's end, at the row's level.
  if (!piece.openers.empty() && piece.InRun() && piece.layoutTo == piece.runTo) text += QChar(0x200F);
  // Every style is a format of the layout, colours too: the toolkit shapes
  // the text apart where any format changes (an Arabic word coloured in two
  // parts is not joined across), so the layout is the row's as drawn. The
  // context is laid out in its own styles but drawn in no colour.
  QList<QTextLayout::FormatRange> formats;
  QString key = text;
  key += QChar(0);
  struct Format {
    qint64 from, to;
    int flags;
    Color color;
  };
  std::vector<Format> merged;
  const auto add = [&](qint64 from, qint64 to, int flags, Color color) {
    if (from >= to) return;
    if (!merged.empty() && merged.back().to == from && merged.back().flags == flags && merged.back().color == color)
      merged.back().to = to;
    else
      merged.push_back({from, to, flags, color});
  };
  for (const Style& style : mText.styles(piece.layoutFrom, piece.layoutTo)) {
    const qint64 from = std::max(style.from, piece.layoutFrom), to = std::min(style.to, piece.layoutTo);
    const int flags = (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.underline ? 4 : 0);
    const Color ink = mG.TextInk(style.color);
    add(from, std::min(to, piece.from), flags, kUnseen);
    add(std::max(from, piece.from), std::min(to, piece.to), flags, ink);
    add(std::max(from, piece.to), to, flags, kUnseen);
  }
  for (const Format& f : merged) {
    QTextLayout::FormatRange range;
    range.start = units[static_cast<size_t>(f.from - piece.layoutFrom)];
    range.length = units[static_cast<size_t>(f.to - piece.layoutFrom)] - range.start;
    if (f.flags & 1) range.format.setFontWeight(QFont::Bold);
    if (f.flags & 2) range.format.setFontItalic(true);
    if (f.flags & 4) range.format.setFontUnderline(true);
    range.format.setForeground(ToQColor(f.color));
    formats.push_back(range);
    for (const quint32 v : {quint32(range.start), quint32(range.length), quint32(f.flags), quint32(f.color)}) {
      key += QChar(char16_t(v & 0xFFFF));
      key += QChar(char16_t(v >> 16));
    }
  }
  if (tabs) key += QString::number(mText.tabWidth, 'g', 17);
  std::shared_ptr<Laid> laid = mLayouts->Find(key);
  if (!laid) {
    laid = std::make_shared<Laid>(text, std::move(units), mLayouts->Font(), formats, mText.tabWidth);
    mLayouts->Keep(key, laid);
  }
  return *mLaid.emplace(index, std::move(laid)).first->second;
}

double BidiRow::Left(const BidiPiece& piece) {
  if (piece.InRun()) return Width(piece.runFrom) + Width(piece.runTo) - Width(piece.to);
  return Width(piece.from);
}

double BidiRow::Shift(size_t index) {
  const BidiPiece& piece = (*mText.pieces)[index];
  Laid& laid = LaidOut(index);
  const double left = Left(piece);
  if (piece.InRun()) {
    // Pinned where a place of the piece's layout is where it is in the
    // whole run: the leading edge of the letter after the piece (its left
    // end), else that of its own first letter (its right end).
    // (An embedding's content is always pinned at its left end: its first
    // letter's leading edge is where the opening character stands.)
    if (piece.layoutTo > piece.to || !piece.openers.empty()) return left - laid.X(piece.to - piece.layoutFrom);
    return left + (Width(piece.to) - Width(piece.from)) - laid.X(piece.from - piece.layoutFrom);
  }
  // (Text after a run, laid out after the letter it takes its script from,
  // or after a tab: pinned where the text before it ends.)
  if (piece.layoutFrom < piece.from) return left - laid.X(piece.from - piece.layoutFrom);
  return left;
}

double BidiRow::CaretX(qint64 p) {
  const qint64 n = Size();
  p = std::clamp<qint64>(p, 0, n);
  if (n == 0) return 0;
  const size_t index = PieceAt(p);
  const BidiPiece& piece = (*mText.pieces)[index];
  // A right-to-left run after text of the row's own direction: the caret
  // before its first letter stands where that text ends.
  // (So does one after the opening of an embedding, override or isolate.)
  if (piece.InRun() && p == piece.runFrom && p > 0) {
    const QChar::Direction d = QChar::direction(mText.chars[p]);
    if (d == QChar::DirR || d == QChar::DirAL || !piece.openers.empty()) return Width(p);
  }
  // (The first character of a piece laid out after embeddings opened before
  // it, which the row does not hold: its caret where the letter begins.)
  if (p == piece.layoutFrom && p < n && !piece.openers.empty() && !piece.InRun())
    return Shift(index) + LaidOut(index).FirstLeading();
  return Shift(index) + LaidOut(index).X(p - piece.layoutFrom);
}

std::vector<size_t> BidiRow::PiecesWithin(double left, double right) {
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  // Blocks stand left to right in the order of their characters.
  const auto firstFrom = [&](size_t lo, size_t hi, auto&& before) {
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (before(pieces[mid]))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  };
  std::vector<size_t> within;
  for (size_t i = firstFrom(0, pieces.size(), [&](const BidiPiece& p) { return BlockEnd(p) < left; });
       i < pieces.size() && BlockStart(pieces[i]) <= right;) {
    const BidiPiece& piece = pieces[i];
    if (!piece.InRun()) {
      within.push_back(i++);
      continue;
    }
    // A run's pieces stand right to left.
    const size_t end = firstFrom(i, pieces.size(), [&](const BidiPiece& p) { return p.runFrom == piece.runFrom; });
    const size_t from = firstFrom(i, end, [&](const BidiPiece& p) { return Left(p) > right; });
    const size_t to = firstFrom(from, end, [&](const BidiPiece& p) { return Right(p) >= left; });
    for (size_t k = from; k < to; ++k) within.push_back(k);
    i = end;
  }
  return within;
}

qint64 BidiRow::PlaceAt(double x) {
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  if (Size() == 0) return 0;
  const std::vector<size_t> within = PiecesWithin(x, x);
  size_t index = 0;
  if (!within.empty()) {
    index = within.front();
  } else {
    // Left or right of the whole row: the piece that stands at that end.
    const size_t end = x < 0 ? 0 : pieces.size() - 1;
    index = end;
    const qint64 run = pieces[end].runFrom;
    if (run >= 0) {
      if (x < 0) {
        while (index + 1 < pieces.size() && pieces[index + 1].runFrom == run) ++index;
      } else {
        while (index > 0 && pieces[index - 1].runFrom == run) --index;
      }
    }
  }
  const BidiPiece& piece = pieces[index];
  const qint64 at = piece.layoutFrom + LaidOut(index).PlaceAt(x - Shift(index));
  return std::clamp(at, piece.from, piece.to);
}

std::vector<std::pair<double, double>> BidiRow::Spans(qint64 from, qint64 to, double left, double right) {
  std::vector<std::pair<double, double>> spans;
  from = std::max<qint64>(from, 0);
  to = std::min(to, Size());
  if (from >= to) return spans;
  for (const size_t index : PiecesWithin(left, right)) {
    const BidiPiece& piece = (*mText.pieces)[index];
    if (piece.to <= from || piece.from >= to) continue;
    Laid& laid = LaidOut(index);
    const double shift = Shift(index);
    for (qint64 k = std::max(from, piece.from); k < std::min(to, piece.to); ++k) {
      const auto [lo, hi] = laid.Extent(k - piece.layoutFrom);
      spans.emplace_back(lo + shift, hi + shift);
    }
  }
  std::sort(spans.begin(), spans.end());
  // (Touching and overlapping spans are one: a range in one direction is
  // one span, however many clusters it holds.)
  std::vector<std::pair<double, double>> merged;
  for (const auto& span : spans) {
    if (!merged.empty() && span.first <= merged.back().second + 0.5)
      merged.back().second = std::max(merged.back().second, span.second);
    else
      merged.push_back(span);
  }
  return merged;
}

void BidiRow::Draw(double x, double baseline) {
  QPainter& painter = mG.Painter();
  for (const size_t index : PiecesWithin(-x, mG.Width() - x)) {
    Laid& laid = LaidOut(index);
    laid.Draw(painter, QPointF(x + Shift(index), baseline - laid.Ascent()));
  }
}

void BidiRow::EachBlank(double x, const std::function<void(double, char32_t)>& mark) {
  for (const size_t index : PiecesWithin(-x, mG.Width() - x)) {
    const BidiPiece& piece = (*mText.pieces)[index];
    Laid& laid = LaidOut(index);
    const double shift = x + Shift(index);
    for (qint64 k = piece.from; k < piece.to; ++k) {
      const char32_t c = mText.chars[k];
      if (c == U' ' || c == U'\t') mark(shift + laid.Extent(k - piece.layoutFrom).first, c);
    }
  }
}

}  // namespace DerizeVizo
