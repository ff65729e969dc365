#pragma once

// The runs of a long line, kept small: 16 bytes a run (offset, length, type,
// an index into the line's few styles or, for a placeholder, into the line's
// placeholders, and the measured width) in place of a pooled TextSegment and
// a pointer to it (56 bytes). A 10 MB line holds millions of runs.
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
  void Reserve(size_t count) { mRuns.reserve(count); }
  // Has the room for runs up to `count` (within the room reserved) made
  // resident on a helper thread, ahead of the runs appended into it.
  void FaultInAhead(size_t count);
  size_t Capacity() const { return mRuns.capacity(); }
  bool empty() const { return mRuns.empty(); }

  qint64 Offset(size_t i) const { return mRuns[i].offset; }
  qint64 Length(size_t i) const { return mRuns[i].length; }
  int Type(size_t i) const { return mRuns[i].type; }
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
  // For each run, in order, calls seen(i, width, before, inFont): `before`
  // is the width the run had, which was measured in this font when inFont.
  // Stops at the first placeholder run (its width is its object's) and
  // returns where it stopped.
  template <class Measure, class Seen>
  size_t MeasureAlong(size_t from, size_t to, FontName font, qint16 size, bool again, Measure&& measure, Seen&& seen);

  // Takes the last run out (flushed first).
  TextSegmentPtr PopBack(const std::vector<TextPlaceholderPtr>& placeholders);
  // Replaces runs [from, to) with those of `with` (both flushed first).
  void Splice(size_t from, size_t to, const CompactRuns& with);
  // Moves the runs from `from` on by `delta` characters, and their
  // placeholder indexes by placeholderShift.
  void Shift(size_t from, qint64 delta, qint64 placeholderShift);

 private:
  static constexpr quint8 kBold = 1, kItalic = 2, kUnderline = 4, kBackground = 8, kDefaultColor = 16;
  struct Run {
    qint32 offset;
    qint32 length;
    quint32 style : 24;  // index into mStyles, or of a placeholder
    quint32 type : 8;
    float width;
  };
  static_assert(sizeof(Run) == 16);
  // Checks what a run can hold and empties the window (the runs change).
  void BeginAppend(qint64 offset, qint64 length);
  // Writes the window back; its runs stay for the next window to fill.
  void FlushWindow() const;
  void Fill(TextSegment& into, size_t i) const;

  // (Tens of megabytes on a long line, written once as the walk goes: in
  // huge pages, the first touch of that much fresh memory costs far less.)
  LargeVector<Run> mRuns;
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
};

template <class Measure, class Seen>
size_t CompactRuns::MeasureAlong(size_t from, size_t to, FontName font, qint16 size, bool again, Measure&& measure,
                                 Seen&& seen) {
  FlushWindow();
  if (from >= to) return from;
  ++mVersion;
  // Widths kept in another font are what a reader in this font measures
  // again; they are forgotten at the first run measured here.
  bool sameFont = mNoted && mFont == font && mSize == size;
  size_t i = from;
  for (; i < to; ++i) {
    Run& run = mRuns[i];
    if (run.type == TextSegment::TypePlaceholder) break;
    const float before = run.width;
    const bool beforeSameFont = sameFont;
    if (before < 0 || again || !sameFont) {
      const quint8 flags = mStyles[run.style].flags;
      const float width = measure(static_cast<qint64>(run.offset), static_cast<qint64>(run.length),
                                  static_cast<int>(run.type), (flags & kBold) != 0, (flags & kItalic) != 0,
                                  (flags & kUnderline) != 0);
      if (!sameFont) {
        // (This run's own old width is reported to seen as it was.)
        if (mNoted)
          for (Run& other : mRuns) other.width = -1;
        mFont = font;
        mSize = size;
        mNoted = sameFont = true;
      }
      run.width = width;
    }
    seen(i, run.width, before, beforeSameFont && before >= 0);
  }
  return i;
}

}  // namespace DerizeVizo
