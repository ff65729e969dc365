#pragma once

// A TOML local time: a time of day without a date or zone, to the nanosecond.
// Out-of-range fields fail with TKException ("Hour is out of range", ...).

#include <QString>

namespace TOMLDeck {

class TKLocalTime {
 public:
  TKLocalTime(qint64 hour, qint64 minute, qint64 second, qint64 nanosecond);

  // "HH:MM:SS" with an optional fraction; anything else fails with TKException.
  static TKLocalTime FromString(const QString& text);
  static TKLocalTime Now();

  qint64 Hour() const { return mHour; }
  qint64 Minute() const { return mMinute; }
  qint64 Second() const { return mSecond; }
  qint64 Nanosecond() const { return mNanosecond; }
  double SecondsFromMidnight() const;
  // "07:32:00"; a fraction is added only above one millisecond, to at most
  // six places ("07:32:00.0015").
  QString ToString() const;

  bool operator==(const TKLocalTime& o) const {
    return mHour == o.mHour && mMinute == o.mMinute && mSecond == o.mSecond && mNanosecond == o.mNanosecond;
  }

 private:
  qint64 mHour;
  qint64 mMinute;
  qint64 mSecond;
  qint64 mNanosecond;
};

}  // namespace TOMLDeck
