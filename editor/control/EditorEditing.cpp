// Every change of the text goes through one of three operations here:
// PrivateReplace (insertion replaces nothing), PrivateRemove, and setting
// Text. Each keeps the buffer, the line table, the undo history and the caret
// consistent, in that order, then restarts highlighting and tells the host.
// Typing, deletion, undo and redo and automatic indentation build on them.

#include "base/CodePoints.h"
#include "editor/control/Editor.h"
#include "editor/control/UndoableDelete.h"
#include "editor/control/UndoableReplace.h"
#include "editor/model/ClusterSteps.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineManager.h"
#include "editor/model/LinesLock.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "editor/model/PreparedText.h"
#include "editor/model/TextLine.h"
#include "editor/undo/UndoManager.h"

#include <QApplication>

#include <algorithm>

namespace DerizeVizo {

namespace {

constexpr char16_t kCR = u'\r';
constexpr qint64 kMaxFoldableLines = 15000;

// Lowers the repaint suppression again however the block is left.
class RepaintHold {
 public:
  explicit RepaintHold(Editor& editor) : mEditor(editor) { mEditor.SetIgnoreRepaint(true); }
  ~RepaintHold() { mEditor.SetIgnoreRepaint(false); }
  RepaintHold(const RepaintHold&) = delete;
  RepaintHold& operator=(const RepaintHold&) = delete;

 private:
  Editor& mEditor;
};

QString ToLineEnding(const QString& text, const QString& ending) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r')) {
      out.append(ending);
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n') || c.unicode() == 3) {
      out.append(ending);
    } else {
      out.append(c);
    }
  }
  return out;
}

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

void Editor::Beep() const { QApplication::beep(); }

qint64 Editor::LineCount() const { return Lines()->Count(); }

// CR in a new editor; a text that was loaded or edited with LF or CR LF line
// ends keeps them for what is typed or pasted into it.
QString Editor::LineDelimiter() const { return Lines()->LineEnding; }

void Editor::Replace(qint64 offset, qint64 length, const QString& text, bool markIndent) {
  PrivateReplace(offset, length, text, markIndent, -1, false, false, true);
}

void Editor::Insert(qint64 offset, const QString& text) {
  PrivateReplace(offset, 0, text, true, -1, false, false, true);
}

