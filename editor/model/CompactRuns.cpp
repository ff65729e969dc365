/*
 * Packs the runs of a line into 32-bit cells of length, kind and width code, and unpacks them on
 * demand. A packed cell holds no offset: its run starts where the one before ends. A run that
 * cannot be packed goes to mWhole, and its cell holds the index there. mStarts notes the offset of
 * each block's first run, so a lookup need not begin at the first run. At and Ref lay a window of
 * real TextSegments over the cells; widths measured there reach the cells through FlushWindow, so
 * methods that change the list flush or drop the window first.
 */
#include "editor/model/CompactRuns.h"

#include "editor/model/Exceptions.h"

#include <algorithm>
#include <bit>

namespace DerizeVizo {
namespace {

// Runs made real at a time: a screen's width of words and some room back.
constexpr size_t kWindow = 512;
// The window starts this many runs before the one asked for, so short steps back stay inside it.
constexpr size_t kWindowBack = 64;
// 16,777,215: the highest placeholder index and the most styles one line may hold.
constexpr quint32 kMostIndexes = (1u << 24) - 1;
// Whole runs no cell names any more are let go once they are this many and
// most of the list.
constexpr size_t kUnusedWholeKept = 4096;

}  // namespace

quint32 CompactRuns::StyleIndex(const Style& style) {
  // The style found last is tried before the search. New styles go to the end, so indexes already
  // stored in runs stay good.
  if (mLastStyle < mStyles.size() && mStyles[mLastStyle] == style) return mLastStyle;
  for (size_t i = 0; i < mStyles.size(); ++i) {
    if (mStyles[i] == style) {
      mLastStyle = static_cast<quint32>(i);
      return mLastStyle;
    }
  }
  if (mStyles.size() >= kMostIndexes)
    throw RuntimeException(QStringLiteral("A line holds more styles than its runs can name."));
  mStyles.push_back(style);
  mLastStyle = static_cast<quint32>(mStyles.size() - 1);
  return mLastStyle;
}

CompactRuns::Style CompactRuns::StyleOf(Color text, Color back, bool bold, bool italic, bool underline, bool background,
                                        bool defaultColor) {
  const quint8 flags = static_cast<quint8>((bold ? kBold : 0) | (italic ? kItalic : 0) | (underline ? kUnderline : 0) |
                                           (background ? kBackground : 0) | (defaultColor ? kDefaultColor : 0));
  return {text, back, flags};
}

// --- the cells ---------------------------------------------------------------

quint32 CompactRuns::AddWidth(float width) const {
  // (NaN has no code: compared by bits, it would read back as another.)
  if (width != width) return kWhole;
  // Slots are chosen by the bit pattern. Codes count from 1, because 0 means a free slot here and
  // no width in a cell.
  const quint32 bits = std::bit_cast<quint32>(width);
  if (mWidthSlots.empty()) mWidthSlots.assign(64, 0);
  // The slot count is a power of two (64, then doubled), so the mask can wrap the search around.
  size_t mask = mWidthSlots.size() - 1;
  size_t slot = WidthSlot(bits, mask);
  while (mWidthSlots[slot] != 0) slot = (slot + 1) & mask;
  // No code is left: the answer kWhole makes the caller keep the run whole.
  if (mWidths.size() >= kMostWidthCodes) return kWhole;
  mWidths.push_back(width);
  const auto code = static_cast<quint32>(mWidths.size());
  // With 64 slots the 32nd width still fits; the 33rd would need 66, so the table doubles to 128
  // and all 33 codes are entered again, as their slots depend on the mask.
  if (mWidths.size() * 2 <= mWidthSlots.size()) {
    mWidthSlots[slot] = code;
    return code;
  }
  // (At most half the slots are taken, so a search ends soon.)
  mWidthSlots.assign(mWidthSlots.size() * 2, 0);
  mask = mWidthSlots.size() - 1;
  for (quint32 c = 1; c <= code; ++c) {
    size_t s = WidthSlot(std::bit_cast<quint32>(mWidths[c - 1]), mask);
    while (mWidthSlots[s] != 0) s = (s + 1) & mask;
    mWidthSlots[s] = c;
  }
  return code;
}

quint32 CompactRuns::Encode(const Run& run) {
  const qint64 start = mEnd;
  // Moves on even for a run kept whole, since the next run is compared with it. The sum is made in
  // 64 bits, as offset and length may each be near INT32_MAX.
  mEnd = static_cast<qint64>(run.offset) + run.length;
  // After an end of 10, a run at 10 can be packed; one at 12 goes whole, as a cell has no place
  // for its offset.
  if (!mEveryRunWhole && run.type != TextSegment::TypePlaceholder && run.offset == start && run.length >= 0 &&
      static_cast<quint32>(run.length) <= kLengthMask) {
    quint32 kind = mLastKind;
    if (kind >= mKinds.size() || mKinds[kind].style != run.style || mKinds[kind].type != run.type) {
      kind = 0;
      while (kind < mKinds.size() && (mKinds[kind].style != run.style || mKinds[kind].type != run.type)) ++kind;
      // A kind beyond kKindMask is not listed, and its run goes whole.
      if (kind == mKinds.size() && kind <= kKindMask) mKinds.push_back({run.style, run.type});
    }
    const quint32 code = WidthCode(run.width);
    if (kind <= kKindMask && code != kWhole) {
      mLastKind = kind;
      return static_cast<quint32>(run.length) | (kind << kLengthBits) | (code << kWidthShift);
    }
  }
  mWhole.push_back(run);
  return kWhole | static_cast<quint32>(mWhole.size() - 1);
}

CompactRuns::Run CompactRuns::Decoded(size_t i, qint64 offset) const {
  const quint32 cell = mRuns[i];
  // A whole run brings its own offset; the argument counts only for a packed one.
  if (IsWhole(cell)) return Whole(cell);
  const Kind& kind = KindOf(cell);
  return Run{static_cast<qint32>(offset), static_cast<qint32>(cell & kLengthMask), kind.style, kind.type,
             WidthOfCell(cell)};
}

void CompactRuns::Push(const Run& run) {
  // Must come before the cell is added: the size is still the new run's index, and the first index
  // of each block notes its offset.
  if ((mRuns.size() & ((size_t{1} << kBlockShift) - 1)) == 0) mStarts.push_back(run.offset);
  mRuns.push_back(Encode(run));
}

// Gives run i an offset of its own, needed once it no longer starts where the run before it ends.
void CompactRuns::KeepWhole(size_t i, qint64 offset) {
  quint32& cell = mRuns[i];
  if (IsWhole(cell)) {
    Whole(cell).offset = static_cast<qint32>(offset);
    return;
  }
  mWhole.push_back(Decoded(i, offset));
  cell = kWhole | static_cast<quint32>(mWhole.size() - 1);
}

void CompactRuns::SetWidth(size_t i, float width) const {
  quint32& cell = mRuns[i];
  if (IsWhole(cell)) {
    Whole(cell).width = width;
    return;
  }
  const quint32 code = WidthCode(width);
  if (code != kWhole) {
    // Length and kind stay; only the bits from kWidthShift up are replaced.
    cell = (cell & ((1u << kWidthShift) - 1)) | (code << kWidthShift);
    return;
  }
  // (The widths of a line are few; this is for a line of very many.)
  const_cast<CompactRuns&>(*this).KeepWhole(i, Offset(i));
  Whole(mRuns[i]).width = width;
}

// The codes leave the cells together with the table: a code left behind would name some other
// width once the table fills again. The font note is the caller's to change.
void CompactRuns::ForgetKeptWidths() const {
  constexpr quint32 kNoWidth = (1u << kWidthShift) - 1;
  for (quint32& cell : mRuns)
    if (!IsWhole(cell)) cell &= kNoWidth;
  for (Run& run : mWhole) run.width = -1;
  mWidths.clear();
  mWidthSlots.clear();
}

// Rebuilds the starts from this block on, and mEnd. The starts before it must still be right,
// because the walk begins at the end of the run before.
void CompactRuns::MakeStarts(size_t block) {
  mStarts.resize(std::min(block, mStarts.size()));
  size_t k = mStarts.size() << kBlockShift;
  qint64 end = k == 0 ? 0 : EndOfRun(k - 1);
  for (; k < mRuns.size(); ++k) {
    const quint32 cell = mRuns[k];
    const qint64 start = IsWhole(cell) ? Whole(cell).offset : end;
    if ((k & ((size_t{1} << kBlockShift) - 1)) == 0) mStarts.push_back(start);
    end = start + LengthOfCell(cell);
  }
  mEnd = end;
}

void CompactRuns::DropUnusedWhole() {
  // 5000 unused of 9000 are let go, being at least half; 5000 of 12000 wait. So the cost of
  // copying is spread over many removals.
  if (mUnusedWhole < kUnusedWholeKept || mUnusedWhole * 2 < mWhole.size()) return;
  std::vector<Run> kept;
  kept.reserve(mWhole.size() - mUnusedWhole);
  for (quint32& cell : mRuns) {
    if (!IsWhole(cell)) continue;
    // Copied before the cell is overwritten, as Whole still needs the old index.
    kept.push_back(Whole(cell));
    cell = kWhole | static_cast<quint32>(kept.size() - 1);
  }
  mWhole = std::move(kept);
  mUnusedWhole = 0;
}

// --- appending ---------------------------------------------------------------

void CompactRuns::BeginAppend(qint64 offset, qint64 length) {
  if (offset < 0 || offset > INT32_MAX || length < 0 || length > INT32_MAX)
    throw RuntimeException(QStringLiteral("A run lies outside what a long line's runs can hold."));
  if (mWindowLive || !mWindow.empty()) Flush();
  ++mVersion;
}

void CompactRuns::AppendStyled(qint64 offset, qint64 length, int type, quint32 styleIndex) {
  if (styleIndex >= mStyles.size())
    throw RuntimeException(QStringLiteral("A run names a style the line does not hold."));
  BeginAppend(offset, length);
  Push(Run{static_cast<qint32>(offset), static_cast<qint32>(length), styleIndex, static_cast<quint32>(type), -1.0f});
}

void CompactRuns::AppendPlaceholder(qint64 offset, qint64 length, qint64 index) {
  // Checked before anything changes. A placeholder run keeps this index in its style field, and
  // readers look it up in the list they are given.
  if (index < 0 || index > kMostIndexes)
    throw RuntimeException(QStringLiteral("A placeholder run names no placeholder."));
  BeginAppend(offset, length);
  Push(Run{static_cast<qint32>(offset), static_cast<qint32>(length), static_cast<quint32>(index),
           static_cast<quint32>(TextSegment::TypePlaceholder), -1.0f});
}

void CompactRuns::Append(const TextSegment& run, qint64 placeholderIndex, bool width) {
  if (run.Type == TextSegment::TypePlaceholder) {
    AppendPlaceholder(run.Offset(), run.Length(), placeholderIndex);
    return;
  }
  const quint32 index = StyleIndex(StyleOf(run.TextColor, run.BackgroundColor, run.Bold, run.Italic, run.Underline,
                                           run.HasBackgroundColor, run.UsesDefaultColor));
  AppendStyled(run.Offset(), run.Length(), run.Type, index);
  // One font note serves all kept widths, so a width measured in another font is not taken over.
  // The first measured width sets the note.
  if (width && run.Width >= 0) {
    const FontName font = run.LastFont;
    if (!mNoted) {
      mFont = font;
      mSize = run.LastSize;
      mNoted = true;
    }
    if (font == mFont && run.LastSize == mSize) SetWidth(mRuns.size() - 1, run.Width);
  }
}

// --- reading -----------------------------------------------------------------

qint64 CompactRuns::Offset(size_t i) const {
  const quint32 cell = mRuns[i];
  if (IsWhole(cell)) return Whole(cell).offset;
  const size_t block = i >> kBlockShift;
  qint64 offset = mStarts[block];
  // Adds up lengths from the block's start; a whole run on the way sets the offset anew, which is
  // how gaps between runs are kept.
  for (size_t k = block << kBlockShift; k < i; ++k) {
    const quint32 before = mRuns[k];
    if (IsWhole(before)) {
      const Run& run = Whole(before);
      offset = static_cast<qint64>(run.offset) + run.length;
    } else {
      offset += before & kLengthMask;
    }
  }
  return offset;
}

bool CompactRuns::HasBackground(size_t i) const {
  const quint32 cell = mRuns[i];
  if (IsWhole(cell)) {
    const Run& run = Whole(cell);
    // The placeholder test comes first: its style field is no index into mStyles.
    return run.type != TextSegment::TypePlaceholder && (mStyles[run.style].flags & kBackground);
  }
  return (mStyles[KindOf(cell).style].flags & kBackground) != 0;
}

size_t CompactRuns::BackgroundRuns() const {
  size_t count = 0;
  for (size_t i = 0; i < mRuns.size(); ++i) count += HasBackground(i) ? 1 : 0;
  return count;
}

float CompactRuns::WidthOf(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const {
  // A width measured in the window is not in the cells until the flush, so the window is asked
  // first.
  if (mWindowLive && i >= mWindowFrom && i - mWindowFrom < mWindow.size()) return mWindow[i - mWindowFrom]->Width;
  const quint32 cell = mRuns[i];
  if (IsWhole(cell) && Whole(cell).type == TextSegment::TypePlaceholder) return placeholders[Whole(cell).style]->Width;
  return WidthOfCell(cell);
}

size_t CompactRuns::RunEndingAfter(qint64 offset) const {
  if (mRuns.empty()) return 0;
  // From the last block that starts at or before the offset: the runs
  // before it end there at the latest.
  const auto after = std::upper_bound(mStarts.begin(), mStarts.end(), offset);
  // With block starts 0, 100 and 250, offset 120 finds 250 and steps back to block 1.
  const size_t block = after == mStarts.begin() ? 0 : static_cast<size_t>(after - mStarts.begin()) - 1;
  qint64 end = mStarts[block];
  for (size_t k = block << kBlockShift; k < mRuns.size(); ++k) {
    const quint32 cell = mRuns[k];
    end = (IsWhole(cell) ? static_cast<qint64>(Whole(cell).offset) : end) + LengthOfCell(cell);
    // An empty run at the offset is passed over; an offset in a gap gets the first later run that
    // ends after it.
    if (end > offset) return k;
  }
  return mRuns.size();
}

void CompactRuns::Fill(TextSegment& into, size_t i, qint64 offset) const {
  const Run run = Decoded(i, offset);
  const Style& style = mStyles[run.style];
  into.SetOffset(run.offset);
  into.SetLength(run.length);
  into.Type = static_cast<quint8>(run.type);
  into.TextColor = style.text;
  into.BackgroundColor = style.back;
  into.Bold = style.flags & kBold;
  into.Italic = style.flags & kItalic;
  into.Underline = style.flags & kUnderline;
  into.HasBackgroundColor = style.flags & kBackground;
  into.UsesDefaultColor = style.flags & kDefaultColor;
  into.Width = run.width;
  // A run never measured carries no font note, as a new run does.
  into.LastFont = run.width >= 0 ? mFont : FontName();
  into.LastSize = run.width >= 0 ? mSize : qint16(0);
}

// A placeholder is handed out as the shared object itself; any other run is a separate copy, so
// changing it leaves the line as it was.
TextSegmentPtr CompactRuns::Make(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const {
  const quint32 cell = mRuns[i];
  if (IsWhole(cell) && Whole(cell).type == TextSegment::TypePlaceholder) return placeholders[Whole(cell).style];
  if (mWindowLive && i >= mWindowFrom && i - mWindowFrom < mWindow.size()) return mWindow[i - mWindowFrom]->Clone();
  auto run = MakeRun<TextSegment>();
  Fill(*run, i, Offset(i));
  return run;
}

// i must be below the run count. The reference is good until the window moves or is flushed, and
// only the width, with its font and size, is carried back to the cells.
TextSegment& CompactRuns::At(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const {
  if (mWindowLive && i >= mWindowFrom && i - mWindowFrom < mWindow.size()) return *mWindow[i - mWindowFrom];
  // Must come before the resize, as it reads the old window's runs.
  FlushWindow();
  // For i = 1000 the window covers runs 936 to 1447, if the line has that many.
  const size_t from = i > kWindowBack ? i - kWindowBack : 0;
  const size_t to = std::min(mRuns.size(), from + kWindow);
  // The window's runs are filled again in place where no one else holds
  // them (a window goes along a line millions of times).
  mWindow.resize(to - from);
  qint64 offset = Offset(from);
  for (size_t k = from; k < to; ++k) {
    const quint32 cell = mRuns[k];
    if (IsWhole(cell)) offset = Whole(cell).offset;
    TextSegmentPtr& slot = mWindow[k - from];
    if (IsWhole(cell) && Whole(cell).type == TextSegment::TypePlaceholder) {
      slot = placeholders[Whole(cell).style];
    } else {
      // A placeholder left from the old window must not be filled over, nor a run that a caller
      // still holds from Ref.
      if (!slot || slot->Type == TextSegment::TypePlaceholder || !slot->SoleHolder()) slot = MakeRun<TextSegment>();
      Fill(*slot, k, offset);
    }
    offset += LengthOfCell(cell);
  }
  mWindowFrom = from;
  mWindowLive = true;
  return *mWindow[i - from];
}

TextSegmentPtr CompactRuns::Ref(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const {
  At(i, placeholders);
  return mWindow[i - mWindowFrom];
}

void CompactRuns::Flush() const {
  FlushWindow();
  // (The runs made for the window are let go.)
  mWindow.clear();
}

// Writes the window's widths into the cells but leaves its runs in mWindow for At to fill again.
// The cells must still stand at the indexes they had when the window was made.
void CompactRuns::FlushWindow() const {
  if (!mWindowLive) return;
  mWindowLive = false;
  ++mVersion;
  // (The kept runs are the state the window stands for; see the header.)
  auto& self = const_cast<CompactRuns&>(*this);
  // A width measured in another font than the note's: the note follows the
  // newest measuring, and what was kept in the old font is forgotten.
  for (const TextSegmentPtr& w : mWindow) {
    // The first measured run decides the note's font; the loop ends there.
    if (w->Type == TextSegment::TypePlaceholder || w->Width < 0) continue;
    if (!mNoted) {
      self.mFont = w->LastFont;
      self.mSize = w->LastSize;
      self.mNoted = true;
    } else if (w->LastFont != mFont || w->LastSize != mSize) {
      ForgetKeptWidths();
      self.mFont = w->LastFont;
      self.mSize = w->LastSize;
    }
    break;
  }
  for (size_t k = 0; k < mWindow.size(); ++k) {
    const TextSegment& w = *mWindow[k];
    if (w.Type == TextSegment::TypePlaceholder) continue;
    const bool sameFont = w.LastFont == mFont && w.LastSize == mSize;
    // In a window with widths of two fonts, those not in the noted font go back to -1 and count as
    // unmeasured.
    SetWidth(mWindowFrom + k, w.Width >= 0 && sameFont ? w.Width : -1.0f);
  }
  mWindowFrom = 0;
}

void CompactRuns::ForgetWidths() {
  ++mVersion;
  // Dropped, not flushed: a flush would write the old widths back.
  mWindow.clear();
  mWindowLive = false;
  mWindowFrom = 0;
  ForgetKeptWidths();
  mNoted = false;
}

// --- changing ----------------------------------------------------------------

TextSegmentPtr CompactRuns::PopBack(const std::vector<TextPlaceholderPtr>& placeholders) {
  Flush();
  // The line must hold a run, as the unsigned size would wrap at 0.
  const size_t last = mRuns.size() - 1;
  TextSegmentPtr run = Make(last, placeholders);
  // The entry stays in mWhole, only counted, until DropUnusedWhole clears it out.
  if (IsWhole(mRuns[last])) ++mUnusedWhole;
  mRuns.pop_back();
  if ((last & ((size_t{1} << kBlockShift) - 1)) == 0) mStarts.pop_back();
  mEnd = mRuns.empty() ? 0 : EndOfRun(mRuns.size() - 1);
  ++mVersion;
  DropUnusedWhole();
  return run;
}

// Puts the runs of `with` in place of [from, to). Their offsets and placeholder indexes are copied
// unchanged, so they must already be meant for this line.
void CompactRuns::Splice(size_t from, size_t to, const CompactRuns& with) {
  ++mVersion;
  Flush();
  with.Flush();
  // (The first run after those taken out stays where it is.)
  const qint64 next = to < mRuns.size() ? Offset(to) : -1;
  for (size_t k = from; k < to; ++k) mUnusedWhole += IsWhole(mRuns[k]) ? 1 : 0;
  // Encode packs against mEnd, so it is set back to the end of the run before the replaced ones.
  mEnd = from == 0 ? 0 : EndOfRun(from - 1);
  std::vector<quint32> added;
  added.reserve(with.mRuns.size());
  qint64 offset = 0;
  for (size_t k = 0; k < with.mRuns.size(); ++k) {
    Run copy = with.Decoded(k, offset);
    offset = static_cast<qint64>(copy.offset) + copy.length;
    // Style indexes belong to one object, so the style is looked up or added here.
    if (copy.type != TextSegment::TypePlaceholder) copy.style = StyleIndex(with.mStyles[copy.style]);
    // Widths come along only in the same font.
    if (copy.width >= 0 && !(with.mFont == mFont && with.mSize == mSize && mNoted)) copy.width = -1;
    added.push_back(Encode(copy));
  }
  const auto first = mRuns.begin() + static_cast<std::ptrdiff_t>(from);
  const auto last = mRuns.begin() + static_cast<std::ptrdiff_t>(to);
  // Cells are overwritten as far as both sides reach; then the surplus is erased or the rest
  // inserted.
  if (added.size() <= to - from) {
    std::copy(added.begin(), added.end(), first);
    mRuns.erase(first + static_cast<std::ptrdiff_t>(added.size()), last);
  } else {
    std::copy(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(to - from), first);
    mRuns.insert(last, added.begin() + static_cast<std::ptrdiff_t>(to - from), added.end());
  }
  const size_t after = from + added.size();
  // With runs 0 to 5, 5 to 8 and 8 to 12, replacing the middle one by 5 to 6 leaves mEnd at 6.
  // Packed, the last run would be read at 6, so it is kept whole at 8.
  if (next >= 0 && next != mEnd) KeepWhole(after, next);
  // Until here mStarts is out of date from this block on.
  MakeStarts(from >> kBlockShift);
  DropUnusedWhole();
}

// Moves the runs from `from` on by delta characters, and their placeholder indexes by
// placeholderShift.
void CompactRuns::Shift(size_t from, qint64 delta, qint64 placeholderShift) {
  ++mVersion;
  Flush();
  if (from >= mRuns.size()) return;
  // The runs packed after the first one moved follow it.
  if (delta != 0) KeepWhole(from, Offset(from));
  for (size_t i = from; i < mRuns.size(); ++i) {
    // Packed runs need no change. With packed runs at 8 to 12 and from 12 on and a delta of 3, the
    // first is made whole and moved to 11, and the second is then read at 15.
    if (!IsWhole(mRuns[i])) continue;
    Run& run = Whole(mRuns[i]);
    run.offset = static_cast<qint32>(run.offset + delta);
    if (run.type == TextSegment::TypePlaceholder) run.style = static_cast<quint32>(run.style + placeholderShift);
  }
  MakeStarts(from >> kBlockShift);
}

}  // namespace DerizeVizo
