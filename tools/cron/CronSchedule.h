#pragma once

#include "tools/cron/CronField.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>

// A parsed cron expression in the standard dialect (minute hour day-of-month
// month day-of-week) or the Quartz dialect (a second field in front, an
// optional year field at the end, and the day forms ?, L, LW, L-n, nW, nL
// and n#k). Only Parse makes one, and it never throws for bad input: a
// rejected expression has Valid false and one sentence in ErrorMessage.
//
// After a successful parse Second to Dow exist (a standard expression's
// Second selects 0 only) and Year exists only for seven Quartz parts. A
// rejected expression keeps the fields made before the failure.
class CronSchedule {
 public:
  enum Dialect : qint64 { kAutomatic = 0, kStandard = 1, kQuartz = 2 };

  static CronSchedule Parse(const QString& text, qint64 dialect);

  // The English sentence (CronDescriber::Describe).
  QString Describe() const;

  // The next `count` runs after `now` (seconds since 1970; the fraction is
  // dropped), as local times in `zone`, ascending. The search walks local
  // calendar fields and ends with the 31st of December twelve years after
  // the present year; a local time the zone skips is left out.
  QList<QDateTime> NextRuns(qint64 count, const QTimeZone& zone, double now) const;
  // The same from the system clock.
  QList<QDateTime> NextRuns(qint64 count, const QTimeZone& zone) const;

  // Day and year tests of one calendar date (proleptic Gregorian, no zone).
  bool DayMatches(qint64 year, qint64 month, qint64 day) const;
  bool YearMatches(qint64 year) const;

  static qint64 DaysInMonth(qint64 year, qint64 month);
  // 0 = Sunday to 6 = Saturday.
  static qint64 WeekdayOf(qint64 year, qint64 month, qint64 day);
  static qint64 LastWeekdayOfMonth(qint64 year, qint64 month);
  // The working day nearest to day n that stays in the month, or 0 when the
  // month has no day n.
  static qint64 NearestWeekday(qint64 year, qint64 month, qint64 n);

  static bool ToNumber(const QString& text, qint64& number);
  static qint64 NameIndex(const QStringList& names, const QString& text);

  // Searches forward from the six fields (which may run one past their
  // range) for the first time the schedule matches; false when maxYear or
  // the step limit comes first.
  bool FindNext(qint64& year, qint64& month, qint64& day, qint64& hour, qint64& minute, qint64& second,
                qint64 maxYear) const;
  static void Normalize(qint64& year, qint64& month, qint64& day, qint64& hour, qint64& minute, qint64& second);

  std::shared_ptr<CronField> Dom;
  std::shared_ptr<CronField> Dow;
  QString ErrorMessage;
  std::shared_ptr<CronField> Hour;
  bool IsReboot = false;
  std::shared_ptr<CronField> Minute;
  std::shared_ptr<CronField> Mon;
  bool Quartz = false;
  std::shared_ptr<CronField> Second;
  QString Shortcut;
  bool Valid = false;
  std::shared_ptr<CronField> Year;

  static constexpr qint64 kStepLimit = 200000;
  static constexpr qint64 kYearsAhead = 12;

 private:
  CronSchedule() = default;

  bool ParseField(CronField& field, const QString& text, qint64 fieldNumber);
  bool ParseItem(CronField& field, const QString& item, qint64 fieldNumber);
  bool FieldValue(const CronField& field, qint64 fieldNumber, const QString& text, qint64& value);
  bool DayOfWeekValue(const QString& text, qint64& day) const;
  void SetValue(CronField& field, qint64 fieldNumber, qint64 v) const;
  void Bounds(const CronField& field, qint64 fieldNumber, qint64& lower, qint64& upper) const;

  bool QuartzDomMatches(qint64 year, qint64 month, qint64 day) const;
  bool QuartzDowMatches(qint64 year, qint64 month, qint64 day, qint64 weekday) const;
};
