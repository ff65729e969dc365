#pragma once

// A stretch of the editor's text read where the store holds it, without a
// copy. The store keeps one byte per character (Latin-1) while every
// character of the text is below 256 and four (a code point) otherwise; a
// big text just loaded may also still be the caller's UTF-16 string, two
// bytes a character, when none of its characters needs a surrogate pair,
// or, when only a few of its characters are above 255 (an emoji in each
// record of a big JSON text), one byte a character with each of those few
// marked in its cell and kept beside the cells (mixed). So a stretch is at
// most two pieces (either side of the store's gap) of one of those widths.
// Readers that loop over many characters visit the pieces in their own
// width:
//
//   spans.Visit([&](const auto& pieces) {   // TextPieces<Latin1>, <char16_t> or <char32_t>
//     for (auto c : pieces.first) ...;       // c compares with char32_t as is
//     for (auto c : pieces.second) ...;
//   });
//
// A mixed stretch is visited as one piece of code points made for the
// visit, as long as the stretch. Readers that look only for ASCII (line
// ends, spaces, tabs, brackets) use VisitCells instead, which shows a mixed
// stretch in its cells, each character above 255 there as kWideCell.
//
// Indexes and lengths count characters, whatever the width.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <span>
#include <string>

namespace DerizeVizo {

// One character of a narrow store: its code point, 0..255.
using Latin1 = unsigned char;

template <class Char>
struct TextPieces {
  using CharType = Char;
  std::span<const Char> first;
  std::span<const Char> second;

  qint64 size() const { return static_cast<qint64>(first.size() + second.size()); }
  // The `count` characters from `from` on (within the pieces).
  TextPieces Mid(qint64 from, qint64 count) const {
    const auto f = static_cast<qint64>(first.size());
    const qint64 end = from + count;
    TextPieces out;
    if (from < f) out.first = first.subspan(static_cast<size_t>(from), static_cast<size_t>(std::min(end, f) - from));
    if (end > f) {
      const qint64 at = std::max(from, f) - f;
      out.second = second.subspan(static_cast<size_t>(at), static_cast<size_t>(end - f - at));
    }
    return out;
  }
  // The character at i (0 <= i < size()).
  Char operator[](qint64 i) const {
    const auto f = static_cast<qint64>(first.size());
    return i < f ? first[static_cast<size_t>(i)] : second[static_cast<size_t>(i - f)];
  }
};

// A character above 255 in a mixed store: its cell (counted from the
// store's start) holds kWideCell, and the character is kept here.
struct WideMark {
  qint64 at;
  char32_t c;
};

// What a mixed store's cell holds for a character above 255: no ASCII, so
// a reader looking for ASCII in the cells passes over it.
inline constexpr Latin1 kWideCell = 0x80;

struct TextSpans {
  // Every character is below 256: the pieces are narrowPieces. Else they
  // are unitPieces when `units` (one UTF-16 unit a character, none of them
  // half of a pair; a lone surrogate code is a character of its own, as in
  // the wide pieces); when `mixed`, narrowPieces are the cells and
  // firstMarks and secondMarks the marks of each piece, whose cells begin
  // at the store's cells firstBase and secondBase; widePieces otherwise.
  bool narrow = true;
  bool units = false;
  bool mixed = false;
  TextPieces<Latin1> narrowPieces;
  TextPieces<char16_t> unitPieces;
  TextPieces<char32_t> widePieces;
  std::span<const WideMark> firstMarks;
  std::span<const WideMark> secondMarks;
  qint64 firstBase = 0;
  qint64 secondBase = 0;

  qint64 size() const { return narrow || mixed ? narrowPieces.size() : units ? unitPieces.size() : widePieces.size(); }
  bool empty() const { return size() == 0; }
  // The character at i (0 <= i < size()); for a few characters, not for loops.
  char32_t operator[](qint64 i) const {
    if (mixed) return MixedAt(i);
    return narrow ? char32_t(narrowPieces[i]) : units ? char32_t(unitPieces[i]) : widePieces[i];
  }
  // How many UTF-16 units the characters make.
  qint64 Utf16Size() const;

  // The `count` characters from `from` on (0 <= from, from + count <= size()).
  TextSpans Mid(qint64 from, qint64 count) const;

  // Calls visit with the pieces in their own width and returns what it returns.
  template <class F>
  decltype(auto) Visit(F&& visit) const {
    if (mixed) {
      const std::u32string chars = Widened();
      const TextPieces<char32_t> pieces{std::span<const char32_t>(chars.data(), chars.size()), {}};
      return visit(pieces);
    }
    return narrow ? visit(narrowPieces) : units ? visit(unitPieces) : visit(widePieces);
  }
  // The same, but a mixed stretch is visited as its cells (TextPieces<Latin1>),
  // where every character above 255 reads as kWideCell: for readers that
  // look only for ASCII characters.
  template <class F>
  decltype(auto) VisitCells(F&& visit) const {
    if (mixed) return visit(narrowPieces);
    return Visit(visit);
  }

 private:
  char32_t MixedAt(qint64 i) const;
  // The characters of a mixed stretch as code points.
  std::u32string Widened() const;
};

// Appends characters as UTF-16 (a lone surrogate code stays one unit).
void AppendTo(QString& out, std::span<const Latin1> piece);
void AppendTo(QString& out, std::span<const char16_t> piece);
void AppendTo(QString& out, std::span<const char32_t> piece);
void AppendTo(QString& out, const TextSpans& spans);
// Appends the characters of a mixed store's cells, whose first cell is the
// store's cell `base`, with the marks among them (those of `marks` from
// `base` on, at most).
void AppendTo(std::u32string& out, std::span<const Latin1> cells, std::span<const WideMark> marks, qint64 base);
// The marks among the `count` cells from the store's cell `base` on.
std::span<const WideMark> MarksWithin(std::span<const WideMark> marks, qint64 base, qint64 count);

}  // namespace DerizeVizo
