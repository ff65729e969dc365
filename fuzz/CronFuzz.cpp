// Cron expressions in each dialect on arbitrary text: a schedule or one
// sentence saying why not, never an exception; a schedule describes itself
// and finds its next runs in ascending order within the search's bounds.

#include "fuzz/FuzzCheck.h"
#include "tools/cron/CronSchedule.h"

#include <QTimeZone>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qint64 dialect = data[0] % 3;
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));

  const CronSchedule schedule = CronSchedule::Parse(text, dialect);
  FUZZ_CHECK(schedule.Valid == schedule.ErrorMessage.isEmpty());
  if (!schedule.Valid) return 0;
  schedule.Describe();
  // 2026-01-01T00:00:00Z: a fixed clock, so a finding replays.
  const QList<QDateTime> runs = schedule.NextRuns(3, QTimeZone::utc(), 1767225600.0);
  FUZZ_CHECK(runs.size() <= 3);
  for (qsizetype i = 1; i < runs.size(); ++i) FUZZ_CHECK(runs[i - 1] < runs[i]);
  return 0;
}
