#include "editor/model/BidiPieces.h"

#include "base/GraphemeBreaker.h"

#include <QChar>

#include <algorithm>
#include <string>

namespace DerizeVizo::BidiPieces {

namespace {

// Where a character can be right to left, an Arabic number or an explicit
// right-to-left mark at all: a row is checked a range comparison a
// character, and only these are looked up.
bool MaybeRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B ||
         c == 0x202E || c == 0x2067;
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
      return true;
    default:
      return false;
  }
}

bool Strong(QChar::Direction d) { return d == QChar::DirR || d == QChar::DirAL; }
bool Explicit(QChar::Direction d) {
  switch (d) {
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
      return false;
  }
}
bool OwnScript(char32_t c) { return QChar::script(c) > QChar::Script_Common && !QChar::isMark(c); }

// A bracket as pairs are found (each with its mirror; the two angle
// brackets that have canonical equivalents count as those).
char32_t Canonical(char32_t c) { return c == 0x2329 ? 0x3008 : c == 0x232A ? 0x3009 : c; }

bool Isolate(char32_t c) { return c == 0x2066 || c == 0x2067 || c == 0x2068; }

// Follows the embeddings, overrides and isolates open (their opening
// characters, outermost first) past character c of direction d.
void Track(std::u32string& open, char32_t c, QChar::Direction d) {
  switch (d) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
      open.push_back(c);
      break;
    case QChar::DirPDF:
      if (!open.empty() && !Isolate(open.back())) open.pop_back();
      break;
    case QChar::DirPDI:
      if (std::any_of(open.begin(), open.end(), Isolate)) {
        while (!Isolate(open.back())) open.pop_back();
        open.pop_back();
      }
      break;
    default:
      break;
  }
}

// What a row's characters are for cutting it: their direction classes,
// where clusters begin, and where no embedding, isolate or bracket pair
// that would resolve otherwise in a piece spans the place before a
// character. (Two bytes a character besides the characters: a line of
// megabytes is read once for its text, and again only after it changes.)
struct Reading {
  explicit Reading(std::u32string chars) : t(std::move(chars)), n(static_cast<qint64>(t.size())) {
    dir.resize(t.size());
    flags.resize(t.size());
    // Open embeddings (false) and isolates (true).
    std::vector<bool> open;
    GraphemeBreaker clusters;
    // The strong direction each character stands for where neutrals and
    // brackets resolve (numbers and Arabic letters count as right to left,
    // European digits after left-to-right text as left to right): the last
    // one seen, how many of each so far, and the brackets waiting for the
    // next one.
    Side last = Side::Left, lastStrong = Side::Left, previous = Side::Left;
    qint64 lefts = 0, rights = 0, explicits = 0;
    std::vector<Bracket> brackets;
    std::vector<size_t> waiting;
    std::vector<Opened> opened;
    bool pairing = true;
    for (qint64 i = 0; i < n; ++i) {
      const char32_t c = t[static_cast<size_t>(i)];
      const QChar::Direction d = QChar::direction(c);
      dir[static_cast<size_t>(i)] = static_cast<quint8>(d);
      quint8 f = 0;
      if (clusters.BreakBefore(c)) f |= kClusterStart;
      if (open.empty()) f |= kOutside;
      Side here = Side::None;
      switch (d) {
        case QChar::DirL:
          if (OwnScript(c)) f |= kOwnScript;
          here = lastStrong = Side::Left;
          break;
        case QChar::DirR:
        case QChar::DirAL:
          if (OwnScript(c)) f |= kOwnScript;
          here = lastStrong = Side::Right;
          break;
        case QChar::DirAN:
          here = Side::Right;
          break;
        case QChar::DirEN:
          here = lastStrong;
          break;
        case QChar::DirNSM:
          here = previous;
          break;
        case QChar::DirLRE:
        case QChar::DirRLE:
        case QChar::DirLRO:
        case QChar::DirRLO:
          open.push_back(false);
          break;
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
          open.push_back(true);
          break;
        case QChar::DirPDF:
          if (!open.empty() && !open.back()) open.pop_back();
          break;
        case QChar::DirPDI:
          if (std::find(open.begin(), open.end(), true) != open.end()) {
            while (!open.back()) open.pop_back();
            open.pop_back();
          }
          break;
        case QChar::DirON:
          if (pairing && (f & kOutside)) {
            const size_t at = brackets.size();
            if (Pairs(c, i, opened, brackets, pairing)) {
              brackets[at].before = last;
              brackets[at].lefts = lefts;
              brackets[at].rights = rights;
              brackets[at].explicits = explicits;
              waiting.push_back(at);
            }
          }
          break;
        default:
          break;
      }
      explicits += Explicit(d);
      if (here != Side::None) {
        last = here;
        lefts += here == Side::Left;
        rights += here == Side::Right;
        for (const size_t k : waiting) brackets[k].after = here;
        waiting.clear();
      }
      previous = d == QChar::DirNSM ? previous : here;
      flags[static_cast<size_t>(i)] = f;
    }
    // A pair of brackets resolves from what it encloses and what is before
    // it; cut apart, each bracket resolves as any neutral does, from its
    // neighbours. A place inside a pair where the two differ is no cut, nor
    // one inside a pair that closed brackets left open in it (cut apart,
    // those could pair otherwise).
    std::vector<std::pair<qint64, qint64>> spans;
    const auto alone = [](const Bracket& b) { return b.before == b.after ? b.before : Side::Left; };
    for (const Bracket& closing : brackets) {
      if (closing.open < 0) continue;
      const Bracket& opening = brackets[static_cast<size_t>(closing.open)];
      Side paired = Side::None;
      if (closing.lefts > opening.lefts)
        paired = Side::Left;
      else if (closing.rights > opening.rights)
        paired = opening.before;
      const bool same = paired == Side::None || (alone(opening) == paired && alone(closing) == paired);
      if (same && !closing.leftOpen && closing.explicits == opening.explicits) continue;
      spans.emplace_back(opening.at + 1, closing.at + 1);
    }
    std::sort(spans.begin(), spans.end());
    qint64 reach = 0;
    for (const auto& [from, to] : spans) {
      for (qint64 i = std::max(from, reach); i < to; ++i)
        flags[static_cast<size_t>(i)] &= static_cast<quint8>(~kOutside);
      reach = std::max(reach, to);
    }
  }

