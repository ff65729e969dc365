#include "tools/text/LineOrder.h"

#include "base/LargeVector.h"

#include <QtGlobal>

#include <algorithm>

namespace LineOrder {

namespace {

// A line with the four code units from the current depth on, packed so that
// comparing keys compares those units in order; units past the line's end
// are 0.
struct Item {
  quint64 key;
  const char16_t* text;
  qsizetype length;
};

constexpr qsizetype kUnits = 4;
// Runs this short are sorted by comparing what is left of their lines.
constexpr std::ptrdiff_t kSmallRun = 32;
// Bounds the recursion: each level splits a run, and lines built to split
// one line off at every step ("a", "aa", "aaa"...) would go as deep as the
// longest line.
constexpr int kMaxLevel = 64;

quint64 KeyAt(const Item& item, qsizetype depth) {
  const qsizetype left = item.length - depth;
  if (left >= kUnits) {
    const char16_t* p = item.text + depth;
    return (quint64(p[0]) << 48) | (quint64(p[1]) << 32) | (quint64(p[2]) << 16) | quint64(p[3]);
  }
  quint64 key = 0;
  for (qsizetype k = 0; k < kUnits; ++k) key = (key << 16) | (k < left ? quint64(item.text[depth + k]) : 0);
  return key;
}

// For lines that agree on their first `depth` units, where a line shorter
// than that is padded with U+0000 (and so is the beginning of the other).
bool RestLess(const Item& a, const Item& b, qsizetype depth) {
  const QStringView restA(a.text + std::min(depth, a.length), a.length - std::min(depth, a.length));
  const QStringView restB(b.text + std::min(depth, b.length), b.length - std::min(depth, b.length));
  const int order = restA.compare(restB);
  return order != 0 ? order < 0 : a.length < b.length;
}

void SortRun(Item* first, Item* last, qsizetype depth, int level) {
  for (;;) {
    const std::ptrdiff_t n = last - first;
    if (n < 2) return;
    if (n < kSmallRun || level >= kMaxLevel) {
      std::sort(first, last, [depth](const Item& a, const Item& b) { return RestLess(a, b, depth); });
      return;
    }
    qsizetype longest = 0;
    bool allTie = true;
    for (Item* it = first; it != last; ++it) {
      it->key = KeyAt(*it, depth);
      longest = std::max(longest, it->length);
      allTie = allTie && it->key == first->key;
    }
    // Nothing left to compare: each line is the beginning of the longer ones.
    if (longest <= depth) {
      std::sort(first, last, [](const Item& a, const Item& b) { return a.length < b.length; });
      return;
    }
    if (allTie) {
      depth += kUnits;
      continue;
    }
    std::sort(first, last, [](const Item& a, const Item& b) { return a.key < b.key; });
    for (Item* run = first; run != last;) {
      Item* end = run + 1;
      while (end != last && end->key == run->key) ++end;
      if (end - run > 1) SortRun(run, end, depth + kUnits, level + 1);
      run = end;
    }
    return;
  }
}

}  // namespace

void Sort(std::span<QStringView> lines) {
  LargeVector<Item> items;
  items.reserve(lines.size());
  for (QStringView line : lines) items.push_back({0, line.utf16(), line.size()});
  SortRun(items.data(), items.data() + items.size(), 0, 0);
  for (size_t k = 0; k < items.size(); ++k) lines[k] = QStringView(items[k].text, items[k].length);
}

}  // namespace LineOrder
