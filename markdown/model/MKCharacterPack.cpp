/*
 * Stores positioned characters as runs over their lines and rebuilds them on demand. Header and
 * runs share one heap block owned by mRuns, and a null mRuns is the empty pack. Pack and
 * AppendStretch add runs at the end, TrimEnd edits the last ones in place, and Unpack consumes the
 * pack. The header's Characters total must match the runs, line endings included, because Unpack
 * sizes its output by it.
 */
#include "markdown/model/MKCharacterPack.h"

#include "markdown/model/MKException.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace DuvavozeZiz {

namespace {

// Characters a run can hold, with room for the line-ending flag.
constexpr quint32 kMostInRun = std::numeric_limits<quint32>::max() / 2;

constexpr bool IsBlankValue(char32_t c) { return c == U' ' || c == U'\t' || c == U'\xA0'; }

}  // namespace

// The block comes from a plain operator new with the header placed in it, so the header is
// destroyed by hand and the memory released the same way. Runs need no destructor.
void MKCharacterPack::Deleter::operator()(Header* header) const {
  header->~Header();
  ::operator delete(header);
}

size_t MKCharacterPack::Size() const { return mRuns ? mRuns->Characters : 0; }

void MKCharacterPack::Reallocate(size_t capacity) {
  const size_t count = mRuns ? mRuns->Count : 0;
  auto* header = new (::operator new(sizeof(Header) + capacity * sizeof(Run)))
      Header{count, capacity, mRuns ? mRuns->Characters : 0};
  // Runs are plain pointers and integers, so copying bytes is enough. The old block is freed by
  // the reset below, after the copy, and `capacity` must not be below the current count.
  if (count > 0) std::memcpy(static_cast<void*>(header->Runs()), mRuns->Runs(), count * sizeof(Run));
  mRuns.reset(header);
}

void MKCharacterPack::Reserve(size_t more) {
  const size_t count = mRuns ? mRuns->Count : 0;
  const size_t capacity = mRuns ? mRuns->Capacity : 0;
  if (capacity - count >= more) return;
  // The first run makes room for 4, and the fifth doubles that to 8.
  Reallocate(std::max({count + more, 2 * capacity, size_t(4)}));
}

void MKCharacterPack::Push(const Run& run) {
  Reserve(1);
  mRuns->Runs()[mRuns->Count++] = run;
  mRuns->Characters += size_t(run.Count()) + (run.EndsLine() ? 1 : 0);
}

void MKCharacterPack::Settle() {
  if (mRuns && mRuns->Capacity > mRuns->Count) Reallocate(mRuns->Count);
}

bool MKCharacterPack::Pack(MKCharacterArray& characters) {
  if (characters.empty()) return false;
  // Runs are gathered in storage kept from one call to the next and then
  // copied into the pack.
  thread_local std::vector<Run> gathered;
  // Clearing keeps the storage and also drops whatever a refused call left behind.
  gathered.clear();
  qint64 next = -1;  // index the open run's next character must have; -1: no open run
  const MKCharacter* c = characters.data();
  const MKCharacter* const end = c + characters.size();
  while (c < end) {
    const TextLine* line = c->Line();
    if (!line) return false;
    if (c->IsLineEnding()) {
      if (c->LocalPosition() != -1) return false;
      // An ending joins the run just before it when both are of the same line. Otherwise, as for a
      // blank line, it gets a run with no characters.
      if (next < 0 || gathered.back().Line != line) gathered.push_back(Run{line, 0, 0});
      gathered.back().CountAndEnd |= 1;
      next = -1;
      ++c;
      continue;
    }
    const qint64 at = c->LocalPosition();
    // A run records only positions, so a value that differs from its line's could not be restored.
    if (line->At(at) != c->Value()) return false;
    // A gap starts a new run: "ab cd" without its space has indexes 0, 1, 3, 4 and gives two runs
    // of two, from 0 and from 3.
    if (next < 0 || gathered.back().Line != line || at != next || (gathered.back().CountAndEnd >> 1) == kMostInRun) {
      gathered.push_back(Run{line, qint32(at), 0});
    }
    // The characters that follow on from this one in the same line, each
    // checked against the line as above, join the run in one stretch.
    const LineText text = line->Characters();
    // How many more characters may follow the current one, limited both by the run's capacity and
    // by the end of the line.
    const qint64 room =
        std::min<qint64>(qint64(kMostInRun - (gathered.back().CountAndEnd >> 1)) - 1, qint64(text.size()) - at - 1);
    qint64 taken = 1;
    const MKCharacter* follow = c + 1;
    while (taken <= room && follow < end && follow->Line() == line && follow->LocalPosition() == at + taken &&
           follow->Value() == text[size_t(at + taken)]) {
      ++taken;
      ++follow;
    }
    // The count sits above the flag bit, so it grows in steps of two: three characters make 6, and
    // a following ending makes it 7.
    gathered.back().CountAndEnd += quint32(2 * taken);
    next = at + taken;
    c = follow;
  }

  // The pack is first touched here, after every character has passed, which is why a refusal
  // leaves both sides as they were.
  Reserve(gathered.size());
  std::copy(gathered.begin(), gathered.end(), mRuns->Runs() + mRuns->Count);
  mRuns->Count += gathered.size();
  mRuns->Characters += characters.size();
  // Swapping with a temporary frees the array's storage, which clear() would keep.
  MKCharacterArray().swap(characters);
  return true;
}

