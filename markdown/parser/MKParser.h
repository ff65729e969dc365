#pragma once

// The Markdown block parser: turns a Markdown text into a document tree.
//
// Contract:
// - ParseSource normalises line endings (CR LF, CR and LF all become LF),
//   splits the text into numbered lines and builds the tree line by line;
//   then every paragraph, heading and table cell is handed to the inline
//   parser. Any text gives a document; the parser keeps no state from one
//   parse to the next, so one parser serves any number of parses in turn.
// - Each line runs three steps: continuation of the open blocks, block
//   starts, and the rest of the line (which also closes the blocks the line
//   did not continue). A cursor walks the line by code point (the offset) and
//   by column (tabs expanded to stops every 4 columns); a tab consumed only in
//   part leaves phantom spaces that count as indentation and reach code as
//   leading spaces.
// - Internal inconsistencies raise MKException; nothing here catches it.
// - Deep nesting does not recurse: the walks over the tree are loops.

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKListData.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/TextLine.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace DuvavozeZiz {

class MKDocument;
class MKParagraphBlock;
class MKSetextHeadingBlock;
class MKTableBlock;

enum class MKClosedContainers { Keep, Pack };

class MKParser {
 public:
  using Lines = std::shared_ptr<const std::vector<TextLine>>;

  virtual ~MKParser() = default;

  // Parses already numbered lines (consecutive numbers, consistent starts).
  // The document keeps the lines alive.
  virtual std::shared_ptr<MKDocument> ParseLines(Lines lines);
  virtual std::shared_ptr<MKDocument> ParseSource(const QString& source);
  std::shared_ptr<MKDocument> ParseSource(std::u32string_view source);
  // The block structure alone: every paragraph, heading and table cell keeps
  // its Characters and has no children yet. MKInlineScanner::ParseInlines
  // builds a container's inline nodes later, one container at a time, with
  // one delimiter stack for the document.
  // With MKClosedContainers::Pack, closed paragraphs and headings keep their
  // characters packed and table body cells where their text stands
  // (MKDocument::PacksClosedContainers): unpack each (UnpackCharacters)
  // before its inline pass.
  std::shared_ptr<MKDocument> ParseBlocks(const QString& source, MKClosedContainers closed = MKClosedContainers::Keep);
  // Forgets the last parse: the parser then holds neither its lines nor its
  // document, which live on only as long as a caller keeps the document.
  void Clear();

  // The lines of a text, numbered from 1, after line-ending normalisation.
  // They borrow from one copy of the text, which they keep alive.
  static Lines SplitLines(std::u32string_view source);
  // The same from UTF-16, whose units the lines read where they stand (a
  // copy of the string shares them); a lone surrogate becomes U+FFFD.
  static Lines SplitLines(const QString& source);

  // Which kinds a node kind may hold as children.
  static bool CanContain(MKBlockTypes parentType, MKBlockTypes childType);
  // Kinds that take the text of a line directly.
  static bool AcceptsLines(const MKBlock& block);

  // Recognizer results.
  struct ATXHeader {
    qint64 Level = 0;
    qint64 Length = 0;  // the "#" run and the spaces and tabs after it
    qint64 ClosingSequenceCount = 0;
    qint64 ClosingSequenceStart = -1;  // index in the line, -1 when none
  };
  struct CodeFence {
    qint64 FenceLength = 0;
    char32_t FenceChar = kNoCharacter;
  };

  // The recognizers read the current line from mNextNWS; exposed for tests
  // through SetLineForTest.
  bool IsATXHeader(std::optional<ATXHeader>& result) const;
  static bool IsThematicBreak(LineText characters, qint64 start);
  bool IsCodeFenceOpening(char32_t fenceChar, std::optional<CodeFence>& result) const;
  bool IsClosingCodeFence(qint64 openingLength) const;
  bool IsSetextHeadingLine(qint64& level) const;
  bool ParseListMarker(bool indented, const TextLine& line, qint64 position, bool interruptsParagraph,
                       std::shared_ptr<MKListData>& data) const;
  bool IsHtmlBlockStart(qint64 start, qint64& type) const;
  bool IsHtmlBlockType7Start(qint64 start, qint64& type) const;
  static bool IsCorrectHtmlBlockEnd(MKHTMLBlockTypes kind, const TextLine& line, qint64 start);
  // Delimiter row of a pipe table: the text's cells, each one or more "-"
  // with an optional ":" at either end. `alignments` is left alone on false.
  static bool IsTableDelimiterRow(std::u32string_view text, std::vector<MKTableColumnAlignments>& alignments);
  // The trimmed cell texts of a table row; "\|" is a pipe inside a cell.
  static std::vector<std::u32string> ParseTableRowCells(std::u32string_view text);

  // Cursor operations on the current line.
  void FindNextNonWhitespace();
  void AdvanceOffset(qint64 count, bool columns);
  bool AdvanceOptionalSpace();
  static qint64 MatchWhitespaceCharacters(const TextLine& line, qint64 start);

  // Puts the cursor at the start of `line` (a line of the current parse or
  // one the caller keeps alive), for the recognizer tests.
  void SetLineForTest(const TextLine& line) { ResetLine(&line); }
  qint64 CurrentOffset() const { return mCurrentOffset; }
  qint64 CurrentColumn() const { return mCurrentColumn; }
  qint64 RemainingSpaces() const { return mRemainingSpaces; }
  qint64 NextNWS() const { return mNextNWS; }
  qint64 CurrentIndent() const { return mCurrentIndent; }
  char32_t CurrentChar() const { return mCurrentChar; }

  qint64 LastNonBlankIndex(qint64 firstNonBlank) const;

 private:
  void Reset(Lines lines);
  void ParseBlockStructure();
  void ProcessLine(const TextLine& line);
  void ResetLine(const TextLine* line);
  qint64 FirstNonBlankIndex() const;

  void TryOpenBlocks();
  void TryNewBlocks();
  void ProcessRemainderOfLine();
  void ParseInlines();

  std::shared_ptr<MKBlock> CreateChildBlock(std::shared_ptr<MKBlock> parent, const TextLine& line, MKBlockTypes type,
                                            qint64 offset);

  std::shared_ptr<MKSetextHeadingBlock> ConvertParagraphBlockToSetextHeading(std::shared_ptr<MKBlock>& block,
                                                                             const TextLine& line);
  bool TryConvertParagraphToTable();
  std::shared_ptr<MKTableBlock> ConvertParagraphToTable(const std::shared_ptr<MKBlock>& paragraph,
                                                        const std::vector<std::u32string>& headerCells,
                                                        const TextLine& headerLine, const TextLine& delimiterLine,
                                                        const std::vector<MKTableColumnAlignments>& alignments);
  void AddTableDataRow(MKTableBlock& table, const TextLine& line, qint64 from);

  LineText Chars() const;
  // The parent of a block the parser made; a missing one is an internal error.
  static std::shared_ptr<MKBlock> ParentOf(const MKBlock& block);
  // IsThematicBreak on a line of the parse, remembering where the last test
  // failed: a line of many nested list markers ("- - - ... x") would
  // otherwise be scanned to its end once per marker.
  bool IsThematicBreakOnLine(const TextLine& line, qint64 start) const;

  bool mAllMatched = true;
  qint64 mCharsLastIndex = -1;
  std::shared_ptr<MKBlock> mContainer;
  std::shared_ptr<MKBlock> mCurrentBlock;
  char32_t mCurrentChar = kNoCharacter;
  qint64 mCurrentColumn = 0;
  qint64 mCurrentIndent = 0;
  const TextLine* mCurrentLine = nullptr;
  qint64 mCurrentOffset = 0;
  std::shared_ptr<MKDocument> mDoc;
  std::shared_ptr<MKBlock> mLastMatchedContainer;
  Lines mLines = MKMakeShared<const std::vector<TextLine>>();
  bool mMaybeLazy = false;
  qint64 mNextNWS = 0;
  qint64 mNextNWSColumn = 0;
  qint64 mRemainingSpaces = 0;

  mutable const TextLine* mBreakTestLine = nullptr;
  mutable char32_t mBreakTestMark = kNoCharacter;
  mutable qint64 mBreakTestFailure = -1;
};

}  // namespace DuvavozeZiz
