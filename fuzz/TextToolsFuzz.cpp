// The text tools' readers on arbitrary text: Line Sort's pipeline, Text
// Diff's comparison, the document positions of exact text and one regular
// expression run. The first byte picks the options; the rest is cut at NUL
// characters into the texts each reader takes.
//
// Line Sort gives back only lines it was given (all of them, unless told to
// drop some), distinct when deduplicating, in the order asked. The diff's
// list holds the left side's lines in order (kept and removed) and the right
// side's (kept and added), with counts that match. Regular expression
// positions lie inside the text and pattern.

#include "base/CodePoints.h"
#include "fuzz/FuzzCheck.h"
#include "tools/text/DocumentPositions.h"
#include "tools/text/LineDiff.h"
#include "tools/text/LineSorting.h"
#include "tools/text/PatternRun.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

QStringList LinesOf(const QString& text) {
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = unified.split(QLatin1Char('\n'));
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void CheckLineSort(const QString& text, uint8_t flags) {
  LineSorting::Options options;
  options.trim = flags & 1;
  options.dropBlanks = flags & 2;
  options.dedupe = flags & 4;
  options.ignoreCase = flags & 8;
  options.order = (flags >> 4) % 8;  // 7 is no order at all
  // A fixed draw, so a finding replays.
  const LineSorting::Result result = LineSorting::Process(text, options, [](qsizetype upTo) { return upTo / 2; });
  if (text.isEmpty()) return;

  QStringList in = LinesOf(text);
  if (options.trim)
    for (QString& line : in) line = line.trimmed();
  static const QRegularExpression counts(QStringLiteral("^([\\d,]+) lines? in, ([\\d,]+) out"));
  const QRegularExpressionMatch match = counts.match(result.status);
  FUZZ_CHECK(match.hasMatch());
  const qsizetype inCount = match.captured(1).remove(QLatin1Char(',')).toLongLong();
  const qsizetype outCount = match.captured(2).remove(QLatin1Char(',')).toLongLong();
  FUZZ_CHECK_EQUAL(inCount, in.size());
  QStringList out = result.output.split(QLatin1Char('\n'));
  if (outCount == 0) {
    FUZZ_CHECK(result.output.isEmpty());
    out.clear();
  }
  FUZZ_CHECK_EQUAL(out.size(), outCount);

  // Every line out was a line in, as many times at most.
  QHash<QString, qsizetype> available;
  for (const QString& line : in) ++available[line];
  for (const QString& line : out) FUZZ_CHECK(available[line]-- > 0);
  if (!options.dropBlanks && !options.dedupe) FUZZ_CHECK_EQUAL(outCount, inCount);
  if (options.dedupe) {
    QSet<QString> seen;
    for (const QString& line : out) {
      const QString key = options.ignoreCase ? line.toLower() : line;
      FUZZ_CHECK(!seen.contains(key));
      seen.insert(key);
    }
  }
  for (qsizetype k = 1; k < out.size(); ++k) {
    const QString& a = out.at(k - 1);
    const QString& b = out.at(k);
    switch (static_cast<LineSorting::Order>(options.order)) {
      case LineSorting::Order::AToZ:
        FUZZ_CHECK(QStringView(a) <= QStringView(b));
        break;
      case LineSorting::Order::ZToA:
        FUZZ_CHECK(QStringView(a) >= QStringView(b));
        break;
      case LineSorting::Order::Length:
        FUZZ_CHECK(CodePoints::Count(a) <= CodePoints::Count(b));
        break;
      case LineSorting::Order::Numeric:
        FUZZ_CHECK(LineSorting::LeadingNumber(a) <= LineSorting::LeadingNumber(b));
        break;
      default:
        break;
    }
  }
  for (const QString& line : in) FUZZ_CHECK(!std::isnan(LineSorting::LeadingNumber(line)));
}

void CheckDiff(const QString& left, const QString& right, uint8_t flags) {
  LineDiff::Options options;
  options.ignoreCase = flags & 1;
  options.ignoreSpace = flags & 2;
  const LineDiff::Result result = LineDiff::Compare(left, right, options);
  const QStringList leftLines = LineDiff::SplitLines(left);
  const QStringList rightLines = LineDiff::SplitLines(right);
  FUZZ_CHECK_EQUAL(result.leftLines, leftLines.size());
  FUZZ_CHECK_EQUAL(result.rightLines, rightLines.size());
  if (result.outcome != LineDiff::Outcome::Compared) {
    FUZZ_CHECK(result.kinds.empty() && result.Text().isEmpty());
    return;
  }
  const QStringList lines = result.Lines();
  FUZZ_CHECK_EQUAL(lines.size(), qsizetype(result.kinds.size()));
  QStringList fromLeft;
  QStringList rightKeys;
  qint64 added = 0, removed = 0, unchanged = 0;
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QString line = lines.at(k).mid(2);
    switch (result.kinds[size_t(k)]) {
      case LineDiff::Kind::Unchanged:
        ++unchanged;
        fromLeft << line;
        rightKeys << LineDiff::KeyOf(line, options);
        break;
      case LineDiff::Kind::Removed:
        ++removed;
        fromLeft << line;
        break;
      case LineDiff::Kind::Added:
        ++added;
        rightKeys << LineDiff::KeyOf(line, options);
        break;
    }
  }
  FUZZ_CHECK_EQUAL(fromLeft, leftLines);
  QStringList expectedKeys;
  for (const QString& line : rightLines) expectedKeys << LineDiff::KeyOf(line, options);
  FUZZ_CHECK_EQUAL(rightKeys, expectedKeys);
  FUZZ_CHECK(added == result.added && removed == result.removed && unchanged == result.unchanged);
  FUZZ_CHECK(added + unchanged == result.rightLines && removed + unchanged == result.leftLines);
}

