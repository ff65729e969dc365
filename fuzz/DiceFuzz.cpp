// Dice notation on arbitrary text: a roll whose total lies within what the
// limits on terms, dice, sides and digits allow, with a detail, or one
// sentence saying what is wrong.

#include "fuzz/FuzzCheck.h"
#include "tools/generators/DiceNotation.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  qint64 total = 0;
  QString detail;
  const QString message = DiceNotation::Roll(text, total, detail);
  if (!message.isEmpty()) return 0;
  // The largest term: 100 dice of a million sides, or a nine-digit number.
  const qint64 largestTerm = std::max<qint64>(DiceNotation::kMaxDice * DiceNotation::kMaxSides, 999999999);
  FUZZ_CHECK(total >= -DiceNotation::kMaxTerms * largestTerm && total <= DiceNotation::kMaxTerms * largestTerm);
  FUZZ_CHECK(!detail.isEmpty());
  return 0;
}
