#include "editor/model/BidiPieces.h"

#include "base/GraphemeBreaker.h"
#include "editor/model/BidiLevels.h"

#include <QChar>

#include <algorithm>
#include <atomic>
#include <string>

namespace DerizeVizo::BidiPieces {

namespace {

// How far a piece's context reaches at most.
constexpr qint64 kContext = 32;

// Where a character can be right to left, an Arabic number or an explicit
// right-to-left mark at all: a row is checked a range comparison a
// character, and only these are looked up.
bool MaybeRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B ||
         c == 0x202E || c == 0x2067 || c == 0x2068;
}

bool RightToLeft(char32_t c) {
  if (!MaybeRightToLeft(c)) return false;
  switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
    case QChar::DirFSI:
      return true;
    default:
      return false;
  }
}

// A mark of direction, a joiner: what takes no room.
bool Invisible(char32_t c) { return QChar::category(c) == QChar::Other_Format || QChar::direction(c) == QChar::DirBN; }

// How many marks and format characters a letter's neighbour is looked for
// past (letters join and form ligatures across them).
constexpr qint64 kShapingReach = 8;

// Whether a font may draw two letters that stand side by side (but for
// marks and format characters between them) as one glyph, a ligature: in
// a script whose letters join (Arabic, Syriac, N'Ko), only joined letters
// do (a lam and the alef after it always); elsewhere, any two letters of
// one script may (an "fi").
bool MayShareAGlyph(char32_t a, char32_t b) {
  const QChar::JoiningType ja = QChar::joiningType(a), jb = QChar::joiningType(b);
  if (ja != QChar::Joining_None || jb != QChar::Joining_None) {
    const bool on = ja == QChar::Joining_Dual || ja == QChar::Joining_Left || ja == QChar::Joining_Causing;
    const bool back = jb == QChar::Joining_Dual || jb == QChar::Joining_Right || jb == QChar::Joining_Causing;
    return on && back;
  }
  return QChar::isLetter(a) && QChar::isLetter(b) && QChar::script(a) == QChar::script(b) &&
         QChar::script(a) > QChar::Script_Common;
}

// A lam and an alef after it: every Arabic font draws them as one glyph.
bool LamAlef(char32_t a, char32_t b) {
  const bool lam = a == 0x0644 || (a >= 0x06B5 && a <= 0x06B8) || a == 0x076A || a == 0x08A6;
  const bool alef = b == 0x0622 || b == 0x0623 || b == 0x0625 || b == 0x0627 || (b >= 0x0671 && b <= 0x0673) ||
                    b == 0x0675 || b == 0x0773 || b == 0x0774;
  return lam && alef;
}

// The length rows are cut at where a caller gives none.
std::atomic<qint64> gLength{kPiece};

}  // namespace

qint64 Length() { return gLength.load(std::memory_order_relaxed); }

void SetLengthForTesting(qint64 most) { gLength.store(most > 0 ? most : kPiece, std::memory_order_relaxed); }

bool Needed(const TextSpans& text) {
  if (text.narrow && !text.mixed) return false;
  if (text.mixed) {
    for (const auto* marks : {&text.firstMarks, &text.secondMarks})
      for (const WideMark& mark : *marks)
        if (RightToLeft(mark.c)) return true;
    return false;
  }
  return text.Visit([](const auto& pieces) {
    for (const auto c : pieces.first)
      if (RightToLeft(char32_t(c))) return true;
    for (const auto c : pieces.second)
      if (RightToLeft(char32_t(c))) return true;
    return false;
  });
}

std::u32string CharsOf(const TextSpans& text, qint64 from, qint64 count) {
  std::u32string chars(static_cast<size_t>(count), U'\0');
  text.Mid(from, count).Visit([&](const auto& pieces) {
    char32_t* out = chars.data();
    for (const auto c : pieces.first) *out++ = char32_t(c);
    for (const auto c : pieces.second) *out++ = char32_t(c);
  });
  return chars;
}

std::vector<quint8> LevelsOf(const TextSpans& line) { return BidiLevels::Of(CharsOf(line, 0, line.size())); }

namespace {

// Where the clusters of a row start, found around the places asked about:
// walked from a place before each where a cluster starts whatever came
// before it (GraphemeBreaker::StartsClusterAlways), or on from where the
// last walk stopped, not walked from the row's start. Its first character
// starts a cluster, as it starts the row.
class ClusterStarts {
 public:
  // `chars` holds the row's characters from `base` on.
  ClusterStarts(const TextSpans& row, qint64 base, const std::u32string& chars)
      : mRow(row), mBase(base), mChars(chars), mSize(row.size()), mKnown(chars.size(), -1) {}

