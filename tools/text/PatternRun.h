#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

// One run of a regular expression (PCRE2 syntax) over a test text: the first
// 500 matches listed with their groups and their ranges for highlighting,
// and the text with every match replaced.
//
// Contract:
// - Positions in the listing are code points from 0; the end shown is
//   exclusive. Highlight ranges are UTF-16 indexes into the test text.
// - Every match lists every capturing group of the pattern, 1 to its capture
//   count; a group that took no part lists as empty and is not highlighted.
// - In the replacement "\N" and "\NN" stand for group N (the longer reading
//   when the pattern has that many groups, "\0" the whole match), "\\" for
//   one backslash; a reference to a group the pattern lacks inserts nothing,
//   and any other backslash is kept as written.
// - The run is bounded: each search step gives up after a number of engine
//   steps (catastrophic backtracking), and the whole run after a time
//   budget, and the replaced text may grow to `replacedLimit` characters
//   (UTF-16 units): a replacement that repeats the match thousands of times
//   would otherwise fill the memory before the budget is spent. Each ends
//   the run with an error instead of a freeze; a text
//   that is not valid UTF-16 is searched with its lone surrogates read as
//   U+FFFD (positions stay the same).
namespace PatternRun {

inline constexpr int kMaxListed = 500;

struct Options {
  bool ignoreCase = false;
  bool multiline = false;
  bool dotAll = false;
};

struct Limits {
  std::uint32_t matchLimit = 5'000'000;
  std::chrono::milliseconds budget{2000};
  qsizetype replacedLimit = 32'000'000;
};

struct Highlight {
  qsizetype start = 0;   // UTF-16 index into the test text
  qsizetype length = 0;  // UTF-16 units, never 0
  bool group = false;    // a group's range (else a whole match)
};

enum class Outcome { EmptyPattern, InvalidPattern, Failed, Done };

struct Result {
  Outcome outcome = Outcome::EmptyPattern;
  int matchCount = 0;                 // at most kMaxListed
  QString listing;                    // written once the listing is complete
  QString replaced;                   // written once every match is replaced
  std::vector<Highlight> highlights;  // in the order they are applied
  QString status;
  bool isError = false;
};

Result Run(const QString& pattern, const QString& replacement, const QString& text, const Options& options,
           const Limits& limits = {});

}  // namespace PatternRun
