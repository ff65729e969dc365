// Zone files and the rule texts their footers hold, on arbitrary bytes:
// reading never goes past the bytes and a rule read is one line; a rule
// that parses gives offsets within a day either way, names of three or more
// characters, and a next change after which the state is the other one and
// before which it is not yet.

#include "base/PosixZoneRule.h"
#include "base/ZoneFile.h"
#include "fuzz/FuzzCheck.h"

namespace {

void CheckRule(const PosixZoneRule& rule) {
  for (qint64 instant :
       {qint64(-62000000000), qint64(0), qint64(2140668000), qint64(2215062000), qint64(253402000000)}) {
    const PosixZoneRule::State state = rule.At(instant);
    FUZZ_CHECK(state.offset > -26 * 3600 && state.offset < 26 * 3600);
    FUZZ_CHECK(state.abbreviation.size() >= 3);
    const std::optional<qint64> next = rule.NextChange(instant);
    if (!next) continue;
    FUZZ_CHECK(*next > instant);
    FUZZ_CHECK(rule.At(*next).daylight != state.daylight);
    FUZZ_CHECK(rule.At(*next - 1).daylight == state.daylight);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  if (const std::optional<ZoneFile::Facts> facts = ZoneFile::Read(bytes)) {
    FUZZ_CHECK(!facts->rule.contains('\n'));
    FUZZ_CHECK(facts->rule.size() < bytes.size());
    if (const auto rule = PosixZoneRule::Parse(facts->rule)) CheckRule(*rule);
  }
  if (const auto rule = PosixZoneRule::Parse(bytes)) CheckRule(*rule);
  return 0;
}
