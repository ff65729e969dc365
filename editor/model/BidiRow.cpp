#include "editor/model/BidiRow.h"

#include "editor/model/GlyphWidths.h"
#include "editor/model/Graphics.h"
#include "editor/model/PerFont.h"
#include "editor/model/Utf32.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

namespace DerizeVizo {

namespace {
// What a mark of direction is laid out as inside a piece (see Directional).
constexpr char16_t kMarkStandIn = 0x2060, kOpenerStandIn = 0x200C;
bool Stand(char16_t c) { return c == kMarkStandIn || c == kOpenerStandIn; }
}  // namespace

// One piece laid out on one line, as a string drawn reads: left to right,
// never wrapped.
class BidiRow::Laid {
 public:
  // Every character of the text reads left to right, or right to left.
  // Characters [contentFrom, contentTo) of those laid out are drawn; the
  // rest are their context.
  Laid(const QString& text, std::vector<int> units, const QFont& font, const QList<QTextLayout::FormatRange>& formats,
       bool rightToLeft, qint64 contentFrom, qint64 contentTo)
      : mLayout(text, font),
        mUnits(std::move(units)),
        mRightToLeft(rightToLeft),
        mContentFrom(contentFrom),
        mContentTo(contentTo) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    mLayout.setFormats(formats);
    mLayout.setTextOption(option);
    // (Kept shaped: a piece is drawn and measured into again and again, and
    // the toolkit would shape it anew each time.)
    mLayout.setCacheEnabled(true);
    mLayout.beginLayout();
    mLine = mLayout.createLine();
    mLayout.endLayout();
  }

  qint64 Count() const { return static_cast<qint64>(mUnits.size()) - 1; }
  double X(qint64 k) const { return mLine.cursorToX(mUnits[static_cast<size_t>(k)]); }
  // The character at a place between UTF-16 units.
  qint64 CharOf(int unit) const {
    return static_cast<qint64>(std::lower_bound(mUnits.begin(), mUnits.end(), unit) - mUnits.begin());
  }
  double Ascent() const { return mLine.ascent(); }
  // The characters laid out before those drawn.
  qint64 ContentFrom() const { return mContentFrom; }
  double Advance() const { return mLine.horizontalAdvance(); }

  // Draws the laid-out text (its context is transparent) with its left
  // edge at origin's x and its top at origin's y.
  void Draw(QPainter& painter, const QPointF& origin) const { mLayout.draw(&painter, origin); }

  // Where character k is drawn: its cluster's left and right edges.
  std::pair<double, double> Extent(qint64 k) {
    if (mExtents.empty()) MakeExtents();
    return mExtents[static_cast<size_t>(k)];
  }
  // Where the characters drawn stand, left to right.
  std::pair<double, double> Content() {
    if (mExtents.empty()) MakeExtents();
    return mContent;
  }

 private:
  void MakeExtents() {
    mExtents.assign(static_cast<size_t>(Count()), {0.0, 0.0});
    const int first = mUnits.front(), units = mUnits.back();
    const QString text = mLayout.text();
    // (From where the cluster before ended to the caret place after it,
    // the layout's ends where those are its own; a cluster of joiners and
    // marks of direction takes no room.)
    const double start = mRightToLeft ? Advance() : 0.0, end = mRightToLeft ? 0.0 : Advance();
    double last = start;
    for (int u = first; u < units;) {
      int next = std::clamp(mLayout.nextCursorPosition(u), u + 1, units);
      // (A character laid out in place of a mark of direction is a cluster
      // of its own, as the mark is, though the toolkit joins a non-joiner
      // to the letter before it.)
      for (int k = u; k < next; ++k)
        if (Stand(text[k].unicode())) {
          next = k > u ? k : k + 1;
          break;
        }
      bool room = false;
      for (int k = u; k < next && !room; ++k) room = QChar::direction(text[k].unicode()) != QChar::DirBN;
      const double after = !room ? last : next == units ? end : mLine.cursorToX(next);
      const std::pair<double, double> extent = std::minmax(last, after);
      last = after;
      for (qint64 k = CharOf(u); k < Count() && mUnits[static_cast<size_t>(k)] < next; ++k)
        mExtents[static_cast<size_t>(k)] = extent;
      u = next;
    }
    // Where the drawn characters begin and end (left to right).
    const auto edge = [&](qint64 k) {
      if (k >= Count()) return end;
      const auto [lo, hi] = mExtents[static_cast<size_t>(k)];
      return mRightToLeft ? hi : lo;
    };
    mContent = std::minmax(edge(mContentFrom), edge(mContentTo));
  }