void CheckPositions(const QString& text) {
  const DocumentPositions positions(text);
  qsizetype previous = -1;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const qsizetype at = positions.At(i);
    FUZZ_CHECK(at >= previous && at <= i);
    previous = at;
  }
  FUZZ_CHECK_EQUAL(positions.At(text.size()), text.size() - text.count(QStringLiteral("\r\n")));
}

void CheckPattern(const QString& pattern, const QString& replacement, const QString& text, uint8_t flags) {
  PatternRun::Options options;
  options.ignoreCase = flags & 1;
  options.multiline = flags & 2;
  options.dotAll = flags & 4;
  // Small limits keep a run short; hitting them is an outcome, not a fault.
  PatternRun::Limits limits;
  limits.matchLimit = 100'000;
  limits.budget = std::chrono::milliseconds(200);
  const PatternRun::Result result = PatternRun::Run(pattern, replacement, text, options, limits);
  FUZZ_CHECK(!result.status.isEmpty());
  FUZZ_CHECK(result.matchCount >= 0 && result.matchCount <= PatternRun::kMaxListed);
  for (const PatternRun::Highlight& h : result.highlights)
    FUZZ_CHECK(h.start >= 0 && h.length > 0 && h.start + h.length <= text.size());
  if (result.outcome == PatternRun::Outcome::InvalidPattern) {
    static const QRegularExpression at(QStringLiteral("at position (\\d+)\\.$"));
    const QRegularExpressionMatch match = at.match(result.status);
    FUZZ_CHECK(match.hasMatch());
    FUZZ_CHECK(match.captured(1).toLongLong() <= CodePoints::Count(pattern));
  }
  if (result.outcome == PatternRun::Outcome::Done && result.matchCount == 0) {
    FUZZ_CHECK_EQUAL(result.replaced, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const QString all = QString::fromUtf8(FuzzBytes(data + 1, size - 1));
  const QStringList parts = all.split(QChar(0));

  CheckLineSort(all, flags);
  CheckPositions(all);
  CheckDiff(parts.at(0), parts.value(1), flags);
  CheckDiff(all, QString(), flags);
  // A pattern is typed, not pasted: a short first part.
  if (parts.size() >= 2 && parts.at(0).size() <= 200) CheckPattern(parts.at(0), parts.value(2), parts.at(1), flags);
  return 0;
}
