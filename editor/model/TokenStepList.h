#pragma once

// The steps of a long line's walk (see TokenSteps.h), kept compactly: a line
// of 10 MB takes millions of steps, and a step as the walk uses it is 40
// bytes. Each step is stored as what differs from the step before it (most
// fields then take no byte or one), a few bytes a step; every kCheckpoint
// steps the whole state is kept, so that a step is found without reading
// the list from its start.
//
// Contract:
// - Reading gives back exactly the steps pushed, field for field.
// - Steps are read front to back through a Reader, or one at a time by index
//   (At, which reads up to kCheckpoint - 1 steps before it).
// - A list changes at its end (push_back, clear) or by Splice, which costs
//   about the steps it writes, not the steps after them; Readers of it are
//   valid until it changes.

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace DerizeVizo {

struct TokenStep {
  static constexpr quint8 kOpen = 1;         // the context runs to the end of the line
  static constexpr quint8 kEmptyAtNext = 2;  // an empty match was found where the next search starts
  qint32 start;                              // where the match starts (UTF-16 units of the line's text)
  qint32 length;                             // the match's length
  qint32 end;                                // covered after the step
  qint32 next;                               // where the next search starts
  qint32 firstRun;                           // index of the step's first run
  qint32 firstPlaceholder;                   // index of the step's first placeholder
  qint32 context;                            // index among the definition's contexts; -1: the continuing context
  quint8 flags;
  // The step's searches depended on the text before this position only (see
  // RegEx::Reach): an edit from here on leaves the step as it was.
  qint32 reach;

  bool SameAs(const TokenStep& o) const {
    return start == o.start && length == o.length && end == o.end && next == o.next && context == o.context &&
           flags == o.flags;
  }
  bool operator==(const TokenStep& o) const {
    return SameAs(o) && firstRun == o.firstRun && firstPlaceholder == o.firstPlaceholder && reach == o.reach;
  }
};

class TokenStepList {
 public:
  static constexpr size_t kCheckpoint = 64;

  bool empty() const { return mCount == 0; }
  size_t size() const { return mCount; }
  // Keeps the room taken, as a vector does.
  void clear();
  void push_back(const TokenStep& step);
  const TokenStep& back() const { return mLast; }
  TokenStep At(size_t index) const;
  // Replaces steps [from, to) with `steps`, and moves every step after them
  // as an edit moved its text: positions by `delta`, run and placeholder
  // indices by their shifts.
  void Splice(size_t from, size_t to, const std::vector<TokenStep>& steps, qint32 delta, qint32 runShift,
              qint32 placeholderShift);
  // The first step at which the greatest reach of the steps up to it passes
  // `limit`, or that is open (size() when none): the steps before it looked
  // only at text before `limit`. Costs a look at each checkpoint before it.
  size_t FirstReachingPast(qint64 limit) const;
  // Room for what the rest of a line will add, judged from the part of
  // `total` characters covered so far (see the walk in parts).
  void MakeRoomAhead(qsizetype covered, qsizetype total);
  // Bytes the steps take (checkpoints included).
  size_t Bytes() const { return mBytes.size() + mCheckpoints.size() * sizeof(Checkpoint); }

  class Reader {
   public:
    // Stands at step `index` (at the end when index >= size).
    explicit Reader(const TokenStepList& list, size_t index = 0);
    bool AtEnd() const { return mIndex >= mList->mCount; }
    size_t Index() const { return mIndex; }
    // The first byte of the step read, and the byte after it.
    size_t Start() const { return mStart; }
    size_t End() const { return mPosition; }
    const TokenStep& operator*() const { return mStep; }
    const TokenStep* operator->() const { return &mStep; }
    void Next();

   private:
    const TokenStepList* mList;
    size_t mIndex = 0;
    size_t mStart = 0;
    size_t mPosition = 0;  // the byte after the step read
    TokenStep mStep{};
  };

 private:
  // Where a step's bytes begin, and the step before it (all zero before the
  // first), at least every kCheckpoint steps; in the order of the steps.
  struct Checkpoint {
    size_t index;
    size_t position;
    TokenStep previous;
    // At least the greatest reach of the steps from here to the next
    // checkpoint, and whether one of them may be open.
    qint32 reach;
    bool open;
  };
  // Reads the step at `position` that follows `previous` into `step`; returns the byte after it.
  size_t Read(size_t position, const TokenStep& previous, TokenStep& step) const;
  // Writes `step`, which follows `previous`, at the end of `bytes`.
  static void Write(std::vector<quint8>& bytes, const TokenStep& previous, const TokenStep& step);

  std::vector<quint8> mBytes;
  std::vector<Checkpoint> mCheckpoints;
  size_t mCount = 0;
  TokenStep mLast{};
};

}  // namespace DerizeVizo