  QChar::Direction Dir(qint64 i) const { return static_cast<QChar::Direction>(dir[static_cast<size_t>(i)]); }
  bool ClusterStart(qint64 i) const { return flags[static_cast<size_t>(i)] & kClusterStart; }
  // No embedding, isolate or bracket pair spans the place before i.
  bool Outside(qint64 i) const { return flags[static_cast<size_t>(i)] & kOutside; }
  // A letter of a script of its own.
  bool HasOwnScript(qint64 i) const { return flags[static_cast<size_t>(i)] & kOwnScript; }

  static constexpr quint8 kClusterStart = 1, kOutside = 2, kOwnScript = 4;
  const std::u32string t;
  const qint64 n;
  std::vector<quint8> dir;
  std::vector<quint8> flags;

 private:
  enum class Side : quint8 { None, Left, Right };
  // A bracket of a pair: where it is, the strong directions before and
  // after it and how many there were before it, and (for a closing one)
  // the opening one's index and whether it left brackets open.
  struct Bracket {
    qint64 at = 0;
    Side before = Side::Left, after = Side::Left;
    qint64 lefts = 0, rights = 0, explicits = 0;
    qint64 open = -1;
    bool leftOpen = false;
  };
  struct Opened {
    char32_t closer;
    size_t bracket;
  };

  // Pairs of brackets outside embeddings and isolates, as they are found:
  // a closing bracket closes the nearest open one it matches, and leaves
  // those opened after it without a pair, or closes none. (Among this many
  // open brackets at most; past that no more pairs are found.) True when
  // c is added to `brackets` (an opening one, or a closing one that pairs).
  static bool Pairs(char32_t c, qint64 i, std::vector<Opened>& opened, std::vector<Bracket>& brackets, bool& pairing) {
    const char32_t mirror = QChar::mirroredChar(c);
    if (mirror == c) return false;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Punctuation_Open) {
      if (opened.size() == kMostOpen) {
        pairing = false;
        return false;
      }
      opened.push_back({Canonical(mirror), brackets.size()});
      brackets.push_back({.at = i});
      return true;
    }
    if (category != QChar::Punctuation_Close) return false;
    for (size_t k = opened.size(); k-- > 0;) {
      if (opened[k].closer != Canonical(c)) continue;
      brackets.push_back({.at = i, .open = static_cast<qint64>(opened[k].bracket), .leftOpen = k + 1 < opened.size()});
      opened.resize(k);
      return true;
    }
    return false;
  }
  static constexpr size_t kMostOpen = 63;
};

