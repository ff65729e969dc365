// Repaint requests, line invalidation, the caret blink, the control of the
// background highlighter and the notices of the editor's parts.
//
// Nothing paints at the moment it changes: an operation records the lines
// to re-render and asks for one repaint, which the toolkit coalesces.

#include "platform/Guarded.h"
#include "editor/control/AutocompletePopup.h"
#include "editor/control/CaretBlinker.h"
#include "editor/control/Editor.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineHighlighter.h"
#include "editor/model/LineManager.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "editor/model/TextLine.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace DerizeVizo {

void Editor::Redraw(bool force) {
  if (IgnoreRepaint() && !force) return;
  SetIgnoreRepaint(false);
  mRedrawEverything = true;
  RedrawThreadSafe();
}

void Editor::RedrawCaret() {
  if (IgnoreRepaint() || mWindowIsClosing) return;
  qint64 first = mScrollPosition;
  if (mEnableLineFolding) first = Lines()->GetNumberOfLinesNeededToView(mScrollPosition);
  if (mCaretLineIndex < first) return;
  if (mCaretLineIndex > first + VisibleLineRange()->Length()) return;
  mRedrawCaret = true;
  // Only the caret's rectangle, when the last paint left one to put back
  // (the paint checks that nothing else changed since).
  if (mCaretMark && !mRedrawEverything && QThread::currentThread() == thread()) {
    if (!mCaretMark->area.isEmpty()) viewport()->update(mCaretMark->area);
    return;
  }
  RedrawThreadSafe();
}

void Editor::RedrawThreadSafe() {
  if (QThread::currentThread() == thread()) {
    viewport()->update();
    return;
  }
  // Off the user-interface thread: one queued request carries any number
  // of redraws made before it runs.
  if (mRedrawPending) return;
  mRedrawPending = true;
  QMetaObject::invokeMethod(
      this, [this] { Guarded::Run([this] { RedrawNow(); }); }, Qt::QueuedConnection);
}

void Editor::RedrawNow() {
  mRedrawPending = false;
  viewport()->update();
}

void Editor::InvalidateLine(qint64 lineIndex) {
  // A full repaint covers every line, so none is recorded beside it; and
  // past a few screens of lines (a big text highlighted in the background
  // invalidates each of its lines) one full repaint is asked for instead of
  // growing a set by the line.
  if (mFullRefresh) return;
  constexpr qsizetype kMostRecorded = 1024;
  if (lineIndex < 0 || mInvalidLines.size() >= kMostRecorded) {
    mFullRefresh = true;
    mInvalidLines.clear();
    return;
  }
  mInvalidLines.insert(lineIndex);
}

void Editor::ClearDirtyLines() {
  Lines()->ClearDirtyLines();
  InvalidateAllLines();
  Redraw(false);
}

void Editor::MarkAllLinesAsChanged() {
  if (TextLength() == 0) return;
  ModifiedLines()->Clear();
  ModifiedLines()->AddRange(0, Lines()->Count());
  Highlight();
}

void Editor::EnableBlinker(bool enable) {
  if (!mCaretBlinker) return;
  if (enable && !mReadOnly) {
    mCaretBlinker->Start();
    CaretVisible = true;
  } else {
    mCaretBlinker->Stop();
    CaretVisible = false;
  }
}

void Editor::BlinkTick() {
  // Only the timer flips the blink phase; other paints leave it alone, so
  // the caret stays visible while the user types.
  CaretVisible = !CaretVisible;
  RedrawCaret();
}

// ---- Highlighter ----

void Editor::Highlight() {
  LineHighlighter* task = mHighlighter.get();
  if (!task || !task->IsRunning()) {
    task = HighLighterTask(true);
    task->Start();
  }
}

LineHighlighter* Editor::HighLighterTask(bool create) {
  if (!mHighlighter && create) {
    ModifiedLines();
    Lines();
    mHighlighter = LineHighlighter::Create(this, mSyntaxDefinition, mModifiedLines, mTextStorage, mLines);
    RegisterForMessage(this, mHighlighter->SelfType());
  }
  return mHighlighter.get();
}

void Editor::StopHighlighter() {
  if (!mHighlighter) return;
  if (mHighlighter->IsRunning()) mHighlighter->Stop();
  // A lock still held by the stopping run must not block the next one.
  if (mLines) mLines->LinesLock.reset();
}

void Editor::SetSyntaxDefinition(const std::shared_ptr<HighlightDefinition>& definition) {
  mSyntaxDefinition = definition;
  // Lines highlighted before (under any definition) are not plain, whatever comes next.
  Lines()->SetRecordsPlain(false);
  Lines()->UnfoldAll();
  InvalidateAllLines();
  ForgetSymbolLines();
  ModifiedLines()->Clear();
  if (mHighlighter) {
    StopHighlighter();
    mHighlighter->Definition = definition;
    Lines()->MarkAllLinesAsChanged();
    VisibleLineRange()->SetLength(-1);
    Highlight();
  }
  if (mKeepTextIndented) ReIndentText();
  if (!definition && Events.HighlightingComplete) Events.HighlightingComplete();
}

std::shared_ptr<HighlightDefinition> Editor::RaiseRequestDefinitionExtension(const QString& name) {
  if (!Events.RequestDefinitionExtension) return nullptr;
  return Events.RequestDefinitionExtension(name);
}

