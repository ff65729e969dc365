#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

// Dates written with Unicode date-format patterns ("EEE, MMM d", "h:mm a",
// "EEEE, MMMM d, yyyy", "yyyy-MM-dd HH:mm"), which differ from Qt's own
// pattern letters (Qt's "h" is a 24-hour field unless "AP" follows, and it
// has no "E" or "a"). Letters understood:
//   y  year (yy: last two digits; y, yyy, yyyy...: at least that many digits)
//   M  month: M, MM numbers; MMM short name; MMMM full name
//   d  day of the month: d, dd
//   E  weekday: E, EE, EEE short name; EEEE full name
//   H  hour 0-23, h hour 1-12: one or two letters (two pad with a zero)
//   m  minute, s second: one or two letters
//   a  the locale's AM or PM text
// Text in single quotes is copied ('' writes one quote); every other
// character is copied as it stands. Names come from `locale`.
namespace DatePattern {

QString Format(const QDateTime& moment, const QString& pattern, const QLocale& locale = QLocale());
QString Format(const QDate& date, const QTime& time, const QString& pattern, const QLocale& locale = QLocale());

// A pattern read once, with the locale's names it needs looked up once, for
// writing many dates with it (a table of zones on every keystroke).
class Formatter {
 public:
  explicit Formatter(const QString& pattern, const QLocale& locale = QLocale());
  QString Format(const QDate& date, const QTime& time) const;

 private:
  struct Piece {
    char16_t letter = 0;  // 0: `text` is copied
    int count = 0;
    QString text;
  };
  QList<Piece> mPieces;
  QString mDays[7][2];     // [Monday..Sunday][short, long]
  QString mMonths[12][2];  // [January..December][short, long]
  QString mAm, mPm;
};

}  // namespace DatePattern
