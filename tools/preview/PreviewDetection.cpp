#include "tools/preview/PreviewDetection.h"

#include "base/TextScan.h"

#include <algorithm>

namespace PreviewDetection {

// Scores only grow and stop at 55, so reading ends as soon as 55 is reached.
constexpr qint64 kMost = 55;

qint64 Markdown(const QString& text) {
  qint64 score = 0;
  if (text.contains(QLatin1String("**"))) score += 8;
  if (text.contains(QLatin1String("]("))) score += 8;
  // Lines are tested as they stand: an indented line matches nothing. CR LF,
  // CR and LF each end a line.
  const QStringView all(text);
  for (qsizetype start = 0; start <= all.size() && score < kMost;) {
    qsizetype end = start;
    while (end < all.size() && all[end] != u'\n' && all[end] != u'\r') ++end;
    const QStringView line = all.sliced(start, end - start);
    if (line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("## ")) ||
        line.startsWith(QLatin1String("### ")))
      score += 25;
    if (line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* ")) ||
        line.startsWith(QLatin1String("> ")))
      score += 8;
    if (line.startsWith(QLatin1String("```"))) score += 15;
    if (end == all.size()) break;
    start = end + (all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n' ? 2 : 1);
  }
  return std::min(score, kMost);
}

qint64 Html(const QString& text) {
  if (TextScan::ContainsLower(text, QLatin1StringView("<!doctype html")) ||
      TextScan::ContainsLower(text, QLatin1StringView("<html")))
    return 70;
  static const char* const kMarkers[] = {"<div", "<p>", "<p ",     "<span", "<body",
                                         "<h1",  "<ul", "<a href", "<img",  "<table"};
  qint64 score = 0;
  for (const char* marker : kMarkers) {
    if (score >= kMost) break;
    if (TextScan::ContainsLower(text, QLatin1StringView(marker))) score += 15;
  }
  return std::min(score, kMost);
}

}  // namespace PreviewDetection
