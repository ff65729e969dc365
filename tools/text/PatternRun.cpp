/*
 * Runs a PCRE2 pattern over a text in one pass that builds the match listing, the highlight ranges
 * and the replaced text together. Run compiles the pattern, parses the replacement against its
 * group count, then loops over pcre2_match. The engine reads Searchable's version of the text
 * while output is cut from the caller's own, which works because both have the same length and
 * positions. Problems met inside the loop are thrown as RunFailure and become the status of the
 * Result.
 */
#include "tools/text/PatternRun.h"

#include "base/CodePoints.h"
#include "base/NumberFormat.h"

// Must stand before the include: it maps the generic pcre2_ names to the 16-bit library, whose
// code units match QString's.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QElapsedTimer>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace PatternRun {

namespace {

// A failure while the pattern runs; its message follows "Could not run that pattern: ".
struct RunFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

RunFailure TooLong(const Limits& limits) {
  return RunFailure(QStringLiteral("the replaced text would be longer than %1 characters.")
                        .arg(NumberFormat::Format(qint64(limits.replacedLimit), QStringLiteral("#,0")))
                        .toStdString());
}

QString EngineMessage(int code) {
  PCRE2_UCHAR16 buffer[256];
  // The size is given in code units, not bytes. A negative return means an unknown code or a
  // message that did not fit, and the bare number is shown instead.
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  if (length < 0) return QStringLiteral("error %1").arg(code);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

// Lone surrogates become U+FFFD, one unit for one, so the engine (which
// refuses invalid UTF-16) sees the text at the same positions.
QString Searchable(const QString& text) {
  // Stays null until the first lone surrogate is found, so well-formed text is returned without a
  // deep copy.
  QString copy;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (!c.isSurrogate()) continue;
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      // A proper pair is stepped over whole; otherwise its low half would be taken for a lone one
      // on the next turn.
      ++i;
      continue;
    }
    if (copy.isNull()) copy = text;
    copy[i] = QChar(QChar::ReplacementCharacter);
  }
  return copy.isNull() ? text : copy;
}

// UTF-16 indexes to code-point positions, moving from the last answer.
class CodePointCounter {
 public:
  explicit CodePointCounter(const QString& text) : mText(text) {}
  // Walks only the distance from the previous answer, in either direction, so ascending matches
  // cost one pass over the text rather than a count from the start each time.
  qsizetype At(qsizetype unit) {
    if (unit >= mUnit)
      mPoint += Points(mUnit, unit);
    else
      mPoint -= Points(unit, mUnit);
    mUnit = unit;
    return mPoint;
  }

 private:
  qsizetype Points(qsizetype from, qsizetype to) const {
    qsizetype points = to - from;
    // A pair spans two units but is one point: for "a" followed by a pair, Points(0, 3) starts at
    // 3 and drops to 2. Starting at from + 1 relies on `from` not lying inside a pair.
    for (qsizetype k = from + 1; k < to; ++k) {
      if (mText[k].isLowSurrogate() && mText[k - 1].isHighSurrogate()) --points;
    }
    return points;
  }
  // A reference, so the text must outlive the counter.
  const QString& mText;
  qsizetype mUnit = 0;
  qsizetype mPoint = 0;
};

// The replacement, read once: literal pieces and group references.
struct Piece {
  QString literal;
  // 0 is the whole match, and -2 marks a group the pattern lacks, which neither branch in Run
  // writes out.
  int group = -1;  // -1: a literal piece
};

// A doubled backslash gives one backslash, and a backslash with a digit gives a group. Before
// anything else, or at the very end, the backslash stays as literal text.
std::vector<Piece> ParseReplacement(const QString& replacement, int captureCount) {
  std::vector<Piece> pieces;
  QString literal;
  auto flush = [&] {
    if (!literal.isEmpty()) pieces.push_back({literal, -1});
    literal.clear();
  };
  auto digit = [&](qsizetype k) {
    return k < replacement.size() && replacement[k] >= QLatin1Char('0') && replacement[k] <= QLatin1Char('9')
               ? replacement[k].unicode() - u'0'
               : -1;
  };
  const qsizetype n = replacement.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (replacement[i] != QLatin1Char('\\') || i + 1 >= n) {
      literal.append(replacement[i]);
      continue;
    }
    if (replacement[i + 1] == QLatin1Char('\\')) {
      literal.append(QLatin1Char('\\'));
      ++i;
      continue;
    }
    const int first = digit(i + 1);
    if (first < 0) {
      literal.append(replacement[i]);
      continue;
    }
    int group = first;
    qsizetype used = 1;
    const int second = digit(i + 2);
    // Two digits count only if such a group exists: "\12" is group 12 in a pattern with 12 groups,
    // but with 3 groups it is group 1 followed by a literal "2".
    if (second >= 0 && first * 10 + second <= captureCount) {
      group = first * 10 + second;
      used = 2;
    }
    flush();
    // A group the pattern does not have inserts nothing.
    pieces.push_back({QString(), group <= captureCount ? group : -2});
    // Lands on the last digit used; the loop's own increment then moves past it.
    i += used;
  }
  flush();
  return pieces;
}

struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct ContextDeleter {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct StackDeleter {
  void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

QString Listed(qsizetype count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" match.") : QStringLiteral(" matches."));
}

}  // namespace

Result Run(const QString& pattern, const QString& replacement, const QString& text, const Options& options,
           const Limits& limits) {
  Result result;
  if (pattern.isEmpty()) {
    result.status = QStringLiteral("Enter a regular expression.");
    return result;
  }

  // \C would match half of a surrogate pair and split the text's characters.
  quint32 flags = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  if (options.multiline) flags |= PCRE2_MULTILINE;
  if (options.dotAll) flags |= PCRE2_DOTALL;
  // Replacing unit for unit keeps errorOffset valid as an index into the pattern.
  const QString safePattern = Searchable(pattern);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(safePattern.utf16()),
                                                              static_cast<PCRE2_SIZE>(safePattern.size()), flags,
                                                              &errorCode, &errorOffset, nullptr));
  if (!code) {
    result.outcome = Outcome::InvalidPattern;
    result.status = QStringLiteral("Invalid pattern: ") + EngineMessage(errorCode) +
                    QStringLiteral(" at position %1.").arg(CodePoints::Count(safePattern.left(qsizetype(errorOffset))));
    result.isError = true;
    return result;
  }
  pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);  // the interpreter takes over when this fails
  uint32_t captureCount = 0;
  pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captureCount);
  const int groups = static_cast<int>(captureCount);

  std::unique_ptr<pcre2_match_data, MatchDataDeleter> matchData(
      pcre2_match_data_create_from_pattern(code.get(), nullptr));
  std::unique_ptr<pcre2_match_context, ContextDeleter> context(pcre2_match_context_create(nullptr));
  // Grows from 32 KiB up to 16 MiB. Failure here is tolerated, unlike for the two objects above:
  // compiled code then uses PCRE2's default stack.
  std::unique_ptr<pcre2_jit_stack, StackDeleter> stack(pcre2_jit_stack_create(32 * 1024, 16 * 1024 * 1024, nullptr));
  if (!matchData || !context) throw std::bad_alloc();
  if (stack) pcre2_jit_stack_assign(context.get(), nullptr, stack.get());
  // These limits bound a single pcre2_match call, which the time budget cannot interrupt because
  // it is looked at only between matches.
  pcre2_set_match_limit(context.get(), limits.matchLimit);
  pcre2_set_depth_limit(context.get(), limits.matchLimit);
  pcre2_set_heap_limit(context.get(), 256 * 1024);  // kibibytes

  const QString subject = Searchable(text);
  const auto* units = reinterpret_cast<PCRE2_SPTR16>(subject.utf16());
  const auto length = static_cast<PCRE2_SIZE>(subject.size());
  const std::vector<Piece> pieces = ParseReplacement(replacement, groups);
  CodePointCounter points(text);
  QElapsedTimer clock;
  clock.start();

  QStringList listing;
  bool listingDone = false;
  // Joins the lines once, either when the list is full or after the last match, so a failure after
  // the list is full still leaves a listing in the result.
  auto finishListing = [&] {
    if (listingDone) return;
    result.listing = listing.join(QLatin1Char('\n'));
    listingDone = true;
  };
  QString replaced;
  PCRE2_SIZE copiedUpTo = 0;

  try {
    PCRE2_SIZE start = 0;
    quint32 matchFlags = 0;
    while (true) {
      // Skipping the UTF check saves rescanning the subject for every match, and is allowed only
      // because Searchable has removed lone surrogates.
      const int rc = pcre2_match(code.get(), units, length, start, matchFlags | PCRE2_NO_UTF_CHECK, matchData.get(),
                                 context.get());
      if (rc == PCRE2_ERROR_NOMATCH) {
        // With no flags set, the whole rest was searched and nothing is left. With them set, only
        // a non-empty match exactly at `start` was ruled out, so the search goes on unless the
        // text has ended.
        if (matchFlags == 0 || start >= length) break;
        // No non-empty match where the last empty one was: move on one character.
        start += (start + 1 < length && QChar::isHighSurrogate(units[start]) && QChar::isLowSurrogate(units[start + 1]))
                     ? 2
                     : 1;
        matchFlags = 0;
        continue;
      }
      if (rc == PCRE2_ERROR_MATCHLIMIT) {
        throw RunFailure(
            "it needs too many steps on this text (it backtracks too much); make its repetitions more specific.");
      }
      if (rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT)
        throw RunFailure("it needs more memory than allowed on this text (a repeated group matches too often).");
      if (rc < 0) throw RunFailure(EngineMessage(rc).toStdString());
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData.get());
      const PCRE2_SIZE matchStart = ovector[0];
      const PCRE2_SIZE matchEnd = ovector[1];
      // Without this, the unsigned length matchEnd - matchStart would wrap around.
      if (matchEnd < matchStart) throw RunFailure("a match ends before it begins (\\K in a lookaround).");

      if (result.matchCount < kMaxListed) {
        ++result.matchCount;
        const qsizetype from = points.At(static_cast<qsizetype>(matchStart));
        const qsizetype to = points.At(static_cast<qsizetype>(matchEnd));
        const QStringView matched = QStringView(text).mid(qsizetype(matchStart), qsizetype(matchEnd - matchStart));
        listing.append(QStringLiteral("#%1  [%2-%3]  ").arg(result.matchCount).arg(from).arg(to) + matched.toString());
        if (matchEnd > matchStart)
          result.highlights.push_back({qsizetype(matchStart), qsizetype(matchEnd - matchStart), false});
        for (int g = 1; g <= groups; ++g) {
          QString line = QStringLiteral("      group %1: ").arg(g);
          // rc is one more than the highest group that took part, so later groups are unset. Their
          // lines are still listed, with nothing after the colon.
          if (g < rc) {
            const PCRE2_SIZE gs = ovector[2 * g];
            const PCRE2_SIZE ge = ovector[2 * g + 1];
            // An earlier group can also be unset, as in (a)|(b) matching "b"; its offsets are then
            // PCRE2_UNSET and must not be used as positions.
            if (gs != PCRE2_UNSET && ge > gs) {
              line += QStringView(text).mid(qsizetype(gs), qsizetype(ge - gs));
              result.highlights.push_back({qsizetype(gs), qsizetype(ge - gs), true});
            }
          }
          listing.append(line);
        }
        if (result.matchCount == kMaxListed) finishListing();
      }

      // Every match is replaced, also past the listed ones; each piece is
      // measured before it is written, so the text never passes its limit.
      const auto append = [&](QStringView piece) {
        if (replaced.size() + piece.size() > limits.replacedLimit) throw TooLong(limits);
        replaced.append(piece);
      };
      // The unmatched text since the last match, including characters stepped over after an empty
      // match.
      append(QStringView(text).mid(qsizetype(copiedUpTo), qsizetype(matchStart - copiedUpTo)));
      for (const Piece& piece : pieces) {
        if (piece.group == -1) {
          append(piece.literal);
        } else if (piece.group >= 0 && piece.group < rc) {
          const PCRE2_SIZE gs = ovector[2 * piece.group];
          const PCRE2_SIZE ge = ovector[2 * piece.group + 1];
          if (gs != PCRE2_UNSET && ge > gs) append(QStringView(text).mid(qsizetype(gs), qsizetype(ge - gs)));
        }
      }
      copiedUpTo = matchEnd;

      if (clock.elapsed() > limits.budget.count()) {
        throw RunFailure(QStringLiteral("it took longer than %1 seconds on this text.")
                             .arg(double(limits.budget.count()) / 1000.0)
                             .toStdString());
      }
      start = matchEnd;
      // After an empty match, a non-empty one is tried at the same place first, which keeps the
      // loop from finding the empty one forever. For a* on "baac" the matches are [0-0], [1-3],
      // [3-3] and [4-4], so replacing with "-" gives "-b--c-".
      matchFlags = matchEnd == matchStart ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
    finishListing();
    // The tail is measured before it is added, as the pieces were; a result of exactly the limit
    // passes.
    if (replaced.size() + (text.size() - qsizetype(copiedUpTo)) > limits.replacedLimit) throw TooLong(limits);
    replaced.append(QStringView(text).mid(qsizetype(copiedUpTo)));
    // Set only once everything has succeeded, so a failed run leaves no partial replacement,
    // though matchCount and highlights keep what was gathered.
    result.replaced = std::move(replaced);
  } catch (const RunFailure& failure) {
    result.outcome = Outcome::Failed;
    result.status = QStringLiteral("Could not run that pattern: ") + QString::fromUtf8(failure.what());
    result.isError = true;
    return result;
  }

  result.outcome = Outcome::Done;
  if (result.matchCount == 0) {
    result.status = QStringLiteral("No matches.");
  } else {
    result.status = Listed(result.matchCount);
    // matchCount stops at kMaxListed, so a text with exactly that many matches gets this note too.
    if (result.matchCount >= kMaxListed) result.status += QStringLiteral(" (Showing the first %1.)").arg(kMaxListed);
  }
  return result;
}

}  // namespace PatternRun
