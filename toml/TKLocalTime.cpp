/*
 * Holds a time of day whose fields are range-checked on construction, whether they come from text,
 * the system clock or the TOML parser. FromString uses the same pattern and conversion as the
 * parser, so both accept the same spellings. Errors raised here carry no row number; the parser
 * adds it.
 */
#include "toml/TKLocalTime.h"

#include "toml/TKException.h"
#include "toml/TKParser.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace TOMLDeck {

TKLocalTime::TKLocalTime(qint64 hour, qint64 minute, qint64 second, qint64 nanosecond)
    : mHour(hour), mMinute(minute), mSecond(second), mNanosecond(nanosecond) {
  if (hour < 0 || hour > 23) throw TKException(QStringLiteral("Hour is out of range"));
  if (minute < 0 || minute > 59) throw TKException(QStringLiteral("Minute is out of range"));
  // A second of 60 is refused, so leap seconds can't be represented.
  if (second < 0 || second > 59) throw TKException(QStringLiteral("Second is out of range"));
  if (nanosecond < 0 || nanosecond > 999999999) throw TKException(QStringLiteral("Nanosecond is out of range"));
}

TKLocalTime TKLocalTime::FromString(const QString& text) {
  const QRegularExpressionMatch m = RxTimeString().match(text);
  if (!m.hasMatch()) throw TKException(QStringLiteral("Must in in format HH:MM:SS or MHH:MM:SS.mmmmmmm"));
  return RegExMatchToLocalTime(m);
}

TKLocalTime TKLocalTime::Now() {
  const QTime now = QTime::currentTime();
  return TKLocalTime(now.hour(), now.minute(), now.second(), static_cast<qint64>(now.msec()) * 1000000);
}

double TKLocalTime::SecondsFromMidnight() const {
  return static_cast<double>(mHour) * 60 * 60 + static_cast<double>(mMinute) * 60 + static_cast<double>(mSecond) +
         static_cast<double>(mNanosecond) / 1000000000.0;
}

QString TKLocalTime::ToString() const {
  QString text = QStringLiteral("%1:%2:%3")
                     .arg(mHour, 2, 10, QLatin1Char('0'))
                     .arg(mMinute, 2, 10, QLatin1Char('0'))
                     .arg(mSecond, 2, 10, QLatin1Char('0'));
  // Being above 1000000 ns guarantees a non-zero digit among the six, so trimming never leaves a
  // bare "0".
  if (mNanosecond > 1000000) {
    // Six places at most, trailing zeros dropped, at least one digit.
    const qint64 micros = mNanosecond / 1000;
    // 1500000 ns is 1500 micros, padded to "001500" and trimmed to "0015". Anything below a
    // microsecond is lost, so the text may not read back as an equal time.
    QString digits = QStringLiteral("%1").arg(micros, 6, 10, QLatin1Char('0'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += QLatin1Char('.') + digits;
  }
  return text;
}

}  // namespace TOMLDeck
