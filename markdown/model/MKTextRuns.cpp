/*
 * Cuts a range of characters at its line endings and appends the pieces to the owner.
 * AppendTextRuns checks the range and picks the variant; AppendRuns walks it once, gathering text
 * until a line ending or the end of the range closes the run.
 */
#include "markdown/model/MKTextRuns.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKSoftBreak.h"
#include "markdown/model/MKTextBlock.h"

namespace DuvavozeZiz {

namespace {

template <bool softBreaks>
void AppendRuns(MKBlock& owner, const MKCharacterArray& characters, qint64 first, qint64 last) {
  std::u32string run;
  qint64 runStart = first;
  auto addText = [&](const TextLine* runLine) {
    const MKCharacter& head = characters[size_t(runStart)];
    owner.Children.push_back(
        MKMakeShared<MKTextBlock>(&owner, head.AbsolutePosition(), head.LocalPosition(), run, 0, runLine));
  };
  for (qint64 i = first; i <= last; ++i) {
    // While the run is empty its start follows i, so an empty line's block is placed at its line
    // ending.
    if (run.empty()) runStart = i;
    const MKCharacter& c = characters[size_t(i)];
    if (!c.IsLineEnding()) {
      run.push_back(c.Value());
      continue;
    }
    // For "ab", two line endings and "c", soft breaks give text, break, break, text; the other
    // mode gives "ab", an empty block and "c".
    if (!softBreaks || !run.empty()) addText(c.Line());
    run.clear();
    if constexpr (softBreaks) owner.Children.push_back(MKMakeShared<MKSoftBreak>(&owner, i + 1));
  }
  if (!run.empty()) addText(characters[size_t(last)].Line());
}

}  // namespace

void AppendTextRuns(MKBlock& owner, const MKCharacterArray& characters, qint64 first, qint64 last,
                    MKLineEndings lineEndings, const char* what) {
  // A range with first above last is empty: it passes whatever its indices are and appends
  // nothing.
  if (first <= last && (first < 0 || last >= qint64(characters.size()))) {
    throw MKException(QStringLiteral("%1 from index %2 to %3 lies outside its parent's %4 characters.")
                          .arg(QString::fromUtf8(what), QString::number(first), QString::number(last),
                               QString::number(qint64(characters.size()))));
  }
  if (lineEndings == MKLineEndings::SoftBreaks) {
    AppendRuns<true>(owner, characters, first, last);
  } else {
    AppendRuns<false>(owner, characters, first, last);
  }
}

}  // namespace DuvavozeZiz
