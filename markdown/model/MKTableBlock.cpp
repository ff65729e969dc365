#include "markdown/model/MKTableBlock.h"

namespace DuvavozeZiz {

MKTableBlock::MKTableBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::Table, parent, start, MKBlockTypes::Table) {}

MKTableHeadBlock::MKTableHeadBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::TableHead, parent, start, MKBlockTypes::TableHead) {}

MKTableBodyBlock::MKTableBodyBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::TableBody, parent, start, MKBlockTypes::TableBody) {}

MKTableRowBlock::MKTableRowBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::TableRow, parent, start, MKBlockTypes::TableRow) {}

MKTableCellBlock::MKTableCellBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::TableCell, parent, start, MKBlockTypes::TableCell) {}

}  // namespace DuvavozeZiz
