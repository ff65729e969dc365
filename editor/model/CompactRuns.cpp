#include "editor/model/CompactRuns.h"

#include "base/LargeBuffers.h"
#include "editor/model/Exceptions.h"

#include <algorithm>

namespace DerizeVizo {
namespace {

// Runs made real at a time: a screen's width of words and some room back.
constexpr size_t kWindow = 512;
constexpr size_t kWindowBack = 64;
constexpr quint32 kMostIndexes = (1u << 24) - 1;

}  // namespace

quint32 CompactRuns::StyleIndex(const Style& style) {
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

CompactRuns::Style CompactRuns::StyleOf(Color text, Color back, bool bold, bool italic, bool underline,
                                        bool background, bool defaultColor) {
  const quint8 flags = static_cast<quint8>((bold ? kBold : 0) | (italic ? kItalic : 0) | (underline ? kUnderline : 0) |
                                           (background ? kBackground : 0) | (defaultColor ? kDefaultColor : 0));
  return {text, back, flags};
}

void CompactRuns::BeginAppend(qint64 offset, qint64 length) {
  if (offset < 0 || offset > INT32_MAX || length < 0 || length > INT32_MAX)
    throw RuntimeException(QStringLiteral("A run lies outside what a long line's runs can hold."));
  if (mWindowLive || !mWindow.empty()) Flush();
  ++mVersion;
}

void CompactRuns::AppendStyled(qint64 offset, qint64 length, int type, quint32 styleIndex) {
  if (styleIndex >= mStyles.size()) throw RuntimeException(QStringLiteral("A run names a style the line does not hold."));
  BeginAppend(offset, length);
  mRuns.push_back(Run{static_cast<qint32>(offset), static_cast<qint32>(length), styleIndex,
                      static_cast<quint32>(type), -1.0f});
}

void CompactRuns::AppendPlaceholder(qint64 offset, qint64 length, qint64 index) {
  if (index < 0 || index > kMostIndexes)
    throw RuntimeException(QStringLiteral("A placeholder run names no placeholder."));
  BeginAppend(offset, length);
  mRuns.push_back(Run{static_cast<qint32>(offset), static_cast<qint32>(length), static_cast<quint32>(index),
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
  if (width && run.Width >= 0) {
    const FontName font = run.LastFont;
    if (!mNoted) {
      mFont = font;
      mSize = run.LastSize;
      mNoted = true;
    }
    if (font == mFont && run.LastSize == mSize) mRuns.back().width = run.Width;
  }
}

void CompactRuns::FaultInAhead(size_t count) {
  const size_t to = std::min(count, mRuns.capacity());
  if (to <= mRuns.size()) return;
  LargeBuffers::FaultInAhead(mRuns.data() + mRuns.size(), (to - mRuns.size()) * sizeof(Run));
}

bool CompactRuns::HasBackground(size_t i) const {
  const Run& run = mRuns[i];
  return run.type != TextSegment::TypePlaceholder && (mStyles[run.style].flags & kBackground);
}

size_t CompactRuns::BackgroundRuns() const {
  size_t count = 0;
  for (size_t i = 0; i < mRuns.size(); ++i) count += HasBackground(i) ? 1 : 0;
  return count;
}

float CompactRuns::WidthOf(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const {
  if (mWindowLive && i >= mWindowFrom && i - mWindowFrom < mWindow.size()) return mWindow[i - mWindowFrom]->Width;
  const Run& run = mRuns[i];
  if (run.type == TextSegment::TypePlaceholder) return placeholders[run.style]->Width;
  return run.width;
}

size_t CompactRuns::RunEndingAfter(qint64 offset) const {
  const auto endsBefore = [offset](const Run& run) {
    return static_cast<qint64>(run.offset) + run.length <= offset;
  };
  return static_cast<size_t>(std::partition_point(mRuns.begin(), mRuns.end(), endsBefore) - mRuns.begin());
}

void CompactRuns::Fill(TextSegment& into, size_t i) const {
  const Run& run = mRuns[i];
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

TextSegmentPtr CompactRuns::Make(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const {
  if (mRuns[i].type == TextSegment::TypePlaceholder) return placeholders[mRuns[i].style];
  if (mWindowLive && i >= mWindowFrom && i - mWindowFrom < mWindow.size()) return mWindow[i - mWindowFrom]->Clone();
  auto run = MakeRun<TextSegment>();
  Fill(*run, i);
  return run;
}

TextSegment& CompactRuns::At(size_t i, const std::vector<TextPlaceholderPtr>& placeholders) const {
  if (mWindowLive && i >= mWindowFrom && i - mWindowFrom < mWindow.size()) return *mWindow[i - mWindowFrom];
  FlushWindow();
  const size_t from = i > kWindowBack ? i - kWindowBack : 0;
  const size_t to = std::min(mRuns.size(), from + kWindow);
  // The window's runs are filled again in place where no one else holds
  // them (a window goes along a line millions of times).
  mWindow.resize(to - from);
  for (size_t k = from; k < to; ++k) {
    const Run& run = mRuns[k];
    TextSegmentPtr& slot = mWindow[k - from];
    if (run.type == TextSegment::TypePlaceholder) {
      slot = placeholders[run.style];
      continue;
    }
    if (!slot || slot->Type == TextSegment::TypePlaceholder || !slot->SoleHolder()) slot = MakeRun<TextSegment>();
    Fill(*slot, k);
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

void CompactRuns::FlushWindow() const {
  if (!mWindowLive) return;
  mWindowLive = false;
  ++mVersion;
  // (The kept runs are the state the window stands for; see the header.)
  auto& self = const_cast<CompactRuns&>(*this);
  // A width measured in another font than the note's: the note follows the
  // newest measuring, and what was kept in the old font is forgotten.
  for (const TextSegmentPtr& w : mWindow) {
    if (w->Type == TextSegment::TypePlaceholder || w->Width < 0) continue;
    if (!mNoted) {
      self.mFont = w->LastFont;
      self.mSize = w->LastSize;
      self.mNoted = true;
    } else if (w->LastFont != mFont || w->LastSize != mSize) {
      for (Run& run : self.mRuns) run.width = -1;
      self.mFont = w->LastFont;
      self.mSize = w->LastSize;
    }
    break;
  }
  for (size_t k = 0; k < mWindow.size(); ++k) {
    const TextSegment& w = *mWindow[k];
    if (w.Type == TextSegment::TypePlaceholder) continue;
    Run& run = self.mRuns[mWindowFrom + k];
    const bool sameFont = w.LastFont == mFont && w.LastSize == mSize;
    run.width = w.Width >= 0 && sameFont ? w.Width : -1.0f;
  }
  mWindowFrom = 0;
}

void CompactRuns::ForgetWidths() {
  ++mVersion;
  mWindow.clear();
  mWindowLive = false;
  mWindowFrom = 0;
  for (Run& run : mRuns) run.width = -1;
  mNoted = false;
}

TextSegmentPtr CompactRuns::PopBack(const std::vector<TextPlaceholderPtr>& placeholders) {
  Flush();
  TextSegmentPtr last = Make(mRuns.size() - 1, placeholders);
  mRuns.pop_back();
  ++mVersion;
  return last;
}

void CompactRuns::Splice(size_t from, size_t to, const CompactRuns& with) {
  ++mVersion;
  Flush();
  with.Flush();
  std::vector<Run> added;
  added.reserve(with.mRuns.size());
  for (const Run& run : with.mRuns) {
    Run copy = run;
    if (run.type != TextSegment::TypePlaceholder) copy.style = StyleIndex(with.mStyles[run.style]);
    // Widths come along only in the same font.
    if (copy.width >= 0 && !(with.mFont == mFont && with.mSize == mSize && mNoted)) copy.width = -1;
    added.push_back(copy);
  }
  const auto first = mRuns.begin() + static_cast<std::ptrdiff_t>(from);
  const auto last = mRuns.begin() + static_cast<std::ptrdiff_t>(to);
  if (added.size() <= to - from) {
    std::copy(added.begin(), added.end(), first);
    mRuns.erase(first + static_cast<std::ptrdiff_t>(added.size()), last);
  } else {
    std::copy(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(to - from), first);
    mRuns.insert(last, added.begin() + static_cast<std::ptrdiff_t>(to - from), added.end());
  }
}

void CompactRuns::Shift(size_t from, qint64 delta, qint64 placeholderShift) {
  ++mVersion;
  Flush();
  for (size_t i = from; i < mRuns.size(); ++i) {
    Run& run = mRuns[i];
    run.offset = static_cast<qint32>(run.offset + delta);
    if (run.type == TextSegment::TypePlaceholder) run.style = static_cast<quint32>(run.style + placeholderShift);
  }
}

}  // namespace DerizeVizo
