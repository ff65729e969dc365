#include "editor/model/LineHighlighter.h"

#include "editor/model/DataRange.h"
#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineManager.h"
#include "editor/model/LinesLock.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenSteps.h"

#include <QElapsedTimer>
#include <QTimerEvent>

#include <algorithm>

namespace DerizeVizo {

std::shared_ptr<LineHighlighter> LineHighlighter::Create(IEditor* owner, std::shared_ptr<HighlightDefinition> definition,
                                                         std::shared_ptr<ModifiedLineRangeManager> changedLines,
                                                         std::shared_ptr<GapBuffer> buffer,
                                                         std::shared_ptr<LineManager> lines) {
  std::shared_ptr<LineHighlighter> h(new LineHighlighter());
  h->Definition = std::move(definition);
  h->ChangedLines = std::move(changedLines);
  h->Buffer = std::move(buffer);
  h->mLines = lines;
  h->mOwner = EditorRef(owner);
  return h;
}

MessageType LineHighlighter::SelfType() const {
  if (auto self = weak_from_this().lock()) return MessageType::Of(std::shared_ptr<const void>(self));
  return MessageType::Of(static_cast<const void*>(this));
}

IEditor* LineHighlighter::Owner() {
  IEditor* owner = mOwner.Get();
  if (!owner) Stop();
  return owner;
}

Color LineHighlighter::TextColor() {
  IEditor* owner = mOwner.Get();
  return owner ? owner->TextColor() : kBlack;
}

void LineHighlighter::Send(Notice kind, qint64 line, bool queue) {
  // A queued notice keeps the highlighter alive until it is delivered; one
  // sent at once is delivered before this returns, so the address is enough
  // (types compare by the object either way).
  const MessageType self = queue ? SelfType() : MessageType::Of(static_cast<const void*>(this));
  auto message = line >= 0 ? Message::Notice(self, kind, line) : Message::Notice(self, kind);
  if (queue)
    MessageCentre::QueueMessage(message);
  else
    MessageCentre::SendMessage(message);
}

void LineHighlighter::LineHighlighted(qint64 line) { Send(Notice::LineHighlighted, line); }

void LineHighlighter::DoneWithScreenLines() {
  if (!MessageCentre::IsMessageInQueue(SelfType(), Message::kKind, static_cast<qint64>(Notice::ScreenLinesDone)))
    Send(Notice::ScreenLinesDone);
}

void LineHighlighter::HighlightingDone() {
  if (!MessageCentre::IsMessageInQueue(SelfType(), Message::kKind, static_cast<qint64>(Notice::AllDone)))
    Send(Notice::AllDone, -1, true);
}

void LineHighlighter::Start() {
  if (mRunning) return;
  mRunning = true;
  if (mTimerId == 0) mTimerId = startTimer(0);
}

void LineHighlighter::Stop() {
  mRunning = false;
  if (mTimerId != 0) killTimer(mTimerId);
  mTimerId = 0;
}

void LineHighlighter::timerEvent(QTimerEvent* event) {
  if (event->timerId() != mTimerId) {
    QObject::timerEvent(event);
    return;
  }
  // Stopped before the error travels on, so a failing line does not come back every turn.
  bool more = false;
  try {
    more = RunSlice(kSliceMilliseconds);
  } catch (...) {
    Stop();
    throw;
  }
  if (!more) Stop();
}

bool LineHighlighter::RunSlice(qint64 budgetMs) {
  if (!Owner()) return false;
  mSliceEnd = budgetMs > 0 ? QDeadlineTimer(budgetMs) : QDeadlineTimer(QDeadlineTimer::Forever);
  ProcessVisibleLines();
  const bool more = ProcessDirtyLines(budgetMs) || ChangedLines->RangeCount() > 0;
  if (!more) HighlightingDone();
  return more;
}

void LineHighlighter::RunUntilDone() {
  while (RunSlice(0)) {
  }
}

void LineHighlighter::ProcessVisibleLines() {
  IEditor* owner = Owner();
  if (!owner) return;
  LinesLock lock(owner);
  const std::shared_ptr<DataRange> range = owner->VisibleLineRange();
  const qint64 first = range ? range->Offset() : 0;
  const qint64 maxVisible = owner->MaxVisibleLines();
  const qint64 length = range ? range->Length() : 0;
  const qint64 count = std::max(maxVisible, length);
  bool done = false;
  for (qint64 i = first; i <= first + count + 1; ++i) {
    if (ChangedLines->RemoveLine(i) && HighlightLineLocked(*owner, i)) done = true;
  }
  if (done) DoneWithScreenLines();
}

bool LineHighlighter::ProcessDirtyLines(qint64 budgetMs) {
  QElapsedTimer clock;
  clock.start();
  // Lines are taken a batch at a time under one lock: entering it for each
  // of a million short lines cost more than many of the lines did.
  constexpr int kLinesPerLock = 64;
  while (true) {
    IEditor* owner = Owner();
    if (!owner) return false;
    LinesLock lock(owner);
    for (int taken = 0; taken < kLinesPerLock; ++taken) {
      if (taken > 0 && Owner() != owner) return false;
      qint64 line = 0;
      if (!ChangedLines->RemoveNextLine(line)) return false;
      // A line whose part spent the slice waits for the next one.
      if (!HighlightLineLocked(*owner, line)) return true;
      if (budgetMs > 0 && clock.elapsed() >= budgetMs) return true;
    }
  }
}

bool LineHighlighter::OnScreen(IEditor& owner, qint64 line) {
  const std::shared_ptr<DataRange> range = owner.VisibleLineRange();
  const qint64 first = range ? range->Offset() : 0;
  const qint64 count = std::max(owner.MaxVisibleLines(), range ? range->Length() : 0);
  return line >= first && line <= first + count + 1;
}

void LineHighlighter::HighlightLine(qint64 lineIndex) {
  IEditor* owner = Owner();
  if (!owner) return;
  LinesLock lock(owner);
  const QDeadlineTimer sliceEnd = mSliceEnd;
  mSliceEnd = QDeadlineTimer(kSliceMilliseconds);
  HighlightLineLocked(*owner, lineIndex);
  mSliceEnd = sliceEnd;
}

bool LineHighlighter::HighlightLineLocked(IEditor& ownerRef, qint64 lineIndex) {
  IEditor* const owner = &ownerRef;
  const bool folding = owner->EnableLineFolding();
  const std::shared_ptr<LineManager> lines = mLines.lock();
  if (!lines) throw NilObjectException(QStringLiteral("The highlighter's line table is gone."));
  const TextLinePtr line = lines->GetLine(lineIndex);
  if (!line) return true;
  // The context the line starts in, read where the line above keeps it.
  static const HighlightContextPtr kNoContext;
  const TextLinePtr above = lineIndex > 0 ? lines->GetLine(lineIndex - 1) : nullptr;
  const HighlightContextPtr& incoming = above ? above->Context() : kNoContext;
  const HighlightContextPtr oldOut = line->Context();
  HighlightDefinition* definition = Definition.get();
  const Color textColor = owner->TextColor();
  // Lines off screen get their words when they are first painted.
  const bool onScreen = OnScreen(*owner, lineIndex);
  WalkBudget budget;
  budget.deadline = mSliceEnd;
  budget.steps = StepsPerPart;
  const bool limited = !mSliceEnd.isForever() || StepsPerPart >= 0;
  const bool inParts = line->HighlightUnfinished();
  const HighlightContextPtr newOut =
      line->Highlight(definition, *Buffer, incoming, textColor, onScreen, limited ? &budget : nullptr);
  if (line->HighlightUnfinished()) {
    ChangedLines->AddRange(lineIndex, 1);
    return false;
  }
  // The last part of a line on screen: it is painted anew.
  if (inParts && onScreen) DoneWithScreenLines();

  if (folding && (line->IsBlockStart() || line->Folded)) {
    const qint64 endIndex = lines->NextBlockEndLine(lineIndex, true);
    const TextLinePtr end = lines->GetLine(endIndex);
    if (end && (line->Folded == end->Visible || (line->Folded && !line->IsBlockStart())))
      lines->ToggleLineFolding(lineIndex);
  }
  LineHighlighted(lineIndex);

  if (newOut) {
    // Carry the open context down until a line closes it.
    HighlightContextPtr running = newOut;
    qint64 i = lineIndex + 1;
    for (qint64 steps = 0;; ++i, ++steps) {
      const TextLinePtr next = lines->GetLine(i);
      if (!next) break;
      if (steps >= kCarryDownLines) {
        // The rest waits for later slices, starting from this line.
        ChangedLines->AddRange(i, 1);
        owner->InvalidateLine(i);
        return true;
      }
      if (next->Context() != running) {
        running = next->Highlight(definition, *Buffer, running, textColor, OnScreen(*owner, i));
        LineHighlighted(i);
      }
      if (!running) break;
    }
    if (lines->GetLine(i + 1)) {
      owner->InvalidateLine(i + 1);
      ChangedLines->AddRange(i + 1, 1);
    }
    return true;
  }
  if (!oldOut) return true;
  // The line no longer leaves a context open: the lines that lay inside it are redone.
  HighlightContextPtr running;
  qint64 i = lineIndex + 1;
  for (qint64 steps = 0;; ++i, ++steps) {
    const TextLinePtr next = lines->GetLine(i);
    if (!next || next->Context() != oldOut) break;
    if (steps >= kCarryDownLines) break;
    running = next->Highlight(definition, *Buffer, running, textColor, OnScreen(*owner, i));
    LineHighlighted(i);
  }
  if (lines->GetLine(i)) {
    ChangedLines->AddRange(i, 1);
    owner->InvalidateLine(i);
  }
  return true;
}

}  // namespace DerizeVizo