class Cutter {
 public:
  Cutter(const Reading& r, qint64 most) : r(r), mPiece(most), mMost(4 * most) {
    // Before a left-to-right letter of a script of its own (no character
    // before it takes its script from after it), outside everything that
    // resolves across it: each side reads as in the whole row.
    QChar::Script last = QChar::Script_Common;
    for (qint64 i = 0; i < r.n; ++i) {
      if (!r.HasOwnScript(i)) continue;
      const QChar::Script script = QChar::script(r.t[static_cast<size_t>(i)]);
      if (i > 0 && r.Dir(i) == QChar::DirL && r.ClusterStart(i) && r.Outside(i)) mCuts.push_back({i, script != last});
      last = script;
    }
  }

  std::vector<BidiPiece> Pieces() {
    size_t next = 0;  // the first cut past s
    for (qint64 s = 0; s < r.n;) {
      if (r.n - s <= mPiece) {
        Before(s, r.n);
        break;
      }
      while (next < mCuts.size() && mCuts[next].at <= s) ++next;
      // The last cut that keeps the piece within its length, one between
      // two scripts (an item of the toolkit ends there) where one is in the
      // piece's second half.
      size_t end = next;
      while (end < mCuts.size() && mCuts[end].at <= s + mPiece) ++end;
      if (end > next) {
        size_t pick = end - 1;
        for (size_t k = end; k-- > next && mCuts[k].at > s + mPiece / 2;)
          if (mCuts[k].betweenScripts) {
            pick = k;
            break;
          }
        Before(s, mCuts[pick].at);
        s = mCuts[pick].at;
        continue;
      }
      const qint64 e = next < mCuts.size() ? mCuts[next].at : r.n;
      // (A stretch that no cut fits, a bracket pair around it say, is laid
      // out at once while it is not much longer than a piece.)
      if (!RunPieces(s, e) && !RegionPieces(s, e)) {
        if (e - s <= 2 * mPiece && Tabs(s, e) <= kMostTabs) {
          Plain(s, e);
        } else {
          Forced(s, e);
        }
      }
      s = e;
    }
    return std::move(mPieces);
  }

 private:
  struct Cut {
    qint64 at;
    bool betweenScripts;
  };

  void Plain(qint64 from, qint64 to) { mPieces.push_back({from, to, from, to}); }

  // How many segment separators (tabs) [from, to) holds.
  qint64 Tabs(qint64 from, qint64 to) const {
    qint64 tabs = 0;
    for (qint64 i = from; i < to; ++i) tabs += r.Dir(i) == QChar::DirS;
    return tabs;
  }

  // Cuts [from, to) into pieces of at most the piece length and the most
  // tabs, where clusters begin: right after a tab where one is in reach
  // (every character before it stands left of every one after it, so the
  // pieces stand in the order of their characters, each laid out with what
  // its ends resolve by), else after a blank in the last quarter, else
  // anywhere.
  void Forced(qint64 from, qint64 to) {
    for (qint64 s = from; s < to;) {
      qint64 separator = -1, tabs = 0;
      for (qint64 i = s + 1; i <= std::min(to, s + mPiece); ++i) {
        if (r.Dir(i - 1) != QChar::DirS) continue;
        if (++tabs > kMostTabs) break;
        if (i == to || r.ClusterStart(i)) separator = i;
      }
      if (to - s <= mPiece && tabs <= kMostTabs) {
        Push(s, to);
        return;
      }
      qint64 pick = separator;
      for (qint64 i = s + mPiece; pick < 0 && i > s + 3 * mPiece / 4; --i)
        if (i < to && r.ClusterStart(i) && r.Dir(i - 1) == QChar::DirWS) pick = i;
      if (pick < 0) {
        pick = std::min(to, s + mPiece);
        while (pick < to && !r.ClusterStart(pick)) ++pick;
      }
      Push(s, pick);
      s = pick;
    }
  }

