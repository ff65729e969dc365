// The parts of a text line that call on the syntax definition: tokens,
// placeholders and symbols, and the indentation state with its block marks.

#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"
#include "editor/model/Utf32.h"

namespace DerizeVizo {
namespace {

// The text of the line being highlighted is put together in one buffer kept
// by the thread: a new string per line costs about as much as matching a
// short line. (A line highlighted while another is, which does not happen
// today, gets a string of its own.)
struct LineText {
  QString text;
  bool inUse = false;
};
thread_local LineText tLineText;

class BorrowedText {
 public:
  BorrowedText() : mBorrowed(!tLineText.inUse) {
    if (mBorrowed) {
      tLineText.inUse = true;
      tLineText.text.resize(0);  // keeps the room of earlier lines
    }
  }
  ~BorrowedText() {
    if (!mBorrowed) return;
    // A very long line gives its room back.
    if (tLineText.text.capacity() > (1 << 20)) tLineText.text = QString();
    tLineText.inUse = false;
  }
  QString& Text() { return mBorrowed ? tLineText.text : mOwn; }

 private:
  bool mBorrowed;
  QString mOwn;
};

}  // namespace

HighlightContextPtr TextLine::Highlight(HighlightDefinition* definition, const GapBuffer& buffer,
                                        const HighlightContextPtr& incomingContext, Color textColor, bool keepWords) {
  ClearWords();
  Placeholders.clear();
  LineSymbols.reset();
  Highlighted = false;
  mPending.reset();
  if (Length() == 0) return nullptr;
  if (!definition) {
    ParseLine(buffer, textColor);
    return nullptr;
  }
  // The line's text and one extra CR, so that the last line (which has no line
  // end) ends like the others.
  const GapBuffer::Spans spans = buffer.GetSpans(Offset(), Length());
  BorrowedText borrowed;
  QString& text = borrowed.Text();
  text.reserve(static_cast<qsizetype>(spans.size()) * 2 + 1);
  Utf32::AppendTo(text, spans.first);
  Utf32::AppendTo(text, spans.second);
  text.append(QLatin1Char('\r'));
  if (keepWords) {
    std::vector<TextSegmentPtr>& words = mWords.Vector();
    Context = definition->Highlight(text, words, Placeholders.Vector(), incomingContext);
    if (!words.empty()) words.pop_back();
    if (words.empty()) mWords.clear();
    if (Placeholders.empty()) Placeholders.clear();
  } else {
    Context = definition->ClosingContext(text, incomingContext);
    mPending = definition->RecipeFor(incomingContext, textColor);
  }
  LineSymbols = definition->ScanSymbols(QStringView(text).chopped(1));
  Highlighted = true;
  return Context;
}

bool TextLine::EnsureWords(const GapBuffer& buffer) {
  if (!mWords.empty()) return true;
  if (!mPending || Length() == 0) return false;
  const WordsRecipeRef recipe = mPending;
  const auto definition = recipe->definition.lock();
  if (!definition) return false;
  // Only the words are new: the context and symbols stay what the
  // highlighter last found, since it compares them when it next comes by
  // (the text may have been edited since).
  const HighlightContextPtr context = Context;
  const SymbolDictionaryPtr symbols = LineSymbols;
  Highlight(definition.get(), buffer, recipe->incoming, recipe->textColor, true);
  Context = context;
  LineSymbols = symbols;
  mPending = recipe;
  return !mWords.empty();
}

void TextLine::UpdateIndentationState(HighlightDefinition* definition, const QString& incomingState,
                                      const QString& lineText) {
  if (incomingState.compare(IndentationStateIn(), Qt::CaseInsensitive) != 0) {
    Extra& extra = Extras();
    extra.indentationStateIn = InternedText(incomingState);
    extra.indentationStateOut = extra.indentationStateIn;
    extra.changedIndentState = true;
  }
  if (Length() == 0) {
    if (mExtra) {
      mExtra->blockIndent = 0;
      mExtra->isBlkStart = false;
      mExtra->isBlkEnd = false;
      mExtra->blockStartRule.reset();
      mExtra->blockEndRule.reset();
    }
    return;
  }
  if (!definition) throw NilObjectException(QStringLiteral("The line has no syntax definition for its block marks."));
  QString state;
  // What the rules find is kept only when it differs from a new line's
  // (no marks, no rules, empty states), so most lines keep no part for it.
  RegExPtr startRule = BlockStartRule();
  const qint64 blockIndent = definition->IsBlockStart(lineText, IndentationStateIn(), state, startRule);
  if (blockIndent != 0 || startRule != BlockStartRule() || mExtra) {
    Extra& extra = Extras();
    extra.blockIndent = blockIndent;
    extra.blockStartRule = std::move(startRule);
  }
  if (state.compare(IndentationStateOut(), Qt::CaseInsensitive) != 0) {
    Extra& extra = Extras();
    extra.indentationStateOut = InternedText(state);
    extra.changedIndentState = true;
  }
  RegExPtr endRule = BlockEndRule();
  const bool isEnd = definition->IsBlockEnd(lineText, state, state, endRule);
  if (isEnd || endRule != BlockEndRule() || mExtra) {
    Extra& extra = Extras();
    extra.isBlkEnd = isEnd;
    extra.blockEndRule = std::move(endRule);
  }
  if (state.compare(IndentationStateOut(), Qt::CaseInsensitive) != 0) {
    Extra& extra = Extras();
    extra.indentationStateOut = InternedText(state);
    extra.changedIndentState = true;
  }
  if (mExtra) mExtra->isBlkStart = mExtra->blockIndent != 0;
}

}  // namespace DerizeVizo
