#include "markdown/model/MKCodeSpan.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKSoftBreak.h"
#include "markdown/model/MKTextBlock.h"

namespace DuvavozeZiz {

MKCodeSpan::MKCodeSpan(MKBlock* parent, qint64 start, qint64 localStart, qint64 lineNumber,
                       qint64 backtickStringLength, qint64 parentClosingBacktickStringStart,
                       const MKCharacter& openingBacktickChar, const MKCharacter& firstClosingBacktickChar)
    : MKBlock(MKBlockTypes::CodeSpan, parent, start, MKBlockTypes::CodeSpan),
      BacktickStringLength(backtickStringLength),
      FirstClosingBacktickChar(firstClosingBacktickChar),
      LocalStart(localStart),
      OpeningBacktickChar(openingBacktickChar),
      ParentClosingBacktickStringStart(parentClosingBacktickStringStart) {
  LineNumber = lineNumber;
  EndPosition = firstClosingBacktickChar.AbsolutePosition() + backtickStringLength - 1;
}

void MKCodeSpan::Finalise(const TextLine* line) {
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  const MKBlock* parent = Parent();
  if (!parent) throw MKException(QStringLiteral("A code span cannot take its content without a parent."));
  const qint64 first = LocalStart + BacktickStringLength;
  const qint64 last = ParentClosingBacktickStringStart - 1;
  const MKCharacterArray& characters = parent->Characters;
  if (first <= last && (first < 0 || last >= qint64(characters.size()))) {
    throw MKException(QStringLiteral("A code span's content from index %1 to %2 lies outside its parent's %3 "
                                     "characters.")
                          .arg(first)
                          .arg(last)
                          .arg(qint64(characters.size())));
  }
  std::u32string run;
  qint64 runStart = first;
  auto addText = [&](const TextLine* runLine) {
    const MKCharacter& head = characters[size_t(runStart)];
    Children.push_back(
        std::make_shared<MKTextBlock>(this, head.AbsolutePosition(), head.LocalPosition(), run, 0, runLine));
  };
  for (qint64 i = first; i <= last; ++i) {
    if (run.empty()) runStart = i;
    const MKCharacter& c = characters[size_t(i)];
    if (!c.IsLineEnding()) {
      run.push_back(c.Value());
      continue;
    }
    if (!run.empty()) addText(c.Line());
    run.clear();
    Children.push_back(std::make_shared<MKSoftBreak>(this, i + 1));
  }
  if (!run.empty()) addText(characters[size_t(last)].Line());
  if (!Children.empty() && Children.front()->Type == MKBlockTypes::SoftBreak) Children.erase(0);
  if (!Children.empty() && Children.back()->Type == MKBlockTypes::SoftBreak) Children.erase(Children.size() - 1);
}

}  // namespace DuvavozeZiz
