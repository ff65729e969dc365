#pragma once

// A stretch of the editor's text read where the store holds it, without a
// copy. The store keeps one byte per character (Latin-1) while every
// character of the text is below 256 and four (a code point) otherwise; a
// big text just loaded may also still be the caller's UTF-16 string, two
// bytes a character, when none of its characters needs a surrogate pair.
// So a stretch is at most two pieces (either side of the store's gap) of
// one of those three widths. Readers that loop over many characters visit
// the pieces in their own width:
//
//   spans.Visit([&](const auto& pieces) {   // TextPieces<Latin1>, <char16_t> or <char32_t>
//     for (auto c : pieces.first) ...;       // c compares with char32_t as is
//     for (auto c : pieces.second) ...;
//   });
//
// Indexes and lengths count characters, whatever the width.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <span>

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

struct TextSpans {
  // Every character is below 256: the pieces are narrowPieces. Else they
  // are unitPieces when `units` (one UTF-16 unit a character, none of them
  // half of a pair; a lone surrogate code is a character of its own, as in
  // the wide pieces), widePieces otherwise.
  bool narrow = true;
  bool units = false;
  TextPieces<Latin1> narrowPieces;
  TextPieces<char16_t> unitPieces;
  TextPieces<char32_t> widePieces;

  qint64 size() const { return narrow ? narrowPieces.size() : units ? unitPieces.size() : widePieces.size(); }
  bool empty() const { return size() == 0; }
  // The character at i (0 <= i < size()); for a few characters, not for loops.
  char32_t operator[](qint64 i) const {
    return narrow ? char32_t(narrowPieces[i]) : units ? char32_t(unitPieces[i]) : widePieces[i];
  }

  // The `count` characters from `from` on (0 <= from, from + count <= size()).
  TextSpans Mid(qint64 from, qint64 count) const {
    TextSpans out = *this;
    if (narrow)
      out.narrowPieces = narrowPieces.Mid(from, count);
    else if (units)
      out.unitPieces = unitPieces.Mid(from, count);
    else
      out.widePieces = widePieces.Mid(from, count);
    return out;
  }

  // Calls visit with the pieces in their own width and returns what it returns.
  template <class F>
  decltype(auto) Visit(F&& visit) const {
    return narrow ? visit(narrowPieces) : units ? visit(unitPieces) : visit(widePieces);
  }
};

// Appends characters as UTF-16 (a lone surrogate code stays one unit).
void AppendTo(QString& out, std::span<const Latin1> piece);
void AppendTo(QString& out, std::span<const char16_t> piece);
void AppendTo(QString& out, std::span<const char32_t> piece);
void AppendTo(QString& out, const TextSpans& spans);

}  // namespace DerizeVizo
