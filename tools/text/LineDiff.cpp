#include "tools/text/LineDiff.h"

#include "base/NumberFormat.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

namespace LineDiff {

namespace {

QString Count(qint64 value) { return NumberFormat::Format(value, QStringLiteral("#,0")); }

// Counts a comparison's work, in units of about one character or one word
// of the table, against what it planned, and passes it on to a Progress
// every kStep units: often enough to follow, rarely enough to cost nothing.
class Meter {
 public:
  explicit Meter(Progress* progress) : mProgress(progress) {}

  void Plan(qint64 total) { mTotal = std::max<qint64>(total, 1); }
  void Add(qint64 units) {
    mDone += units;
    if (mProgress == nullptr || mDone < mNext) return;
    mNext = mDone + kStep;
    // Below the whole until Finish: the plan is an estimate.
    const int permille = static_cast<int>(std::min<qint64>(999, mDone * 1000 / mTotal));
    if (permille > mProgress->permille.load(std::memory_order_relaxed))
      mProgress->permille.store(permille, std::memory_order_relaxed);
    if (mProgress->stop && mProgress->stop()) mStopped = true;
  }
  bool Stopped() const { return mStopped; }
  void Finish() {
    if (mProgress != nullptr) mProgress->permille.store(1000, std::memory_order_relaxed);
  }

 private:
  static constexpr qint64 kStep = qint64(1) << 18;
  Progress* mProgress;
  qint64 mTotal = 1;
  qint64 mDone = 0;
  qint64 mNext = 0;
  bool mStopped = false;
};

// Lengths of the longest common subsequences of every pair of suffixes of two
// key sequences X (p keys) and Y (q keys), held as one bit row of q bits per
// suffix of X (the bit-parallel form of the usual table: a zero bit marks
// where the length grows by one). A row takes q / 64 word steps to make, so
// a 2,000 by 2,000 table takes about 64,000 of them instead of four million
// cell updates, and the memory is 512 KB instead of 32 MB.
class SuffixTable {
 public:
  SuffixTable(const std::vector<int>& x, const std::vector<int>& y, Meter& meter)
      : mP(static_cast<qsizetype>(x.size())), mQ(static_cast<qsizetype>(y.size())), mWords((mQ + 63) / 64) {
    // Bit t of a row stands for y[q - 1 - t]: Y is read backwards, and so is X
    // below, which turns the prefix lengths of the bit form into suffix lengths.
    std::unordered_map<int, std::vector<std::uint64_t>> masks;
    for (qsizetype t = 0; t < mQ; ++t) {
      // A negative key matches nothing.
      const int key = y[static_cast<size_t>(mQ - 1 - t)];
      if (key < 0) continue;
      auto& mask = masks[key];
      if (mask.empty()) mask.assign(static_cast<size_t>(mWords), 0);
      mask[static_cast<size_t>(t / 64)] |= std::uint64_t{1} << (t % 64);
    }
    mRows.assign(static_cast<size_t>((mP + 1) * mWords), ~std::uint64_t{0});
    for (qsizetype k = 1; k <= mP && !meter.Stopped(); ++k) {
      meter.Add(mWords);
      const std::uint64_t* before = Row(k - 1);
      std::uint64_t* row = Row(k);
      const auto found = masks.find(x[static_cast<size_t>(mP - k)]);
      if (found == masks.end()) {
        std::copy(before, before + mWords, row);
        continue;
      }
      const std::uint64_t* mask = found->second.data();
      std::uint64_t carry = 0;
      for (qsizetype w = 0; w < mWords; ++w) {
        const std::uint64_t v = before[w];
        const std::uint64_t u = v & mask[w];
        const std::uint64_t sum = v + u;
        const std::uint64_t total = sum + carry;
        carry = (sum < v || total < sum) ? 1 : 0;
        row[w] = total | (v & ~mask[w]);
      }
    }
    // The ones before each word of each row, so that a length takes one
    // word's count instead of a row's: the walk asks for two lengths at each
    // of its steps, and a long side has as many steps as words a row.
    mOnes.assign(static_cast<size_t>((mP + 1) * (mWords + 1)), 0);
    for (qsizetype k = 0; k <= mP && !meter.Stopped(); ++k) {
      meter.Add(mWords);
      const std::uint64_t* row = Row(k);
      std::uint32_t* ones = mOnes.data() + k * (mWords + 1);
      for (qsizetype w = 0; w < mWords; ++w) ones[w + 1] = ones[w] + static_cast<std::uint32_t>(std::popcount(row[w]));
    }
  }

  // Length of a longest common subsequence of x[r..] and y[c..].
  qint64 Length(qsizetype r, qsizetype c) const {
    const std::uint64_t* row = Row(mP - r);
    const qsizetype bits = mQ - c;
    const qsizetype full = bits / 64;
    qint64 ones = mOnes[static_cast<size_t>((mP - r) * (mWords + 1) + full)];
    if (bits % 64 != 0) ones += std::popcount(row[full] & ((std::uint64_t{1} << (bits % 64)) - 1));
    return bits - ones;
  }

