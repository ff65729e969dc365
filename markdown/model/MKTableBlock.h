#pragma once

// Pipe tables: a table holds a head (one row of header cells) and a body (one
// row per data line); every row holds exactly one cell per column. Cells are
// inline containers.

#include "markdown/model/MKBlock.h"

#include <string>
#include <string_view>
#include <vector>

namespace DuvavozeZiz {

class MKTableBlock : public MKBlock {
 public:
  MKTableBlock(MKBlock* parent, qint64 start);

  std::vector<MKTableColumnAlignments> ColumnAlignments;
  qint64 ColumnCount = 0;
  // Number of the delimiter row's line, which never becomes a body row.
  qint64 DelimiterLineNumber = -1;
};

class MKTableHeadBlock : public MKBlock {
 public:
  MKTableHeadBlock(MKBlock* parent, qint64 start);
};

class MKTableBodyBlock : public MKBlock {
 public:
  MKTableBodyBlock(MKBlock* parent, qint64 start);
};

class MKTableRowBlock : public MKBlock {
 public:
  MKTableRowBlock(MKBlock* parent, qint64 start);
};

class MKTableCellBlock : public MKBlock {
 public:
  MKTableCellBlock(MKBlock* parent, qint64 start);
  bool IsInlineContainer() const override { return true; }

  // In a document that packs closed containers, a body cell keeps where its
  // text stands in its line, the `count` characters from `from`, instead of
  // a character record each, until its inline pass unpacks them. The
  // characters unpacked are those the cell would hold otherwise: the text
  // with each "\\|" as a pipe (when `escapedPipes`), numbered from 0 on the
  // line. The stretch must lie inside the line (MKException otherwise).
  void KeepText(const TextLine& line, qint64 from, qint64 count, bool escapedPipes);
  bool HoldsCharacters() override;
  void UnpackCharacters() override;

  MKTableColumnAlignments Alignment = MKTableColumnAlignments::None;
  qint64 ColumnIndex = 0;
  bool IsHeader = false;

 private:
  const TextLine* mKeptLine = nullptr;
  qint32 mKeptFrom = 0;
  qint32 mKeptCount = 0;
  bool mKeptEscapedPipes = false;
};

// A cell's text with each "\\|" written as the pipe it stands for.
std::u32string UnescapedPipes(std::u32string_view raw);

}  // namespace DuvavozeZiz
