// Blocks and marks: folding, the document's symbols, bookmarks and line
// icons, matching brackets, and the outline of the block under the mouse in
// the gutter.

#include "editor/control/Editor.h"
#include "editor/model/CharSelection.h"
#include "editor/model/DocumentSymbol.h"
#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

namespace {

// Answers questions about blocks and brackets and keeps the marks that are painted for them.
// Folding, symbol lookup and the mouse outline share OpeningBlockLineForLine to find the enclosing
// block, while LineManager holds the line structure itself. For brackets, HighlightBlockPartner
// picks a direction, a bounded scan of the text storage finds the partner, and MarkMatchingBracket
// records it before the host is told. Methods that change a mark also invalidate or redraw what
// shows it.
const QString kOpeners = QStringLiteral("([{");
// Partners share an index in kOpeners and kClosers, so both strings must keep the same order and
// length.
const QString kClosers = QStringLiteral(")]}");

// How far a bracket search looks from the bracket. Beyond this the partner
// counts as not found, so a keystroke beside a bracket in a very long text
// stays quick.
constexpr qint64 kBracketSearchLimit = 4'000'000;

}  // namespace

// ---- Folding ----

qint64 Editor::FoldingOffset() {
  // The 2 pixels added here are also subtracted in FoldColumnLeft, so the two must change
  // together.
  if (!mEnableLineFolding) return 0;
  return static_cast<qint64>(BlockStartImage().width()) + 2;
}

qint64 Editor::FoldColumnLeft() { return LineNumberOffset() - BlockStartImage().width() - 2; }

void Editor::ToggleLineFolding(qint64 lineIndex) {
  if (!mEnableLineFolding) return;
  LineManager* lines = Lines();
  const qint64 s = lines->ToggleLineFolding(lineIndex);
  // A negative result means there is no start line to work with, so repainting the given line is
  // enough.
  if (s < 0) {
    InvalidateLine(lineIndex);
    return;
  }
  TextLinePtr caretLine = lines->GetLine(lines->GetLineNumberForOffset(mCaretPos, 0));
  TextLinePtr start = lines->GetLine(s);
  // Folding may have hidden the caret's line. The caret then moves to the start of line s with an
  // empty selection, so typing does not go into hidden text.
  if (caretLine && !caretLine->Visible && start) ChangeSelection(start->Offset(), 0, false);
  InvalidateAllLines();
}

void Editor::FoldAll() {
  if (!mEnableLineFolding) return;
  Lines()->FoldAll();
  Redraw(false);
}

void Editor::UnfoldAll() {
  if (!mEnableLineFolding) return;
  Lines()->UnfoldAll();
  Redraw(false);
}

void Editor::FoldBlockAtCaretPosition() {
  if (!mEnableLineFolding) return;
  const qint64 s = OpeningBlockLineForLine(mCaretLineIndex);
  if (s >= 0) ToggleLineFolding(s);
}

// Returns the line that opens the block around lineIndex, or -1. The search backwards has
// priority, and the line itself counts only when that finds nothing. With 10 lines, index 10 is
// handled as 9.
qint64 Editor::OpeningBlockLineForLine(qint64 lineIndex) {
  // A caret after a final line end stands one past the last line; the block
  // around it is the one around that last line.
  const qint64 count = Lines()->Count();
  if (lineIndex >= count && count > 0) lineIndex = count - 1;
  const qint64 p = Lines()->PreviousBlockStartLine(lineIndex, true);
  if (p >= 0) return p;
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (line && line->IsBlockStart()) return lineIndex;
  return -1;
}

// ---- Symbols ----

std::vector<std::shared_ptr<DocumentSymbol>> Editor::DocumentSymbols() const {
  std::vector<std::shared_ptr<DocumentSymbol>> result;
  for (const TextLinePtr& line : mDocumentSymbolLines) {
    if (!line || !line->LineSymbols()) continue;
    // Symbols store offsets relative to their line, while the result holds document offsets: a
    // symbol at 5 in a line starting at 200 is reported at 205. The entries are new objects, so
    // the line's own symbols stay unchanged.
    for (const DocumentSymbolPtr& symbol : line->LineSymbols()->Symbols())
      result.push_back(std::make_shared<DocumentSymbol>(symbol->Name, line->Offset() + symbol->Offset, symbol->Type));
  }
  return result;
}

namespace {

// Gives a copy with a document offset, or null for a null line or one without symbols, so callers
// can pass a lookup result unchecked.
std::shared_ptr<DocumentSymbol> FirstSymbol(const TextLinePtr& line) {
  if (!line || !line->LineSymbols() || line->LineSymbols()->IsEmpty()) return nullptr;
  const DocumentSymbolPtr& s = line->LineSymbols()->Symbols().front();
  return std::make_shared<DocumentSymbol>(s->Name, line->Offset() + s->Offset, s->Type);
}

}  // namespace

