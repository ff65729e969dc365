#pragma once

// The runs of a long line, kept small: 4 bytes for most runs in place of a
// pooled TextSegment and a pointer to it (56 bytes). A 50 MB line holds
// fifteen million runs (a word and a blank each, inside one string).
//
// A run is kept packed in one 32-bit cell when it starts where the run
// before it ends (the first run: at 0), is not a placeholder and fits: its
// length, which of the line's few kinds (type and style) it is, and its
// measured width as an index into the line's table of the widths measured
// (words of one length and style measure alike, so a line has few). Any
// other run is kept whole (offset, length, type, style or placeholder index,
// width) in a list beside the cells, its cell naming it there; it keeps its
// own offset, and the runs packed after it follow from it. Every 64th run's
// offset is kept, so a run's offset is a short count from there. Whichever
// way a run is kept, it reads back exactly as it was given: the form is
// never seen from outside.
//
// Real runs are made only for what is read word by word (painting and
// measuring go along the line a stretch at a time): a window of them, made
// from the kept runs when a run outside it is asked for. A width or font note
// that painting stores in a run of the window is written back when the
// window moves or is flushed. Placeholders stay objects of their own, shared
// with the line's list of placeholders, so a placeholder run of the window is
// that very object.
//
// Widths are kept for one font (the note): a run measured in another font is
// taken as not measured, as a TextSegment measured in another font is
// measured again by whoever reads it. Any reader of widths outside the window
// (WidthOf) sees what the window holds.
//
// Contract: the window is valid until the next call that moves, flushes or
// changes the runs; callers never keep a reference from At past that (Ref
// hands out a counted reference that stays valid, but the run it names is
// then left out of the window's reuse).

#include "base/LargeVector.h"
#include "editor/model/TextSegment.h"

#include <bit>
#include <type_traits>
#include <vector>

namespace DerizeVizo {

class CompactRuns {
 public:
  // Appends a copy of run's range, kind and style (its width when `width`);
  // a placeholder run is kept as the index of its object in the line's
  // placeholders.
  void Append(const TextSegment& run, qint64 placeholderIndex = -1, bool width = false);

  // What a run is drawn in. A walk that makes runs straight into this list
  // looks a style up once (StyleIndex) and appends by its index: no run
  // object is made for a run that is only kept.
  struct Style {
    Color text;
    Color back;
    quint8 flags;  // bold 1, italic 2, underline 4, background 8, default colour 16
    bool operator==(const Style&) const = default;
  };
  static Style StyleOf(Color text, Color back, bool bold, bool italic, bool underline, bool background,
                       bool defaultColor = false);
  quint32 StyleIndex(const Style& style);
  // Appends a run not measured yet, in the style StyleIndex gave.
  void AppendStyled(qint64 offset, qint64 length, int type, quint32 styleIndex);
  // Appends a placeholder run: its object is the line's placeholder at `index`.
  void AppendPlaceholder(qint64 offset, qint64 length, qint64 index);
  size_t size() const { return mRuns.size(); }
  // Room for `count` runs: a list filled over many parts grows once ahead of
  // time (room not filled costs address space, not memory) rather than by
  // copying millions of runs at each doubling.
  void Reserve(size_t count) {
    mRuns.reserve(count);
    mStarts.reserve((count >> kBlockShift) + 1);
  }
  size_t Capacity() const { return mRuns.capacity(); }
  bool empty() const { return mRuns.empty(); }
  // The runs kept whole (not packed) now.
  size_t KeptWhole() const { return mWhole.size() - mUnusedWhole; }
  // Every run appended from now on kept whole, never packed (false, the
  // default: packed where it can be), so that a line kept packed can be set
  // beside the same line kept whole. The choice moves with the list.
  void KeepEveryRunWhole(bool whole) { mEveryRunWhole = whole; }

