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

std::shared_ptr<LineHighlighter> LineHighlighter::Create(IEditor* owner,
                                                         std::shared_ptr<HighlightDefinition> definition,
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

void LineHighlighter::Send(Notice kind, qint64 line, bool queue, qint64 count) {
  // Lines highlighted before come first.
  if (kind != Notice::LineHighlighted) SendHighlightedLines();
  // A queued notice keeps the highlighter alive until it is delivered; one
  // sent at once is delivered before this returns, so the address is enough
  // (types compare by the object either way).
  const MessageType self = queue ? SelfType() : MessageType::Of(static_cast<const void*>(this));
  auto message = count > 1   ? Message::Notice(self, kind, line, count)
                 : line >= 0 ? Message::Notice(self, kind, line)
                             : Message::Notice(self, kind);
  if (queue)
    MessageCentre::QueueMessage(message);
  else
    MessageCentre::SendMessage(message);
}

void LineHighlighter::LineHighlighted(Pass& pass, qint64 line) {
  if (mNoticeCount > 0 && line == mNoticeFirst + mNoticeCount) {
    ++mNoticeCount;
    return;
  }
  if (mNoticeCount > 0) SendHighlightedLines(pass);
  mNoticeFirst = line;
  mNoticeCount = 1;
}

bool LineHighlighter::SendHighlightedLines() {
  if (mNoticeCount == 0) return true;
  // Taken first: a receiver may have lines highlighted, which are told of
  // in a notice of their own.
  const qint64 first = mNoticeFirst;
  const qint64 count = mNoticeCount;
  mNoticeCount = 0;
  try {
    Send(Notice::LineHighlighted, first, false, count);
  } catch (...) {
    // Which of them the receiver saw is not known: all are highlighted and told of again.
    ChangedLines->AddRange(first, count);
    throw;
  }
  return mOwner.Get() != nullptr;
}

void LineHighlighter::SendHighlightedLines(Pass& pass) {
  if (!SendHighlightedLines()) return;
  // Receivers may have scrolled, or shown lines.
  pass.ReadScreen();
  pass.lastLine = -1;
}

void LineHighlighter::SendHighlightedLinesAfterFailure() noexcept {
  try {
    SendHighlightedLines();
  } catch (...) {
    // The first failure is the one that travels on; these lines wait again.
  }
}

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

LineHighlighter::Pass::Pass(LineHighlighter& highlighter, IEditor& owner)
    : owner(owner),
      lines(highlighter.mLines.lock()),
      definition(highlighter.Definition.get()),
      textColor(owner.TextColor()),
      folding(owner.EnableLineFolding()) {
  ReadScreen();
}

void LineHighlighter::Pass::ReadScreen() {
  const std::shared_ptr<DataRange> range = owner.VisibleLineRange();
  firstOnScreen = range ? range->Offset() : 0;
  lastOnScreen = firstOnScreen + std::max(owner.MaxVisibleLines(), range ? range->Length() : 0) + 1;
}

void LineHighlighter::ProcessVisibleLines() {
  IEditor* owner = Owner();
  if (!owner) return;
  LinesLock lock(owner);
  Pass pass(*this, *owner);
  const qint64 first = pass.firstOnScreen;
  const qint64 last = pass.lastOnScreen;
  bool done = false;
  try {
    for (qint64 i = first; i <= last; ++i) {
      if (ChangedLines->RemoveLine(i) && HighlightLineLocked(pass, i)) done = true;
    }
    if (!SendHighlightedLines()) return;
  } catch (...) {
    SendHighlightedLinesAfterFailure();
    throw;
  }
  if (done) DoneWithScreenLines();
}

bool LineHighlighter::ProcessDirtyLines(qint64 budgetMs) {
  QElapsedTimer clock;
  clock.start();
  // Lines are taken a batch at a time under one lock: entering it for each
  // of a million short lines cost more than many of the lines did. The
  // clock is read after enough text was highlighted (reading it for every
  // short line cost a tenth of the line), and after every long line.
  constexpr qint64 kLinesPerLock = 64;
  constexpr qint64 kCharactersPerClockRead = 2048;
  constexpr qint64 kCharactersPerLine = 64;  // what a line costs beside its text
  while (true) {
    IEditor* owner = Owner();
    if (!owner) return false;
    LinesLock lock(owner);
    qint64 first = 0;
    qint64 count = 0;
    if (!ChangedLines->TakeLines(kLinesPerLock, first, count)) return false;
    Pass pass(*this, *owner);
    const qint64 end = first + count;
    qint64 next = first;
    try {
      qint64 sinceClockRead = 0;
      while (next < end) {
        const qint64 line = next++;
        const qint64 before = pass.characters;
        // A line whose part spent the slice waits for the next one.
        bool stop = !HighlightLineLocked(pass, line);
        sinceClockRead += pass.characters - before + kCharactersPerLine;
        if (!stop && budgetMs > 0 && sinceClockRead >= kCharactersPerClockRead) {
          sinceClockRead = 0;
          stop = clock.elapsed() >= budgetMs;
        }
        if (stop) {
          ChangedLines->AddRange(next, end - next);
          next = end;
          SendHighlightedLines();
          return true;
        }
      }
      if (!SendHighlightedLines()) return false;
    } catch (...) {
      // Lines taken and not reached wait again.
      ChangedLines->AddRange(next, end - next);
      SendHighlightedLinesAfterFailure();
      throw;
    }
  }
}

void LineHighlighter::HighlightLine(qint64 lineIndex) {
  IEditor* owner = Owner();
  if (!owner) return;
  LinesLock lock(owner);
  const QDeadlineTimer sliceEnd = mSliceEnd;
  mSliceEnd = QDeadlineTimer(kSliceMilliseconds);
  try {
    Pass pass(*this, *owner);
    HighlightLineLocked(pass, lineIndex);
    SendHighlightedLines();
  } catch (...) {
    mSliceEnd = sliceEnd;
    SendHighlightedLinesAfterFailure();
    throw;
  }
  mSliceEnd = sliceEnd;
}

bool LineHighlighter::HighlightLineLocked(Pass& pass, qint64 lineIndex) {
  IEditor* const owner = &pass.owner;
  const std::shared_ptr<LineManager>& lines = pass.lines;
  if (!lines) throw NilObjectException(QStringLiteral("The highlighter's line table is gone."));
  const TextLinePtr line = lines->GetLine(lineIndex);
  if (!line) return true;
  // The context the line starts in, where the line above keeps it: that is
  // what the pass's last line closed in when it was the line above.
  HighlightContextPtr incoming;
  if (pass.lastLine >= 0 && pass.lastLine == lineIndex - 1) {
    incoming = std::move(pass.lastOut);
  } else if (lineIndex > 0) {
    if (const TextLinePtr above = lines->GetLine(lineIndex - 1)) incoming = above->Context();
  }
  pass.lastLine = -1;
  const HighlightContextPtr oldOut = line->Context();
  HighlightDefinition* definition = pass.definition;
  const Color textColor = pass.textColor;
  // Lines off screen get their words when they are first painted.
  const bool onScreen = pass.OnScreen(lineIndex);
  WalkBudget budget;
  budget.deadline = mSliceEnd;
  budget.steps = StepsPerPart;
  const bool limited = !mSliceEnd.isForever() || StepsPerPart >= 0;
  const bool inParts = line->HighlightUnfinished();
  const HighlightContextPtr newOut =
      line->Highlight(definition, *Buffer, incoming, textColor, onScreen, limited ? &budget : nullptr);
  pass.characters += line->Length();
  if (line->HighlightUnfinished()) {
    ChangedLines->AddRange(lineIndex, 1);
    return false;
  }
  // The last part of a line on screen: it is painted anew.
  if (inParts && onScreen) DoneWithScreenLines();

  if (pass.folding && (line->IsBlockStart() || line->Folded)) {
    const qint64 endIndex = lines->NextBlockEndLine(lineIndex, true);
    const TextLinePtr end = lines->GetLine(endIndex);
    if (end) {
      // The lines above that wait to be told of can only show hidden lines
      // (those of a fold they lost), and change nothing else the check
      // reads: a hidden block end is read after their notice.
      if (!end->Visible && mNoticeCount > 0) SendHighlightedLines(pass);
      if (line->Folded == end->Visible || (line->Folded && !line->IsBlockStart())) {
        // (Their notice comes before the line count's that the fold sends.)
        if (mNoticeCount > 0) SendHighlightedLines(pass);
        lines->ToggleLineFolding(lineIndex);
      }
    }
  }
  LineHighlighted(pass, lineIndex);
  pass.lastLine = lineIndex;
  pass.lastOut = newOut;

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
        running = next->Highlight(definition, *Buffer, running, textColor, pass.OnScreen(i));
        pass.characters += next->Length();
        LineHighlighted(pass, i);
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
    running = next->Highlight(definition, *Buffer, running, textColor, pass.OnScreen(i));
    pass.characters += next->Length();
    LineHighlighted(pass, i);
  }
  if (lines->GetLine(i)) {
    ChangedLines->AddRange(i, 1);
    owner->InvalidateLine(i);
  }
  return true;
}

}  // namespace DerizeVizo
