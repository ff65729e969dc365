// Cutting a fragment into blocks, on arbitrary text and on what the
// Markdown renderer makes of it: either it gives up, or the blocks join back
// into the text, each is one element with the white space after it (or the
// leading white space alone), and the difference with the blocks of the
// text's first half stays within both.

#include "fuzz/FuzzCheck.h"
#include "markdown/model/MKException.h"
#include "markdown/render/ToHTML.h"
#include "tools/preview/MarkdownBlocks.h"

namespace {

void Check(const QString& html, const std::optional<MarkdownBlocks::Blocks>& other) {
  const std::optional<MarkdownBlocks::Blocks> blocks = MarkdownBlocks::Split(html);
  if (!blocks) return;
  FUZZ_CHECK_EQUAL(blocks->Html.join(QString()), html);
  FUZZ_CHECK_EQUAL(blocks->Html.size(), blocks->Nodes.size());
  for (qsizetype k = 0; k < blocks->Html.size(); ++k) {
    const QString& piece = blocks->Html[k];
    FUZZ_CHECK(!piece.isEmpty());
    const bool element = piece[0] == QLatin1Char('<');
    FUZZ_CHECK(element || k == 0);
    FUZZ_CHECK_EQUAL(blocks->Nodes[k], element && piece.back().isSpace() ? 2 : 1);
  }
  if (!other) return;
  const MarkdownBlocks::Change change = MarkdownBlocks::Difference(*other, *blocks);
  FUZZ_CHECK(change.Block >= 0 && change.Removed >= 0 && change.Inserted >= 0);
  FUZZ_CHECK(change.Block + change.Removed <= other->Html.size());
  FUZZ_CHECK(change.Block + change.Inserted <= blocks->Html.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  std::optional<MarkdownBlocks::Blocks> other;
  try {
    other = MarkdownBlocks::Split(DuvavozeZiz::ToHTML(text.left(text.size() / 2)));
  } catch (const DuvavozeZiz::MKException&) {
  }
  Check(text, other);
  try {
    Check(DuvavozeZiz::ToHTML(text), other);
  } catch (const DuvavozeZiz::MKException&) {
  }
  return 0;
}
