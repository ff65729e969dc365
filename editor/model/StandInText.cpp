#include "editor/model/StandInText.h"

#include <span>

namespace DerizeVizo::StandInText {

bool ReadsAstralAlike(QStringView pattern) {
  const char16_t* p = pattern.utf16();
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c >= 0x80) return false;
    // An option verb may switch on Unicode properties ((*UCP)) or change
    // how the subject is read.
    if (c == u'(' && i + 1 < n && p[i + 1] == u'*') return false;
    if (c != u'\\' || i + 1 >= n) continue;
    const char16_t e = p[++i];
    const bool braced = i + 1 < n && p[i + 1] == u'{';
    switch (e) {
      case u'p':  // Unicode properties
      case u'P':
      case u'X':  // a grapheme cluster
      case u'C':  // one code unit: half of a pair
        return false;
      case u'x':  // code points by number: \x{...} reaches past U+00FF
      case u'o':
      case u'N':  // \N{U+...}
        if (braced) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

namespace {

void AppendPiece(QString& out, std::span<const Latin1> piece, unsigned&, unsigned&) {
  if (piece.empty()) return;
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(piece.size()));
  char16_t* d = reinterpret_cast<char16_t*>(out.data()) + start;
  for (size_t i = 0; i < piece.size(); ++i) d[i] = piece[i];
}

void AppendPiece(QString& out, std::span<const char16_t> piece, unsigned&, unsigned& lone) {
  // (A unit store holds no pair: any surrogate code is a character of its own.)
  unsigned found = 0;
  for (const char16_t c : piece) found |= (c & 0xF800u) == 0xD800u;
  lone |= found;
  if (!found) out.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
}

void AppendPiece(QString& out, std::span<const char32_t> piece, unsigned& astral, unsigned& lone) {
  if (piece.empty()) return;
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(piece.size()));
  char16_t* d = reinterpret_cast<char16_t*>(out.data()) + start;
  // One pass without branches, which the compiler vectorises: a character
  // beyond the BMP costs what any other does.
  unsigned far = 0, surrogate = 0;
  for (size_t i = 0; i < piece.size(); ++i) {
    const char32_t c = piece[i];
    const bool beyond = c > 0xFFFF;
    far |= beyond;
    surrogate |= (c & 0xFFFFF800u) == 0xD800u;
    d[i] = beyond ? kStandIn : static_cast<char16_t>(c);
  }
  astral |= far;
  lone |= surrogate;
}

char16_t UnitOf(char32_t c) { return c > 0xFFFF ? kStandIn : static_cast<char16_t>(c); }

// A mixed store's cells, then its few characters above 255 in their cells.
void AppendPiece(QString& out, std::span<const Latin1> cells, std::span<const WideMark> marks, qint64 base,
                 unsigned& astral, unsigned& lone) {
  const qsizetype start = out.size();
  AppendPiece(out, cells, astral, lone);
  char16_t* d = reinterpret_cast<char16_t*>(out.data()) + start;
  for (const WideMark& mark : MarksWithin(marks, base, static_cast<qint64>(cells.size()))) {
    astral |= mark.c > 0xFFFF;
    lone |= (mark.c & 0xFFFFF800u) == 0xD800u;
    d[mark.at - base] = UnitOf(mark.c);
  }
}

// Whether text (from t on) holds the characters of a piece as AppendTo writes them.
template <class Char>
bool PieceMatches(std::span<const Char> piece, const char16_t*& t) {
  char32_t differ = 0;
  for (const Char c : piece) differ |= char32_t(UnitOf(c)) ^ char32_t(*t++);
  return differ == 0;
}

bool PieceMatches(std::span<const Latin1> cells, std::span<const WideMark> marks, qint64 base, const char16_t*& t) {
  const char16_t* const start = t;
  size_t from = 0;
  for (const WideMark& mark : MarksWithin(marks, base, static_cast<qint64>(cells.size()))) {
    const auto at = static_cast<size_t>(mark.at - base);
    if (!PieceMatches(cells.subspan(from, at - from), t) || UnitOf(mark.c) != *t++) return false;
    from = at + 1;
  }
  const bool same = PieceMatches(cells.subspan(from), t);
  t = start + cells.size();
  return same;
}

}  // namespace

Appended AppendTo(QString& out, const TextSpans& spans) {
  const qsizetype start = out.size();
  out.reserve(start + static_cast<qsizetype>(spans.size()));
  unsigned astral = 0, lone = 0;
  if (spans.mixed) {
    // (Read in its cells: visiting it as code points would widen all of it.)
    AppendPiece(out, spans.narrowPieces.first, spans.firstMarks, spans.firstBase, astral, lone);
    AppendPiece(out, spans.narrowPieces.second, spans.secondMarks, spans.secondBase, astral, lone);
  } else {
    spans.Visit([&](const auto& pieces) {
      AppendPiece(out, pieces.first, astral, lone);
      if (!lone) AppendPiece(out, pieces.second, astral, lone);
    });
  }
  if (lone) {
    out.truncate(start);
    return Appended::Unfit;
  }
  return astral ? Appended::StandIns : Appended::Plain;
}

bool Matches(const TextSpans& spans, QStringView text) {
  if (text.size() < spans.size()) return false;
  const char16_t* t = text.utf16();
  if (spans.mixed)
    return PieceMatches(spans.narrowPieces.first, spans.firstMarks, spans.firstBase, t) &&
           PieceMatches(spans.narrowPieces.second, spans.secondMarks, spans.secondBase, t);
  return spans.Visit(
      [&](const auto& pieces) { return PieceMatches(pieces.first, t) && PieceMatches(pieces.second, t); });
}

}  // namespace DerizeVizo::StandInText