  qint64 Offset(size_t i) const;
  qint64 Length(size_t i) const { return LengthOfCell(mRuns[i]); }
  int Type(size_t i) const {
    const quint32 cell = mRuns[i];
    return static_cast<int>(IsWhole(cell) ? Whole(cell).type : KindOf(cell).type);
  }
  bool HasBackground(size_t i) const;
  size_t BackgroundRuns() const;
  // The measured width of run i, or -1 (a placeholder's is its object's).
  float WidthOf(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const;
  // The first run whose end lies past `offset` (size() when none does).
  size_t RunEndingAfter(qint64 offset) const;

  // Run i as a real run, valid as the contract says.
  TextSegment& At(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const;
  TextSegmentPtr Ref(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const;
  // A new, independent run made from run i (a placeholder: its object).
  TextSegmentPtr Make(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const;
  // Writes what the window's runs hold back and empties it.
  void Flush() const;
  // Changes whenever the runs may have changed (a window written back
  // counts); a list made of them holds while it stays.
  quint64 Version() const { return mVersion; }
  // Forgets every width (and empties the window without writing back).
  void ForgetWidths();

  // Goes along runs [from, to) for a reader that needs only their widths in
  // one font (a paint right of the view, where each run only moves the pen),
  // without making them real: a run measured in `font` at `size` gives its
  // width (unless `again`), any other is measured by
  // measure(offset, length, type, bold, italic, underline), which returns a
  // float, and keeps that width, the font becoming the note (the widths of
  // another font are forgotten first, as when the window is written back).
  // For each run, in order, calls seen(i, width, before, inFont, type):
  // `before` is the width the run had, which was measured in this font when
  // inFont. A seen that returns a bool ends the walk at run i when it
  // returns false (run i is then measured but not passed). Stops at the
  // first placeholder run (its width is its object's) and returns where it
  // stopped. With keep false (a count, not a paint) nothing measured is
  // kept: the runs, their widths and the note stay as they were.
  template <class Measure, class Seen>
  size_t MeasureAlong(size_t from, size_t to, FontName font, qint16 size, bool again, Measure&& measure, Seen&& seen,
                      bool keep = true);

  // Takes the last run out (flushed first).
  TextSegmentPtr PopBack(const std::vector<TextPlaceholderPtr>& placeholders);
  // Replaces runs [from, to) with those of `with` (both flushed first).
  void Splice(size_t from, size_t to, const CompactRuns& with);
  // Moves the runs from `from` on by `delta` characters, and their
  // placeholder indexes by placeholderShift.
  void Shift(size_t from, qint64 delta, qint64 placeholderShift);

 private:
  static constexpr quint8 kBold = 1, kItalic = 2, kUnderline = 4, kBackground = 8, kDefaultColor = 16;
  // A run kept whole.
  struct Run {
    qint32 offset;
    qint32 length;
    quint32 style : 24;  // index into mStyles, or of a placeholder
    quint32 type : 8;
    float width;
  };
  static_assert(sizeof(Run) == 16);
  // A cell: with kWhole set, the rest is the index of its run in mWhole;
  // else the length (kLengthBits), the kind (kKindBits) and the width's
  // code (the rest; 0: not measured, else 1 + its index in mWidths).
  static constexpr quint32 kWhole = 1u << 31;
  static constexpr int kLengthBits = 11, kKindBits = 6, kWidthShift = kLengthBits + kKindBits;
  static constexpr quint32 kLengthMask = (1u << kLengthBits) - 1;
  static constexpr quint32 kKindMask = (1u << kKindBits) - 1;
  static constexpr quint32 kMostWidthCodes = (kWhole >> kWidthShift) - 1;
  static constexpr size_t kBlockShift = 6;  // an offset kept every 64 runs
  struct Kind {
    quint32 style;
    quint32 type;
  };
  static bool IsWhole(quint32 cell) { return (cell & kWhole) != 0; }
  Run& Whole(quint32 cell) const { return mWhole[cell & ~kWhole]; }
  const Kind& KindOf(quint32 cell) const { return mKinds[(cell >> kLengthBits) & kKindMask]; }
  float WidthOfCell(quint32 cell) const {
    if (IsWhole(cell)) return Whole(cell).width;
    const quint32 code = cell >> kWidthShift;
    return code == 0 ? -1.0f : mWidths[code - 1];
  }
  qint64 LengthOfCell(quint32 cell) const {
    return IsWhole(cell) ? Whole(cell).length : static_cast<qint64>(cell & kLengthMask);
  }
  // The code of a width in the table, added when new; 0 for not measured,
  // kWhole when the table is full.
  // (Asked for each run a paint measures: the search is kept here.)
  quint32 WidthCode(float width) const {
    if (width < 0) return 0;
    const quint32 bits = std::bit_cast<quint32>(width);
    if (!mWidthSlots.empty()) {
      const size_t mask = mWidthSlots.size() - 1;
      for (size_t slot = WidthSlot(bits, mask); mWidthSlots[slot] != 0; slot = (slot + 1) & mask)
        if (std::bit_cast<quint32>(mWidths[mWidthSlots[slot] - 1]) == bits) return mWidthSlots[slot];
    }
    return AddWidth(width);
  }
  static size_t WidthSlot(quint32 bits, size_t mask) { return static_cast<size_t>((bits * 2654435761u) >> 7) & mask; }
  // WidthCode for a width not in the table yet.
  quint32 AddWidth(float width) const;
  // Writes run i's width (the run is kept whole when its code is not to be had).
  void SetWidth(size_t i, float width) const;
  // Forgets every width kept (the window aside).
  void ForgetKeptWidths() const;
  // The cell for a run that follows the runs kept so far (mEnd), packed
  // where it can be; mEnd moves to its end.
  quint32 Encode(const Run& run);
  // Run i as a whole run, its offset given.
  Run Decoded(size_t i, qint64 offset) const;
  // Appends the run.
  void Push(const Run& run);
  // Keeps run i whole from now on, at `offset`.
  void KeepWhole(size_t i, qint64 offset);
  // Makes the kept offsets of the blocks from `block` on again.
  void MakeStarts(size_t block);
  qint64 EndOfRun(size_t i) const { return Offset(i) + Length(i); }
  // Lets go of the whole runs no cell names any more, once they are many.
  void DropUnusedWhole();
  // Checks what a run can hold and empties the window (the runs change).
  void BeginAppend(qint64 offset, qint64 length);
  // Writes the window back; its runs stay for the next window to fill.
  void FlushWindow() const;
  void Fill(TextSegment& into, size_t i, qint64 offset) const;

  // (Tens of megabytes on a long line, written once as the walk goes: in
  // huge pages, the first touch of that much fresh memory costs far less.)
  // The widths are written as painting measures, hence mutable, as the window.
  mutable LargeVector<quint32> mRuns;
  mutable std::vector<Run> mWhole;
  size_t mUnusedWhole = 0;
  std::vector<qint64> mStarts;  // the offset of runs 0, 64, 128, ...
  qint64 mEnd = 0;              // where the last run ends (0: none)
  std::vector<Kind> mKinds;
  quint32 mLastKind = 0;
  mutable std::vector<float> mWidths;
  // Width to code, searched by the width's bits (kept to the table's size).
  mutable std::vector<quint32> mWidthSlots;
  std::vector<Style> mStyles;
  quint32 mLastStyle = 0;
  // The font the kept widths were measured in (none before any).
  FontName mFont;
  qint16 mSize = 0;
  bool mNoted = false;
  // The window: real runs for [mWindowFrom, mWindowFrom + mWindow.size()).
  // (What the window's runs hold is the kept runs' state: reading through
  // the window changes them only in the way a reader of real runs would.)
  mutable std::vector<TextSegmentPtr> mWindow;
  mutable size_t mWindowFrom = 0;
  // The window stands for runs (else its runs are only kept for reuse).
  mutable bool mWindowLive = false;
  mutable quint64 mVersion = 0;
  bool mEveryRunWhole = false;
};

template <class Measure, class Seen>
size_t CompactRuns::MeasureAlong(size_t from, size_t to, FontName font, qint16 size, bool again, Measure&& measure,
                                 Seen&& seen, bool keep) {
  FlushWindow();
  if (from >= to) return from;
  if (keep) ++mVersion;
  // Widths kept in another font are what a reader in this font measures
  // again; they are forgotten at the first run measured here.
  bool sameFont = mNoted && mFont == font && mSize == size;
  size_t i = from;
  qint64 offset = Offset(from);
  for (; i < to; ++i) {
    const quint32 cell = mRuns[i];
    qint64 length;
    quint32 type, style;
    if (IsWhole(cell)) {
      const Run& run = Whole(cell);
      if (run.type == TextSegment::TypePlaceholder) break;
      offset = run.offset;
      length = run.length;
      type = run.type;
      style = run.style;
    } else {
      const Kind& kind = KindOf(cell);
      length = static_cast<qint64>(cell & kLengthMask);
      type = kind.type;
      style = kind.style;
    }
    const float before = WidthOfCell(cell);
    const bool beforeSameFont = sameFont;
    float now = before;
    if (before < 0 || again || !sameFont) {
      const quint8 flags = mStyles[style].flags;
      now = measure(offset, length, static_cast<int>(type), (flags & kBold) != 0, (flags & kItalic) != 0,
                    (flags & kUnderline) != 0);
    }
    if (keep && (before < 0 || again || !sameFont)) {
      if (!sameFont) {
        // (This run's own old width is reported to seen as it was.)
        if (mNoted) ForgetKeptWidths();
        mFont = font;
        mSize = size;
        mNoted = sameFont = true;
      }
      quint32& kept = mRuns[i];
      const quint32 code = IsWhole(kept) ? kWhole : WidthCode(now);
      if (code != kWhole)
        kept = (kept & ((1u << kWidthShift) - 1)) | (code << kWidthShift);
      else
        SetWidth(i, now);
    }
    if constexpr (std::is_same_v<decltype(seen(i, now, before, true, 0)), bool>) {
      if (!seen(i, now, before, beforeSameFont && before >= 0, static_cast<int>(type))) break;
    } else {
      seen(i, now, before, beforeSameFont && before >= 0, static_cast<int>(type));
    }
    offset += length;
  }
  return i;
}

}  // namespace DerizeVizo
