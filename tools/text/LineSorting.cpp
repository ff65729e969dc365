#include "tools/text/LineSorting.h"

#include "app/CodePoints.h"
#include "app/NumberFormat.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace LineSorting {

namespace {

QString Count(qint64 value) { return NumberFormat::Format(value, QStringLiteral("#,0")); }

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Sorts the lines by a key computed once per line, moving each line with its key.
template <typename Key>
void SortByKey(QStringList& lines, const std::vector<Key>& keys) {
  std::vector<qsizetype> order(keys.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<qsizetype>(k);
  std::stable_sort(order.begin(), order.end(),
                   [&keys](qsizetype a, qsizetype b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
  QStringList sorted;
  sorted.reserve(lines.size());
  for (qsizetype k : order) sorted.append(std::move(lines[k]));
  lines = std::move(sorted);
}

}  // namespace

Draw FreshDraw() {
  auto engine = std::make_shared<std::mt19937_64>(QRandomGenerator::system()->generate64());
  return [engine](qsizetype upTo) {
    std::uniform_int_distribution<qsizetype> pick(0, upTo);
    return pick(*engine);
  };
}

double LeadingNumber(QStringView line) {
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))) ++i;
  const qsizetype start = i;
  if (i < n && (line[i] == QLatin1Char('+') || line[i] == QLatin1Char('-'))) ++i;
  qsizetype digits = 0;
  while (i < n && IsDigit(line[i])) ++i, ++digits;
  if (i < n && line[i] == QLatin1Char('.')) {
    qsizetype fraction = 0;
    qsizetype j = i + 1;
    while (j < n && IsDigit(line[j])) ++j, ++fraction;
    if (digits > 0 || fraction > 0) {
      i = j;
      digits += fraction;
    }
  }
  if (digits == 0) return 0.0;
  // Only signs, digits and one point were taken, so the C reader sees
  // exactly a decimal number (a very long one may read as infinity, which
  // still orders).
  const std::string number = line.mid(start, i - start).toLatin1().toStdString();
  return std::strtod(number.c_str(), nullptr);
}

QStringList Reversed(const QStringList& lines) {
  QStringList out;
  out.reserve(lines.size());
  for (qsizetype k = lines.size() - 1; k >= 0; --k) out.append(lines[k]);
  return out;
}

void Shuffle(QStringList& lines, const Draw& draw) {
  for (qsizetype k = lines.size() - 1; k >= 1; --k) {
    const qsizetype j = draw(k);
    if (j != k) lines.swapItemsAt(k, j);
  }
}

Result Process(const QString& text, const Options& options, const Draw& draw) {
  if (text.isEmpty()) return {QString(), QStringLiteral("Enter or paste a list, one item per line.")};
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = unified.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  const qsizetype inCount = lines.size();

  QStringList kept;
  kept.reserve(inCount);
  for (QString& line : lines) {
    if (options.trim) line = line.trimmed();
    if (options.dropBlanks && QStringView(line).trimmed().isEmpty()) continue;
    kept.append(std::move(line));
  }
  lines.clear();

  if (options.dedupe) {
    QSet<QString> seen;
    seen.reserve(kept.size());
    QStringList unique;
    unique.reserve(kept.size());
    for (QString& line : kept) {
      const qsizetype before = seen.size();
      seen.insert(options.ignoreCase ? line.toLower() : line);
      if (seen.size() != before) unique.append(std::move(line));
    }
    kept = std::move(unique);
  }

  switch (static_cast<Order>(options.order)) {
    case Order::AToZ:
      std::sort(kept.begin(), kept.end());
      break;
    case Order::ZToA:
      std::sort(kept.begin(), kept.end());
      kept = Reversed(kept);
      break;
    case Order::Length: {
      std::vector<qsizetype> keys;
      keys.reserve(static_cast<size_t>(kept.size()));
      for (const QString& line : kept) keys.push_back(CodePoints::Count(line));
      SortByKey(kept, keys);
      break;
    }
    case Order::Numeric: {
      std::vector<double> keys;
      keys.reserve(static_cast<size_t>(kept.size()));
      for (const QString& line : kept) keys.push_back(LeadingNumber(line));
      SortByKey(kept, keys);
      break;
    }
    case Order::Reverse:
      kept = Reversed(kept);
      break;
    case Order::Shuffle:
      Shuffle(kept, draw);
      break;
    default:
      break;
  }

  Result result;
  result.output = kept.join(QLatin1Char('\n'));
  const qsizetype outCount = kept.size();
  const qsizetype removed = inCount - outCount;
  result.status = Count(inCount) + QStringLiteral(" lines in, ") + Count(outCount) + QStringLiteral(" out");
  if (removed > 0) result.status += QStringLiteral(" (") + Count(removed) + QStringLiteral(" removed)");
  result.status += QLatin1Char('.');
  return result;
}

qint64 Detect(const QString& text) {
  // Spaces, tabs and line ends (and the other Unicode white space) are trimmed.
  const QString trimmed = text.trimmed();
  return trimmed.count(QLatin1Char('\n')) + 1 >= 3 ? 20 : 0;
}

}  // namespace LineSorting
