/*
 * Records lines as pointers into the source array plus a start offset, and turns them into text
 * blocks on demand. Lines begin in a packed form of one 16-bit unit each; the first that does not
 * fit makes Widen convert them all, and later lines stay wide until MakeTextBlocks resets the
 * object. Readers go through Entry, which hides the difference. The source lines are not copied,
 * so they must outlive this object and stay in place.
 */
#include "markdown/model/MKDeferredLines.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKTextBlock.h"
#include "markdown/model/StringExtensions.h"

#include <limits>

namespace DuvavozeZiz {

namespace {

// What a packed unit holds: a start index below 2^13, up to three phantom
// spaces (a tab's columns left over), the blank flag.
constexpr qint64 kPackedStarts = qint64(1) << 13;
constexpr qint64 kPackedPhantomSpaces = 3;

}  // namespace

void MKDeferredLines::Add(const TextLine& line, qint64 startIndex, qint64 phantomSpaces) {
  // The limits match the wide form's field types, so the casts below cannot truncate.
  if (startIndex < 0 || startIndex > qint64(std::numeric_limits<quint32>::max()) || phantomSpaces < 0 ||
      phantomSpaces > qint64(std::numeric_limits<quint16>::max())) {
    throw MKException(QStringLiteral("Cannot keep line %1 from index %2 with %3 phantom spaces.")
                          .arg(line.Number)
                          .arg(startIndex)
                          .arg(phantomSpaces));
  }
  if (!mWide) {
    // The packed form stores no pointer per line, so a line must sit directly after the previous
    // one in memory.
    const bool follows = mPacked.empty() || &line == mFirst + mPacked.size();
    if (follows && startIndex < kPackedStarts && phantomSpaces <= kPackedPhantomSpaces) {
      if (mPacked.empty()) mFirst = &line;
      // Start 4 with 2 phantom spaces gives 32 + 4 = 36; Entry reads back 36 >> 3 = 4 and (36 >>
      // 1) & 3 = 2.
      mPacked.push_back(quint16((startIndex << 3) | (phantomSpaces << 1)));
      return;
    }
    Widen();
  }
  mWide->push_back(Line{&line, quint32(startIndex), quint16(phantomSpaces), false});
}

MKDeferredLines::Line MKDeferredLines::Entry(size_t index) const {
  if (mWide) return mWide->at(index);
  const quint16 unit = mPacked.at(index);
  return Line{mFirst + index, quint32(unit >> 3), quint16((unit >> 1) & 3), (unit & 1) != 0};
}

void MKDeferredLines::Widen() {
  auto wide = std::make_unique<std::vector<Line>>();
  wide->reserve(mPacked.size() + 1);
  for (size_t i = 0; i < mPacked.size(); ++i) wide->push_back(Entry(i));
  // Assigned only after the loop, since Entry reads the packed units as long as mWide is null.
  mWide = std::move(wide);
  std::vector<quint16>().swap(mPacked);
  mFirst = nullptr;
}

std::shared_ptr<MKTextBlock> MKDeferredLines::TextBlock(MKBlock& owner, size_t index) const {
  const Line entry = Entry(index);
  const TextLine& line = *entry.Source;
  const qint64 start = entry.StartIndex;
  auto block = MKMakeShared<MKTextBlock>(&owner, line.Start + start, start,
                                         StringExtensions::MiddleCharacters(line.Characters(), start),
                                         qint64(entry.PhantomSpaces), &line);
  block->IsLastLineBlank = entry.LastLineBlank;
  return block;
}

LineText MKDeferredLines::Text(size_t index) const {
  const Line entry = Entry(index);
  return entry.Source->Characters().substr(entry.StartIndex);
}

bool MKDeferredLines::IsBlank(size_t index) const {
  const Line entry = Entry(index);
  return qint64(entry.StartIndex) >= entry.Source->Length();
}

void MKDeferredLines::RemoveFirst() {
  if (mWide) {
    mWide->erase(mWide->begin());
  } else if (!mPacked.empty()) {
    mPacked.erase(mPacked.begin());
    // Advancing mFirst with the erased unit keeps line i at mFirst + i.
    ++mFirst;
  }
}

// Needs at least one line, as pop_back on an empty vector is undefined.
void MKDeferredLines::RemoveLast() {
  if (mWide) {
    mWide->pop_back();
  } else {
    mPacked.pop_back();
  }
}

void MKDeferredLines::Settle() {
  if (mWide) {
    mWide->shrink_to_fit();
  } else {
    mPacked.shrink_to_fit();
  }
}

void MKDeferredLines::MarkLastLineBlank() {
  if (mWide) {
    if (!mWide->empty()) mWide->back().LastLineBlank = true;
  } else if (!mPacked.empty()) {
    // Bit 0 is the blank flag, which TextBlock copies to IsLastLineBlank.
    mPacked.back() |= 1;
  }
}

void MKDeferredLines::MakeTextBlocks(MKBlock& owner) {
  for (size_t i = 0; i < Size(); ++i) owner.Children.push_back(TextBlock(owner, i));
  // Dropped only after the loop, which still reads the entries.
  std::vector<quint16>().swap(mPacked);
  mWide.reset();
  mFirst = nullptr;
}

}  // namespace DuvavozeZiz
