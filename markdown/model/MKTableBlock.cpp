/*
 * Builds the table's node kinds and lets a cell put off making its character records. KeepText
 * notes a stretch of a line, HoldsCharacters counts that stretch as content, and UnpackCharacters
 * turns it into records. The line is held by pointer, so it must stay alive until then.
 */
#include "markdown/model/MKTableBlock.h"

#include "markdown/model/MKException.h"

#include <limits>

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

void MKTableCellBlock::KeepText(const TextLine& line, qint64 from, qint64 count, bool escapedPipes) {
  // Start and count are stored in 32 bits, hence the upper limits. In a line of 10, from 8 with
  // count 2 passes and count 3 throws, leaving the cell unchanged.
  if (from < 0 || count < 0 || from + count > line.Length() || from > std::numeric_limits<qint32>::max() ||
      count > std::numeric_limits<qint32>::max()) {
    throw MKException(QStringLiteral("Cannot keep %1 characters from index %2 of line %3, which has %4.")
                          .arg(count)
                          .arg(from)
                          .arg(line.Number)
                          .arg(line.Length()));
  }
  mKeptLine = &line;
  mKeptFrom = qint32(from);
  mKeptCount = qint32(count);
  mKeptEscapedPipes = escapedPipes;
}

bool MKTableCellBlock::HoldsCharacters() { return !Characters.empty() || (mKeptLine && mKeptCount > 0); }

void MKTableCellBlock::UnpackCharacters() {
  if (!mKeptLine) return;
  std::u32string text = mKeptLine->Characters().substr(size_t(mKeptFrom), size_t(mKeptCount)).ToU32();
  if (mKeptEscapedPipes) text = UnescapedPipes(text);
  MKCharacterArray kept = MKCharacters(text, mKeptLine, 0);
  // The kept text goes in front of characters the cell already has.
  kept.insert(kept.end(), Characters.begin(), Characters.end());
  Characters.swap(kept);
  // With the pointer cleared, a second call returns at once instead of adding the text again.
  mKeptLine = nullptr;
}

std::u32string UnescapedPipes(std::u32string_view raw) {
  std::u32string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    // Only a backslash right before a pipe is dropped: two backslashes and a pipe give one
    // backslash and a pipe.
    if (raw[i] == U'\\' && i + 1 < raw.size() && raw[i + 1] == U'|') ++i;
    text.push_back(raw[i]);
  }
  return text;
}

}  // namespace DuvavozeZiz
