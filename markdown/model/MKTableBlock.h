#pragma once

// Pipe tables: a table holds a head (one row of header cells) and a body (one
// row per data line); every row holds exactly one cell per column. Cells are
// inline containers.

#include "markdown/model/MKBlock.h"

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

  MKTableColumnAlignments Alignment = MKTableColumnAlignments::None;
  qint64 ColumnIndex = 0;
  bool IsHeader = false;
};

}  // namespace DuvavozeZiz
