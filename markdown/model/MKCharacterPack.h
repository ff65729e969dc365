#pragma once

// An inline container's characters in a compact form, for a document that is
// parsed whole before any of it is written.
//
// Nearly every character of a paragraph or heading is its line's own
// character at its own place, so the array is a few runs per line: a line,
// the first index, how many characters follow in order, and whether a
// line-ending character comes after them. That costs 16 bytes a run instead of
// 16 bytes a character. Unpack gives back an array equal, character for
// character, to the one packed (or appended). An array holding any other
// character (a value that differs from its line's, a character without a
// line) is not packed.
//
// An open container of such a document takes its lines here as they come
// (AppendStretch), so its characters never exist one record each until its
// inline pass; the few closing steps that edit the characters (trimming the
// end) work on the runs. Storage grows by doubling and Settle gives back the
// room left over once the container is closed.

#include "markdown/model/MKCharacter.h"

#include <memory>

namespace DuvavozeZiz {

class MKCharacterPack {
 public:
  // Appends `characters` to the pack and empties the array; false, with both
  // left alone, when the array is empty or holds a character that cannot be
  // packed.
  bool Pack(MKCharacterArray& characters);
  // Appends the `count` characters of `line` from index `from` on and, when
  // `lineEnding`, a line-ending character after them. The stretch must lie
  // inside the line (MKException otherwise).
  void AppendStretch(const TextLine& line, qint64 from, qint64 count, bool lineEnding);
  // Appends the packed characters to `characters` and empties the pack.
  void Unpack(MKCharacterArray& characters);
  bool IsEmpty() const { return !mRuns; }
  // How many characters the pack holds, line endings included.
  size_t Size() const;
  // The first character's value (kNoCharacter for a line ending, or for an
  // empty pack).
  char32_t FirstValue() const;
  // Whether some character is neither a line ending nor a space, tab or
  // no-break space.
  bool HoldsText() const;
  // Drops a line-ending character at the very end, then the spaces before it.
  void TrimEnd();
  void Clear() { mRuns.reset(); }
  // Gives back the room kept for more runs.
  void Settle();

 private:
  struct Run {
    const TextLine* Line = nullptr;
    qint32 From = 0;
    // Characters from From on, times two, plus one when a line ending follows.
    quint32 CountAndEnd = 0;
    qint64 Count() const { return qint64(CountAndEnd >> 1); }
    bool EndsLine() const { return (CountAndEnd & 1) != 0; }
  };
  struct Header {
    size_t Count = 0;
    size_t Capacity = 0;
    size_t Characters = 0;
    Run* Runs() { return reinterpret_cast<Run*>(this + 1); }
    const Run* Runs() const { return reinterpret_cast<const Run*>(this + 1); }
  };
  struct Deleter {
    void operator()(Header* header) const;
  };

  // Room for `more` runs past the last one.
  void Reserve(size_t more);
  void Push(const Run& run);
  // Storage of exactly `capacity` runs holding the current ones.
  void Reallocate(size_t capacity);

  std::unique_ptr<Header, Deleter> mRuns;
};

}  // namespace DuvavozeZiz
