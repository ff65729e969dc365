#include "editor/model/BidiPieces.h"

#include "base/GraphemeBreaker.h"
#include "editor/model/BidiLevels.h"

#include <QChar>

#include <algorithm>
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

qint64 TabsIn(const TextSpans& text) {
  return text.Visit([](const auto& pieces) {
    return std::count(pieces.first.begin(), pieces.first.end(), '\t') +
           std::count(pieces.second.begin(), pieces.second.end(), '\t');
  });
}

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

// The pieces of a row whose characters (`chars`) stand at `shown`.
std::vector<BidiPiece> PiecesOf(const std::u32string& chars, const std::vector<quint8>& shown, qint64 most) {
  most = std::max<qint64>(most, 8);
  const auto n = static_cast<qint64>(chars.size());
  std::vector<BidiPiece> pieces;
  GraphemeBreaker clusters;
  std::vector<char> starts(chars.size() + 1, 1);
  for (qint64 i = 0; i < n; ++i) starts[static_cast<size_t>(i)] = clusters.BreakBefore(chars[static_cast<size_t>(i)]);
  for (qint64 s = 0; s < n;) {
    if (chars[static_cast<size_t>(s)] == U'\t') {
      pieces.push_back({s, s + 1, 0, true});
      ++s;
      continue;
    }
    const quint8 level = shown[static_cast<size_t>(s)];
    qint64 e = s + 1;
    // (A cluster stays whole in the piece of its first character.)
    while (e < n && chars[static_cast<size_t>(e)] != U'\t' &&
           (shown[static_cast<size_t>(e)] == level || !starts[static_cast<size_t>(e)]))
      ++e;
    // A long run of one level: after a blank in its last quarter where one
    // is, else where a cluster begins.
    while (e - s > most) {
      qint64 cut = -1;
      for (qint64 i = s + most; i > s + 3 * most / 4 && cut < 0; --i)
        if (starts[static_cast<size_t>(i)] && QChar::direction(chars[static_cast<size_t>(i - 1)]) == QChar::DirWS)
          cut = i;
      if (cut < 0) {
        cut = s + most;
        while (cut < e && !starts[static_cast<size_t>(cut)]) ++cut;
        if (cut >= e) break;
      }
      pieces.push_back({s, cut, level, false});
      s = cut;
    }
    pieces.push_back({s, e, level, false});
    s = e;
  }
  // Across a cut inside a run of one level, a cluster of the other side
  // (past marks of direction and joiners, which letters join across; at
  // most kContext characters).
  const auto invisible = [&](qint64 k) {
    const char32_t c = chars[static_cast<size_t>(k)];
    return QChar::category(c) == QChar::Other_Format || QChar::direction(c) == QChar::DirBN;
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    BidiPiece& piece = pieces[i];
    if (piece.tab) continue;
    if (i > 0 && !pieces[i - 1].tab && pieces[i - 1].level == piece.level) {
      const qint64 low = std::max(pieces[i - 1].from, piece.from - kContext);
      qint64 k = piece.from;
      do {
        --k;
        while (k > low && !starts[static_cast<size_t>(k)]) --k;
      } while (k > low && invisible(k));
      piece.layoutFrom = k;
    }
    if (i + 1 < pieces.size() && !pieces[i + 1].tab && pieces[i + 1].level == piece.level) {
      const qint64 high = std::min(pieces[i + 1].to, piece.to + kContext);
      qint64 k = piece.to;
      bool seen = false;
      while (k < high && !seen) {
        seen = !invisible(k);
        ++k;
        while (k < high && !starts[static_cast<size_t>(k)]) ++k;
      }
      piece.layoutTo = k;
    }
  }
  for (BidiPiece& piece : pieces) {
    if (piece.tab) continue;
    for (qint64 k = piece.from; k < piece.to && !piece.forced; ++k) {
      const QChar::Direction d = QChar::direction(chars[static_cast<size_t>(k)]);
      piece.forced = piece.level % 2 ? d == QChar::DirL || d == QChar::DirEN : d == QChar::DirR || d == QChar::DirAL;
    }
  }
  return pieces;
}

}  // namespace

std::vector<BidiPiece> OfRow(const TextSpans& line, const std::vector<quint8>& levels, qint64 from, qint64 to,
                             qint64 most) {
  // The levels as the row shows them: blanks before its tabs and at its end
  // at the row's own level.
  const std::u32string chars = CharsOf(line, from, to - from);
  std::vector<quint8> shown(levels.begin() + from, levels.begin() + to);
  BidiLevels::ToLine(chars, shown);
  return PiecesOf(chars, shown, most);
}

std::vector<BidiPiece> Of(const TextSpans& text, qint64 most) {
  const qint64 n = text.size();
  if (n <= most && TabsIn(text) == 0) return {{0, n, BidiPiece::kWhole, false}};
  const std::u32string chars = CharsOf(text, 0, n);
  std::vector<quint8> levels = BidiLevels::Of(chars);
  BidiLevels::ToLine(chars, levels);
  return PiecesOf(chars, levels, most);
}

}  // namespace DerizeVizo::BidiPieces
