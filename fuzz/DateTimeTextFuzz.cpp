// The Date Calculator's and the Time Zone Converter's readers on arbitrary
// text, with a fixed clock and zone so a finding replays. A date read is a
// valid day of the years 1 to 9999; an amount stays inside its cap; the
// calculations on what was read fill their lines or decline. A time read
// converts into every known zone, a row of six cells each, or ends in one of
// the converter's messages.

#include "fuzz/FuzzCheck.h"
#include "tools/time/DateCalculation.h"
#include "tools/time/TimeZoneConversion.h"

#include <QTimeZone>

#include <cmath>

namespace {

// 2026-10-19 05:30:00 UTC, in Tokyo.
constexpr double kNow = 1792387800;

const TimeSource& Clock() {
  static const TimeSource time{[] { return kNow; }, [] { return QTimeZone("Asia/Tokyo"); }};
  return time;
}

void CheckDates(const QString& first, const QString& second, const QString& amountText) {
  const TimeSource& time = Clock();
  const QDate today = DateCalculation::TodayUtc(time);
  QDate start(1, 1, 1);
  const QDate sentinel = start;
  if (!DateCalculation::ParseDate(first, time, start)) {
    FUZZ_CHECK(start == sentinel);
    return;
  }
  FUZZ_CHECK(start.isValid() && start.year() >= 1 && start.year() <= 9999);
  QStringList about;
  DateCalculation::AboutLines(start, today, about);
  FUZZ_CHECK(!about.isEmpty());

  const qint64 amount = DateCalculation::ReadAmount(amountText);
  FUZZ_CHECK(std::llabs(amount) <= 10'000'000);
  for (int unit = 0; unit <= 4; ++unit) {
    QStringList lines;
    if (DateCalculation::AddLines(start, amount, static_cast<DateCalculation::Unit>(unit), lines)) {
      FUZZ_CHECK(!lines.isEmpty());
    } else {
      FUZZ_CHECK(lines.isEmpty());
    }
  }

  QDate end;
  if (!DateCalculation::ParseDate(second, time, end)) return;
  const QDate from = std::min(start, end);
  const QDate to = std::max(start, end);
  const DateCalculation::Interval interval = DateCalculation::Between(from, to);
  FUZZ_CHECK(interval.years >= 0 && interval.months >= 0 && interval.months < 12 && interval.days >= 0 &&
             interval.days < 31);
  QStringList lines;
  DateCalculation::DifferenceLines(from, to, amount % 2 == 0, lines);
  FUZZ_CHECK(!lines.isEmpty());
}

void CheckZones(const QString& text, const QString& source) {
  const QStringList zones = {QStringLiteral("local"),        QStringLiteral("UTC"),
                             QStringLiteral("Asia/Kolkata"), QStringLiteral("America/St_Johns"),
                             QStringLiteral("Not/AZone"),    source};
  double seconds = 0;
  if (TimeZoneConversion::ParseTime(text, QTimeZone::utc(), kNow, seconds)) FUZZ_CHECK(std::isfinite(seconds));
  for (bool hour24 : {false, true}) {
    const TimeZoneConversion::Outcome outcome = TimeZoneConversion::Convert(text, source, zones, hour24, Clock());
    FUZZ_CHECK(!outcome.status.isEmpty());
    if (outcome.isError) {
      FUZZ_CHECK(outcome.rows.isEmpty());
      FUZZ_CHECK(outcome.status == TimeZoneConversion::kUnknownZone ||
                 outcome.status == TimeZoneConversion::kUnreadable || outcome.status == TimeZoneConversion::kTooFar);
      continue;
    }
    FUZZ_CHECK(outcome.rows.size() >= 4 && outcome.rows.size() <= zones.size());
    for (const TimeZoneConversion::Row& row : outcome.rows) {
      FUZZ_CHECK(row.cells.size() == 6);
      for (const QString& cell : row.cells) FUZZ_CHECK(!cell.isEmpty());
    }
  }
  TimeZoneConversion::NowText(source, Clock());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  // Fields typed into the tools are single lines; a newline separates them here.
  const QStringList fields = text.split(QLatin1Char('\n'));
  CheckDates(fields.at(0), fields.value(1), fields.value(2));
  CheckZones(fields.at(0), fields.value(1, QStringLiteral("UTC")));
  DateCalculation::ReadAmount(text);
  return 0;
}