 private:
  std::uint64_t* Row(qsizetype k) { return mRows.data() + k * mWords; }
  const std::uint64_t* Row(qsizetype k) const { return mRows.data() + k * mWords; }

  qsizetype mP;
  qsizetype mQ;
  qsizetype mWords;
  std::vector<std::uint64_t> mRows;
  std::vector<std::uint32_t> mOnes;
};

// A line of a text: where it starts and how long it is, line end left out.
struct Span {
  qsizetype start = 0;
  qsizetype length = 0;
};

// The lines of a text as places in it, by the rules of SplitLines.
std::vector<Span> Spans(QStringView text) {
  std::vector<Span> spans;
  const qsizetype size = text.size();
  qsizetype start = 0;
  if (!text.contains(QLatin1Char('\r'))) {
    // The common case, found by the library's fast search for one character.
    for (qsizetype end; (end = text.indexOf(QLatin1Char('\n'), start)) >= 0; start = end + 1)
      spans.push_back({start, end - start});
  } else {
    const char16_t* d = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
      if (d[i] != u'\n' && d[i] != u'\r') continue;
      spans.push_back({start, i - start});
      if (d[i] == u'\r' && i + 1 < size && d[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  // What follows the last line end; nothing when the text ends with one.
  if (start < size) spans.push_back({start, size - start});
  return spans;
}

QStringView At(QStringView text, const Span& span) { return text.mid(span.start, span.length); }

// The characters of the lines, line ends left out.
qint64 Characters(const std::vector<Span>& spans) {
  qint64 total = 0;
  for (const Span& span : spans) total += span.length;
  return total;
}

// Numbers for the keys of both sides, equal where the keys are. The side
// with fewer lines names the keys; a line of the other side whose key it
// does not have can match nothing and gets -1, so a million lines against a
// few keep no table of their own keys.
template <class KeyFn>
void NumberKeys(QStringView a, const std::vector<Span>& aSpans, QStringView b, const std::vector<Span>& bSpans,
                KeyFn keyOf, std::vector<int>& aIds, std::vector<int>& bIds, Meter& meter) {
  using Key = std::invoke_result_t<KeyFn, QStringView>;
  const bool aNames = aSpans.size() <= bSpans.size();
  const QStringView namer = aNames ? a : b;
  const QStringView other = aNames ? b : a;
  const std::vector<Span>& namerSpans = aNames ? aSpans : bSpans;
  const std::vector<Span>& otherSpans = aNames ? bSpans : aSpans;
  std::vector<int>& namerIds = aNames ? aIds : bIds;
  std::vector<int>& otherIds = aNames ? bIds : aIds;
  QHash<Key, int> ids;
  ids.reserve(static_cast<qsizetype>(namerSpans.size()));
  namerIds.reserve(namerSpans.size());
  for (const Span& span : namerSpans) {
    meter.Add(span.length + 1);
    if (meter.Stopped()) return;
    Key key = keyOf(At(namer, span));
    auto it = ids.constFind(key);
    if (it == ids.constEnd()) it = ids.insert(std::move(key), static_cast<int>(ids.size()));
    namerIds.push_back(*it);
  }
  otherIds.reserve(otherSpans.size());
  for (const Span& span : otherSpans) {
    meter.Add(span.length + 1);
    if (meter.Stopped()) return;
    otherIds.push_back(ids.value(keyOf(At(other, span)), -1));
  }
}

}  // namespace

QStringList SplitLines(const QString& text) {
  QStringList lines;
  for (const Span& span : Spans(text)) lines.append(At(text, span).toString());
  return lines;
}

QString KeyOf(QStringView line, const Options& options) {
  QString key = line.toString();
  if (options.ignoreSpace) {
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('\t'));
  }
  if (options.ignoreCase) key = key.toLower();
  return key;
}

Result Compare(const QString& left, const QString& right, const Options& options, Progress* progress) {
  Result result;
  Meter meter(progress);
  const std::vector<Span> leftSpans = Spans(left);
  const std::vector<Span> rightSpans = Spans(right);
  const auto n = static_cast<qsizetype>(leftSpans.size());
  const auto m = static_cast<qsizetype>(rightSpans.size());
  result.leftLines = n;
  result.rightLines = m;
  if (n == 0 && m == 0) {
    meter.Finish();
    return result;
  }
  if (static_cast<qint64>(n) * static_cast<qint64>(m) > kMaxCells) {
    result.outcome = Outcome::TooLong;
    meter.Finish();
    return result;
  }
  result.outcome = Outcome::Compared;
  std::vector<Kind>& kinds = result.kinds;
  kinds.reserve(static_cast<size_t>(n + m));
  // The keys (a unit a character and a line), the table (a unit a word of
  // each of its two passes), the walk (a step a line) and the list (a unit
  // a character written, marks and line ends included; the kept lines are
  // written once, so this is the most the list can take).
  const qint64 characters = Characters(leftSpans) + Characters(rightSpans);
  const bool both = n > 0 && m > 0;
  const qint64 rows = std::min(n, m);
  const qint64 words = (std::max(n, m) + 63) / 64;
  meter.Plan((both ? characters + n + m + (2 * rows + 1) * words + n + m : 0) + characters + 3 * (n + m));
  const auto stopped = [&result] {
    result = Result{};
    result.outcome = Outcome::Stopped;
    return result;
  };

  qsizetype i = 0;
  qsizetype j = 0;
  if (both) {
    // Keys become small numbers once, so the table and the walk compare
    // integers, not strings.
    std::vector<int> leftKeys;
    std::vector<int> rightKeys;
    if (options.ignoreCase || options.ignoreSpace)
      NumberKeys(
          left, leftSpans, right, rightSpans, [&options](QStringView line) { return KeyOf(line, options); }, leftKeys,
          rightKeys, meter);
    else
      NumberKeys(
          left, leftSpans, right, rightSpans, [](QStringView line) { return line; }, leftKeys, rightKeys, meter);
    if (meter.Stopped()) return stopped();
    // The bit rows run along the longer side, so the table has as few rows as possible.
    const bool rowsAreLeft = m >= n;
    const SuffixTable table =
        rowsAreLeft ? SuffixTable(leftKeys, rightKeys, meter) : SuffixTable(rightKeys, leftKeys, meter);
    if (meter.Stopped()) return stopped();
    auto lcs = [&](qsizetype a, qsizetype b) { return rowsAreLeft ? table.Length(a, b) : table.Length(b, a); };
    auto same = [&](qsizetype a, qsizetype b) {
      const int key = leftKeys[static_cast<size_t>(a)];
      return key >= 0 && key == rightKeys[static_cast<size_t>(b)];
    };

    while (i < n && j < m) {
      if (same(i, j)) {
        kinds.push_back(Kind::Unchanged);
        ++i;
        ++j;
      } else if (lcs(i + 1, j) >= lcs(i, j + 1)) {
        kinds.push_back(Kind::Removed);
        ++i;
      } else {
        kinds.push_back(Kind::Added);
        ++j;
      }
    }
    meter.Add(n + m);
  }
  kinds.insert(kinds.end(), static_cast<size_t>(n - i), Kind::Removed);
  kinds.insert(kinds.end(), static_cast<size_t>(m - j), Kind::Added);

  // The list is written into one string of its exact length: the kinds
  // replayed give the line each entry shows.
  qsizetype length = static_cast<qsizetype>(kinds.size()) - 1;
  i = 0;
  j = 0;
  for (Kind kind : kinds) {
    if (kind == Kind::Added) {
      ++result.added;
      length += 2 + rightSpans[static_cast<size_t>(j++)].length;
    } else {
      if (kind == Kind::Removed)
        ++result.removed;
      else
        ++result.unchanged, ++j;
      length += 2 + leftSpans[static_cast<size_t>(i++)].length;
    }
  }
  if (meter.Stopped()) return stopped();
  result.text = QString(length, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(result.text.data());
  i = 0;
  j = 0;
  bool first = true;
  for (Kind kind : kinds) {
    if (!first) *out++ = u'\n';
    first = false;
    // An unchanged line shows the original's text, however the other side writes it.
    const bool fromLeft = kind != Kind::Added;
    const QStringView line =
        fromLeft ? At(left, leftSpans[static_cast<size_t>(i)]) : At(right, rightSpans[static_cast<size_t>(j)]);
    if (kind == Kind::Unchanged)
      ++i, ++j;
    else if (fromLeft)
      ++i;
    else
      ++j;
    *out++ = kind == Kind::Added ? u'+' : kind == Kind::Removed ? u'-' : u' ';
    *out++ = u' ';
    std::copy(line.utf16(), line.utf16() + line.size(), out);
    out += line.size();
    meter.Add(line.size() + 3);
    if (meter.Stopped()) return stopped();
  }
  meter.Finish();
  return result;
}

QStringList Result::Lines() const {
  if (kinds.empty()) return {};
  return text.split(QLatin1Char('\n'));
}

QString Result::Summary() const {
  if (outcome != Outcome::Compared) return {};
  if (added == 0 && removed == 0) return QStringLiteral("No differences");
  return QStringLiteral("+%1 added   -%2 removed   %3 unchanged").arg(Count(added), Count(removed), Count(unchanged));
}

QString Result::Status() const {
  switch (outcome) {
    case Outcome::BothEmpty:
      return QStringLiteral("Enter or paste the two texts to compare.");
    case Outcome::TooLong:
      return QStringLiteral("These texts are too long to compare (about 2,000 lines each is the limit).");
    case Outcome::Stopped:
      return {};
    case Outcome::Compared:
      break;
  }
  return QStringLiteral("Compared %1 and %2 lines.").arg(Count(leftLines), Count(rightLines));
}

}  // namespace LineDiff
