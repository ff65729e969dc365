#include "markdown/model/MKCharacterPack.h"

#include <limits>
#include <new>
#include <vector>

namespace DuvavozeZiz {

namespace {

// Characters a run can hold, with room for the line-ending flag.
constexpr quint32 kMostInRun = std::numeric_limits<quint32>::max() / 2;

}  // namespace

void MKCharacterPack::Deleter::operator()(Header* header) const {
  header->~Header();
  ::operator delete(header);
}

bool MKCharacterPack::Pack(MKCharacterArray& characters) {
  if (characters.empty()) return false;
  // Two passes: the first counts the runs and checks every character, so the
  // second writes into storage of exactly the right size.
  size_t runs = 0;
  const TextLine* line = nullptr;
  qint64 next = -1;  // index the open run's next character must have; -1: no open run
  quint32 inRun = 0;
  for (const MKCharacter& c : characters) {
    if (c.IsNull()) return false;
    if (c.IsLineEnding()) {
      if (c.LocalPosition() != -1) return false;
      if (next < 0 || c.Line() != line) ++runs;
      next = -1;
      continue;
    }
    const qint64 at = c.LocalPosition();
    if (c.Line()->At(at) != c.Value()) return false;
    if (next < 0 || c.Line() != line || at != next || inRun == kMostInRun) {
      ++runs;
      inRun = 0;
    }
    ++inRun;
    line = c.Line();
    next = at + 1;
  }

  const size_t bytes = sizeof(Header) + runs * sizeof(Run);
  auto* header = new (::operator new(bytes)) Header{runs, characters.size()};
  Run* out = reinterpret_cast<Run*>(header + 1) - 1;
  next = -1;
  line = nullptr;
  for (const MKCharacter& c : characters) {
    if (c.IsLineEnding()) {
      if (next < 0 || c.Line() != line) *++out = Run{c.Line(), 0, 0};
      out->CountAndEnd |= 1;
      next = -1;
      continue;
    }
    const qint64 at = c.LocalPosition();
    if (next < 0 || c.Line() != line || at != next || (out->CountAndEnd >> 1) == kMostInRun) {
      *++out = Run{c.Line(), qint32(at), 0};
    }
    out->CountAndEnd += 2;
    line = c.Line();
    next = at + 1;
  }
  mRuns.reset(header);
  MKCharacterArray().swap(characters);
  return true;
}

void MKCharacterPack::Unpack(MKCharacterArray& characters) {
  if (!mRuns) return;
  const std::unique_ptr<Header, Deleter> header = std::move(mRuns);
  characters.reserve(characters.size() + header->Characters);
  const Run* runs = reinterpret_cast<const Run*>(header.get() + 1);
  for (size_t r = 0; r < header->Count; ++r) {
    const Run& run = runs[r];
    const std::u32string_view text = run.Line->Characters();
    const qint64 end = qint64(run.From) + qint64(run.CountAndEnd >> 1);
    for (qint64 i = run.From; i < end; ++i) characters.emplace_back(text[size_t(i)], run.Line, i);
    if (run.CountAndEnd & 1) characters.push_back(MKCharacter::CreateLineEnding(run.Line));
  }
}

}  // namespace DuvavozeZiz