  QTextLayout mLayout;
  QTextLine mLine;
  std::vector<int> mUnits;  // where each character begins, and the end
  bool mRightToLeft = false;
  qint64 mContentFrom = 0, mContentTo = 0;
  std::vector<std::pair<double, double>> mExtents;
  std::pair<double, double> mContent;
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
  // Whether a blank in text of c's script is drawn otherwise than a blank
  // alone: the toolkit draws text of a script the font lacks in a font it
  // falls back on for that script, the blanks, digits and signs in it too.
  bool BlanksApart(char32_t c) { return Traits(c) & kBlanksApart; }
  // Whether a non-joiner after c is drawn as a glyph that takes room, as
  // in text the toolkit shapes without the font's own tables (N'Ko in
  // DejaVu Sans, which it joins nothing in either).
  bool NonJoinerShows(char32_t c) { return Traits(c) & kNonJoinerShows; }

 private:
  enum : quint8 { kKnown = 1, kBlanksApart = 2, kNonJoinerShows = 4 };
  // (Each answer kept: asked for every letter of a row.)
  quint8 Traits(char32_t c) {
    if (c < kKept)
      if (const quint8 kept = mTraits[c].load(std::memory_order_relaxed)) return kept;
    const std::lock_guard<std::mutex> guard(mLock);
    if (!mMetrics) mMetrics.emplace(mFont);
    QString letter;
    Utf32::AppendCodePoint(letter, c);
    const double alone = mMetrics->horizontalAdvance(letter);
    const double blank = mMetrics->horizontalAdvance(letter + QLatin1Char(' ')) - alone;
    // (After a sign, and forced to a direction, as in a piece: the toolkit
    // leaves out a non-joiner right after a letter, or in text read in its
    // own order.)
    double nonJoiner = 0;
    for (const char16_t force : {u'\u202D', u'\u202E'}) {
      const QString before = QChar(force) + letter + QLatin1Char('.');
      nonJoiner = std::max(nonJoiner, mMetrics->horizontalAdvance(before + QChar(kOpenerStandIn) + QChar(0x202C)) -
                                          mMetrics->horizontalAdvance(before + QChar(0x202C)));
    }
    const quint8 traits = kKnown |
                          (std::abs(blank - mMetrics->horizontalAdvance(QLatin1Char(' '))) > 0.05 ? kBlanksApart : 0) |
                          (nonJoiner > 0.05 ? kNonJoinerShows : 0);
    if (c < kKept) mTraits[c].store(traits, std::memory_order_relaxed);
    return traits;
  }

  static constexpr char32_t kKept = 0x20000;
  std::mutex mLock;
  QFont mFont;
  QHash<QString, std::shared_ptr<Laid>> mKept;
  std::optional<QFontMetricsF> mMetrics;
  // By character: 0 not asked yet, else its traits.
  std::unique_ptr<std::atomic<quint8>[]> mTraits = std::make_unique<std::atomic<quint8>[]>(kKept);
};

namespace {

// A character that opens, closes or marks a direction: inside a piece,
// whose level is already resolved, it is laid out as a character that is
// nothing to the order and as wide: a mark as a word joiner (letters join
// across it), an opening or closing character as a non-joiner (the
// toolkit shapes the text either side of one apart).
bool Directional(char32_t c) {
  switch (QChar::direction(c)) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
      return true;
    default:
      return c == 0x200E || c == 0x200F || c == 0x061C;
  }
}

bool Embedding(char32_t c) { return c >= 0x202A && c <= 0x202E; }

// A character that takes no room: a mark of direction, a joiner.
bool Invisible(char32_t c) { return Directional(c) || QChar::direction(c) == QChar::DirBN; }

}  // namespace