  // A piece [from, to), laid out after the embeddings open at its start;
  // after a tab, with the characters its ends resolve by: back to a strong
  // one before the tab and on to one after the piece.
  void Push(qint64 from, qint64 to) {
    BidiPiece piece{from, to, from, to};
    if (from > 0 && r.Dir(from - 1) == QChar::DirS) {
      qint64 j = from - 1;
      while (j > 0 && j > from - kContext && !StrongOrLeft(r.Dir(j))) --j;
      while (j > 0 && !r.ClusterStart(j)) --j;
      piece.layoutFrom = j;
      j = to;
      while (j + 1 < r.n && j < to + kContext && !StrongOrLeft(r.Dir(j))) ++j;
      j = std::min(j + 1, r.n);
      while (j < r.n && !r.ClusterStart(j)) ++j;
      piece.layoutTo = to < r.n ? j : to;
    }
    piece.openers = OpenAt(piece.layoutFrom);
    mPieces.push_back(std::move(piece));
  }
  static bool StrongOrLeft(QChar::Direction d) { return Strong(d) || d == QChar::DirL; }

  // The opening characters of the embeddings, overrides and isolates open
  // before character p, outermost first. (Asked of places in order, so the
  // row is read once.)
  std::u32string OpenAt(qint64 p) {
    if (p < mOpenAt) {
      mOpenAt = p >= mCheckAt ? mCheckAt : 0;
      mOpen = p >= mCheckAt ? mCheck : std::u32string();
    }
    mCheckAt = mOpenAt;
    mCheck = mOpen;
    for (; mOpenAt < p; ++mOpenAt) Track(mOpen, r.t[static_cast<size_t>(mOpenAt)], r.Dir(mOpenAt));
    return mOpen;
  }

  // A stretch that holds right-to-left embeddings, overrides or isolates
  // opened at the row's own level: the text around them, and the content of
  // each cut into pieces that stand in reverse order (each laid out after
  // the opening character, so that it reads at the content's level). False
  // when the stretch holds none, or one's content holds a tab or paragraph
  // separator (which stand at the row's own level) or no place to cut it.
  // (A stretch begins outside everything.)
  bool RegionPieces(qint64 s, qint64 e) {
    struct Region {
      qint64 open, close;
    };
    std::vector<Region> regions;
    int depth = 0;
    for (qint64 i = s; i < e; ++i) {
      switch (r.Dir(i)) {
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
          if (depth++ == 0) regions.push_back({i, e});
          break;
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
          if (depth++ == 0) return false;
          break;
        case QChar::DirPDF:
        case QChar::DirPDI:
          if (depth > 0 && --depth == 0) regions.back().close = i;
          break;
        case QChar::DirS:
        case QChar::DirB:
          if (depth > 0) return false;
          break;
        default:
          break;
      }
    }
    if (regions.empty()) return false;
    // (Blanks that end the row stand at its own level, after everything.)
    if (regions.back().close == r.n)
      while (regions.back().close > regions.back().open + 1 && r.Dir(regions.back().close - 1) == QChar::DirWS)
        --regions.back().close;
    std::vector<std::vector<qint64>> cuts;
    for (const Region& region : regions) {
      cuts.push_back(RegionCuts(region.open, region.close));
      if (cuts.back().empty()) return false;
    }
    qint64 at = s;
    for (size_t k = 0; k < regions.size(); ++k) {
      const qint64 first = regions[k].open + 1, close = regions[k].close;
      Before(at, first);
      const std::vector<qint64>& c = cuts[k];  // starts and the context before each, in pairs
      for (size_t i = 0; i < c.size(); i += 2) {
        const qint64 to = i + 2 < c.size() ? c[i + 2] : close;
        qint64 after = to;
        if (to < close) {
          ++after;
          while (after < close && !r.ClusterStart(after)) ++after;
        }
        BidiPiece piece{c[i], to, c[i + 1], after, first, close};
        piece.openers = OpenAt(c[i + 1]);
        mPieces.push_back(std::move(piece));
      }
      at = close;
    }
    if (at < e) Before(at, e);
    return true;
  }

