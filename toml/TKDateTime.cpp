/*
 * Stores the fields of a TOML date-time as given, without range checks, and converts them to a
 * QDateTime in local time or at the held offset.
 */
#include "toml/TKDateTime.h"

namespace TOMLDeck {

TKDateTime::TKDateTime(int year, int month, int day, int hour, int minute, int second, qint64 nanosecond,
                       std::optional<int> offsetSeconds)
    : mYear(year),
      mMonth(month),
      mDay(day),
      mHour(hour),
      mMinute(minute),
      mSecond(second),
      mNanosecond(nanosecond),
      mOffset(offsetSeconds) {}

QDateTime TKDateTime::ToDateTime() const {
  const QDate date(mYear, mMonth, mDay);
  // The division truncates: 1999999 ns becomes 1 ms.
  const QTime time(mHour, mMinute, mSecond, static_cast<int>(mNanosecond / 1000000));
  if (!mOffset) return QDateTime(date, time, Qt::LocalTime);
  return QDateTime(date, time, Qt::OffsetFromUTC, *mOffset);
}

}  // namespace TOMLDeck
