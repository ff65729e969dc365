#include "tools/preview/PreviewDetection.h"

#include "tools/preview/LineEnds.h"

#include <QStringList>

#include <algorithm>

namespace PreviewDetection {

qint64 Markdown(const QString& text) {
  qint64 score = 0;
  // Lines are tested as they stand: an indented line matches nothing.
  const QStringList lines = LineEnds::ToLineFeeds(text).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("## ")) ||
        line.startsWith(QLatin1String("### ")))
      score += 25;
    if (line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* ")) ||
        line.startsWith(QLatin1String("> ")))
      score += 8;
    if (line.startsWith(QLatin1String("```"))) score += 15;
  }
  if (text.contains(QLatin1String("**"))) score += 8;
  if (text.contains(QLatin1String("]("))) score += 8;
  return std::min<qint64>(score, 55);
}

qint64 Html(const QString& text) {
  const QString lower = text.toLower();
  if (lower.contains(QLatin1String("<!doctype html")) || lower.contains(QLatin1String("<html"))) return 70;
  static const char* const kMarkers[] = {"<div", "<p>", "<p ", "<span", "<body",
                                         "<h1",  "<ul", "<a href", "<img", "<table"};
  qint64 score = 0;
  for (const char* marker : kMarkers) {
    if (lower.contains(QLatin1String(marker))) score += 15;
  }
  return std::min<qint64>(score, 55);
}

}  // namespace PreviewDetection