  // Whether a cluster starts at character i (0..size).
  bool operator[](qint64 i) {
    if (i <= 0 || i >= mSize) return true;
    if (i >= mBase && mKnown[At(i)] >= 0) return mKnown[At(i)] != 0;
    qint64 p = i;
    for (; p > 0 && p != mWalked; --p) {
      const char32_t before = Char(p - 1), c = Char(p);
      if (GraphemeBreaker::StartsClusterAlways(before, c)) break;
      if (GraphemeBreaker::IsRegionalIndicator(before) && GraphemeBreaker::IsRegionalIndicator(c)) {
        // Flags pair up from the first indicator of a run.
        qint64 first = p - 1;
        while (first > 0 && GraphemeBreaker::IsRegionalIndicator(Char(first - 1))) --first;
        if (p - first >= 2) {
          p = first + (p - first) / 2 * 2;
          break;
        }
        p = first + 1;
      }
    }
    if (p != mWalked) {
      mWalker.Reset();
      mWalked = p;
    }
    bool start = true;
    for (; mWalked <= i; ++mWalked) {
      start = mWalker.BreakBefore(Char(mWalked));
      if (mWalked >= mBase) mKnown[At(mWalked)] = start ? 1 : 0;
    }
    return start;
  }

 private:
  size_t At(qint64 i) const { return static_cast<size_t>(i - mBase); }
  char32_t Char(qint64 i) const { return i >= mBase ? mChars[At(i)] : mRow[i]; }

  const TextSpans& mRow;
  const qint64 mBase;
  const std::u32string& mChars;
  const qint64 mSize;
  std::vector<qint8> mKnown;  // from mBase on: -1 not known yet
  GraphemeBreaker mWalker;
  qint64 mWalked = -1;  // the character the walker is fed next
};

// The pieces of a row's characters from `from` on, `chars` and `shown`
// holding its characters and the levels they show at from `base` on (base
// no later than kContext characters before `from`), `previous` the piece
// that ends at `from` (whose layout reaches into the first piece here: it
// comes first, made again), if any.
std::vector<BidiPiece> PiecesFrom(const TextSpans& row, qint64 base, const std::u32string& chars,
                                  const std::vector<quint8>& shown, qint64 from, const BidiPiece* previous,
                                  qint64 most) {
  most = std::max<qint64>(most, 8);
  const qint64 n = row.size();
  const auto c = [&](qint64 i) { return chars[static_cast<size_t>(i - base)]; };
  const auto level = [&](qint64 i) { return shown[static_cast<size_t>(i - base)]; };
  ClusterStarts starts(row, base, chars);
  // The letters either side of place i that shape together, past marks
  // and format characters (0 where none is that near).
  const auto around = [&](qint64 i) {
    std::pair<char32_t, char32_t> letters{0, 0};
    for (qint64 k = i - 1; k >= std::max(base, i - kShapingReach) && !letters.first; --k)
      if (QChar::joiningType(c(k)) != QChar::Joining_Transparent) letters.first = c(k);
    for (qint64 k = i; k < std::min(n, i + kShapingReach) && !letters.second; ++k)
      if (QChar::joiningType(c(k)) != QChar::Joining_Transparent) letters.second = c(k);
    return letters;
  };
  // A piece's layout shapes the letter across a cut as its context, but a
  // glyph drawn for letters either side would be drawn by both pieces and
  // put the carets of the second a letter's share off: a cut stands where
  // no glyph may be shared.
  const auto apart = [&](qint64 i) {
    const auto [a, b] = around(i);
    return !MayShareAGlyph(a, b);
  };
  const auto lamAlef = [&](qint64 i) {
    const auto [a, b] = around(i);
    return LamAlef(a, b);
  };
  std::vector<BidiPiece> pieces;
  if (previous) pieces.push_back(*previous);
  for (qint64 s = from; s < n;) {
    if (c(s) == U'\t') {
      pieces.push_back({s, s + 1, 0, true});
      ++s;
      continue;
    }
    const quint8 own = level(s);
    qint64 e = s + 1;
    // (A cluster stays whole in the piece of its first character, but for
    // a joiner or another character set aside that ends the row after it:
    // that stands at the row's level, as the toolkit puts it.)
    while (e < n && c(e) != U'\t' && (level(e) == own || (!starts[e] && !Invisible(c(e))))) ++e;
    // A long run of one level: after a blank in its last quarter where one
    // is, else where a cluster begins and no glyph may be shared in its
    // last half; else (a word of joined letters longer than that) where a
    // cluster begins after its length, but never inside a lam-alef. (Each
    // piece at least half as long as most, so the search costs as much as
    // the piece.)
    while (e - s > most) {
      qint64 cut = -1;
      for (qint64 i = s + most; i > s + 3 * most / 4 && cut < 0; --i)
        if (QChar::direction(c(i - 1)) == QChar::DirWS && starts[i]) cut = i;
      for (qint64 i = s + most; i > s + most / 2 && cut < 0; --i)
        if (apart(i) && starts[i]) cut = i;
      if (cut < 0) {
        cut = s + most;
        while (cut < e && (!starts[cut] || lamAlef(cut))) ++cut;
        if (cut >= e) break;
      }
      pieces.push_back({s, cut, own, false});
      s = cut;
    }
    pieces.push_back({s, e, own, false});
    s = e;
  }
  // Across a cut inside a run of one level, a cluster of the other side
  // (past marks of direction and joiners, which letters join across; at
  // most kContext characters).
  const auto invisible = [&](qint64 k) { return Invisible(c(k)); };
  for (size_t i = 0; i < pieces.size(); ++i) {
    BidiPiece& piece = pieces[i];
    if (piece.tab) continue;
    if (i > 0 && !pieces[i - 1].tab && pieces[i - 1].level == piece.level) {
      const qint64 low = std::max(pieces[i - 1].from, piece.from - kContext);
      qint64 k = piece.from;
      do {
        --k;
        while (k > low && !starts[k]) --k;
      } while (k > low && invisible(k));
      piece.layoutFrom = k;
    }
    if (previous && i == 0) piece.layoutTo = -1;
    // (And the joiners after its last letter that stand apart at the row's
    // level: the row is measured with the letter joined on them.)
    if (i + 1 < pieces.size() && !pieces[i + 1].tab &&
        (pieces[i + 1].level == piece.level || !starts[pieces[i + 1].from])) {
      const qint64 high = std::min(pieces[i + 1].to, piece.to + kContext);
      qint64 k = piece.to;
      bool seen = false;
      while (k < high && !seen) {
        seen = !invisible(k);
        ++k;
        while (k < high && !starts[k]) ++k;
      }
      piece.layoutTo = k;
    }
  }
  for (size_t i = previous ? 1 : 0; i < pieces.size(); ++i) {
    BidiPiece& piece = pieces[i];
    if (piece.tab) continue;
    for (qint64 k = piece.from; k < piece.to && !piece.forced; ++k) {
      const QChar::Direction d = QChar::direction(c(k));
      piece.forced = piece.level % 2 ? d == QChar::DirL || d == QChar::DirEN : d == QChar::DirR || d == QChar::DirAL;
    }
  }
  return pieces;
}

// The pieces of a row (characters [from, to) of a line whose `levels` these
// are) from character `start` of the row on, after `previous`.
std::vector<BidiPiece> RowPiecesFrom(const TextSpans& line, const std::vector<quint8>& levels, qint64 from, qint64 to,
                                     qint64 start, const BidiPiece* previous, qint64 most) {
  const TextSpans row = line.Mid(from, to - from);
  const qint64 base = std::max<qint64>(0, start - kContext);
  // The levels as the row shows them: blanks before its tabs and at its end
  // at the row's own level.
  const std::u32string chars = CharsOf(row, base, row.size() - base);
  std::vector<quint8> shown(levels.begin() + from + base, levels.begin() + to);
  BidiLevels::ToLine(chars, shown);
  return PiecesFrom(row, base, chars, shown, start, previous, most);
}

}  // namespace