void Editor::PrivateReplace(qint64 offset, qint64 length, const QString& textIn, bool markIndent, qint64 eventID,
                            bool keepSelection, bool skipBracketHighlight, bool recordUndo) {
  if (mReadOnly) {
    if (length > 0 || !textIn.isEmpty()) Beep();
    return;
  }
  QString text;
  QString oldText;
  {
    LinesLock lock(this);
    // Undo and redo put back exactly the text they recorded: converting its
    // line ends again would turn a deleted LF or CR LF into another ending.
    const bool restoring = UndoManager && UndoManager->IsUndoing();
    text = restoring || KeepInsertedLineEnds ? textIn : ToLineEnding(textIn, LineDelimiter());
    oldText = TextStorage()->GetText(offset, length);
    auto attributes = Lines()->GetAttributesOfLinesInRange(offset, length);
    if (eventID < 0) eventID = CurrentEventID;
    if (UndoManager && recordUndo) {
      UndoManager->Push(std::make_shared<UndoableReplace>(this, offset, length, oldText, text, attributes, mCaretPos,
                                                          eventID, QStringLiteral("Insert Text")));
    }
    const qint64 newLength = CodePoints::Count(text);
    RowsEdit rows =
        RowsBeforeEdit(offset, length, newLength, text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')));
    TextStorage()->Replace(offset, length, text);
    Lines()->Replace(offset, length, text, markIndent);
    RowsAfterEdit(std::move(rows));
    if (!keepSelection) {
      ChangeSelection(offset + newLength, 0, false);
    } else {
      const qint64 delta = newLength - CodePoints::Count(oldText);
      if (delta != 0) {
        const qint64 pivot = offset + std::min(newLength, CodePoints::Count(oldText));
        qint64 s = mSelectionStart;
        qint64 e = s + mSelectionLength;
        if (e >= pivot) e = std::max(offset, e + delta);
        if (s >= pivot) s = std::max(offset, s + delta);
        ChangeSelection(s, std::max<qint64>(0, e - s), false);
      }
    }
  }
  Highlight();
  if (!UndoManager || UndoManager->IsUndoing()) return;
  HandleTextChanged();
  if (!oldText.isEmpty() && Events.TextRemoved) Events.TextRemoved(offset, oldText);
  if (Events.TextInserted) Events.TextInserted(offset, text);
  if (skipBracketHighlight) return;
  if (CodePoints::Count(text) <= 1 && IsBlockChar(text) && HighlightMatchingBrackets)
    HighlightBlockPartner(text, offset);
}

void Editor::PrivateRemove(qint64 offset, qint64 length, bool moveCaretBack) {
  LinesLock lock(this);
  if (mReadOnly) {
    Beep();
    return;
  }
  if (length == 0) return;
  const qint64 s = std::max<qint64>(offset, 0);
  const QString removed = TextStorage()->GetText(s, length);
  auto attributes = Lines()->GetAttributesOfLinesInRange(s, length);
  RowsEdit rows = RowsBeforeEdit(offset, length, 0, false);
  if (!TextStorage()->Remove(offset, length)) {
    RowsAfterEdit(std::move(rows));
    return;
  }
  if (Events.TextRemoved) Events.TextRemoved(offset, removed);
  if (UndoManager) {
    UndoManager->Push(std::make_shared<UndoableDelete>(this, offset, length, removed, attributes, mCaretPos,
                                                       CurrentEventID, QStringLiteral("Delete Text")));
  }
  Lines()->Remove(offset, length);
  RowsAfterEdit(std::move(rows));
  if (moveCaretBack) {
    ChangeSelection(mSelectionStart - length, 0, false);
  } else {
    // Deleting forward can join a lone CR and LF into one line end, which
    // takes the caret's line away under a caret that stays where it is.
    KeepCaretLineInStep();
  }
  Highlight();
  HandleTextChanged();
}

void Editor::SetText(const QString& value) {
  LoadText([&] { return value; },
           [&] {
             TextStorage()->SetText(value);
             Lines()->SetText(TextStorage()->Length());
           });
}

void Editor::SetText(PreparedText&& text) {
  PreparedText taken = std::move(text);
  // A prepared text no longer holds its string: an undoable load reads the
  // characters back, which happens rarely and is lossless.
  LoadText([&] { return taken.ToQString(); },
           [&] {
             TextStorage()->SetText(taken);
             Lines()->SetText(taken);
           });
}

void Editor::SetText(PreparedText* prepared, const QString& otherwise) {
  if (prepared != nullptr)
    SetText(std::move(*prepared));
  else
    SetText(otherwise);
}

std::optional<qint64> Editor::PreparationTabWidth() const {
  constexpr qint64 kReusedFrom = qint64(1) << 20;  // characters
  // Unless the editor holds many plain lines: their records go to be dropped
  // on another thread, and making as many again here would hold the window
  // longer than fresh memory costs on the worker.
  constexpr qint64 kManyLines = qint64(1) << 16;
  if (TextLength() >= kReusedFrom && !(Lines()->RecordsArePlain() && Lines()->Count() >= kManyLines))
    return std::nullopt;
  return TabWidth();
}

void Editor::LoadText(const std::function<QString()>& value, const std::function<void()>& store) {
  qint64 measuresBefore = -1;
  StopHighlighter();
  LinesLock lock(this);
  {
    LoadingDocument = true;
    SetIgnoreRepaint(true);
    // Released however the load ends, so a failed load leaves no suppression.
    struct Restore {
      Editor& editor;
      ~Restore() {
        editor.SetIgnoreRepaint(false);
        editor.LoadingDocument = false;
      }
    } restore{*this};

    mCaretLineIndex = 0;
    ChangeSelection(0, 0, false);
    if (DisableReset) {
      if (UndoManager) {
        UndoManager->Push(std::make_shared<UndoableReplace>(this, 0, TextLength(), Text(), value(),
                                                            std::vector<TextLineAttributesPtr>(), mCaretPos,
                                                            CurrentEventID, QStringLiteral("Change Text")));
      }
      DisableReset = false;
    } else if (UndoManager) {
      UndoManager->Reset();
    }
    ModifiedLines()->Clear();
    // The new text's longest line is measured as its lines are made, once:
    // forgetting the old length makes that measure happen even when the old
    // longest line was as long (its characters may be wider or narrower).
    mLastLongestLineLength = 0;
    measuresBefore = mLongestLineMeasures;
    ForgetRowsFrom(0);
    mScrollRow = 0;
    store();
    // Records just made are plain; without a definition no highlighter will
    // touch them, and the next load may let them go on another thread.
    Lines()->SetRecordsPlain(!mSyntaxDefinition);
    if (Lines()->Count() > kMaxFoldableLines) {
      if (mEnableLineFolding) EnableLineFoldingSetting = true;
      SetEnableLineFolding(false);
    } else if (EnableLineFoldingSetting) {
      SetEnableLineFolding(true);
    }
    if (Events.TextChanged) Events.TextChanged();
    Highlight();
    InvalidateAllLines();
  }
  RefreshHorizontalScroll(mLongestLineMeasures == measuresBefore);
  Redraw(false);
}

void Editor::HandleTextChanged() {
  if (ClearHighlightedRangesOnTextChange) ClearHighlightedCharacterRanges();
  if (Events.TextChanged) Events.TextChanged();
}

// ---- Typing and deletion ----

void Editor::HandleInsertText(const QString& textIn) {
  const qint64 now = TickCount();
  if (!Typing || CurrentEventID == 0 || CurrentEventID + 180 < now) CurrentEventID = now;
  Typing = true;
  QString text = textIn;
  if (mSelectionLength > 0) {
    PrivateReplace(mSelectionStart, mSelectionLength, text, true, -1, false, false, true);
  } else {
    bool closed = false;
    if (AutoCloseBrackets) {
      static const QString openers = QStringLiteral("([{"), closers = QStringLiteral(")]}");
      for (int i = 0; i < openers.size(); ++i) {
        if (text == openers.at(i)) {
          text.append(closers.at(i));
          closed = true;
          break;
        }
      }
    }
    Insert(mSelectionStart, text);
    if (closed) SetCaretPos(mCaretPos - 1);
  }
  if (AutoIndentNewLines && !mIndentVisually) {
    // The typed text may just have made the line a block end.
    RefreshBlockMarks(mCaretLineIndex);
    auto line = Lines()->GetLine(mCaretLineIndex);
    if (line && line->IsBlockEnd()) {
      std::optional<QString> state;
      if (PrivateIndentLine(mCaretLineIndex, false, state)) InvalidateLine(mCaretLineIndex);
    }
  }
  UpdateDesiredColumn(-1);
  if (mMouseOverBlock) CreateMouseOverBlockHighlight(mCaretLineIndex);
  SetIgnoreRepaint(false);
  Redraw(false);
}

void Editor::HandleDelete(bool forward, bool byWord) {
  const qint64 now = TickCount();
  if (Typing || CurrentEventID == 0 || CurrentEventID + 180 < now) CurrentEventID = now;
  Typing = false;
  DeleteChars(forward, byWord);
  UpdateDesiredColumn(-1);
}

void Editor::DeleteChars(bool forward, bool byWord) {
  auto line = Lines()->GetLine(mCaretLineIndex);
  if (line && line->HasPlaceholders()) {
    auto placeholder = line->PlaceholderForOffset(forward ? mCaretPos + 1 : mCaretPos - 1);
    if (placeholder) ChangeSelection(line->Offset() + placeholder->Offset(), placeholder->Length(), false);
  }
  if (mSelectionLength > 0) {
    PrivateReplace(mSelectionStart, mSelectionLength, QString(), true, -1, false, false, true);
    KeepCaretBetweenClusters();
    return;
  }
  // Whole clusters, a CR LF line end among them; backwards a letter loses
  // its last mark only (see BackspaceStart).
  qint64 count = 1;
  GapBuffer* storage = TextStorage();
  if (forward) {
    if (mCaretPos >= storage->Length()) return;
    count = (byWord ? NextNonAlpha(mCaretPos) : ClusterEndAfter(*storage, mCaretPos)) - mCaretPos;
  } else if (mCaretPos > 0) {
    count = mCaretPos - (byWord ? PreviousNonAlpha(mCaretPos) : BackspaceStart(*storage, mCaretPos));
  }
  if (mKeepTextIndented && !mIndentVisually) {
    const qint64 column = CaretColumn();
    const QString lineText = GetLine(mCaretLineIndex);
    bool allBlank = true;
    for (qint64 i = 0; i < column && i < lineText.size(); ++i) {
      if (!IsBlank(lineText.at(i))) {
        allBlank = false;
        break;
      }
    }
    if (allBlank) {
      if (!forward) {
        count = column + 1;
        // The line end of the line above may be CR LF.
        if (auto previous = Lines()->GetLine(mCaretLineIndex - 1)) count = column + previous->DelimiterLength;
      } else if (column < lineText.size()) {
        // Inside kept indentation only the line's own text is deleted
        // forward; white space under the caret is the indentation's.
        const QChar under = lineText.at(column);
        if (under != QChar(kCR) && under != QLatin1Char('\n') && IsBlank(under)) {
          Beep();
          return;
        }
      }
    }
  }
  const qint64 start = forward ? mSelectionStart : mSelectionStart - count;
  PrivateRemove(start, count, !forward);
  KeepCaretBetweenClusters();
}

void Editor::KeepCaretBetweenClusters() {
  if (mSelectionLength > 0) return;
  const qint64 start = ClusterStartAt(*TextStorage(), mCaretPos);
  if (start != mCaretPos) ChangeSelection(start, 0, false);
}

void Editor::HandleCompleteCodeBlock() {
  auto line = CaretLine();
  QString lineText;
  if (line) lineText = TextStorage()->GetText(line->Offset(), line->Length());
  while (lineText.endsWith(QStringLiteral("\r\n")) || lineText.endsWith(QLatin1Char('\n'))) {
    lineText.chop(lineText.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
  }
  QString answer;
  if (Events.RequestCodeBlockCompletion)
    answer = Events.RequestCodeBlockCompletion(lineText, CaretColumn(), CaretIsAtEndOfLine());
  if (!answer.isEmpty()) Insert(mCaretPos, answer);
}

// ---- Undo and redo ----

void Editor::Undo() { ReplayHistory(false); }

void Editor::Redo() { ReplayHistory(true); }

void Editor::ReplayHistory(bool redo) {
  if (!UndoManager) return;
  LinesLock lock(this);
  {
    RepaintHold hold(*this);
    if (redo) {
      UndoManager->Redo();
    } else {
      UndoManager->Undo();
    }
    auto line = Lines()->GetLine(mCaretLineIndex);
    if (line && Events.SelectionChanged)
      Events.SelectionChanged(mCaretLineIndex + 1, mSelectionStart - line->Offset(), mSelectionLength);
    HandleTextChanged();
    if (!UndoManager->IsDirty()) ClearDirtyLines();
  }
  Redraw(false);
}

bool Editor::CanUndo() const { return UndoManager && UndoManager->CanUndo(); }

bool Editor::CanRedo() const { return UndoManager && UndoManager->CanRedo(); }

// ---- Indentation ----

bool Editor::PrivateIndentLine(qint64 lineIndex, bool reindent, std::optional<QString>& state) {
  auto line = Lines()->GetLine(lineIndex);
  if (!line) return true;
  if (!mSyntaxDefinition) {
    line->SetIndent(0);
    return false;
  }
  bool changed = false;
  const bool saved = line->IsDirty;
  QString text = TextStorage()->GetText(line->Offset(), line->Length() - line->DelimiterLength);
  qsizetype lead = 0;
  while (lead < text.size() && (text.at(lead) == QLatin1Char(' ') || text.at(lead) == QLatin1Char('\t'))) ++lead;
  const QString content = text.mid(lead);
  qint64 leadLength = lead;
  qint64 keep = leadLength;
  if (reindent && leadLength > 0 && mIndentVisually) {
    if (CurrentEventID <= 0) CurrentEventID = TickCount();
    PrivateReplace(line->Offset(), leadLength, QString(), false, CurrentEventID, true, true, true);
    line = Lines()->GetLine(lineIndex);
    keep = 0;
    leadLength = 0;
    text = content;
    changed = true;
  }
  const QString stateIn = state ? *state : line->IndentationStateIn();
  line->UpdateIndentationState(mSyntaxDefinition.get(), stateIn, content);
  if (line->ChangedIndentStateAndReset()) changed = true;
  state = line->IndentationStateOut();

  qint64 newIndent = 0;
  if (line->IsBlockEnd()) {
    qint64 s = Lines()->PreviousBlockStartLine(lineIndex, false);
    if (s < 0) s = std::max<qint64>(0, lineIndex - 1);
    auto startLine = Lines()->GetLine(s);
    newIndent = startLine ? startLine->Indent() : 0;
  } else if (auto prev = Lines()->GetLine(lineIndex - 1)) {
    const QString prevText = TextStorage()->GetText(prev->Offset(), prev->Length());
    const qint64 d = mSyntaxDefinition->IsLineContinuation(prevText);
    TextLinePtr base;
    qint64 step = 0;
    if (d > 0 && prev->IsContinuedFromLine() < 0) {
      base = prev;
      step = d;
      line->SetContinuedFromLine(lineIndex - 1);
    } else if (d > 0) {
      base = prev;
      line->SetContinuedFromLine(prev->IsContinuedFromLine());
    } else if (prev->IsContinuedFromLine() >= 0) {
      base = Lines()->GetLine(prev->IsContinuedFromLine());
      line->SetContinuedFromLine(-1);
    } else {
      base = prev;
      step = prev->BlockIndentation();
      line->SetContinuedFromLine(-1);
    }
    const qint64 unit = mIndentVisually ? IndentPixels : 1;
    newIndent = base ? base->Indent() + step * unit : 0;
  }
  if (newIndent != line->Indent() || line->NeedsIndentation) {
    line->SetIndent(newIndent);
    changed = true;
  }
  if (mIndentVisually) {
    line->IsDirty = saved;
    return changed;
  }
  const QString leadText = text.left(keep);
  const QString wanted = reindent ? IndentStr(line->Indent()) : IndentStr(line->Indent()) + leadText;
  if (wanted == leadText) return changed;
  if (CurrentEventID <= 0) CurrentEventID = TickCount();
  PrivateReplace(line->Offset(), leadLength, wanted, false, CurrentEventID, true, true, true);
  if (auto again = Lines()->GetLine(lineIndex)) again->IsDirty = saved;
  return true;
}

void Editor::ReindentText(qint64 firstLine, qint64 lastLine) {
  LinesLock lock(this);
  if (CurrentEventID <= 0) CurrentEventID = TickCount();
  bool any = false;
  {
    RepaintHold hold(*this);
    std::optional<QString> state;
    for (qint64 i = firstLine; i <= lastLine; ++i) {
      if (PrivateIndentLine(i, true, state)) {
        InvalidateLine(i);
        any = true;
      }
      Lines()->LineIsIndented(i);
    }
  }
  if (any) Highlight();
}

void Editor::ReIndentText() { ReindentText(0, LineCount() - 1); }

void Editor::UpdateIndentation() {
  if (!mKeepTextIndented) return;
  LinesLock lock(this);
  const bool written = !mIndentVisually;
  std::optional<QString> state;
  for (qint64 i = Lines()->FirstLineForIndentation(); i < LineCount(); ++i) {
    const bool changed = PrivateIndentLine(i, written, state);
    if (!changed && Lines()->LastLineForIndentation() < i) break;
    if (written) InvalidateLine(i);
  }
  Lines()->IndentationFinished();
}

QString Editor::IndentStr(qint64 count) {
  if (mIndentString.isEmpty()) mIndentString = QString(256, QLatin1Char('\t'));
  if (count <= 0) return QString();
  return mIndentString.left(static_cast<qsizetype>(std::min<qint64>(count, 256)));
}

QString Editor::LeftTrimLines(const QString& text) {
  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList pieces = normal.split(QLatin1Char('\n'));
  for (QString& piece : pieces) {
    qsizetype i = 0;
    while (i < piece.size() && piece.at(i).isSpace()) ++i;
    piece = piece.mid(i);
  }
  return pieces.join(QLatin1Char('\n'));
}

}  // namespace DerizeVizo
