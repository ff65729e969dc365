#include "base/PosixZoneRule.h"

#include <algorithm>

namespace {

constexpr qint64 kDay = 86400;

qint64 FloorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
qint64 DaysFromCivil(qint64 year, qint64 month, qint64 day) {
  year -= month <= 2 ? 1 : 0;
  const qint64 era = FloorDiv(year, 400);
  const qint64 yearOfEra = year - era * 400;
  const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

qint64 YearOfDay(qint64 days) {
  days += 719468;
  const qint64 era = FloorDiv(days, 146097);
  const qint64 dayOfEra = days - era * 146097;
  const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
  return yearOfEra + era * 400 + (shiftedMonth >= 10 ? 1 : 0);
}

bool IsLeap(qint64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

qint64 DaysInMonth(qint64 year, qint64 month) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kLengths[month - 1];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Up to `maxDigits` digits as a number no greater than `max`.
std::optional<int> Number(QByteArrayView& text, int maxDigits, int max) {
  int value = 0;
  int digits = 0;
  while (!text.isEmpty() && IsDigit(text.front()) && digits < maxDigits) {
    value = value * 10 + (text.front() - '0');
    text = text.sliced(1);
    ++digits;
  }
  if (digits == 0 || value > max) return std::nullopt;
  return value;
}

// "[+-]h[h][:mm[:ss]]" as seconds, hours up to `maxHours`.
std::optional<qint64> Duration(QByteArrayView& text, int maxHours) {
  qint64 sign = 1;
  if (!text.isEmpty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text = text.sliced(1);
  }
  const auto hours = Number(text, 3, maxHours);
  if (!hours) return std::nullopt;
  qint64 seconds = qint64(*hours) * 3600;
  for (int part = 0; part < 2 && !text.isEmpty() && text.front() == ':'; ++part) {
    text = text.sliced(1);
    const auto n = Number(text, 2, 59);
    if (!n) return std::nullopt;
    seconds += part == 0 ? qint64(*n) * 60 : *n;
  }
  return sign * seconds;
}

// An abbreviation: three or more letters, or "<...>" holding three or more
// letters, digits and signs.
std::optional<QByteArray> Name(QByteArrayView& text) {
  qsizetype n = 0;
  if (!text.isEmpty() && text.front() == '<') {
    const qsizetype close = text.indexOf('>');
    if (close < 4) return std::nullopt;
    const QByteArrayView inside = text.sliced(1, close - 1);
    for (char c : inside)
      if (!IsLetter(c) && !IsDigit(c) && c != '+' && c != '-') return std::nullopt;
    text = text.sliced(close + 1);
    return inside.toByteArray();
  }
  while (n < text.size() && IsLetter(text[n])) ++n;
  if (n < 3) return std::nullopt;
  const QByteArray name = text.first(n).toByteArray();
  text = text.sliced(n);
  return name;
}

bool Take(QByteArrayView& text, char c) {
  if (text.isEmpty() || text.front() != c) return false;
  text = text.sliced(1);
  return true;
}

}  // namespace

std::optional<PosixZoneRule::Change> PosixZoneRule::ParseChange(QByteArrayView& text) {
  Change change;
  if (Take(text, 'J')) {
    const auto n = Number(text, 3, 365);
    if (!n || *n < 1) return std::nullopt;
    change.kind = Change::Kind::JulianNoLeap;
    change.day = *n;
  } else if (Take(text, 'M')) {
    const auto month = Number(text, 2, 12);
    if (!month || *month < 1 || !Take(text, '.')) return std::nullopt;
    const auto week = Number(text, 1, 5);
    if (!week || *week < 1 || !Take(text, '.')) return std::nullopt;
    const auto day = Number(text, 1, 6);
    if (!day) return std::nullopt;
    change.kind = Change::Kind::MonthWeekDay;
    change.month = *month;
    change.week = *week;
    change.day = *day;
  } else {
    const auto n = Number(text, 3, 365);
    if (!n) return std::nullopt;
    change.kind = Change::Kind::ZeroBased;
    change.day = *n;
  }
  if (Take(text, '/')) {
    // Times may lie outside the day, up to a week either way.
    const auto time = Duration(text, 167);
    if (!time) return std::nullopt;
    change.time = *time;
  }
  return change;
}

std::optional<PosixZoneRule> PosixZoneRule::Parse(QByteArrayView text) {
  PosixZoneRule rule;
  const auto standard = Name(text);
  if (!standard) return std::nullopt;
  // A TZ offset counts hours west of UTC.
  const auto standardOffset = Duration(text, 24);
  if (!standardOffset) return std::nullopt;
  rule.mStandardName = *standard;
  rule.mStandardOffset = -*standardOffset;
  rule.mDaylightOffset = rule.mStandardOffset;
  if (text.isEmpty()) return rule;

  const auto daylight = Name(text);
  if (!daylight) return std::nullopt;
  rule.mDaylightName = *daylight;
  rule.mHasDaylight = true;
  rule.mDaylightOffset = rule.mStandardOffset + 3600;
  if (!text.isEmpty() && text.front() != ',') {
    const auto daylightOffset = Duration(text, 24);
    if (!daylightOffset) return std::nullopt;
    rule.mDaylightOffset = -*daylightOffset;
  }
  if (text.isEmpty()) {
    // No dates: the changes most systems assume, the United States' ones.
    QByteArrayView dates("M3.2.0,M11.1.0");
    rule.mStart = *ParseChange(dates);
    Take(dates, ',');
    rule.mEnd = *ParseChange(dates);
    return rule;
  }
  if (!Take(text, ',')) return std::nullopt;
  const auto start = ParseChange(text);
  if (!start || !Take(text, ',')) return std::nullopt;
  const auto end = ParseChange(text);
  if (!end || !text.isEmpty()) return std::nullopt;
  rule.mStart = *start;
  rule.mEnd = *end;
  return rule;
}

qint64 PosixZoneRule::Instant(qint64 year, const Change& change, qint64 offsetBefore) const {
  const qint64 newYear = DaysFromCivil(year, 1, 1);
  qint64 day = newYear;
  switch (change.kind) {
    case Change::Kind::JulianNoLeap:
      // February 29 is never counted: day 60 is always March 1.
      day = newYear + change.day - 1 + (IsLeap(year) && change.day >= 60 ? 1 : 0);
      break;
    case Change::Kind::ZeroBased:
      day = newYear + change.day;
      break;
    case Change::Kind::MonthWeekDay: {
      const qint64 first = DaysFromCivil(year, change.month, 1);
      const qint64 weekdayOfFirst = ((first + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
      day = first + (change.day - weekdayOfFirst + 7) % 7 + 7 * (change.week - 1);
      // Week 5 is the last such weekday, which may be the fourth.
      while (day >= first + DaysInMonth(year, change.month)) day -= 7;
      break;
    }
  }
  return day * kDay + change.time - offsetBefore;
}

int PosixZoneRule::Events(qint64 instant, Event (&events)[10]) const {
  // A change lies at most a week and a day outside its own year, and each
  // kind of change comes later every year: the last one of each kind at or
  // before `instant` belongs to one of the two years before at the
  // earliest.
  const qint64 year = YearOfDay(FloorDiv(instant + mStandardOffset, kDay));
  int n = 0;
  for (qint64 y = year - 2; y <= year + 2; ++y) {
    events[n++] = {Instant(y, mStart, mStandardOffset), true};
    events[n++] = {Instant(y, mEnd, mDaylightOffset), false};
  }
  // At one instant, the end comes first: a zone on daylight time all year
  // writes its end and the next start at the same moment.
  std::sort(events, events + n, [](const Event& a, const Event& b) {
    return a.instant != b.instant ? a.instant < b.instant : (!a.toDaylight && b.toDaylight);
  });
  return n;
}

PosixZoneRule::State PosixZoneRule::At(qint64 instant) const {
  bool daylight = false;
  if (mHasDaylight) {
    Event events[10];
    const int n = Events(instant, events);
    // Before the first change of the window: the state that change left
    // behind, which is the other one.
    daylight = !events[0].toDaylight;
    for (int i = 0; i < n && events[i].instant <= instant; ++i) daylight = events[i].toDaylight;
  }
  if (daylight) return {mDaylightOffset, true, mDaylightName};
  return {mStandardOffset, false, mStandardName};
}

std::optional<qint64> PosixZoneRule::NextChange(qint64 instant) const {
  if (!mHasDaylight) return std::nullopt;
  const bool daylight = At(instant).daylight;
  Event events[10];
  const int n = Events(instant, events);
  // Changes of later years all come after the last year's first, so up to
  // it no change is missing.
  const qint64 year = YearOfDay(FloorDiv(instant + mStandardOffset, kDay));
  const qint64 horizon = std::min(Instant(year + 2, mStart, mStandardOffset), Instant(year + 2, mEnd, mDaylightOffset));
  // Changes at one instant count together: an end and a start at the same
  // moment change nothing.
  for (int i = 0; i < n && events[i].instant < horizon;) {
    const qint64 at = events[i].instant;
    bool after = daylight;
    for (; i < n && events[i].instant == at; ++i) after = events[i].toDaylight;
    if (at > instant && after != daylight) return at;
  }
  return std::nullopt;
}
