/*
 * Reads a pattern once into a list of pieces, then walks that list to write each date and time.
 * The constructor turns a run of one pattern letter into a letter with its count, and looks up
 * only the locale names those runs call for. Format indexes the stored names without asking
 * whether they were filled, so both must agree on which letters and counts use them. The free
 * functions build a Formatter for a single call.
 */
#include "base/DatePattern.h"

namespace DatePattern {
namespace {

// `width` is a minimum and leaves out the sign: -5 at width 3 gives "-005", 2024 at width 1 stays
// whole. Digits are gathered lowest first, then written backwards; the do loop gives zero its one
// digit.
void AppendNumber(QString& out, qint64 value, int width) {
  if (value < 0) {
    out += QLatin1Char('-');
    value = -value;
  }
  char16_t digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int pad = n; pad < width; ++pad) out += QLatin1Char('0');
  while (n > 0) out += QChar(digits[--n]);
}

bool IsPatternLetter(QChar c) { return QStringView(u"yMdEHhmsa").contains(c); }

}  // namespace

Formatter::Formatter(const QString& pattern, const QLocale& locale) {
  bool days = false, months = false, marker = false;
  qsizetype i = 0;
  // Neighbouring literals grow one piece, so "', '" followed by "-" is a single append in Format.
  const auto literal = [this](const QString& text) {
    if (!mPieces.isEmpty() && mPieces.last().letter == 0)
      mPieces.last().text += text;
    else
      mPieces.append({0, 0, text});
  };
  while (i < pattern.size()) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('\'')) {
      // Quoted literal; '' is one quote.
      if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
        literal(QStringLiteral("'"));
        i += 2;
        continue;
      }
      QString text;
      qsizetype j = i + 1;
      while (j < pattern.size()) {
        if (pattern[j] == QLatin1Char('\'')) {
          if (j + 1 < pattern.size() && pattern[j + 1] == QLatin1Char('\'')) {
            text += QLatin1Char('\'');
            j += 2;
            continue;
          }
          break;
        }
        text += pattern[j];
        ++j;
      }
      literal(text);
      // Without a closing quote the text runs to the pattern's end and i lands one past its size,
      // which still ends the loop.
      i = j + 1;
      continue;
    }
    if (IsPatternLetter(c)) {
      qsizetype j = i;
      while (j < pattern.size() && pattern[j] == c) ++j;
      const int count = static_cast<int>(j - i);
      mPieces.append({c.unicode(), count, QString()});
      days |= c == QLatin1Char('E');
      // The same threshold as in Format: M and MM are written as numbers and need no names.
      months |= c == QLatin1Char('M') && count >= 3;
      marker |= c == QLatin1Char('a');
      i = j;
      continue;
    }
    literal(QString(c));
    ++i;
  }
  // Qt counts days and months from 1, the arrays from 0.
  for (int d = 0; days && d < 7; ++d) {
    mDays[d][0] = locale.dayName(d + 1, QLocale::ShortFormat);
    mDays[d][1] = locale.dayName(d + 1, QLocale::LongFormat);
  }
  for (int m = 0; months && m < 12; ++m) {
    mMonths[m][0] = locale.monthName(m + 1, QLocale::ShortFormat);
    mMonths[m][1] = locale.monthName(m + 1, QLocale::LongFormat);
  }
  if (marker) {
    mAm = locale.amText();
    mPm = locale.pmText();
  }
}

QString Formatter::Format(const QDate& date, const QTime& time) const {
  QString out;
  out.reserve(32);
  for (const Piece& piece : mPieces) {
    const int n = piece.count;
    switch (piece.letter) {
      case 0:
        out += piece.text;
        break;
      case u'y':
        // Adding 100 before the second remainder keeps negative years in 0 to 99: -44 gives 56.
        if (n == 2)
          AppendNumber(out, ((date.year() % 100) + 100) % 100, 2);
        else
          AppendNumber(out, date.year(), n);
        break;
      case u'M':
        if (n >= 3)
          out += mMonths[date.month() - 1][n >= 4 ? 1 : 0];
        else
          AppendNumber(out, date.month(), n);
        break;
      case u'd':
        AppendNumber(out, date.day(), n);
        break;
      case u'E':
        out += mDays[date.dayOfWeek() - 1][n >= 4 ? 1 : 0];
        break;
      case u'H':
        AppendNumber(out, time.hour(), n);
        break;
      case u'h': {
        // Hours 0 and 12 both leave 0 and are written as 12; 13 becomes 1.
        const int hour = time.hour() % 12;
        AppendNumber(out, hour == 0 ? 12 : hour, n);
        break;
      }
      case u'm':
        AppendNumber(out, time.minute(), n);
        break;
      case u's':
        AppendNumber(out, time.second(), n);
        break;
      case u'a':
        out += time.hour() < 12 ? mAm : mPm;
        break;
    }
  }
  return out;
}

// The moment's own time zone decides the date and time; nothing is converted.
QString Format(const QDateTime& moment, const QString& pattern, const QLocale& locale) {
  return Format(moment.date(), moment.time(), pattern, locale);
}

QString Format(const QDate& date, const QTime& time, const QString& pattern, const QLocale& locale) {
  return Formatter(pattern, locale).Format(date, time);
}

}  // namespace DatePattern