  // Where the content of the region opened at `open` is cut, each start with
  // the start of its context, in pairs; empty when it cannot be cut. Cut at
  // the content's own level only (nothing nested open there), before a
  // right-to-left letter after a blank or sign, or in an override after a
  // blank (every character there reads right to left).
  std::vector<qint64> RegionCuts(qint64 open, qint64 close) {
    const qint64 first = open + 1;
    const bool override = r.Dir(open) == QChar::DirRLO;
    std::vector<char> own(static_cast<size_t>(close - first + 1), 0);
    int nested = 0;
    for (qint64 i = first; i < close; ++i) {
      own[static_cast<size_t>(i - first)] = nested == 0;
      const QChar::Direction d = r.Dir(i);
      if (d == QChar::DirLRE || d == QChar::DirRLE || d == QChar::DirLRO || d == QChar::DirRLO || d == QChar::DirLRI ||
          d == QChar::DirRLI || d == QChar::DirFSI)
        ++nested;
      else if ((d == QChar::DirPDF || d == QChar::DirPDI) && nested > 0)
        --nested;
    }
    const auto cutAt = [&](qint64 c) -> qint64 {
      if (!own[static_cast<size_t>(c - first)] || !own[static_cast<size_t>(c - 1 - first)] || !r.ClusterStart(c) ||
          !r.ClusterStart(c - 1))
        return -1;
      if (override) return r.Dir(c - 1) == QChar::DirWS ? c - 1 : -1;
      return RunCutBefore(first, c);
    };
    std::vector<qint64> cuts{first, first};
    for (qint64 p = first; close - p > mPiece;) {
      qint64 pick = -1, pickBefore = -1;
      for (qint64 c = p + 2; c < close && c <= p + mMost; ++c) {
        if (c > p + mPiece && pick >= 0) break;
        const qint64 before = cutAt(c);
        if (before < 0) continue;
        pick = c;
        pickBefore = before;
      }
      if (pick < 0) return {};
      cuts.push_back(pick);
      cuts.push_back(pickBefore);
      p = pick;
    }
    return cuts;
  }

  // The text before [s, e)'s right-to-left run when it is at the row's own
  // level and short enough to lay out at once.
  void Before(qint64 s, qint64 run) {
    if (run - s <= mMost && Tabs(s, run) <= kMostTabs)
      Plain(s, run);
    else
      Forced(s, run);
  }

  // A stretch with no left-to-right letter to cut before: the text before
  // its right-to-left run, the run in pieces standing in reverse order, and
  // the text after it. (In a left-to-right row the run reaches from its
  // first right-to-left letter, or the Arabic numbers and what is between
  // them just before it, to its last right-to-left letter or number, at one
  // level or more; what is before and after it is at the row's own level.)
  // False when the stretch is not of that shape.
  bool RunPieces(qint64 s, qint64 e) {
    qint64 firstEnd = s + 1;
    while (firstEnd < e && !r.ClusterStart(firstEnd)) ++firstEnd;
    qint64 letter = -1, last = -1;
    for (qint64 i = s; i < e; ++i) {
      const QChar::Direction d = r.Dir(i);
      if (Explicit(d) || d == QChar::DirS || d == QChar::DirB) return false;
      if (d == QChar::DirL && i >= firstEnd) return false;
      if (Strong(d) && letter < 0) letter = i;
      if (letter >= 0 && (Strong(d) || d == QChar::DirEN || d == QChar::DirAN)) last = i;
    }
    if (letter < 0) return false;
    // Arabic numbers just before the first letter, with only neutrals
    // between them, are at its level too.
    qint64 run = letter;
    for (qint64 i = letter; i-- > s;) {
      const QChar::Direction d = r.Dir(i);
      if (d == QChar::DirAN)
        run = i;
      else if (d == QChar::DirEN || d == QChar::DirL)
        break;
    }
    while (run > s && !r.ClusterStart(run)) --run;
    if (!r.Outside(run)) return false;
    // Numbers go on through their signs, marks stay with what they follow.
    qint64 runEnd = last + 1;
    const bool number = r.Dir(last) == QChar::DirEN;
    while (runEnd < e && (r.Dir(runEnd) == QChar::DirNSM || r.Dir(runEnd) == QChar::DirBN ||
                          (number && r.Dir(runEnd) == QChar::DirET) || !r.ClusterStart(runEnd)))
      ++runEnd;
    if (runEnd < e && !r.Outside(runEnd)) return false;
    // What the text after the run takes its script from.
    qint64 scriptFrom = runEnd;
    if (runEnd < e) {
      for (qint64 i = runEnd; i-- > std::max(run, runEnd - kContext);)
        if (r.HasOwnScript(i)) {
          scriptFrom = i;
          break;
        }
      if (scriptFrom == runEnd) return false;
      while (scriptFrom > run && !r.ClusterStart(scriptFrom)) --scriptFrom;
    }
    // The run's cuts: before a right-to-left letter after a blank or sign,
    // each piece laid out between the letters before and after it, which
    // make its ends resolve, join and take their script as in the whole
    // run. (After a blank where one is near.)
    std::vector<qint64> starts{run};
    std::vector<qint64> befores{run};
    for (qint64 p = run; runEnd - p > mPiece;) {
      qint64 pick = -1, pickBefore = -1;
      bool blank = false;
      for (qint64 c = p + 2; c < runEnd && c <= p + mMost; ++c) {
        if (c > p + mPiece && pick >= 0) break;
        const qint64 before = RunCutBefore(run, c);
        if (before < 0) continue;
        const bool afterBlank = r.Dir(c - 1) == QChar::DirWS;
        if (blank && !afterBlank && c <= p + mPiece) continue;
        pick = c;
        pickBefore = before;
        blank = afterBlank;
      }
      if (pick < 0) return false;
      starts.push_back(pick);
      befores.push_back(pickBefore);
      p = pick;
    }
    if (run > s) Before(s, run);
    for (size_t k = 0; k < starts.size(); ++k) {
      const qint64 to = k + 1 < starts.size() ? starts[k + 1] : runEnd;
      qint64 after = to;
      if (k + 1 < starts.size()) {
        ++after;
        while (after < runEnd && !r.ClusterStart(after)) ++after;
      }
      mPieces.push_back({starts[k], to, befores[k], after, run, runEnd});
    }
    if (runEnd < e) {
      qint64 cut = std::min(e, runEnd + mMost);
      while (cut < e && !r.ClusterStart(cut)) ++cut;
      mPieces.push_back({runEnd, cut, scriptFrom, cut});
      if (cut < e) Forced(cut, e);
    }
    return true;
  }

