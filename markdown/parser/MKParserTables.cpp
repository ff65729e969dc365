// Pipe tables: a one-line paragraph followed by a delimiter row becomes a
// table, and each later line with a pipe becomes a row. Rows are read from
// the container's part of the line (after the markers of enclosing block
// quotes and list items), so tables form inside them too.

#include "markdown/parser/MKParser.h"

#include "markdown/model/MKNodes.h"
#include "markdown/model/MKPool.h"
#include "markdown/parser/ParserText.h"

#include <algorithm>

namespace DuvavozeZiz {

using ParserText::IsBlank;

namespace {

std::u32string_view Trimmed(std::u32string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Where one cell's text lies in a row's text, trimmed; `Escaped` when it
// holds a "\\|", which stands for a pipe.
struct CellRange {
  size_t From = 0;
  size_t To = 0;
  bool Escaped = false;
};

// The cells of a row's text, split at the pipes that are not escaped, the
// first and the last left out when empty. Trimming the text as written gives
// what trimming it unescaped gives: neither a backslash nor a pipe is blank.
void SplitCells(std::u32string_view text, std::vector<CellRange>& cells) {
  cells.clear();
  auto close = [&](size_t from, size_t to, bool escaped) {
    while (from < to && IsBlank(text[from])) ++from;
    while (to > from && IsBlank(text[to - 1])) --to;
    cells.push_back(CellRange{from, to, escaped});
  };
  size_t from = 0;
  bool escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\\' && i + 1 < text.size() && text[i + 1] == U'|') {
      escaped = true;
      ++i;
    } else if (c == U'|') {
      close(from, i, escaped);
      from = i + 1;
      escaped = false;
    }
  }
  close(from, text.size(), escaped);
  if (!cells.empty() && cells.front().From == cells.front().To) cells.erase(cells.begin());
  if (!cells.empty() && cells.back().From == cells.back().To) cells.pop_back();
}

// Makes the row's cells: exactly one per column, texts beyond the last
// column dropped, missing ones empty. A cell's text is either given
// (`cells`) or kept where it stands in the line, `from` on (`ranges`).
void AddCells(MKBlock& row, const TextLine& line, const std::vector<std::u32string_view>& cells,
              const std::vector<CellRange>* ranges, qint64 from, qint64 columns,
              const std::vector<MKTableColumnAlignments>& alignments, bool header) {
  for (qint64 i = 0; i < columns; ++i) {
    auto cell = MKMakeShared<MKTableCellBlock>(&row, line.Start);
    cell->LineNumber = line.Number;
    cell->Start = line.Start;
    cell->IsHeader = header;
    cell->ColumnIndex = i;
    if (i < qint64(alignments.size())) cell->Alignment = alignments[size_t(i)];
    if (ranges) {
      if (i < qint64(ranges->size())) {
        const CellRange& range = (*ranges)[size_t(i)];
        cell->KeepText(line, from + qint64(range.From), qint64(range.To - range.From), range.Escaped);
      }
    } else if (i < qint64(cells.size())) {
      cell->Characters = MKCharacters(cells[size_t(i)], &line, 0);
    }
    row.Children.push_back(cell);
  }
}

}  // namespace

bool MKParser::IsTableDelimiterRow(std::u32string_view text, std::vector<MKTableColumnAlignments>& alignments) {
  if (text.empty() || text.find(U'-') == std::u32string_view::npos) return false;
  std::vector<std::u32string_view> pieces;
  size_t from = 0;
  for (;;) {
    const size_t bar = text.find(U'|', from);
    pieces.push_back(text.substr(from, bar == std::u32string_view::npos ? std::u32string_view::npos : bar - from));
    if (bar == std::u32string_view::npos) break;
    from = bar + 1;
  }
  if (!pieces.empty() && Trimmed(pieces.front()).empty()) pieces.erase(pieces.begin());
  if (!pieces.empty() && Trimmed(pieces.back()).empty()) pieces.pop_back();
  if (pieces.empty()) return false;

  std::vector<MKTableColumnAlignments> found;
  for (std::u32string_view piece : pieces) {
    std::u32string_view cell = Trimmed(piece);
    if (cell.empty()) return false;
    const bool left = cell.front() == U':';
    if (left) cell.remove_prefix(1);
    const bool right = !cell.empty() && cell.back() == U':';
    if (right) cell.remove_suffix(1);
    if (cell.empty() || cell.find_first_not_of(U'-') != std::u32string_view::npos) return false;
    found.push_back(left && right ? MKTableColumnAlignments::Center
                    : left        ? MKTableColumnAlignments::Left
                    : right       ? MKTableColumnAlignments::Right
                                  : MKTableColumnAlignments::None);
  }
  alignments = std::move(found);
  return true;
}

std::vector<std::u32string> MKParser::ParseTableRowCells(std::u32string_view text) {
  std::vector<CellRange> ranges;
  SplitCells(text, ranges);
  std::vector<std::u32string> cells;
  cells.reserve(ranges.size());
  for (const CellRange& range : ranges) {
    const std::u32string_view raw = text.substr(range.From, range.To - range.From);
    cells.push_back(range.Escaped ? UnescapedPipes(raw) : std::u32string(raw));
  }
  return cells;
}

