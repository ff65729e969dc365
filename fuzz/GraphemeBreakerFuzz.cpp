// The cluster walker on any text: the first character starts a cluster, no
// cluster is longer than the bound, CR LF stays together and a control
// stands alone, and a walk restarted where a boundary is certain agrees
// with the whole walk from there on.

#include "base/GraphemeBreaker.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

namespace {

std::vector<bool> Walk(const std::u32string& text, size_t from) {
  GraphemeBreaker breaker;
  std::vector<bool> breaks;
  for (size_t i = from; i < text.size(); ++i) breaks.push_back(breaker.BreakBefore(text[i]));
  return breaks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString decoded = QString::fromUtf8(FuzzBytes(data, size));
  const std::u32string text = decoded.toStdU32String();
  const std::vector<bool> breaks = Walk(text, 0);
  FUZZ_CHECK(breaks.size() == text.size());
  if (text.empty()) return 0;
  FUZZ_CHECK(breaks[0]);
  int length = 0;
  int restarts = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    length = breaks[i] ? 1 : length + 1;
    FUZZ_CHECK(length <= GraphemeBreaker::kMostInCluster);
    if (i == 0) continue;
    const bool lineEnd = text[i - 1] == U'\r' && text[i] == U'\n';
    if (lineEnd) FUZZ_CHECK(!breaks[i]);
    if (!lineEnd && (text[i] < 0x20 || text[i - 1] < 0x20)) FUZZ_CHECK(breaks[i]);
    if (GraphemeBreaker::StartsClusterAlways(text[i - 1], text[i])) {
      FUZZ_CHECK(breaks[i]);
      // A few restarts per input keep the run linear.
      if (restarts++ < 8) FUZZ_CHECK(Walk(text, i) == std::vector<bool>(breaks.begin() + i, breaks.end()));
    }
  }
  return 0;
}
