/*
 * Turns stretches of the store's text into UTF-16 or code points, cuts them down and looks
 * characters up, whichever width their pieces have. Plain pieces go through the AppendTo overload
 * for their width, while a mixed stretch is put together from its cells and the marks beside them,
 * matched by store position. MarksWithin does that matching by binary search, so a list of marks
 * must be in rising order of position. A piece and its base have to change together, as in Mid, or
 * marks land on the wrong cells.
 */
#include "editor/model/TextSpans.h"

#include "editor/model/Utf32.h"

#include <algorithm>
#include <string_view>

namespace DerizeVizo {

void AppendTo(QString& out, std::span<const Latin1> piece) {
  if (piece.empty()) return;
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(piece.size()));
  // Widened in one vectorised pass: every byte is its own code point.
  char16_t* d = reinterpret_cast<char16_t*>(out.data()) + start;
  const Latin1* s = piece.data();
  for (size_t i = 0; i < piece.size(); ++i) d[i] = s[i];
}

void AppendTo(QString& out, std::span<const char16_t> piece) {
  out.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
}

void AppendTo(QString& out, std::span<const char32_t> piece) {
  Utf32::AppendTo(out, std::u32string_view(piece.data(), piece.size()));
}

namespace {

// Appends a mixed piece as UTF-16: the cells between marks in one pass each.
void AppendMixed(QString& out, std::span<const Latin1> cells, std::span<const WideMark> marks, qint64 base) {
  // The first cell not yet appended. With base 10 and marks at 12 and 15, cells 0 and 1 go out,
  // then the character of 12, cells 3 and 4, the character of 15 and the rest.
  size_t from = 0;
  for (const WideMark& mark : MarksWithin(marks, base, static_cast<qint64>(cells.size()))) {
    const auto at = static_cast<size_t>(mark.at - base);
    AppendTo(out, cells.subspan(from, at - from));
    const char32_t c = mark.c;
    Utf32::AppendTo(out, std::u32string_view(&c, 1));
    from = at + 1;
  }
  AppendTo(out, cells.subspan(from));
}

qint64 PairsAmong(std::span<const WideMark> marks) {
  qint64 pairs = 0;
  for (const WideMark& mark : marks) pairs += mark.c > 0xFFFF;
  return pairs;
}

}  // namespace

void AppendTo(QString& out, const TextSpans& spans) {
  // Tested first because Visit would build a code point copy of the whole mixed stretch.
  if (spans.mixed) {
    // (Room for all of it at once: the pieces between marks are many.)
    const qsizetype needed = out.size() + static_cast<qsizetype>(spans.Utf16Size());
    if (out.capacity() < needed) out.reserve(needed);
    AppendMixed(out, spans.narrowPieces.first, spans.firstMarks, spans.firstBase);
    AppendMixed(out, spans.narrowPieces.second, spans.secondMarks, spans.secondBase);
    return;
  }
  spans.Visit([&](const auto& pieces) {
    AppendTo(out, pieces.first);
    AppendTo(out, pieces.second);
  });
}

// Finds the half-open range [base, base + count): of marks at 3, 7 and 12, base 5 and count 5
// leave only the one at 7. The result views the caller's marks and lasts no longer than they do.
std::span<const WideMark> MarksWithin(std::span<const WideMark> marks, qint64 base, qint64 count) {
  const auto before = [](const WideMark& mark, qint64 at) { return mark.at < at; };
  const auto* first = std::lower_bound(marks.data(), marks.data() + marks.size(), base, before);
  const auto* last = std::lower_bound(first, marks.data() + marks.size(), base + count, before);
  return {first, static_cast<size_t>(last - first)};
}

void AppendTo(std::u32string& out, std::span<const Latin1> cells, std::span<const WideMark> marks, qint64 base) {
  const size_t start = out.size();
  out.resize(start + cells.size());
  char32_t* d = out.data() + start;
  for (size_t i = 0; i < cells.size(); ++i) d[i] = cells[i];
  // The marked cells were widened as kWideCell above; their real characters replace them here.
  for (const WideMark& mark : MarksWithin(marks, base, static_cast<qint64>(cells.size()))) d[mark.at - base] = mark.c;
}

qint64 TextSpans::Utf16Size() const {
  // A character above 0xFFFF takes a second unit, and in a mixed stretch only marks can hold one:
  // ten cells with one emoji make 11.
  if (mixed) return size() + PairsAmong(firstMarks) + PairsAmong(secondMarks);
  if (narrow || units) return size();
  qint64 pairs = 0;
  for (const char32_t c : widePieces.first) pairs += c > 0xFFFF;
  for (const char32_t c : widePieces.second) pairs += c > 0xFFFF;
  return size() + pairs;
}

TextSpans TextSpans::Mid(qint64 from, qint64 count) const {
  TextSpans out = *this;
  if (mixed) {
    const auto f = static_cast<qint64>(narrowPieces.first.size());
    out.narrowPieces = narrowPieces.Mid(from, count);
    // With ten cells in the first piece, Mid(12, 3) gives an empty first piece and moves
    // secondBase on by 2.
    out.firstBase = firstBase + std::min(from, f);
    out.secondBase = secondBase + std::max<qint64>(from - f, 0);
    out.firstMarks = MarksWithin(firstMarks, out.firstBase, static_cast<qint64>(out.narrowPieces.first.size()));
    out.secondMarks = MarksWithin(secondMarks, out.secondBase, static_cast<qint64>(out.narrowPieces.second.size()));
  } else if (narrow) {
    out.narrowPieces = narrowPieces.Mid(from, count);
  } else if (units) {
    out.unitPieces = unitPieces.Mid(from, count);
  } else {
    out.widePieces = widePieces.Mid(from, count);
  }
  return out;
}

char32_t TextSpans::MixedAt(qint64 i) const {
  const Latin1 cell = narrowPieces[i];
  if (cell != kWideCell) return cell;
  const auto f = static_cast<qint64>(narrowPieces.first.size());
  const std::span<const WideMark> marks = i < f ? firstMarks : secondMarks;
  const qint64 at = i < f ? firstBase + i : secondBase + (i - f);
  const std::span<const WideMark> found = MarksWithin(marks, at, 1);
  // A real character 0x80 looks like kWideCell but has no mark, so the cell itself is the answer.
  return found.empty() ? cell : found.front().c;
}

std::u32string TextSpans::Widened() const {
  std::u32string chars;
  chars.reserve(static_cast<size_t>(size()));
  AppendTo(chars, narrowPieces.first, firstMarks, firstBase);
  AppendTo(chars, narrowPieces.second, secondMarks, secondBase);
  return chars;
}

}  // namespace DerizeVizo