  // Where the context of a run's piece that begins at c begins (the
  // right-to-left letter before it), or -1 when no piece of the run can
  // begin at c: only a letter after a blank or sign does (at the run's
  // level, and joined to no letter before it). (Brackets inside the run
  // resolve right to left whether they pair or not.)
  qint64 RunCutBefore(qint64 run, qint64 c) const {
    const QChar::Direction before = r.Dir(c - 1);
    if (!Strong(r.Dir(c)) || !r.ClusterStart(c) || !r.ClusterStart(c - 1) ||
        (before != QChar::DirWS && before != QChar::DirON))
      return -1;
    qint64 j = c - 2;
    while (j > run && j > c - kContext && !Strong(r.Dir(j))) --j;
    if (j < run || !Strong(r.Dir(j))) return -1;
    while (j > run && !r.ClusterStart(j)) --j;
    return j;
  }

  static constexpr qint64 kContext = 16;
  const Reading& r;
  const qint64 mPiece, mMost;
  std::vector<Cut> mCuts;
  std::vector<BidiPiece> mPieces;
  qint64 mOpenAt = 0, mCheckAt = 0;
  std::u32string mOpen, mCheck;
};

}  // namespace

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

std::u32string OpenAfter(const TextSpans& text, std::u32string open) {
  // (Only the characters of these two blocks open or close anything.)
  const auto track = [&](char32_t c) {
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) Track(open, c, QChar::direction(c));
  };
  if (text.narrow && !text.mixed) return open;
  if (text.mixed) {
    for (const auto* marks : {&text.firstMarks, &text.secondMarks})
      for (const WideMark& mark : *marks) track(mark.c);
    return open;
  }
  text.Visit([&](const auto& pieces) {
    for (const auto c : pieces.first) track(char32_t(c));
    for (const auto c : pieces.second) track(char32_t(c));
  });
  return open;
}

bool OpensRightToLeft(const std::u32string& open) {
  return std::any_of(open.begin(), open.end(),
                     [](char32_t c) { return c == 0x202B || c == 0x202E || c == 0x2067 || c == 0x2068; });
}

std::vector<BidiPiece> Of(const TextSpans& text, qint64 most) {
  const qint64 n = text.size();
  if (n <= most) {
    const qint64 tabs = text.Visit([](const auto& pieces) {
      return std::count(pieces.first.begin(), pieces.first.end(), '\t') +
             std::count(pieces.second.begin(), pieces.second.end(), '\t');
    });
    if (tabs <= kMostTabs) return {{0, n, 0, n}};
  }
  std::u32string chars(static_cast<size_t>(n), U'\0');
  text.Visit([&](const auto& pieces) {
    char32_t* out = chars.data();
    for (const auto c : pieces.first) *out++ = char32_t(c);
    for (const auto c : pieces.second) *out++ = char32_t(c);
  });
  const Reading reading(std::move(chars));
  return Cutter(reading, std::max<qint64>(most, 8)).Pieces();
}

}  // namespace DerizeVizo::BidiPieces