void Editor::SetEnableLineFolding(bool value) {
  if (mEnableLineFolding && !value) Lines()->UnfoldAll();
  mEnableLineFolding = value;
  SetLineNumberOffset(0);
  UpdateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

// ---- Notices ----

void Editor::ReceiveMessage(const MessagePtr& message) {
  const void* sender = message->Sender();
  if (sender == Lines()) {
    switch (LineManager::NoticeOf(*message)) {
      case LineManager::Notice::LineCountChanged:
        LineCountChanged(LineManager::LineCountOf(*message));
        break;
      case LineManager::Notice::LinesChanged: {
        const qint64 first = LineManager::FirstChangedLineOf(*message);
        const qint64 count = LineManager::ChangedLineCountOf(*message);
        if (first == mCaretLineIndex && mHighlighter && mHighlighter->IsRunning()) mHighlighter->HighlightLine(first);
        if (!(!mSyntaxDefinition && LoadingDocument)) ModifiedLines()->AddRange(first, count);
        break;
      }
      case LineManager::Notice::LongestLineChanged:
        MaxLineLengthChanged(LineManager::LongestLineOf(*message));
        break;
      case LineManager::Notice::SymbolsRemoved:
        LineSymbolsRemoved(LineManager::LinesWithoutSymbolsOf(*message));
        break;
    }
    return;
  }
  if (MyAutocompletePopup && sender == MyAutocompletePopup) {
    switch (AutocompletePopup::NoticeOf(*message)) {
      case AutocompletePopup::Notice::Dismissed:
        AutocompleteCancelled(AutocompletePopup::RefocusOf(*message));
        break;
      case AutocompletePopup::Notice::OptionsWanted:
        AutocompletePopup::AnswerOptions(*message, mCurrentAutocompleteOptions);
        break;
      case AutocompletePopup::Notice::KeyTyped:
        HandleInsertText(AutocompletePopup::TextOf(*message));
        break;
      case AutocompletePopup::Notice::OptionChosen:
        AutocompleteOptionSelected(AutocompletePopup::TextOf(*message));
        break;
    }
    return;
  }
  if (mHighlighter && sender == mHighlighter.get()) {
    switch (LineHighlighter::NoticeOf(*message)) {
      case LineHighlighter::Notice::AllDone:
        if (Events.HighlightingComplete) Events.HighlightingComplete();
        break;
      case LineHighlighter::Notice::LineHighlighted: {
        const qint64 first = LineHighlighter::LineOf(*message);
        const qint64 end = first + LineHighlighter::LineCountOf(*message);
        for (qint64 line = first; line < end; ++line) LineHighlighted(line);
        break;
      }
      case LineHighlighter::Notice::ScreenLinesDone:
        Redraw(false);
        break;
    }
  }
}

void Editor::LineHighlighted(qint64 lineIndex) {
  InvalidateLine(lineIndex);
  auto line = Lines()->GetLine(lineIndex);
  if (!line) return;
  // The longest line is measured again in its words as highlighted: the
  // last measure may have been of its words before an edit was highlighted,
  // or of a length a key changed by one, and the view would scroll past its
  // end or short of it. (Only where its paint has its width: a line being
  // met a stretch at a time is measured whole when met.)
  if (!mWrapLines && !mLongestMeasure && lineIndex == Lines()->LongestLineIdx() &&
      line->PaintedWidth(TemporaryPicture()) >= 1) {
    mLastLongestLineLength = 0;
    MaxLineLengthChanged(lineIndex);
  }
  // Fold marks come with highlighting: without them a block could be folded
  // only after a re-indentation, which editors that do not keep their text
  // indented never run.
  if (mEnableLineFolding) {
    RefreshBlockMarks(lineIndex);
    // An edit may have taken away what opened a folded block here; its
    // hidden lines must not stay out of reach.
    Lines()->ShowLinesOfALostFold(lineIndex);
  }
  if (!line->LineSymbols() || line->LineSymbols()->IsEmpty() || line->InSymbolList) return;
  // (A mark on the line, not a set of them: tens of thousands of symbol
  // lines each took a node of their own.)
  line->InSymbolList = true;
  mDocumentSymbolLines.push_back(std::move(line));
}

void Editor::ForgetSymbolLines() {
  for (const TextLinePtr& line : mDocumentSymbolLines) line->InSymbolList = false;
  mDocumentSymbolLines.clear();
}

void Editor::RefreshBlockMarks(qint64 lineIndex) {
  if (!mSyntaxDefinition) return;
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return;
  TextLinePtr previous = Lines()->GetLine(lineIndex - 1);
  const QString incoming = previous ? previous->IndentationStateOut() : QString();
  // A long line lends the text it was tokenized from, which is its text now:
  // neither copied nor checked again.
  const QStringView kept = line->TokenizedText();
  if (!kept.isEmpty()) {
    QStringView content = kept.first(line->Length() - line->DelimiterLength);
    while (!content.isEmpty() && (content.front() == QLatin1Char(' ') || content.front() == QLatin1Char('\t')))
      content = content.sliced(1);
    const QString lent = QString::fromRawData(content.data(), content.size());
    line->UpdateIndentationState(mSyntaxDefinition.get(), incoming, lent, true);
    return;
  }
  QString content = TextStorage()->GetText(line->Offset(), line->Length() - line->DelimiterLength);
  qsizetype lead = 0;
  while (lead < content.size() && (content.at(lead) == QLatin1Char(' ') || content.at(lead) == QLatin1Char('\t')))
    ++lead;
  content.remove(0, lead);
  line->UpdateIndentationState(mSyntaxDefinition.get(), incoming, content);
}

void Editor::LineSymbolsRemoved(const TextLineList& removed) {
  bool known = false;
  for (const TextLinePtr& line : removed) {
    if (!line || !line->InSymbolList) continue;
    line->InSymbolList = false;
    known = true;
  }
  if (!known) return;
  std::erase_if(mDocumentSymbolLines, [](const TextLinePtr& line) { return !line->InSymbolList; });
}

}  // namespace DerizeVizo
