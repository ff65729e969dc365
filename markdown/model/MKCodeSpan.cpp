/*
 * Builds an inline code node and, on closing, fills it with text and soft breaks read from the
 * parent's characters. The constructor only records positions, so the parent must still hold those
 * characters when Finalise runs.
 */
#include "markdown/model/MKCodeSpan.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKTextRuns.h"

namespace DuvavozeZiz {

MKCodeSpan::MKCodeSpan(MKBlock* parent, qint64 start, qint64 localStart, qint64 lineNumber, qint64 backtickStringLength,
                       qint64 parentClosingBacktickStringStart, const MKCharacter& openingBacktickChar,
                       const MKCharacter& firstClosingBacktickChar)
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
  // The range is inclusive and excludes both runs: with LocalStart 0, two backticks and the
  // closing run at index 5, it covers 2 to 4.
  const qint64 first = LocalStart + BacktickStringLength;
  const qint64 last = ParentClosingBacktickStringStart - 1;
  AppendTextRuns(*this, parent->Characters, first, last, MKLineEndings::SoftBreaks, "A code span's content");
  if (!Children.empty() && Children.front()->Type == MKBlockTypes::SoftBreak) Children.erase(0);
  // Emptiness is tested again because the first erase may have removed the only child, and back()
  // would then throw.
  if (!Children.empty() && Children.back()->Type == MKBlockTypes::SoftBreak) Children.erase(Children.size() - 1);
}

}  // namespace DuvavozeZiz