bool MKParser::TryConvertParagraphToTable() {
  const TextLine& line = *mCurrentLine;
  std::vector<MKTableColumnAlignments> alignments;
  const qint64 from = std::min(mCurrentOffset, line.Length());
  thread_local std::u32string rowText;
  if (!IsTableDelimiterRow(Chars().substr(size_t(from)).ToU32(rowText), alignments)) return false;

  mContainer->UnpackCharacters();
  const MKCharacterArray& characters = mContainer->Characters;
  qint64 lineEndings = 0;
  for (const MKCharacter& c : characters) {
    if (c.IsLineEnding()) ++lineEndings;
  }
  if (lineEndings > 1) return false;
  const qint64 index = mContainer->LineNumber - 1;
  if (index < 0 || index >= qint64(mLines->size())) return false;
  const TextLine& headerLine = (*mLines)[size_t(index)];

  // The header row is the paragraph's own text, without the markers of its
  // containers.
  std::u32string header;
  for (const MKCharacter& c : characters) {
    if (!c.IsLineEnding()) header += c.Value();
  }
  const std::vector<std::u32string> cells = ParseTableRowCells(header);
  if (cells.size() < alignments.size()) return false;

  auto table = ConvertParagraphToTable(mContainer, cells, headerLine, line, alignments);
  if (!table) return false;
  mContainer = table;
  mCurrentBlock = table;
  mLastMatchedContainer = table;
  return true;
}

std::shared_ptr<MKTableBlock> MKParser::ConvertParagraphToTable(
    const std::shared_ptr<MKBlock>& paragraph, const std::vector<std::u32string>& headerCells,
    const TextLine& headerLine, const TextLine& delimiterLine, const std::vector<MKTableColumnAlignments>& alignments) {
  MKBlock* parent = paragraph->Parent();
  const qint64 index = parent ? parent->Children.indexOf(paragraph.get()) : -1;
  if (index < 0) return nullptr;

  auto table = MKMakeShared<MKTableBlock>(parent, paragraph->Start);
  table->LineNumber = paragraph->LineNumber;
  table->Start = paragraph->Start;
  table->ColumnCount = qint64(alignments.size());
  table->ColumnAlignments = alignments;
  table->DelimiterLineNumber = delimiterLine.Number;

  auto head = MKMakeShared<MKTableHeadBlock>(table.get(), paragraph->Start);
  head->LineNumber = paragraph->LineNumber;
  head->Start = paragraph->Start;
  table->Children.push_back(head);

  auto row = MKMakeShared<MKTableRowBlock>(head.get(), headerLine.Start);
  row->LineNumber = headerLine.Number;
  row->Start = headerLine.Start;
  head->Children.push_back(row);
  const std::vector<std::u32string_view> cells(headerCells.begin(), headerCells.end());
  AddCells(*row, headerLine, cells, nullptr, 0, table->ColumnCount, alignments, true);

  auto body = MKMakeShared<MKTableBodyBlock>(table.get(), delimiterLine.Start);
  body->LineNumber = delimiterLine.Number;
  body->Start = delimiterLine.Start;
  table->Children.push_back(body);

  std::shared_ptr<MKBlock> keep = paragraph;
  parent->Children.erase(index);
  parent->Children.insert(index, table);
  table->SetParent(parent);
  return table;
}

void MKParser::AddTableDataRow(MKTableBlock& table, const TextLine& line, qint64 from) {
  if (table.Children.size() < 2) return;
  MKBlock& body = *table.Children[1];
  auto row = MKMakeShared<MKTableRowBlock>(&body, line.Start);
  row->LineNumber = line.Number;
  row->Start = line.Start;
  body.Children.push_back(row);
  thread_local std::u32string rowText;
  const qint64 rowStart = std::clamp<qint64>(from, 0, line.Length());
  const std::u32string_view text = line.Characters().substr(size_t(rowStart)).ToU32(rowText);
  // The cells are read where they stand in the line; only a cell with an
  // escaped pipe needs a text of its own. A document written a container at
  // a time keeps only where they stand until then.
  thread_local std::vector<CellRange> ranges;
  thread_local std::vector<std::u32string_view> cells;
  SplitCells(text, ranges);
  cells.clear();
  if (mDoc && mDoc->PacksClosedContainers) {
    AddCells(*row, line, cells, &ranges, rowStart, table.ColumnCount, table.ColumnAlignments, false);
    return;
  }
  // Reserved whole, so that the views taken of its texts stay valid.
  std::vector<std::u32string> unescaped;
  if (std::any_of(ranges.begin(), ranges.end(), [](const CellRange& range) { return range.Escaped; })) {
    unescaped.reserve(ranges.size());
  }
  for (const CellRange& range : ranges) {
    const std::u32string_view raw = text.substr(range.From, range.To - range.From);
    if (!range.Escaped) {
      cells.push_back(raw);
    } else {
      unescaped.push_back(UnescapedPipes(raw));
      cells.push_back(unescaped.back());
    }
  }
  AddCells(*row, line, cells, nullptr, 0, table.ColumnCount, table.ColumnAlignments, false);
}

}  // namespace DuvavozeZiz