void MKCharacterPack::AppendStretch(const TextLine& line, qint64 from, qint64 count, bool lineEnding) {
  if (from < 0 || count < 0 || from + count > line.Length() || from > std::numeric_limits<qint32>::max()) {
    throw MKException(QStringLiteral("Cannot keep %1 characters from index %2 of line %3, which has %4.")
                          .arg(count)
                          .arg(from)
                          .arg(line.Number)
                          .arg(line.Length()));
  }
  if (count == 0 && !lineEnding) return;
  // A stretch too long for one run is split, and only the last piece carries the line ending.
  while (count > qint64(kMostInRun)) {
    Push(Run{&line, qint32(from), quint32(2 * kMostInRun)});
    from += kMostInRun;
    count -= kMostInRun;
  }
  Push(Run{&line, qint32(from), quint32(2 * count) | (lineEnding ? 1u : 0u)});
}

void MKCharacterPack::Unpack(MKCharacterArray& characters) {
  if (!mRuns) return;
  // Moving the block out empties the pack at once and frees the block on return.
  const std::unique_ptr<Header, Deleter> header = std::move(mRuns);
  const size_t from = characters.size();
  characters.resize(from + header->Characters);
  MKCharacter* out = characters.data() + from;
  const Run* runs = header->Runs();
  for (size_t r = 0; r < header->Count; ++r) {
    const Run& run = runs[r];
    const LineText text = run.Line->Characters();
    const qint64 end = qint64(run.From) + run.Count();
    // The line's text is stored in one of two widths; choosing once per run keeps the test out of
    // the inner loops.
    if (const char16_t* units = text.Units()) {
      for (qint64 i = run.From; i < end; ++i) *out++ = MKCharacter(units[i], run.Line, i);
    } else {
      const char32_t* codePoints = text.CodePoints();
      for (qint64 i = run.From; i < end; ++i) *out++ = MKCharacter(codePoints[i], run.Line, i);
    }
    if (run.EndsLine()) *out++ = MKCharacter::CreateLineEnding(run.Line);
  }
}

char32_t MKCharacterPack::FirstValue() const {
  if (!mRuns) return kNoCharacter;
  for (size_t r = 0; r < mRuns->Count; ++r) {
    const Run& run = mRuns->Runs()[r];
    if (run.Count() > 0) return run.Line->At(run.From);
    if (run.EndsLine()) return kNoCharacter;
  }
  return kNoCharacter;
}

bool MKCharacterPack::HoldsText() const {
  if (!mRuns) return false;
  for (size_t r = 0; r < mRuns->Count; ++r) {
    const Run& run = mRuns->Runs()[r];
    const LineText text = run.Line->Characters();
    for (qint64 i = run.From, end = run.From + run.Count(); i < end; ++i) {
      if (!IsBlankValue(text[size_t(i)])) return true;
    }
  }
  return false;
}

void MKCharacterPack::TrimEnd() {
  if (!mRuns) return;
  Run* runs = mRuns->Runs();
  // Only one ending is dropped. For "ab", two spaces and an ending, CountAndEnd goes 9, 8, 6, 4
  // and the pack's total 5, 4, 3, 2.
  if (mRuns->Count > 0 && runs[mRuns->Count - 1].EndsLine()) {
    runs[mRuns->Count - 1].CountAndEnd &= ~1u;
    --mRuns->Characters;
  }
  while (mRuns->Count > 0) {
    Run& last = runs[mRuns->Count - 1];
    // An ending met now belongs to an earlier line and stops the trimming.
    if (last.EndsLine()) break;
    // A run trimmed to nothing is removed, and the spaces at the end of the run before it are
    // trimmed next.
    if (last.Count() == 0) {
      --mRuns->Count;
      continue;
    }
    if (last.Line->At(last.From + last.Count() - 1) != U' ') break;
    last.CountAndEnd -= 2;
    --mRuns->Characters;
  }
  // IsEmpty tests only for a null pointer, so a block without runs must not remain.
  if (mRuns->Count == 0) mRuns.reset();
}

}  // namespace DuvavozeZiz
