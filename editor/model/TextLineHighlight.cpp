// The parts of a text line that call on the syntax definition: tokens,
// placeholders and symbols, and the indentation state with its block marks.

#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"
#include "editor/model/Utf32.h"

namespace DerizeVizo {

HighlightContextPtr TextLine::Highlight(HighlightDefinition* definition, const GapBuffer& buffer,
                                        const HighlightContextPtr& incomingContext, Color textColor, bool keepWords) {
  mWords.clear();
  Placeholders.clear();
  LineSymbols.reset();
  Highlighted = false;
  mPendingDefinition.reset();
  mPendingIncoming.reset();
  if (Length() == 0) return nullptr;
  if (!definition) {
    ParseLine(buffer, textColor);
    return nullptr;
  }
  // The line's text and one extra CR, so that the last line (which has no line
  // end) ends like the others.
  const GapBuffer::Spans spans = buffer.GetSpans(Offset(), Length());
  QString text;
  text.reserve(static_cast<qsizetype>(spans.size()) * 2 + 1);
  Utf32::AppendTo(text, spans.first);
  Utf32::AppendTo(text, spans.second);
  text.append(QLatin1Char('\r'));
  if (keepWords) {
    Context = definition->Highlight(text, mWords, Placeholders, incomingContext);
    if (!mWords.empty()) mWords.pop_back();
  } else {
    Context = definition->ClosingContext(text, incomingContext);
    mPendingDefinition = definition->weak_from_this();
    mPendingIncoming = incomingContext;
    mPendingColor = textColor;
  }
  LineSymbols = definition->ScanSymbols(QStringView(text).chopped(1));
  Highlighted = true;
  return Context;
}

bool TextLine::EnsureWords(const GapBuffer& buffer) {
  if (!mWords.empty()) return true;
  const auto definition = mPendingDefinition.lock();
  if (!definition || Length() == 0) return false;
  // Only the words are new: the context and symbols stay what the
  // highlighter last found, since it compares them when it next comes by
  // (the text may have been edited since).
  const HighlightContextPtr incoming = mPendingIncoming;
  const Color color = mPendingColor;
  const HighlightContextPtr context = Context;
  const SymbolDictionaryPtr symbols = LineSymbols;
  Highlight(definition.get(), buffer, incoming, color, true);
  Context = context;
  LineSymbols = symbols;
  mPendingDefinition = definition;
  mPendingIncoming = incoming;
  mPendingColor = color;
  return !mWords.empty();
}

void TextLine::UpdateIndentationState(HighlightDefinition* definition, const QString& incomingState,
                                      const QString& lineText) {
  if (incomingState.compare(*mIndentationStateIn, Qt::CaseInsensitive) != 0) {
    mIndentationStateIn = InternedText(incomingState);
    mIndentationStateOut = mIndentationStateIn;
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
  mBlockIndent = definition->IsBlockStart(lineText, *mIndentationStateIn, state, mBlockStartRule);
  if (state.compare(*mIndentationStateOut, Qt::CaseInsensitive) != 0) {
    mIndentationStateOut = InternedText(state);
    mChangedIndentState = true;
  }
  mIsBlkEnd = definition->IsBlockEnd(lineText, state, state, mBlockEndRule);
  if (state.compare(*mIndentationStateOut, Qt::CaseInsensitive) != 0) {
    mIndentationStateOut = InternedText(state);
    mChangedIndentState = true;
  }
  mIsBlkStart = mBlockIndent != 0;
}

}  // namespace DerizeVizo