std::shared_ptr<DocumentSymbol> Editor::SymbolAtLine(qint64 lineIndex) const {
  // OpeningBlockLineForLine is not const, hence the cast.
  auto* self = const_cast<Editor*>(this);
  while (lineIndex >= 0) {
    TextLinePtr line = Lines()->GetLine(lineIndex);
    if (!line) return nullptr;
    if (auto s = FirstSymbol(line)) return s;
    if (line->IsBlockStart()) {
      if (auto s = FirstSymbol(Lines()->GetLine(lineIndex - 1))) return s;
    }
    const qint64 o = self->OpeningBlockLineForLine(lineIndex);
    if (o < 0) return nullptr;
    TextLinePtr opener = Lines()->GetLine(o);
    if (!opener) return nullptr;
    if (auto s = FirstSymbol(opener)) return s;
    if (auto s = FirstSymbol(Lines()->GetLine(o - 1))) return s;
    // Each round moves to a smaller line, so the walk ends at the top.
    lineIndex = o - 1;
  }
  return nullptr;
}

// ---- Bookmarks and icons ----

void Editor::AddBookmark(qint64 lineIndex) {
  mBookmarkTable.insert(lineIndex);
  InvalidateLine(lineIndex);
  Redraw(false);
}

void Editor::ClearBookmark(qint64 lineIndex) {
  // A line without a bookmark costs no repaint.
  if (!mBookmarkTable.remove(lineIndex)) return;
  InvalidateLine(lineIndex);
  Redraw(false);
}

void Editor::ClearBookmarks() {
  mBookmarkTable.clear();
  InvalidateAllLines();
  Redraw(false);
}

void Editor::ToggleBookmark(qint64 lineIndex) {
  // AddBookmark does not check the index, so lines that do not exist are stopped here.
  if (!Lines()->GetLine(lineIndex)) return;
  if (mBookmarkTable.contains(lineIndex)) {
    ClearBookmark(lineIndex);
  } else {
    AddBookmark(lineIndex);
  }
}

QImage Editor::LineIcon(qint64 lineIndex) const {
  TextLinePtr line = Lines()->GetLine(lineIndex);
  return line ? line->Icon() : QImage();
}

void Editor::SetLineIcon(qint64 lineIndex, const QImage& icon) {
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return;
  const bool had = !line->Icon().isNull();
  line->SetIcon(icon);
  // Removing an icon repaints the line too, so the number shows again at once.
  if (!icon.isNull() || had) {
    InvalidateLine(lineIndex);
    Redraw(false);
  }
}

// ---- Brackets ----

bool Editor::IsBlockChar(const QString& s) const {
  // One bracket anywhere in s is enough; an empty string gives false.
  for (QChar c : s) {
    if (kOpeners.contains(c) || kClosers.contains(c)) return true;
  }
  return false;
}

// Returns the document offset of the matching closer, or -1. Only brackets of the same kind are
// counted, so other kinds in between have no effect. In "(a(b)c)" from offset 0, the opener at 2
// raises depth to 1, the closer at 4 lowers it to 0, and the closer at 6 is the partner. close is
// filled in even if the search fails, but stays empty when open is not a single opener.
qint64 Editor::NextBlockCharacter(const QString& open, qint64 offset, QString& close) const {
  close.clear();
  const qsizetype i = open.size() == 1 ? kOpeners.indexOf(open) : -1;
  if (i < 0) return -1;
  close = kClosers.at(i);
  const char32_t o = open.at(0).unicode(), c = kClosers.at(i).unicode();
  const GapBuffer* text = TextStorage();
  // Starting one past the bracket keeps it from being counted as a nested opener.
  const qint64 from = offset + 1;
  const GapBuffer::Spans spans = text->GetSpans(from, std::min(kBracketSearchLimit, text->Length() - from));
  // (Brackets are ASCII: a mixed store is read in its cells.)
  return spans.VisitCells([&](const auto& pieces) -> qint64 {
    qint64 depth = 0, position = from;
    // position runs on across both pieces, so it remains a document offset when the text is split.
    for (const auto& piece : {pieces.first, pieces.second}) {
      for (const char32_t ch : piece) {
        if (ch == c) {
          if (depth == 0) return position;
          --depth;
        } else if (ch == o) {
          ++depth;
        }
        ++position;
      }
    }
    return -1;
  });
}