BidiRow::BidiRow(Graphics& g, Text text) : mG(g), mText(std::move(text)) {
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  // (A long line's pieces are kept with the line, and its rows are asked
  // for again and again: their tree is kept for the last pieces met.)
  thread_local std::weak_ptr<const std::vector<BidiPiece>> treeOf;
  thread_local std::shared_ptr<const Tree> kept;
  if (treeOf.lock() == mText.pieces && kept) {
    mTree = kept;
  } else {
    auto tree = std::make_shared<Tree>();
    tree->parent.assign(pieces.size(), 0);
    tree->overrides = std::any_of(pieces.begin(), pieces.end(), [](const BidiPiece& piece) { return piece.forced; });
    Build(pieces, *tree, 0, pieces.size(), 0, 0);
    mTree = tree;
    if (pieces.size() > 64) {
      treeOf = mText.pieces;
      kept = mTree;
    }
  }
  // In a row no longer than a piece that holds a script the font lacks,
  // pieces are as wide as their layouts, which is where the toolkit's
  // layout of the row puts them, whatever a measure of the row's words
  // gives (a blank between N'Ko words is drawn in the font that has N'Ko,
  // not measured so). A longer row stands by its measure, so that only the
  // pieces that show are laid out.
  mByLayout = Size() <= BidiPieces::kPiece;
  const QFont font = Graphics::MakeFont(g.FontName(), g.FontSize(), false, false, false);
  const QPaintDevice* device = g.Painter().device();
  mLayouts = PerFont<Layouts>(font, device, [](const QFont& font, const QPaintDevice* device) {
    return std::make_shared<Layouts>(device ? QFont(font, device) : font);
  });
}

BidiRow::~BidiRow() = default;

size_t BidiRow::Build(const std::vector<BidiPiece>& pieces, Tree& tree, size_t first, size_t last, int level,
                      size_t parent) {
  const size_t index = tree.blocks.size();
  tree.blocks.push_back({});
  tree.blocks[index].level = level;
  tree.blocks[index].parent = parent;
  if (first < last) {
    tree.blocks[index].from = pieces[first].from;
    tree.blocks[index].to = pieces[last - 1].to;
  }
  for (size_t i = first; i < last;) {
    if (pieces[i].level <= level) {
      tree.parent[i] = index;
      tree.blocks[index].items.push_back(static_cast<std::ptrdiff_t>(i));
      ++i;
      continue;
    }
    size_t e = i + 1;
    while (e < last && pieces[e].level > level) ++e;
    const size_t child = Build(pieces, tree, i, e, level + 1, index);
    tree.blocks[index].items.push_back(~static_cast<std::ptrdiff_t>(child));
    i = e;
  }
  return index;
}

qint64 BidiRow::FromOf(std::ptrdiff_t item) const {
  return item >= 0 ? (*mText.pieces)[static_cast<size_t>(item)].from : mTree->blocks[static_cast<size_t>(~item)].from;
}
qint64 BidiRow::ToOf(std::ptrdiff_t item) const {
  return item >= 0 ? (*mText.pieces)[static_cast<size_t>(item)].to : mTree->blocks[static_cast<size_t>(~item)].to;
}

double BidiRow::ItemLeft(const Block& block, double x, std::ptrdiff_t item) {
  // A block read right to left holds its items in reverse.
  if (block.level % 2) return x + Width(block.to) - Width(ToOf(item));
  return x + Width(FromOf(item)) - Width(block.from);
}

double BidiRow::BlockLeft(size_t block) {
  if (block == 0) return 0;
  if (auto found = mBlockLefts.find(block); found != mBlockLefts.end()) return found->second;
  const Block& b = mTree->blocks[block];
  const double left = ItemLeft(mTree->blocks[b.parent], BlockLeft(b.parent), ~static_cast<std::ptrdiff_t>(block));
  mBlockLefts.emplace(block, left);
  return left;
}

double BidiRow::Left(size_t piece) {
  const size_t block = mTree->parent[piece];
  return ItemLeft(mTree->blocks[block], BlockLeft(block), static_cast<std::ptrdiff_t>(piece));
}

