// Cron expressions in each dialect on arbitrary text: a schedule or one
// sentence saying why not, never an exception; a schedule describes itself
// and finds its next runs in ascending order within the search's bounds.
//
// The runs are checked against the fields by brute force: each listed run
// matches every field, and no moment between the clock and the last run
// (over a window of two days by the minute, or an hour by the second when
// the expression picks seconds) matches without being listed.

#include "fuzz/FuzzCheck.h"
#include "tools/cron/CronSchedule.h"

#include <QSet>
#include <QTimeZone>

#include <chrono>

namespace {

constexpr qint64 kNow = 1767225600;  // 2026-01-01T00:00:00Z: a fixed clock, so a finding replays

bool Has(const std::shared_ptr<CronField>& field, qint64 value) {
  return field && value >= 0 && size_t(value) < field->Values.size() && field->Values[size_t(value)];
}

// Whether the schedule runs at `seconds` since 1970, in UTC.
bool Matches(const CronSchedule& schedule, qint64 seconds) {
  using namespace std::chrono;
  const qint64 days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const qint64 inDay = seconds - days * 86400;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  const qint64 year = int(date.year()), month = unsigned(date.month()), day = unsigned(date.day());
  return Has(schedule.Second, inDay % 60) && Has(schedule.Minute, inDay / 60 % 60) &&
         Has(schedule.Hour, inDay / 3600) && Has(schedule.Mon, month) && schedule.DayMatches(year, month, day) &&
         schedule.YearMatches(year);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qint64 dialect = data[0] % 3;
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));

  const CronSchedule schedule = CronSchedule::Parse(text, dialect);
  FUZZ_CHECK(schedule.Valid == schedule.ErrorMessage.isEmpty());
  if (!schedule.Valid) return 0;
  schedule.Describe();
  constexpr qint64 kCount = 3;
  const QList<QDateTime> runs = schedule.NextRuns(kCount, QTimeZone::utc(), double(kNow));
  FUZZ_CHECK(runs.size() <= kCount);
  for (qsizetype i = 1; i < runs.size(); ++i) FUZZ_CHECK(runs[i - 1] < runs[i]);
  if (schedule.IsReboot) return 0;

  QSet<qint64> listed;
  for (const QDateTime& run : runs) {
    const qint64 at = run.toSecsSinceEpoch();
    FUZZ_CHECK(at > kNow);
    if (!Matches(schedule, at)) {
      std::fprintf(stderr, "listed run %s does not match\n", qPrintable(run.toString(Qt::ISODate)));
      FUZZ_CHECK(!"a listed run does not match the expression");
    }
    listed.insert(at);
  }
  const bool onlySecondZero = schedule.Second && schedule.Second->Count() == 1 && Has(schedule.Second, 0);
  const qint64 step = onlySecondZero ? 60 : 1;
  qint64 end = kNow + (step == 60 ? 2 * 86400 : 3600);
  if (runs.size() == kCount) end = std::min(end, runs.last().toSecsSinceEpoch());
  for (qint64 t = kNow + step; t <= end; t += step) {
    if (Matches(schedule, t) != listed.contains(t)) {
      std::fprintf(stderr, "%lld %s but %s\n", static_cast<long long>(t),
                   Matches(schedule, t) ? "matches" : "does not match", listed.contains(t) ? "listed" : "not listed");
      FUZZ_CHECK(!"the runs and the expression disagree");
    }
  }
  return 0;
}
