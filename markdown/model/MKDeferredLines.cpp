#include "markdown/model/MKDeferredLines.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKTextBlock.h"
#include "markdown/model/StringExtensions.h"

#include <limits>

namespace DuvavozeZiz {

void MKDeferredLines::Add(const TextLine& line, qint64 startIndex, qint64 phantomSpaces) {
  if (startIndex < 0 || startIndex > qint64(std::numeric_limits<quint32>::max()) || phantomSpaces < 0 ||
      phantomSpaces > qint64(std::numeric_limits<quint16>::max())) {
    throw MKException(QStringLiteral("Cannot keep line %1 from index %2 with %3 phantom spaces.")
                          .arg(line.Number)
                          .arg(startIndex)
                          .arg(phantomSpaces));
  }
  mLines.push_back(Line{&line, quint32(startIndex), quint16(phantomSpaces), false});
}

std::shared_ptr<MKTextBlock> MKDeferredLines::TextBlock(MKBlock& owner, size_t index) const {
  const Line& entry = mLines.at(index);
  const TextLine& line = *entry.Source;
  const qint64 start = entry.StartIndex;
  auto block = MKMakeShared<MKTextBlock>(&owner, line.Start + start, start,
                                             StringExtensions::MiddleCharacters(line.Characters(), start),
                                             qint64(entry.PhantomSpaces), &line);
  block->IsLastLineBlank = entry.LastLineBlank;
  return block;
}

LineText MKDeferredLines::Text(size_t index) const {
  const Line& entry = mLines.at(index);
  return entry.Source->Characters().substr(entry.StartIndex);
}

bool MKDeferredLines::IsBlank(size_t index) const {
  const Line& entry = mLines.at(index);
  return qint64(entry.StartIndex) >= entry.Source->Length();
}

void MKDeferredLines::RemoveFirst() { mLines.erase(mLines.begin()); }

void MKDeferredLines::MakeTextBlocks(MKBlock& owner) {
  for (size_t i = 0; i < mLines.size(); ++i) owner.Children.push_back(TextBlock(owner, i));
  std::vector<Line>().swap(mLines);
}

}  // namespace DuvavozeZiz
