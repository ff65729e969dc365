// Number base text and Unix time text on arbitrary input. A number read in
// a base writes back in that base and reads again as the same value; a time
// conversion fills all nine results or none, with a status either way.

#include "fuzz/FuzzCheck.h"
#include "tools/converters/NumberBaseConversion.h"
#include "tools/converters/UnixTimeConversion.h"

#include <QTimeZone>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qint64 base = 2 + data[0] % 35;
  const int unit = data[0] % 3;
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));

  qint64 value = 0;
  if (NumberBaseConversion::ParseNumber(text, base, value).isEmpty()) {
    const QString written = NumberBaseConversion::ToBase(value, base);
    qint64 again = 0;
    FUZZ_CHECK(NumberBaseConversion::ParseNumber(written, base, again).isEmpty());
    FUZZ_CHECK(again == value);
    const qint64 bits = NumberBaseConversion::BitsNeeded(value);
    FUZZ_CHECK(bits >= 1 && bits <= 64);
  }
  NumberBaseConversion::PrefixBase(text);
  NumberBaseConversion::DetectScore(text);

  // A fixed clock and zone, so a finding replays.
  const UnixTimeConversion conversion([] { return 1767225600.5; }, [] { return QTimeZone::utc(); });
  const UnixTimeConversion::Outcome outcome = conversion.Convert(text, unit);
  FUZZ_CHECK(outcome.fields.isEmpty() || outcome.fields.size() == UnixTimeConversion::kFieldCount);
  FUZZ_CHECK(!outcome.status.isEmpty() || !outcome.fields.isEmpty());
  UnixTimeConversion::Detect(text);
  return 0;
}