void BidiRow::Within(size_t index, double x, double left, double right, std::vector<size_t>& out) {
  const Block& block = mTree->blocks[index];
  const std::vector<std::ptrdiff_t>& items = block.items;
  const bool reversed = block.level % 2;
  const auto itemRight = [&](size_t k) {
    return ItemLeft(block, x, items[k]) + Width(ToOf(items[k])) - Width(FromOf(items[k]));
  };
  // The first item (left to right) that reaches past `left`: looked for
  // from the left a doubling step at a time first, so that a view near the
  // start of a long row measures little more of it than it shows.
  size_t lo = 0, hi = items.size();
  for (size_t probe = 0, step = 1; probe < items.size(); probe += step, step *= 2) {
    if (itemRight(reversed ? items.size() - 1 - probe : probe) >= left) {
      hi = probe;
      break;
    }
    lo = probe + 1;
  }
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const size_t k = reversed ? items.size() - 1 - mid : mid;
    if (itemRight(k) < left)
      lo = mid + 1;
    else
      hi = mid;
  }
  for (size_t at = lo; at < items.size(); ++at) {
    const size_t k = reversed ? items.size() - 1 - at : at;
    const double itemLeft = ItemLeft(block, x, items[k]);
    if (itemLeft > right) break;
    if (items[k] >= 0)
      out.push_back(static_cast<size_t>(items[k]));
    else
      Within(static_cast<size_t>(~items[k]), itemLeft, left, right, out);
  }
}

std::vector<size_t> BidiRow::PiecesWithin(double left, double right) {
  std::vector<size_t> out;
  if (!mTree->blocks.empty()) Within(0, 0, left, right, out);
  return out;
}

