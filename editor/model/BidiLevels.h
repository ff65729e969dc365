#pragma once

// The embedding level of each character of a row that reads left to right,
// by Unicode's bidirectional algorithm: where the toolkit puts every
// character of one layout of the whole row, found without laying it out.
//
// Contract:
// - Of(text) gives the level of each character as the paragraph resolves
//   it (explicit embeddings, overrides and isolates to a depth of 125,
//   weak and neutral types, bracket pairs), before any line is cut from
//   it. Characters the algorithm sets aside (embedding and override marks,
//   boundary neutrals) take the level of the character before them. A
//   paragraph separator (U+2029) closes every embedding, override and
//   isolate, and what follows it is resolved apart from what stands
//   before it, each only bounding the other, as the toolkit reads a row
//   (what a separator closed marks nothing after it): but for
//   an override open at the separator, whose forcing goes on past it at
//   the row's level (left to right) until the next embedding, override or
//   isolate opens, as the toolkit forces it; the other
//   characters that end a paragraph for the algorithm end none for the
//   toolkit: they read as neutrals, and show at the row's level.
// - OnLine(text, levels, from, to) gives the levels of characters
//   [from, to) as one line shows them: tabs, paragraph separators, and the
//   blanks and isolate marks before them or at the line's end at the
//   row's own level (0).
// - Order(levels) lists indexes of a line's characters (or of runs each at
//   one level) left to right: every sequence at a level or above is
//   reversed, from the highest level down to 1.
// - Work and memory are linear in the text's length (a bracket pair is
//   looked into once per pair that encloses it, at most 63).

#include <QtGlobal>

#include <cstddef>
#include <string_view>
#include <vector>

namespace DerizeVizo::BidiLevels {

// Past this many brackets open at once, no pair counts anywhere in a text
// (as the toolkit pairs them).
inline constexpr size_t kMostOpenBrackets = 63;
// The bracket a pair is told by: the two old angle brackets pair as the
// CJK ones they equal.
constexpr char32_t CanonicalBracket(char32_t c) { return c == 0x2329 ? 0x3008 : c == 0x232A ? 0x3009 : c; }

std::vector<quint8> Of(std::u32string_view text);
std::vector<quint8> OnLine(std::u32string_view text, const std::vector<quint8>& levels, qint64 from, qint64 to);
// The same, in place, for levels of the line's text alone.
void ToLine(std::u32string_view line, std::vector<quint8>& levels);
std::vector<qint64> Order(const std::vector<quint8>& levels);

}  // namespace DerizeVizo::BidiLevels
