// Finding where a fragment can be parsed again from the middle, on arbitrary
// text and on what the Markdown renderer makes of it: a point is a start tag
// that ends within the limit, its replay names as many elements as are
// open, a larger limit never finds an earlier point, and the replay itself
// parsed as a fragment offers its own end as a point with the same elements
// open.

#include "fuzz/FuzzCheck.h"
#include "markdown/model/MKException.h"
#include "markdown/render/ToHTML.h"
#include "tools/preview/ParseCut.h"

namespace {

void Check(const QString& html) {
  std::optional<ParseCut::Cut> previous;
  for (const qsizetype limit : {html.size() / 3, html.size() / 2, html.size(), html.size() + 1}) {
    const std::optional<ParseCut::Cut> cut = ParseCut::Last(html, limit);
    if (!cut) continue;
    FUZZ_CHECK(cut->Position >= 0 && cut->Position < limit);
    FUZZ_CHECK(html[cut->Position] == u'<' && cut->Position + 1 < html.size() && html[cut->Position + 1].isLetter());
    FUZZ_CHECK(html.indexOf(u'>', cut->Position) < limit);
    FUZZ_CHECK_EQUAL(cut->Open.size(), cut->Marked.size());
    FUZZ_CHECK(!previous || cut->Position >= previous->Position);
    // The same point found under a larger limit is the same cut, whose
    // replay was checked already.
    if (previous && cut->Position == previous->Position) {
      FUZZ_CHECK_EQUAL(cut->Open, previous->Open);
      FUZZ_CHECK(cut->Marked == previous->Marked);
      FUZZ_CHECK_EQUAL(cut->Replay, previous->Replay);
      FUZZ_CHECK_EQUAL(cut->Leftover, previous->Leftover);
      continue;
    }
    previous = cut;
    // The replay followed by a start tag leaves the same elements open.
    const QString again = cut->Replay + QStringLiteral("<br>");
    const std::optional<ParseCut::Cut> replayed = ParseCut::Last(again, again.size());
    FUZZ_CHECK(replayed);
    FUZZ_CHECK_EQUAL(replayed->Position, cut->Replay.size());
    FUZZ_CHECK_EQUAL(replayed->Open, cut->Open);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  Check(text);
  try {
    Check(DuvavozeZiz::ToHTML(text));
  } catch (const DuvavozeZiz::MKException&) {
  }
  return 0;
}
