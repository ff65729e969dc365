// Code spans: an opening backtick string and the next string of exactly the
// same length.

#include "markdown/parser/MKInlineScanner.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKPool.h"

namespace DuvavozeZiz::MKInlineScanner {

std::shared_ptr<MKCodeSpan> HandleBackticks(MKBlock& container, const MKCharacterArray& characters, qint64 start,
                                            ScanMemo* memo) {
  const qint64 last = qint64(characters.size()) - 1;
  // Only the first backtick of a run opens.
  if (start > 0 && characters[size_t(start - 1)].Value() == U'`') return nullptr;
  qint64 j = start + 1;
  while (j <= last && characters[size_t(j)].Value() == U'`') ++j;
  const qint64 length = j - start;
  if (j == last || j > last) return nullptr;
  if (memo) {
    auto known = memo->NoClosingBackticks.find(length);
    if (known != memo->NoClosingBackticks.end() && j >= known->second) return nullptr;
  }

  qint64 runStart = -1;
  qint64 runLength = 0;
  for (qint64 i = j; i <= last; ++i) {
    if (characters[size_t(i)].Value() != U'`') {
      runLength = 0;
      runStart = -1;
      continue;
    }
    if (runStart < 0) runStart = i;
    ++runLength;
    if (runLength == length && (i == last || characters[size_t(i + 1)].Value() != U'`')) {
      auto span =
          MKMakeShared<MKCodeSpan>(&container, container.Start + start, start, characters[size_t(start)].LineNumber(),
                                   length, runStart, characters[size_t(start)], characters[size_t(runStart)]);
      span->Finalise(nullptr);
      return span;
    }
  }
  // No closing string of this length anywhere after `j`: later openers of
  // the same length, which stand further on, fail at once.
  if (memo) {
    auto& known = memo->NoClosingBackticks[length];
    if (known == 0 || j < known) known = j;
  }
  return nullptr;
}

}  // namespace DuvavozeZiz::MKInlineScanner