double BidiRow::Width(qint64 count) {
  if ((!(mByLayout && AnyApart()) && !mTree->overrides) || count <= 0) return Measured(count);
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
    if (piece.forced || (mByLayout && !piece.tab && AnyApart())) {
      const auto [lo, hi] = LaidOut(index).Content();
      more = hi - lo - (Measured(piece.to) - Measured(piece.from));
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

namespace {
// How far from a piece a letter is looked for whose script the blanks,
// digits and signs at its ends take.
constexpr qint64 kReach = 256;
}  // namespace

char32_t BidiRow::ScriptContext(qint64 at) const {
  const auto script = [](char32_t c) { return GlyphWidths::HasOwnScript(c) && !QChar::isMark(c); };
  if (at >= Size() || script(mText.chars[at])) return 0;
  // (No letter farther off is looked for, so that a row of thousands of
  // blanks and digits costs no more.)
  for (qint64 k = at - 1; k >= std::max<qint64>(at - kReach, 0); --k)
    if (script(mText.chars[k])) return mText.chars[k];
  if (at > kReach) return 0;
  // Before the row's first letter they take its script.
  for (qint64 k = at + 1; k < std::min(Size(), at + kReach); ++k)
    if (script(mText.chars[k])) return mText.chars[k];
  return 0;
}

bool BidiRow::AnyApart() {
  if (mAnyApart < 0) {
    const auto lacks = [this](char32_t c) { return GlyphWidths::HasOwnScript(c) && mLayouts->BlanksApart(c); };
    bool any = false;
    mText.chars.Visit([&](const auto& pieces) {
      any = std::any_of(pieces.first.begin(), pieces.first.end(), [&](auto c) { return lacks(char32_t(c)); }) ||
            std::any_of(pieces.second.begin(), pieces.second.end(), [&](auto c) { return lacks(char32_t(c)); });
    });
    mAnyApart = any ? 1 : 0;
  }
  return mAnyApart == 1;
}

qint64 BidiRow::Base(size_t index) { return (*mText.pieces)[index].from - LaidOut(index).ContentFrom(); }

size_t BidiRow::PieceAt(qint64 p) const {
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  const auto after = std::upper_bound(pieces.begin(), pieces.end(), p,
                                      [](qint64 at, const BidiPiece& piece) { return at < piece.from; });
  return static_cast<size_t>(std::max<std::ptrdiff_t>(after - pieces.begin() - 1, 0));
}

BidiRow::Laid& BidiRow::LaidOut(size_t index) {
  if (auto found = mLaid.find(index); found != mLaid.end()) return *found->second;
  const BidiPiece& piece = (*mText.pieces)[index];
  // A piece of one level is laid out forced to that level's direction, a
  // mark of it after its last character (so that blanks there do not read
  // as the line's end).
  QString text(QChar(piece.level % 2 ? 0x202E : 0x202D));
  std::vector<int> units;
  const qint64 first = piece.LayoutFrom(), last = piece.LayoutTo();
  // Characters of no script of their own that begin the piece (blanks,
  // digits, signs) take, in the whole row, the script of a letter before
  // them, whose fonts they are drawn in (after N'Ko, a blank of the font
  // that has N'Ko): that letter is laid out before them, not drawn.
  // (Only in a row that holds such a script: in a row of scripts the font
  // has, they are drawn in the font either way, as laid out alone.)
  const char32_t context = AnyApart() ? ScriptContext(first) : 0;
  const qint64 base = first - (context ? 1 : 0);
  units.reserve(static_cast<size_t>(last - base) + 1);
  {
    const auto add = [&](char32_t c) {
      units.push_back(static_cast<int>(text.size()));
      // (The toolkit would end the line at a line separator, and the
      // direction forced on the piece at a paragraph separator; the form
      // feed is measured and drawn alike.)
      if (c == 0x2028 || c == 0x2029) c = 0x0C;
      if (c == 1) c = 0x2400;
      // (The Arabic letter mark stays itself: it is a letter of its
      // piece's direction to the order, and the toolkit shapes the letters
      // either side of it as one word, where a stand-in the font lacks
      // would cut the word in two.)
      if (Directional(c) && c != 0x061C) c = c == 0x200E || c == 0x200F ? kMarkStandIn : kOpenerStandIn;
      Utf32::AppendCodePoint(text, c);
    };
    if (context) add(context);
    mText.chars.Mid(first, last - first).Visit([&](const auto& pieces) {
      for (const auto c : pieces.first) add(char32_t(c));
      for (const auto c : pieces.second) add(char32_t(c));
    });
  }
  units.push_back(static_cast<int>(text.size()));
  text += QChar(piece.level % 2 ? 0x200F : 0x200E);
  text += QChar(0x202C);
  // Every style is a format of the layout, colours too: the toolkit shapes
  // the text apart where any format changes (an Arabic word coloured in two
  // parts is not joined across), so the layout is the row's as drawn.
  QString key = text;
  key += QChar(0);
  key += QChar(char16_t(piece.from - base));
  key += QChar(char16_t(last - piece.to));
  struct Format {
    qint64 from, to;
    int flags;
    Color color;
  };
  std::vector<Format> merged;
  // (The context in its own styles: a change of style would shape it apart.)
  for (const Style& style : mText.styles(first, last)) {
    const qint64 from = std::max(style.from, first), to = std::min(style.to, last);
    if (from >= to) continue;
    const int flags = (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.underline ? 4 : 0);
    const Color ink = mG.TextInk(style.color);
    if (!merged.empty() && merged.back().to == from && merged.back().flags == flags && merged.back().color == ink)
      merged.back().to = to;
    else
      merged.push_back({from, to, flags, ink});
  }
  for (const Format& f : merged) {
    const int start = units[static_cast<size_t>(f.from - base)];
    const int length = units[static_cast<size_t>(f.to - base)] - start;
    for (const quint32 v : {quint32(start), quint32(length), quint32(f.flags), quint32(f.color)}) {
      key += QChar(char16_t(v & 0xFFFF));
      key += QChar(char16_t(v >> 16));
    }
  }
  std::shared_ptr<Laid> laid = mLayouts->Find(key);
  if (!laid) {
    QList<QTextLayout::FormatRange> formats;
    for (const Format& f : merged) {
      QTextLayout::FormatRange range;
      range.start = units[static_cast<size_t>(f.from - base)];
      range.length = units[static_cast<size_t>(f.to - base)] - range.start;
      if (f.flags & 1) range.format.setFontWeight(QFont::Bold);
      if (f.flags & 2) range.format.setFontItalic(true);
      if (f.flags & 4) range.format.setFontUnderline(true);
      range.format.setForeground(ToQColor(f.color));
      formats.push_back(range);
    }
    // Where a non-joiner would be drawn as a glyph of its own, in text of
    // the script of the letter before it (N'Ko in DejaVu Sans, which the
    // toolkit joins nothing in either), a zero-width space stands in.
    if (text.contains(QChar(kOpenerStandIn))) {
      char16_t letter = 0;  // the last letter with a script of its own
      for (qsizetype u = 0; u < text.size(); ++u) {
        const char16_t c = text[u].unicode();
        if (c == kOpenerStandIn) {
          if (letter == 0)
            for (qsizetype v = u + 1; v < text.size() && letter == 0; ++v)
              if (!text[v].isSurrogate() && GlyphWidths::HasOwnScript(text[v].unicode()) && !text[v].isMark())
                letter = text[v].unicode();
          if (letter != 0 && mLayouts->NonJoinerShows(letter)) text[u] = QChar(0x200B);
        } else if (!QChar::isSurrogate(c) && GlyphWidths::HasOwnScript(c) && !QChar::isMark(c)) {
          letter = c;
        }
      }
    }
    laid = std::make_shared<Laid>(text, std::move(units), mLayouts->Font(), formats, piece.level % 2 != 0,
                                  piece.from - base, piece.to - base);
    mLayouts->Keep(key, laid);
  }
  return *mLaid.emplace(index, std::move(laid)).first->second;
}

double BidiRow::Origin(size_t index) {
  const BidiPiece& piece = (*mText.pieces)[index];
  const double left = Left(index);
  // The characters drawn from where the piece stands: from its left end,
  // or (right to left) from its right end.
  const auto [lo, hi] = LaidOut(index).Content();
  return piece.level % 2 ? left + PieceWidth(index) - hi : left - lo;
}

double BidiRow::Start(size_t index) {
  const BidiPiece& piece = (*mText.pieces)[index];
  return piece.level % 2 ? Left(index) + PieceWidth(index) : Left(index);
}

double BidiRow::End(size_t index) {
  const BidiPiece& piece = (*mText.pieces)[index];
  return piece.level % 2 ? Left(index) : Left(index) + PieceWidth(index);
}

double BidiRow::CaretX(qint64 p) {
  const qint64 n = Size();
  p = std::clamp<qint64>(p, 0, n);
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  if (n == 0 || pieces.empty()) return 0;
  if (p == n) return End(pieces.size() - 1);
  const size_t index = PieceAt(p);
  const BidiPiece& piece = pieces[index];
  if (p == piece.from) {
    // Before a right-to-left piece the caret stands where the character
    // before it ends.
    if (index > 0 && piece.level % 2) return End(index - 1);
    return Start(index);
  }
  // Before a mark that opens or closes an embedding, where it stands before
  // what follows the marks.
  if (Embedding(mText.chars[p])) {
    qint64 q = p + 1;
    while (q < n && Embedding(mText.chars[q])) ++q;
    return CaretX(q);
  }
  // (After such characters that begin a piece, where the piece begins: the
  // toolkit puts the caret after a zero-width character that a layout opens
  // with at the far end of what follows it.)
  qint64 k = piece.from;
  while (k < p && Invisible(mText.chars[k])) ++k;
  if (k == p) return Start(index);
  return Origin(index) + LaidOut(index).X(p - Base(index));
}

qint64 BidiRow::PlaceAt(double x) {
  const std::vector<BidiPiece>& pieces = *mText.pieces;
  // (The toolkit reads x to a 64th of a pixel, cut toward zero: so is a
  // place right in a character's middle decided.)
  x = std::trunc(x * 64) / 64;
  if (Size() == 0 || pieces.empty()) return 0;
  std::vector<size_t> within = PiecesWithin(x, x);
  if (within.empty()) {
    // Left or right of the whole row: the piece that stands at that end.
    const double far = 1e300;
    within = x < 0 ? PiecesWithin(-far, 0) : PiecesWithin(Width(Size()), far);
    if (within.empty()) return x < 0 ? 0 : Size();
    if (x >= 0) std::reverse(within.begin(), within.end());
  }
  const size_t index = within.front();
  const BidiPiece& piece = pieces[index];
  // The cluster under x (or, past the row's ends, nearest it): a tab, or
  // the characters [from, to) the piece's layout draws as one.
  qint64 from = piece.from, to = piece.to;
  if (!piece.tab) {
    Laid& laid = LaidOut(index);
    const double at = x - Origin(index);
    const qint64 base = Base(index), first = piece.from - base, count = piece.to - base;
    qint64 best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (qint64 k = first; k < count; ++k) {
      const auto [lo, hi] = laid.Extent(k);
      if (k > first && laid.Extent(k - 1) == std::make_pair(lo, hi)) continue;
      const double distance = at < lo ? lo - at : at > hi ? at - hi : 0;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = k;
      }
    }
    if (best < 0) return piece.from;
    qint64 end = best + 1;
    while (end < count && laid.Extent(end) == laid.Extent(best)) ++end;
    from = base + best;
    to = base + end;
  }
  // One rule for every cluster: the click lands on the side of it whose
  // caret is drawn nearer x. That is the side clicked, but where the caret
  // of that side stands away from the cluster (after the last letter of a
  // right-to-left run, where the blanks that end a row stand at its other
  // end; beside a number or a tab that reads the other way; before a lone
  // right-to-left letter, where the caret stands at the end of what is
  // before it). (Right in the middle, the place before it.)
  const double before = std::abs(CaretX(from) - x), after = std::abs(CaretX(to) - x);
  return after + 1e-6 < before ? to : from;
}

std::vector<std::pair<double, double>> BidiRow::Spans(qint64 from, qint64 to, double left, double right) {
  std::vector<std::pair<double, double>> spans;
  from = std::max<qint64>(from, 0);
  to = std::min(to, Size());
  if (from >= to) return spans;
  for (const size_t index : PiecesWithin(left, right)) {
    const BidiPiece& piece = (*mText.pieces)[index];
    if (piece.to <= from || piece.from >= to) continue;
    if (piece.tab) {
      const double l = Left(index);
      spans.emplace_back(l, l + PieceWidth(index));
      continue;
    }
    Laid& laid = LaidOut(index);
    const double shift = Origin(index);
    for (qint64 k = std::max(from, piece.from); k < std::min(to, piece.to); ++k) {
      const auto [lo, hi] = laid.Extent(k - Base(index));
      // (What takes no room, a mark of direction, fills nothing.)
      if (hi > lo || Directional(mText.chars[k]) == false) spans.emplace_back(lo + shift, hi + shift);
    }
  }
  std::sort(spans.begin(), spans.end());
  // (Touching and overlapping spans are one: a range in one direction is
  // one span, however many clusters it holds.)
  std::vector<std::pair<double, double>> merged;
  for (const auto& span : spans) {
    if (span.second <= span.first && !merged.empty() && span.first <= merged.back().second + 0.5) continue;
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
    const BidiPiece& piece = (*mText.pieces)[index];
    if (piece.tab) continue;
    Laid& laid = LaidOut(index);
    const QPointF origin(x + Origin(index), baseline - laid.Ascent());
    if (Base(index) == piece.from && piece.LayoutTo() == piece.to) {
      laid.Draw(painter, origin);
      continue;
    }
    // (Its context is laid out but not drawn.)
    painter.save();
    const double left = x + Left(index);
    painter.setClipRect(QRectF(left, -1e6, PieceWidth(index), 2e6), Qt::IntersectClip);
    laid.Draw(painter, origin);
    painter.restore();
  }
}

void BidiRow::EachBlank(double x, const std::function<void(double, char32_t)>& mark) {
  for (const size_t index : PiecesWithin(-x, mG.Width() - x)) {
    const BidiPiece& piece = (*mText.pieces)[index];
    if (piece.tab) {
      mark(x + Left(index), U'\t');
      continue;
    }
    Laid& laid = LaidOut(index);
    const double shift = x + Origin(index);
    for (qint64 k = piece.from; k < piece.to; ++k) {
      const char32_t c = mText.chars[k];
      if (c == U' ' || c == U'\t') mark(shift + laid.Extent(k - Base(index)).first, c);
    }
  }
}

}  // namespace DerizeVizo
