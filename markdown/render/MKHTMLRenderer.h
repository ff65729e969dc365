#pragma once

// Writes a document tree as an HTML fragment, the way CommonMark renders it.
//
// Contract:
// - VisitDocument starts afresh (the renderer can render several documents
//   in turn) and returns the whole HTML; every other operation returns
//   nothing and writes into the renderer's output.
// - Output is a list of pieces; an operation writes its opening markup, has
//   its children rendered through their Accept, then writes its closing
//   markup. Children are rendered from an explicit list of pending work, not
//   by nested calls, so trees of any depth render without exhausting the
//   stack.
// - A code or HTML block without children writes its deferred lines
//   (MKBlock::DeferredLines) exactly as their text blocks would be written.
// - Text is escaped where it is written: inline text is decoded (references,
//   then backslash escapes) and then HTML-escaped; code is escaped; raw HTML
//   is written unchanged; attribute values (link and image addresses, titles,
//   alt text, the code language) are escaped as well.

#include "markdown/render/MKHTMLOutput.h"
#include "markdown/model/MKRenderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace DuvavozeZiz {

class MKAbstractLink;

class MKHTMLRenderer : public MKRenderer {
 public:
  MKHTMLRenderer() = default;

  // Room for about `units` UTF-16 units of HTML, made as the next document
  // starts: a large output that grows by doubling copies what it holds at
  // each step and touches its pages twice. Room not written to costs no
  // memory.
  void ExpectOutputSize(qsizetype units) { mExpectedSize = units; }

  // `count` spaces; the empty string for 0 or less.
  virtual std::u32string SpacesString(qint64 count) const;

  MKRenderResult VisitATXHeading(MKATXHeadingBlock& node) override;
  MKRenderResult VisitBlock(MKBlock& node) override;
  MKRenderResult VisitBlockQuote(MKBlockQuote& node) override;
  MKRenderResult VisitCodeSpan(MKCodeSpan& node) override;
  MKRenderResult VisitDocument(MKDocument& node) override;
  MKRenderResult VisitEmphasis(MKEmphasis& node) override;
  MKRenderResult VisitFencedCode(MKFencedCodeBlock& node) override;
  MKRenderResult VisitHTMLBlock(MKHTMLBlock& node) override;
  MKRenderResult VisitIndentedCode(MKIndentedCodeBlock& node) override;
  MKRenderResult VisitInlineHTML(MKInlineHTML& node) override;
  MKRenderResult VisitInlineImage(MKInlineImage& node) override;
  MKRenderResult VisitInlineLink(MKInlineLink& node) override;
  MKRenderResult VisitInlineText(MKInlineText& node) override;
  MKRenderResult VisitList(MKListBlock& node) override;
  MKRenderResult VisitListItem(MKListItemBlock& node) override;
  MKRenderResult VisitParagraph(MKParagraphBlock& node) override;
  MKRenderResult VisitSetextHeading(MKSetextHeadingBlock& node) override;
  MKRenderResult VisitSoftBreak(MKSoftBreak& node) override;
  MKRenderResult VisitStrongEmphasis(MKStrongEmphasis& node) override;
  MKRenderResult VisitTable(MKTableBlock& node) override;
  MKRenderResult VisitTableBody(MKTableBodyBlock& node) override;
  MKRenderResult VisitTableCell(MKTableCellBlock& node) override;
  MKRenderResult VisitTableHead(MKTableHeadBlock& node) override;
  MKRenderResult VisitTableRow(MKTableRowBlock& node) override;
  MKRenderResult VisitTextBlock(MKTextBlock& node) override;
  MKRenderResult VisitThematicBreak(MKThematicBreak& node) override;

  // "&", the quotation mark, "<" and ">" as entities ("&" first, so the
  // entities written are not escaped again; an entity already in the text is).
  static std::u32string EncodePredefinedEntities(std::u32string_view text);
  // Percent-encodes the characters that may not stand in a link address as
  // written (space, quotation mark, angle and square brackets, backslash,
  // backtick, no-break space and a few letters); everything else, "%"
  // included, passes unchanged.
  static std::u32string URLEncode(std::u32string_view text);

 protected:
  // Called while a document is written, each time the top-level blocks
  // before `count` are written in full and the one at `count` is next. A
  // writer that owns the tree may let written blocks go (nothing written
  // later reads them): it erases the first ones from the document's
  // children and returns how many it erased.
  virtual qsizetype TopLevelBlocksWritten(MKDocument& document, qsizetype count) {
    (void)document;
    (void)count;
    return 0;
  }

