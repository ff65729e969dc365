#include "tools/text/LineDiff.h"

#include "base/NumberFormat.h"

#include <QHash>

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace LineDiff {

namespace {

QString Count(qint64 value) { return NumberFormat::Format(value, QStringLiteral("#,0")); }

// Lengths of the longest common subsequences of every pair of suffixes of two
// key sequences X (p keys) and Y (q keys), held as one bit row of q bits per
// suffix of X (the bit-parallel form of the usual table: a zero bit marks
// where the length grows by one). A row takes q / 64 word steps to make, so
// a 2,000 by 2,000 table takes about 64,000 of them instead of four million
// cell updates, and the memory is 512 KB instead of 32 MB.
class SuffixTable {
 public:
  SuffixTable(const std::vector<int>& x, const std::vector<int>& y)
      : mP(static_cast<qsizetype>(x.size())), mQ(static_cast<qsizetype>(y.size())), mWords((mQ + 63) / 64) {
    // Bit t of a row stands for y[q - 1 - t]: Y is read backwards, and so is X
    // below, which turns the prefix lengths of the bit form into suffix lengths.
    std::unordered_map<int, std::vector<std::uint64_t>> masks;
    for (qsizetype t = 0; t < mQ; ++t) {
      auto& mask = masks[y[static_cast<size_t>(mQ - 1 - t)]];
      if (mask.empty()) mask.assign(static_cast<size_t>(mWords), 0);
      mask[static_cast<size_t>(t / 64)] |= std::uint64_t{1} << (t % 64);
    }
    mRows.assign(static_cast<size_t>((mP + 1) * mWords), ~std::uint64_t{0});
    for (qsizetype k = 1; k <= mP; ++k) {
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
  }

  // Length of a longest common subsequence of x[r..] and y[c..].
  qint64 Length(qsizetype r, qsizetype c) const {
    const std::uint64_t* row = Row(mP - r);
    const qsizetype bits = mQ - c;
    qint64 ones = 0;
    const qsizetype full = bits / 64;
    for (qsizetype w = 0; w < full; ++w) ones += std::popcount(row[w]);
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
};

}  // namespace

QStringList SplitLines(const QString& text) {
  if (text.isEmpty()) return {};
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = unified.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString KeyOf(const QString& line, const Options& options) {
  QString key = line;
  if (options.ignoreSpace) {
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('\t'));
  }
  if (options.ignoreCase) key = key.toLower();
  return key;
}

Result Compare(const QString& left, const QString& right, const Options& options) {
  Result result;
  const QStringList leftLines = SplitLines(left);
  const QStringList rightLines = SplitLines(right);
  const qsizetype n = leftLines.size();
  const qsizetype m = rightLines.size();
  result.leftLines = n;
  result.rightLines = m;
  if (n == 0 && m == 0) return result;
  if (static_cast<qint64>(n) * static_cast<qint64>(m) > kMaxCells) {
    result.outcome = Outcome::TooLong;
    return result;
  }
  result.outcome = Outcome::Compared;
  result.lines.reserve(n + m);
  result.kinds.reserve(static_cast<size_t>(n + m));
  auto append = [&result](const char* mark, const QString& line, Kind kind) {
    result.lines.append(QLatin1StringView(mark) + line);
    result.kinds.push_back(kind);
  };

  qsizetype i = 0;
  qsizetype j = 0;
  if (n > 0 && m > 0) {
    // Keys become small numbers once, so the table and the walk compare
    // integers, not strings.
    QHash<QString, int> ids;
    auto idsOf = [&](const QStringList& lines) {
      std::vector<int> keys;
      keys.reserve(static_cast<size_t>(lines.size()));
      for (const QString& line : lines) {
        QString key = KeyOf(line, options);
        auto it = ids.constFind(key);
        if (it == ids.constEnd()) it = ids.insert(std::move(key), static_cast<int>(ids.size()));
        keys.push_back(*it);
      }
      return keys;
    };
    const std::vector<int> leftKeys = idsOf(leftLines);
    const std::vector<int> rightKeys = idsOf(rightLines);
    // The bit rows run along the longer side, so the table has as few rows as possible.
    const bool rowsAreLeft = m >= n;
    const SuffixTable table = rowsAreLeft ? SuffixTable(leftKeys, rightKeys) : SuffixTable(rightKeys, leftKeys);
    auto lcs = [&](qsizetype a, qsizetype b) { return rowsAreLeft ? table.Length(a, b) : table.Length(b, a); };

    while (i < n && j < m) {
      if (leftKeys[static_cast<size_t>(i)] == rightKeys[static_cast<size_t>(j)]) {
        append("  ", leftLines[i], Kind::Unchanged);
        ++i;
        ++j;
      } else if (lcs(i + 1, j) >= lcs(i, j + 1)) {
        append("- ", leftLines[i], Kind::Removed);
        ++i;
      } else {
        append("+ ", rightLines[j], Kind::Added);
        ++j;
      }
    }
  }
  for (; i < n; ++i) append("- ", leftLines[i], Kind::Removed);
  for (; j < m; ++j) append("+ ", rightLines[j], Kind::Added);

  for (Kind kind : result.kinds) {
    if (kind == Kind::Added)
      ++result.added;
    else if (kind == Kind::Removed)
      ++result.removed;
    else
      ++result.unchanged;
  }
  return result;
}

QString Result::Text() const { return lines.join(QLatin1Char('\n')); }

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
    case Outcome::Compared:
      break;
  }
  return QStringLiteral("Compared %1 and %2 lines.").arg(Count(leftLines), Count(rightLines));
}

}  // namespace LineDiff
