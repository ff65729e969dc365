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
// - A list changes only at its end (push_back, clear); Readers of it are
//   valid until it changes.

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace DerizeVizo {

struct TokenStep {
  static constexpr quint8 kOpen = 1;          // the context runs to the end of the line
  static constexpr quint8 kEmptyAtNext = 2;  // an empty match was found where the next search starts
  qint32 start;             // where the match starts (UTF-16 units of the line's text)
  qint32 length;            // the match's length
  qint32 end;               // covered after the step
  qint32 next;              // where the next search starts
  qint32 firstRun;          // index of the step's first run
  qint32 firstPlaceholder;  // index of the step's first placeholder
  qint32 context;           // index among the definition's contexts; -1: the continuing context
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
    const TokenStep& operator*() const { return mStep; }
    const TokenStep* operator->() const { return &mStep; }
    void Next();

   private:
    const TokenStepList* mList;
    size_t mIndex = 0;
    size_t mPosition = 0;  // the byte after the step read
    TokenStep mStep{};
  };

 private:
  struct Checkpoint {
    size_t position;     // the first byte of step i * kCheckpoint
    TokenStep previous;  // the step before it (all zero before the first)
  };
  // Reads the step at `position` that follows `previous` into `step`; returns the byte after it.
  size_t Read(size_t position, const TokenStep& previous, TokenStep& step) const;

  std::vector<quint8> mBytes;
  std::vector<Checkpoint> mCheckpoints;
  size_t mCount = 0;
  TokenStep mLast{};
};

}  // namespace DerizeVizo
