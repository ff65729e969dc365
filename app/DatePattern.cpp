/*
 * Writes a date and time by walking the pattern once from left to right. Quoted text and
 * characters with no meaning go straight to the output, while each unbroken run of one pattern
 * letter becomes a single field. Format finds the runs, Field picks the value and form from the
 * letter and the run's length, and Padded fills numbers up with zeros.
 */
#include "app/DatePattern.h"

namespace DatePattern {
namespace {

// The width counts digits only, so a minus sign comes on top: -5 at width 4 gives -0005. A number
// longer than the width is kept whole.
QString Padded(qint64 value, qsizetype width) {
  QString digits = QString::number(value < 0 ? -value : value);
  if (digits.size() < width) digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
  return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString Field(QChar letter, qsizetype count, const QDate& date, const QTime& time, const QLocale& locale) {
  switch (letter.unicode()) {
    case u'y':
      // C++ gives a negative year a negative remainder, so 100 is added and reduced again: -5
      // becomes 95, and 2024 still becomes 24.
      if (count == 2) return Padded(((date.year() % 100) + 100) % 100, 2);
      return Padded(date.year(), count);
    case u'M':
      if (count >= 4) return locale.monthName(date.month(), QLocale::LongFormat);
      if (count == 3) return locale.monthName(date.month(), QLocale::ShortFormat);
      return Padded(date.month(), count);
    case u'd':
      return Padded(date.day(), count);
    case u'E':
      return locale.dayName(date.dayOfWeek(), count >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
    case u'H':
      return Padded(time.hour(), count);
    case u'h': {
      const int hour = time.hour() % 12;
      // Midnight and noon both leave 0 and are written as 12; 15 gives 3.
      return Padded(hour == 0 ? 12 : hour, count);
    }
    case u'm':
      return Padded(time.minute(), count);
    case u's':
      return Padded(time.second(), count);
    case u'a':
      return time.hour() < 12 ? locale.amText() : locale.pmText();
    default:
      return QString(count, letter);
  }
}

}  // namespace

QString Format(const QDateTime& moment, const QString& pattern, const QLocale& locale) {
  const QDate date = moment.date();
  const QTime time = moment.time();
  QString out;
  qsizetype i = 0;
  while (i < pattern.size()) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('\'')) {
      // Quoted literal; '' is one quote.
      if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
        out += QLatin1Char('\'');
        i += 2;
        continue;
      }
      qsizetype j = i + 1;
      while (j < pattern.size()) {
        if (pattern[j] == QLatin1Char('\'')) {
          if (j + 1 < pattern.size() && pattern[j + 1] == QLatin1Char('\'')) {
            out += QLatin1Char('\'');
            j += 2;
            continue;
          }
          break;
        }
        out += pattern[j];
        ++j;
      }
      // Steps over the closing quote. Without one, the rest of the pattern was copied and i lands
      // past the end, which stops the outer loop.
      i = j + 1;
      continue;
    }
    if (QStringView(u"yMdEHhmsa").contains(c)) {
      qsizetype j = i;
      while (j < pattern.size() && pattern[j] == c) ++j;
      out += Field(c, j - i, date, time, locale);
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace DatePattern
