#include "editor/model/NumberCuts.h"

#include <QChar>

#include <optional>

namespace DerizeVizo::NumberCuts {

namespace {

using D = QChar::Direction;

// A decimal digit that reads as a number (European or Arabic).
bool Digit(char16_t c) {
  if (!QChar::isDigit(c)) return false;
  const D d = QChar::direction(c);
  return d == QChar::DirEN || d == QChar::DirAN;
}

// Whether the character at i may stand beside the number on its `side`
// (-1: the number is before it) at a cut: it resolves to the letters'
// level whatever stands on its other side. A separator does, but between
// two digits, where it joins them into one number.
bool Beside(QStringView run, qsizetype i, int side) {
  switch (QChar::direction(run[i].unicode())) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirON:
    case QChar::DirWS:
      return true;
    case QChar::DirCS:
    case QChar::DirES: {
      const qsizetype other = i - side;
      return other < 0 || other >= run.size() || !Digit(run[other].unicode());
    }
    default:
      return false;
  }
}

// Whether anything in the run could resolve otherwise in a piece than in
// the run whole: a left-to-right letter or an explicit mark (the
// paragraph's direction, embeddings), a boundary neutral or separator, a
// format character (a number sign spans the digits after it; marks of
// direction), a character past the first plane. And where Arabic letters
// make a European number Arabic (in the run whole, not after a cut), what
// reads otherwise beside an Arabic number: a terminator (%, $, ...), a +
// or - between digits, a separator between a European and an Arabic digit.
bool Unsettled(QStringView run, bool arabic) {
  const qsizetype n = run.size();
  const auto digitAt = [&](qsizetype i) { return i >= 0 && i < n && Digit(run[i].unicode()); };
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = run[i].unicode();
    if (QChar::isSurrogate(c) || QChar::category(c) == QChar::Other_Format) return true;
    switch (QChar::direction(c)) {
      case QChar::DirL:
      case QChar::DirLRE:
      case QChar::DirLRO:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirPDF:
      case QChar::DirLRI:
      case QChar::DirRLI:
      case QChar::DirFSI:
      case QChar::DirPDI:
      case QChar::DirB:
      case QChar::DirS:
      case QChar::DirBN:
        return true;
      case QChar::DirET:
        if (arabic) return true;
        break;
      case QChar::DirES:
        if (arabic && digitAt(i - 1) && digitAt(i + 1)) return true;
        break;
      case QChar::DirCS:
        if (arabic && digitAt(i - 1) && digitAt(i + 1) &&
            QChar::direction(run[i - 1].unicode()) != QChar::direction(run[i + 1].unicode()))
          return true;
        break;
      default:
        break;
    }
  }
  return false;
}

bool Letter(char16_t c) {
  const D d = QChar::direction(c);
  return d == QChar::DirR || d == QChar::DirAL;
}

// How the piece [from, to) is shaped alone, or none where it cannot be.
std::optional<Kind> KindOf(QStringView run, qsizetype from, qsizetype to, QChar::Script script, bool anchored) {
  if (Digit(run[from].unicode())) {
    for (qsizetype i = from; i < to; ++i)
      if (!Digit(run[i].unicode())) return Kind::LeadDigits;
    return Kind::Digits;
  }
  // (Shaped alone, its first character of a script of its own sets its
  // script, as the item's first character does in the run: the run's own
  // start, where the run is not shaped after the anchor.)
  bool letter = false;
  QChar::Script first = QChar::Script_Common;
  for (qsizetype i = from; i < to; ++i) {
    const char16_t c = run[i].unicode();
    letter = letter || Letter(c);
    if (first == QChar::Script_Common) {
      const QChar::Script own = QChar::script(c);
      if (own > QChar::Script_Common) first = own;
    }
  }
  if (letter && first == script && !(from == 0 && anchored)) return Kind::Letters;
  if (from > 0 && Digit(run[from - 1].unicode())) return Kind::AfterDigits;
  return std::nullopt;
}

}  // namespace

bool Of(QStringView run, char32_t anchor, bool anchored, std::vector<Piece>& pieces) {
  pieces.clear();
  const qsizetype n = run.size();
  if (n < 2) return false;
  bool digits = false, letter = false, arabic = QChar::direction(anchor) == QChar::DirAL;
  for (const QChar c : run) {
    digits = digits || Digit(c.unicode());
    letter = letter || Letter(c.unicode());
    arabic = arabic || QChar::direction(c.unicode()) == QChar::DirAL;
  }
  // (The run read right to left: after its anchor, or from a letter of its own.)
  if (!digits || !(anchored || letter) || Unsettled(run, arabic)) return false;
  const QChar::Script script = QChar::script(anchor);
  qsizetype start = 0;
  for (qsizetype i = 1; i <= n; ++i) {
    if (i < n) {
      const bool cut =
          Digit(run[i - 1].unicode()) ? Beside(run, i, -1) : Digit(run[i].unicode()) && Beside(run, i - 1, 1);
      if (!cut) continue;
      // (A piece that cannot be shaped alone goes on to the next cut.)
      if (const auto kind = KindOf(run, start, i, script, anchored)) {
        pieces.push_back({start, i, *kind});
        start = i;
      }
      continue;
    }
    // The last piece, joined to those before it until it can be shaped alone.
    std::optional<Kind> kind;
    while (!(kind = KindOf(run, start, n, script, anchored)) && !pieces.empty()) {
      start = pieces.back().from;
      pieces.pop_back();
    }
    if (!kind || pieces.empty()) break;
    pieces.push_back({start, n, *kind});
    return true;
  }
  pieces.clear();
  return false;
}

}  // namespace DerizeVizo::NumberCuts