std::vector<BidiPiece> OfRow(const TextSpans& line, const std::vector<quint8>& levels, qint64 from, qint64 to,
                             qint64 most) {
  if (most <= 0) most = Length();
  return RowPiecesFrom(line, levels, from, to, 0, nullptr, most);
}

std::vector<BidiPiece> OfRowAfter(const TextSpans& line, const std::vector<quint8>& levels,
                                  const std::vector<BidiPiece>& before, qint64 unchanged, qint64 most) {
  if (most <= 0) most = Length();
  unchanged = std::min(unchanged, line.size());
  // Blanks just before the first change may show at another level now.
  while (unchanged > 0) {
    switch (QChar::direction(line[unchanged - 1])) {
      case QChar::DirL:
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirEN:
      case QChar::DirAN:
      case QChar::DirES:
      case QChar::DirET:
      case QChar::DirCS:
      case QChar::DirNSM:
      case QChar::DirON:
        break;
      default:
        --unchanged;
        continue;
    }
    break;
  }
  // The last piece such that every piece before it was cut where the row
  // as it is now cuts it too: each cut is found within `most` characters
  // of its piece's start and two clusters after (past a lam-alef), looking
  // a few characters further for the letters either side, and its layout
  // reaches a context's length past its end.
  const qint64 margin = std::max<qint64>(most, 8) + 3 * kContext + kShapingReach;
  size_t kept = 0;
  while (kept + 1 < before.size() && before[kept].from + margin <= unchanged) ++kept;
  if (kept == 0) return OfRow(line, levels, 0, line.size(), most);
  std::vector<BidiPiece> pieces(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(kept) - 1);
  const std::vector<BidiPiece> rest =
      RowPiecesFrom(line, levels, 0, line.size(), before[kept].from, &before[kept - 1], most);
  pieces.insert(pieces.end(), rest.begin(), rest.end());
  return pieces;
}

std::vector<BidiPiece> Of(const TextSpans& text, qint64 most) {
  return OfRow(text, LevelsOf(text), 0, text.size(), most);
}

}  // namespace DerizeVizo::BidiPieces
