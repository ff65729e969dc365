// The preview's change between two texts. Made into its place, the delta
// gives the new text; what it keeps fits in both texts; its ends never
// split a surrogate pair of the new text, so each part travels on its own:
// when the new text is whole UTF-16, so is the replaced run. A text with
// itself is no change at all.
//
// Input: two texts as UTF-16 units (lone surrogates included), cut at the
// first unit 0x0001, or in two halves when there is none.

#include "fuzz/FuzzCheck.h"
#include "tools/preview/TextDelta.h"

#include <cstring>

namespace {

// No lone half of a surrogate pair.
bool WholeUtf16(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate()) {
      if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
      ++i;
    } else if (text[i].isLowSurrogate()) {
      return false;
    }
  }
  return true;
}

bool SplitsPair(const QString& text, qsizetype at) {
  return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

void Check(const QString& before, const QString& after) {
  const TextDelta delta = TextDelta::Between(before, after);
  FUZZ_CHECK(delta.Front >= 0 && delta.End >= 0);
  FUZZ_CHECK(delta.Front + delta.End <= std::min(before.size(), after.size()));
  FUZZ_CHECK_EQUAL(delta.Apply(before), after);
  FUZZ_CHECK(!SplitsPair(after, delta.Front));
  FUZZ_CHECK(!SplitsPair(after, after.size() - delta.End));
  if (WholeUtf16(after)) FUZZ_CHECK(WholeUtf16(delta.Middle));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString units(qsizetype(size / 2), Qt::Uninitialized);
  std::memcpy(units.data(), data, size / 2 * 2);
  qsizetype cut = units.indexOf(QChar(1));
  const bool marked = cut >= 0;
  if (!marked) cut = units.size() / 2;
  const QString before = units.left(cut);
  const QString after = units.mid(cut + (marked ? 1 : 0));
  Check(before, after);
  Check(after, before);
  const TextDelta same = TextDelta::Between(after, after);
  FUZZ_CHECK(same.Middle.isEmpty());
  FUZZ_CHECK_EQUAL(same.Apply(after), after);
  return 0;
}
