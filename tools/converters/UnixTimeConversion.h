#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>

// The Unix Time tool's reading and writing of instants. An instant is a count
// of seconds since 1970-01-01 00:00:00 UTC held as a double; it comes from
// number text (seconds or milliseconds, by the unit) or from a date text, and
// is written out as the nine result texts. The clock and the local zone are
// handed in, so a conversion depends on nothing hidden and tests can fix both.
class UnixTimeConversion {
 public:
  // Indexes of the unit selector's segments.
  enum Unit { kAuto = 0, kSeconds = 1, kMillis = 2 };

  // Seconds since 1970 with their fraction.
  using Clock = std::function<double()>;
  using ZoneSource = std::function<QTimeZone()>;

  static constexpr int kFieldCount = 9;
  // 9999-12-31T23:59:59Z; the same bound applies below zero.
  static constexpr double kLargestSeconds = 253402300799.0;
  // With "Auto", numbers of at least this magnitude are milliseconds.
  static constexpr double kAutoMillisFrom = 100000000000.0;

  static const QString kEnterMessage;
  static const QString kUnreadableMessage;

  // The result of one conversion: nine texts (all filled or all empty) and
  // the status line.
  struct Outcome {
    QStringList fields;
    QString status;
    bool isError = false;
  };

  // The system clock and the operating system's current zone.
  UnixTimeConversion();
  UnixTimeConversion(Clock clock, ZoneSource localZone);

  Outcome Convert(const QString& input, int unitIndex) const;
  // The nine texts for an instant inside the accepted range.
  QStringList ShowTime(double seconds) const;

  double Now() const;
  // The present moment in whole seconds, as the input field shows it.
  QString NowText() const;
  QTimeZone LocalZone() const;

  static bool IsNumberText(const QString& text);
  static QString Stamp(const QDateTime& moment, const QString& separator);
  static QString OffsetText(const QDateTime& moment);
  static QString Pad(qint64 value, qint64 width);
  static QString Describe(double delta);
  // "Paste and Detect" score: 9 to 13 ASCII digits after trimming.
  static qint64 Detect(const QString& text);

 private:
  Outcome Unreadable() const;

  Clock mClock;
  ZoneSource mLocalZone;
};
