#include "tools/preview/TextDelta.h"

#include <algorithm>

TextDelta TextDelta::Between(const QString& before, const QString& after) {
  const QChar* b = before.constData();
  const QChar* a = after.constData();
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype front = std::mismatch(a, a + shorter, b).first - a;
  // A kept front that ends with a high surrogate would leave its pair split
  // when the run after it changes.
  while (front > 0 && after[front - 1].isHighSurrogate()) --front;
  qsizetype end = 0;
  while (end < shorter - front && a[after.size() - 1 - end] == b[before.size() - 1 - end]) ++end;
  while (end > 0 && after[after.size() - end].isLowSurrogate()) --end;
  return {front, end, after.mid(front, after.size() - front - end)};
}

QString TextDelta::Apply(const QString& before) const { return before.left(Front) + Middle + before.right(End); }
