// The parts of a text line that call on the syntax definition: tokens,
// placeholders and symbols, and the indentation state with its block marks.

#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"

namespace DerizeVizo {

HighlightContextPtr TextLine::Highlight(HighlightDefinition* definition, const GapBuffer& buffer,
                                        const HighlightContextPtr& incomingContext, Color textColor) {
  mWords.clear();
  Placeholders.clear();
  LineSymbols.reset();
  Highlighted = false;
  if (Length() == 0) return nullptr;
  if (!definition) {
    ParseLine(buffer, textColor);
    return nullptr;
  }
  const QString text = buffer.GetText(Offset(), Length());
  // One extra CR, so that the last line (which has no line end) ends like the others.
  Context = definition->Highlight(text + QLatin1Char('\r'), mWords, Placeholders, incomingContext);
  if (!mWords.empty()) mWords.pop_back();
  LineSymbols = definition->ScanSymbols(text);
  Highlighted = true;
  return Context;
}

void TextLine::UpdateIndentationState(HighlightDefinition* definition, const QString& incomingState,
                                      const QString& lineText) {
  if (incomingState.compare(mIndentationStateIn, Qt::CaseInsensitive) != 0) {
    mIndentationStateIn = incomingState;
    mIndentationStateOut = incomingState;
    mChangedIndentState = true;
  }
  if (Length() == 0) {
    mBlockIndent = 0;
    mIsBlkStart = false;
    mIsBlkEnd = false;
    mBlockStartRule.reset();
    mBlockEndRule.reset();
    return;
  }
  if (!definition) throw NilObjectException(QStringLiteral("The line has no syntax definition for its block marks."));
  QString state;
  mBlockIndent = definition->IsBlockStart(lineText, mIndentationStateIn, state, mBlockStartRule);
  if (state.compare(mIndentationStateOut, Qt::CaseInsensitive) != 0) {
    mIndentationStateOut = state;
    mChangedIndentState = true;
  }
  mIsBlkEnd = definition->IsBlockEnd(lineText, state, state, mBlockEndRule);
  if (state.compare(mIndentationStateOut, Qt::CaseInsensitive) != 0) {
    mIndentationStateOut = state;
    mChangedIndentState = true;
  }
  mIsBlkStart = mBlockIndent != 0;
}

}  // namespace DerizeVizo
