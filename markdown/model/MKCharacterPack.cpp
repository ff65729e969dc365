#include "markdown/model/MKCharacterPack.h"

#include <algorithm>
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
  // Runs are gathered in storage kept from one call to the next and then
  // copied into storage of exactly the right size.
  thread_local std::vector<Run> gathered;
  gathered.clear();
  qint64 next = -1;  // index the open run's next character must have; -1: no open run
  const MKCharacter* c = characters.data();
  const MKCharacter* const end = c + characters.size();
  while (c < end) {
    const TextLine* line = c->Line();
    if (!line) return false;
    if (c->IsLineEnding()) {
      if (c->LocalPosition() != -1) return false;
      if (next < 0 || gathered.back().Line != line) gathered.push_back(Run{line, 0, 0});
      gathered.back().CountAndEnd |= 1;
      next = -1;
      ++c;
      continue;
    }
    const qint64 at = c->LocalPosition();
    if (line->At(at) != c->Value()) return false;
    if (next < 0 || gathered.back().Line != line || at != next || (gathered.back().CountAndEnd >> 1) == kMostInRun) {
      gathered.push_back(Run{line, qint32(at), 0});
    }
    // The characters that follow on from this one in the same line, each
    // checked against the line as above, join the run in one stretch.
    const std::u32string_view text = line->Characters();
    const qint64 room = std::min<qint64>(qint64(kMostInRun - (gathered.back().CountAndEnd >> 1)) - 1,
                                         qint64(text.size()) - at - 1);
    qint64 taken = 1;
    const MKCharacter* follow = c + 1;
    while (taken <= room && follow < end && follow->Line() == line && follow->LocalPosition() == at + taken &&
           follow->Value() == text[size_t(at + taken)]) {
      ++taken;
      ++follow;
    }
    gathered.back().CountAndEnd += quint32(2 * taken);
    next = at + taken;
    c = follow;
  }

  const size_t runs = gathered.size();
  auto* header = new (::operator new(sizeof(Header) + runs * sizeof(Run))) Header{runs, characters.size()};
  std::copy(gathered.begin(), gathered.end(), reinterpret_cast<Run*>(header + 1));
  mRuns.reset(header);
  MKCharacterArray().swap(characters);
  return true;
}

void MKCharacterPack::Unpack(MKCharacterArray& characters) {
  if (!mRuns) return;
  const std::unique_ptr<Header, Deleter> header = std::move(mRuns);
  const size_t from = characters.size();
  characters.resize(from + header->Characters);
  MKCharacter* out = characters.data() + from;
  const Run* runs = reinterpret_cast<const Run*>(header.get() + 1);
  for (size_t r = 0; r < header->Count; ++r) {
    const Run& run = runs[r];
    const std::u32string_view text = run.Line->Characters();
    const qint64 end = qint64(run.From) + qint64(run.CountAndEnd >> 1);
    for (qint64 i = run.From; i < end; ++i) *out++ = MKCharacter(text[size_t(i)], run.Line, i);
    if (run.CountAndEnd & 1) *out++ = MKCharacter::CreateLineEnding(run.Line);
  }
}

}  // namespace DuvavozeZiz
