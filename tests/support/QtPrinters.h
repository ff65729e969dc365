/*
 * Streams Qt values as text through PrintTo overloads, which GoogleTest finds by
 * argument-dependent lookup; that is why they stand in the global namespace, beside Qt's own
 * types.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt text and geometry in GoogleTest assertions.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (i) *os << ", ";
    // Goes through the QString overload, so items come out quoted: a and b print as {"a", "b"}.
    PrintTo(list[i], os);
  }
  *os << '}';
}

inline void PrintTo(const QSize& size, std::ostream* os) { *os << size.width() << " x " << size.height(); }

inline void PrintTo(const QPoint& point, std::ostream* os) { *os << '(' << point.x() << ", " << point.y() << ')'; }

inline void PrintTo(const QRect& rect, std::ostream* os) {
  *os << '(' << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
