#pragma once

// A TOML date-time to the nanosecond. An offset date-time carries its fixed
// offset from UTC; a local date-time (and a local date, read as 00:00:00 of
// that day) carries none and is taken in the machine's time zone.

#include <QDateTime>
#include <QString>

#include <optional>

namespace TOMLDeck {

class TKDateTime {
 public:
  TKDateTime(int year, int month, int day, int hour, int minute, int second, qint64 nanosecond,
             std::optional<int> offsetSeconds);

  int Year() const { return mYear; }
  int Month() const { return mMonth; }
  int Day() const { return mDay; }
  int Hour() const { return mHour; }
  int Minute() const { return mMinute; }
  int Second() const { return mSecond; }
  qint64 Nanosecond() const { return mNanosecond; }
  // Seconds east of UTC; none for a local date-time.
  std::optional<int> OffsetSeconds() const { return mOffset; }
  bool IsLocal() const { return !mOffset.has_value(); }

  // The same moment as a QDateTime (milliseconds: QDateTime keeps no more),
  // in a zone of the fixed offset, or in local time.
  QDateTime ToDateTime() const;

  bool operator==(const TKDateTime& o) const {
    return mYear == o.mYear && mMonth == o.mMonth && mDay == o.mDay && mHour == o.mHour && mMinute == o.mMinute &&
           mSecond == o.mSecond && mNanosecond == o.mNanosecond && mOffset == o.mOffset;
  }

 private:
  int mYear, mMonth, mDay, mHour, mMinute, mSecond;
  qint64 mNanosecond;
  std::optional<int> mOffset;
};

}  // namespace TOMLDeck
