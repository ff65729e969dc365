#include "tools/text/LineSorting.h"

#include "base/CodePoints.h"
#include "base/LargeBuffers.h"
#include "base/LargeVector.h"
#include "base/NumberFormat.h"
#include "base/TextScan.h"
#include "tools/text/LineOrder.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
void SortByKey(LargeVector<QStringView>& lines, const LargeVector<Key>& keys) {
  LargeVector<size_t> order(keys.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  LargeVector<QStringView> sorted;
  sorted.reserve(lines.size());
  for (size_t k : order) sorted.push_back(lines[k]);
  lines = std::move(sorted);
}

// Each line as QString::toLower gives it, into one buffer, and a view of
// each in `keys`. Lines of ASCII alone are lowered here, the others by
// toLower itself (which maps some letters to two).
void LowerAll(const LargeVector<QStringView>& lines, QString& buffer, LargeVector<QStringView>& keys) {
  qsizetype total = 0;
  for (QStringView line : lines) total += line.size();
  buffer.reserve(total);
  LargeVector<qsizetype> ends;
  ends.reserve(lines.size());
  for (QStringView line : lines) {
    const char16_t* p = line.utf16();
    const qsizetype n = line.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
    if (ascii) {
      const qsizetype at = buffer.size();
      buffer.resize(at + n);
      char16_t* out = reinterpret_cast<char16_t*>(buffer.data()) + at;
      for (qsizetype i = 0; i < n; ++i) out[i] = p[i] >= u'A' && p[i] <= u'Z' ? char16_t(p[i] + 32) : p[i];
    } else {
      buffer.append(line.toString().toLower());
    }
    ends.push_back(buffer.size());
  }
  // The buffer has stopped moving: views into it stay good.
  keys.clear();
  keys.reserve(lines.size());
  qsizetype start = 0;
  for (qsizetype end : ends) {
    keys.push_back(QStringView(buffer).sliced(start, end - start));
    start = end;
  }
}

template <typename List>
void ShuffleList(List& lines, const Draw& draw) {
  for (qsizetype k = static_cast<qsizetype>(lines.size()) - 1; k >= 1; --k) {
    const qsizetype j = draw(k);
    if (j != k) std::swap(lines[static_cast<size_t>(k)], lines[static_cast<size_t>(j)]);
  }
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

void Shuffle(QStringList& lines, const Draw& draw) { ShuffleList(lines, draw); }

Result Process(const QString& text, const Options& options, const Draw& draw) {
  if (text.isEmpty()) return {QString(), QStringLiteral("Enter or paste a list, one item per line.")};
  QString unified = text;
  if (unified.contains(QLatin1Char('\r'))) {
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  // Lines are views into the one text: a million lines cost no million
  // allocations, and sorting moves views, not strings. They are filtered as
  // they are found.
  const QStringView all(unified);
  LargeVector<QStringView> kept;
  kept.reserve(size_t(all.count(QLatin1Char('\n'))) + 1);
  qsizetype inCount = 0;
  for (qsizetype from = 0; from <= all.size();) {
    qsizetype at = all.indexOf(QLatin1Char('\n'), from);
    // One line end after the last line adds no line.
    if (at < 0 && from == all.size() && from > 0) break;
    if (at < 0) at = all.size();
    QStringView line = all.sliced(from, at - from);
    from = at + 1;
    ++inCount;
    if (options.trim) line = line.trimmed();
    if (options.dropBlanks && line.trimmed().isEmpty()) continue;
    kept.push_back(line);
  }

  const auto order = static_cast<Order>(options.order);
  const bool sorted = order == Order::AToZ || order == Order::ZToA;
  const bool sortFirst = options.dedupe && !options.ignoreCase && sorted;
  if (sortFirst) {
    // Equal lines are identical here, so which occurrence is kept cannot
    // show once the list is sorted: sorting first and dropping neighbours
    // that repeat saves hashing every line.
    LineOrder::Sort(kept);
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    if (order == Order::ZToA) std::reverse(kept.begin(), kept.end());
  } else if (options.dedupe) {
    // With "Ignore case" the keys are the lines lowered, all in one buffer,
    // rather than a string of its own for every line.
    QString lowered;
    LargeVector<QStringView> keys;
    if (options.ignoreCase) {
      LowerAll(kept, lowered, keys);
    } else {
      keys = kept;
    }
    LargeVector<QStringView> unique;
    unique.reserve(kept.size());
    QSet<QStringView> seen;
    seen.reserve(static_cast<qsizetype>(kept.size()));
    for (size_t k = 0; k < kept.size(); ++k) {
      const qsizetype before = seen.size();
      seen.insert(keys[k]);
      if (seen.size() != before) unique.push_back(kept[k]);
    }
    kept = std::move(unique);
  }

  switch (sortFirst ? Order::None : order) {
    case Order::AToZ:
      LineOrder::Sort(kept);
      break;
    case Order::ZToA:
      // The exact reverse of A-Z, equal lines included.
      LineOrder::Sort(kept);
      std::reverse(kept.begin(), kept.end());
      break;
    case Order::Length: {
      LargeVector<qsizetype> keys;
      keys.reserve(kept.size());
      for (QStringView line : kept) keys.push_back(CodePoints::Count(line));
      SortByKey(kept, keys);
      break;
    }
    case Order::Numeric: {
      LargeVector<double> keys;
      keys.reserve(kept.size());
      for (QStringView line : kept) keys.push_back(LeadingNumber(line));
      SortByKey(kept, keys);
      break;
    }
    case Order::Reverse:
      std::reverse(kept.begin(), kept.end());
      break;
    case Order::Shuffle:
      ShuffleList(kept, draw);
      break;
    default:
      break;
  }

  Result result;
  qsizetype total = kept.empty() ? 0 : -1;
  for (QStringView line : kept) total += line.size() + 1;
  result.output = LargeBuffers::UninitializedString(total);
  char16_t* out = reinterpret_cast<char16_t*>(result.output.data());
  for (size_t k = 0; k < kept.size(); ++k) {
    if (k > 0) *out++ = u'\n';
    std::memcpy(out, kept[k].utf16(), size_t(kept[k].size()) * sizeof(char16_t));
    out += kept[k].size();
  }
  const qsizetype outCount = static_cast<qsizetype>(kept.size());
  const qsizetype removed = inCount - outCount;
  result.status = Count(inCount) + QStringLiteral(" lines in, ") + Count(outCount) + QStringLiteral(" out");
  if (removed > 0) result.status += QStringLiteral(" (") + Count(removed) + QStringLiteral(" removed)");
  result.status += QLatin1Char('.');
  return result;
}

qint64 Detect(const QString& text) {
  // Spaces, tabs and line ends (and the other Unicode white space) are trimmed.
  return TextScan::HasAtLeast(QStringView(text).trimmed(), QLatin1Char('\n'), 2) ? 20 : 0;
}

}  // namespace LineSorting