qint64 Editor::PreviousBlockCharacter(const QString& close, qint64 offset, QString& open) const {
  open.clear();
  const qsizetype i = close.size() == 1 ? kClosers.indexOf(close) : -1;
  if (i < 0) return -1;
  open = kOpeners.at(i);
  const char32_t c = close.at(0).unicode(), o = kOpeners.at(i).unicode();
  const GapBuffer* text = TextStorage();
  // The scan covers from up to, but not including, offset. For a bracket at 5,000,000 it goes back
  // no further than 1,000,000.
  const qint64 from = std::max<qint64>(0, offset - kBracketSearchLimit);
  const GapBuffer::Spans spans = text->GetSpans(from, offset - from);
  return spans.VisitCells([&](const auto& pieces) -> qint64 {
    qint64 depth = 0, position = offset - 1;
    // Walking backwards means taking the second piece first and reading each from its end;
    // position counts down in step with that.
    for (const auto& piece : {pieces.second, pieces.first}) {
      for (auto it = piece.rbegin(); it != piece.rend(); ++it) {
        const char32_t ch = *it;
        if (ch == o) {
          if (depth == 0) return position;
          --depth;
        } else if (ch == c) {
          ++depth;
        }
        --position;
      }
    }
    return -1;
  });
}

void Editor::HighlightBlockPartner(const QString& bracket, qint64 offset) {
  if (bracket.size() == 1 && kClosers.contains(bracket)) {
    HighlightOpeningBlock(bracket, offset);
  } else {
    // Text that is no bracket also ends up here and marks nothing, since NextBlockCharacter
    // returns -1 for it.
    HighlightClosingBlock(bracket, offset);
  }
}

void Editor::MarkMatchingBracket(qint64 p) {
  switch (HighlightMatchingBracketsMode) {
    case BracketsHighlightModes::Circle:
      XYAtCharPos(p, BlockBeginPosX, BlockBeginPosY);
      break;
    case BracketsHighlightModes::Highlight: {
      const qint64 line = LineNumAtCharPos(p);
      MatchingBlockHighlight = std::make_unique<CharSelection>(p, 1, line, line, mBracketHighlightColor);
      InvalidateLine(line);
      break;
    }
    default:
      // A new mode needs its own case above, or finding a partner will throw.
      throw UnsupportedOperationException(QStringLiteral("Unknown bracket highlighting mode."));
  }
}

void Editor::HighlightClosingBlock(const QString& open, qint64 offset) {
  QString close;
  const qint64 p = NextBlockCharacter(open, offset, close);
  if (p < 0) return;
  MarkMatchingBracket(p);
  if (Events.BlockCharsMatched) Events.BlockCharsMatched(open, offset, close, p);
}

void Editor::HighlightOpeningBlock(const QString& close, qint64 offset) {
  QString open;
  const qint64 p = PreviousBlockCharacter(close, offset, open);
  if (p < 0) return;
  MarkMatchingBracket(p);
  // The opener and its offset come first, as in HighlightClosingBlock, whichever bracket the
  // search began from.
  if (Events.BlockCharsMatched) Events.BlockCharsMatched(open, p, close, offset);
}

void Editor::ClearHighlightedCharacterRanges() {
  if (!mHighlightedRanges || mHighlightedRanges->SelectionCount() == 0) return;
  mHighlightedRanges->Clear();
  InvalidateAllLines();
  Redraw(false);
}

// ---- Block outline under the mouse ----

void Editor::CreateMouseOverBlockHighlight(qint64 lineIndex) {
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return;
  // A line that opens a block outlines its own block, not the one around it.
  const qint64 s = line->IsBlockStart() ? lineIndex : OpeningBlockLineForLine(lineIndex);
  if (s < 0) return;
  TextLinePtr start = Lines()->GetLine(s);
  if (!start) return;
  double x = 0, yS = 0, yE = 0;
  XYAtCharPos(start->Offset(), s, x, yS);
  const qint64 e = Lines()->NextBlockEndLine(s, false);
  if (e < 0) return;
  TextLinePtr end = Lines()->GetLine(e);
  if (!end) return;
  XYAtCharPos(end->Offset(), e, x, yE);
  const double rowHeight = TextHeight();
  // The outline reaches from one row and 2 pixels above yS to 2 pixels below yE. With rows of 16,
  // yS 100 and yE 148, y is 82 and h is 68, so it ends at 150.
  const double y = yS - rowHeight - 2;
  const double h = (yE - yS) + rowHeight + 4;
  // Moving the mouse within the same block gives the same y and h, and the redraw is skipped.
  if (mMouseOverBlock && mMouseOverBlock->y == y && mMouseOverBlock->h == h) return;
  mMouseOverBlock =
      BlockOutline{s, mLeftMarginOffset - 3, y, viewport()->width() - LineNumberOffset() - mLeftMarginOffset, h};
  Redraw(false);
}

}  // namespace DerizeVizo