 private:
  struct Task {
    // RenderChildren renders the child of `node` at index `number` (after
    // `text` when it is not the first) and leaves a task for the next one, so
    // a node's children wait as one task however many they are.
    enum class Kind { RenderChildren, Write, FinishHeading, FinishCodeSpan };
    Kind kind = Kind::Write;
    MKBlock* node = nullptr;
    std::u32string_view text;
    // A heading's level, or the index of the next child to render.
    qint64 number = 0;
    qsizetype mark = -1;
  };

  // A piece is written by starting it and appending to it.
  void BeginPiece() { mLastPieceStart = mOutput.Size(); }
  void Append(std::u32string_view text) { mOutput.Append(text); }
  // Appends `text` with "&", the quotation mark, "<" and ">" as entities.
  void AppendEscaped(std::u32string_view text) { mOutput.AppendEscaped(text); }
  void Write(std::u32string_view piece) {
    BeginPiece();
    Append(piece);
  }
  void Write(QStringView piece) {
    BeginPiece();
    mOutput.Append(piece);
  }
  // Where the next piece will start: a mark for CollectSince.
  qsizetype Mark() const { return mOutput.Size(); }
  // Everything written since `mark`, taken out of the output.
  QString CollectSince(qsizetype mark);

  void Schedule(Task task) { mTasks.push_back(std::move(task)); }
  void ScheduleWrite(std::u32string_view text) { Schedule(Task{Task::Kind::Write, nullptr, text, 0, -1}); }
  // Schedules the children of `node` in order, `separator` between them.
  void ScheduleChildren(MKBlock& node, std::u32string_view separator = {});
  // Runs the pending work unless an outer call already does.
  void Drive();
  void Run(const Task& task);
  void RenderChild(const Task& task);
  // Renders the children of `node` now, `separator` between them.
  MKRenderResult RenderChildren(MKBlock& node, std::u32string_view separator = {}) {
    ScheduleChildren(node, separator);
    Drive();
    return std::nullopt;
  }
  // Renders the children of `node`, then writes `close`.
  MKRenderResult RenderChildrenThen(MKBlock& node, std::u32string_view close) {
    ScheduleWrite(close);
    return RenderChildren(node);
  }
  // A block element: `open` on a line of its own, the children, then `close`
  // on a line of its own.
  MKRenderResult RenderBlock(MKBlock& node, std::u32string_view open, std::u32string_view close) {
    Write(open);
    Write(U"\n");
    ScheduleWrite(U"\n");
    return RenderChildrenThen(node, close);
  }

  // A text block's text: `spaces` spaces, then `contents`, escaped unless `raw`.
  void WriteText(LineText contents, qint64 spaces, bool raw);
  // Renders the children of a code or HTML block, or its deferred lines
  // (MKBlock::DeferredLines) when it has no children yet, `separator`
  // between them.
  MKRenderResult RenderLines(MKBlock& node, std::u32string_view separator);
  static bool HasLines(MKBlock& node);

  void OpenHeading(MKBlock& heading, qint64 level);
  void FinishHeading(const Task& task);
  void FinishCodeSpan(const Task& task);
  // `name` (with what stands before it) and then `value` in quotation marks.
  void WriteAttribute(std::u32string_view name, std::u32string_view value) {
    Write(name);
    Write(U"\"");
    Write(value);
    Write(U"\"");
  }
  // The same with `value` written escaped.
  void WriteEscapedAttribute(std::u32string_view name, std::u32string_view value);
  void WriteAddress(std::u32string_view attribute, std::u32string_view destination);
  void WriteTitle(const MKAbstractLink& node);

  // The HTML written so far. Only the last piece is ever looked at again (by
  // a soft break), so only where it starts is kept.
  MKHTMLOutput mOutput;
  qsizetype mExpectedSize = 0;
  qsizetype mLastPieceStart = -1;
  bool ShouldTrimLeadingWhitespace = false;
  bool ShouldTrimTrailingWhitespace = false;
  std::vector<Task> mTasks;
  bool mDriving = false;
  // The document being written, whose children TopLevelBlocksWritten hears of.
  MKDocument* mDocument = nullptr;
  // Reused for the text of each inline text node, so that plain text costs
  // no allocation.
  std::u32string mScratch;
};

}  // namespace DuvavozeZiz
