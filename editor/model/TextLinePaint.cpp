// Measuring and drawing a text line: widths (cached per word), the word
// under a position, word backgrounds as coloured ranges, screen painting and
// printing with row breaks.

#include "editor/model/Appearance.h"
#include "editor/model/BidiRow.h"
#include "editor/model/CharSelection.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/KeptLevels.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>

namespace DerizeVizo {
namespace {

const QString kPilcrow = QStringLiteral("\u00B6");
const QString kMiddleDot = QStringLiteral("\u00B7");
const QString kTabArrow = QStringLiteral("\u279D");
const QChar kNulPicture(0x2400);

bool SameFont(const TextSegment& s, Graphics& g) { return s.LastFont == g.FontKey() && s.LastSize == g.FontSize(); }

void NoteFont(TextSegment& s, Graphics& g) {
  s.LastFont = g.FontKey();
  s.LastSize = TextSegment::SizeNote(g.FontSize());
}

QString PlaceholderText(const GapBuffer& buffer, qint64 lineOffset, const TextPlaceholder& p) {
  return QStringLiteral("  ") + buffer.GetText(lineOffset + p.TextRange.Offset(), p.TextRange.Length()) +
         QStringLiteral("  ");
}

// Lines with fewer words are painted word by word from their start.
constexpr size_t kResumeFrom = 256;

}  // namespace

TextLine::WidthCache* TextLine::KeptWidths(const Graphics& g, bool showInvisible) const {
  WidthCache* cache = mExtra ? mExtra->widths.get() : nullptr;
  if (cache && (cache->font != g.FontKey() || cache->size != g.FontSize() || cache->showInvisible != showInvisible))
    return nullptr;
  return cache;
}

TextLine::WidthCache* TextLine::NewWidths(const Graphics& g, bool showInvisible) {
  auto fresh = std::make_unique<WidthCache>();
  fresh->font = g.FontKey();
  fresh->size = g.FontSize();
  fresh->showInvisible = showInvisible;
  WidthCache* cache = fresh.get();
  Extras().widths = std::move(fresh);
  return cache;
}

double TextLine::PaintedWidth(const Graphics& g) const {
  if (!mExtra || mExtra->widthFont != g.FontKey() || mExtra->widthSize != g.FontSize()) return 0;
  return std::max(mExtra->width, 0.0);
}

float TextLine::TextWidth(const GapBuffer& buffer, Graphics& g, bool showInvisible, qint64 length) {
  return static_cast<float>(ExactTextWidth(buffer, g, showInvisible, length));
}

double TextLine::ExactTextWidth(const GapBuffer& buffer, Graphics& g, bool showInvisible, qint64 length) {
  if (length == 0) return 0;
  if (length < 0) {
    length = Length();
    if (mExtra && (mExtra->widthFont != g.FontKey() || mExtra->widthSize != g.FontSize())) mExtra->width = 0;
    if (TotalWidth() > 0) return TotalWidth();
  }
  Extra& extra = Extras();
  extra.widthFont = g.FontKey();
  extra.widthSize = static_cast<int>(g.FontSize());
  // A long line is not split into plain words just to be measured whole:
  // highlighting makes its words soon, and painting measures those.
  if (!HasWords() && !EnsureWords(buffer) && length == Length() && Length() >= kLongLine) {
    // Asked for again and again until then (the longest line, the caret at
    // the end of a pasted line, its paint): measured once.
    WidthCache* cache = KeptWidths(g, showInvisible);
    if (!cache) cache = NewWidths(g, showInvisible);
    if (cache->plainLength != Length()) {
      cache->plainWidth = PlainWidth(buffer, g, showInvisible);
      cache->plainLength = Length();
    }
    return cache->plainWidth;
  }
  if (!HasWords() && !EnsureWords(buffer)) ParseLine(buffer, kBlack);
  if (!HasWords()) return g.TextWidth(buffer.GetText(Offset(), Length()));
  const size_t words = WordCount();

  // What measuring adds for word w, counting `count` of its characters; its
  // style is set on g when it is measured. (Only a text word is ever counted
  // in part: a count that ends inside another word counts it whole.)
  // What measuring adds for a word of `type` at `offset` (relative to the
  // line) of `length` characters, counting `count` of them, in the style set on g.
  auto measureWord = [&](int type, qint64 offset, qint64 length, qint64 count) -> float {
    switch (type) {
      case TypeSpace:
        return static_cast<float>(g.TextWidth(QStringLiteral(" ")));
      case TypeTab:
        return static_cast<float>(g.TextWidth(TABCHAR()));
      case TypeLineEnd:
        return static_cast<float>(g.TextWidth(showInvisible ? QStringLiteral(" ") : QString()));
      default: {
        // The word's characters, measured where the store holds them, as
        // they are drawn: a word counted in part reaches as far as its
        // first characters do in the whole word, which may adjust them.
        const GapBuffer::Spans spans = buffer.GetSpans(Offset() + offset, length);
        if (length >= kLongWord) {
          GlyphWidths::Restarts& restarts = mExtra->widths->RestartsOf(offset);
          return static_cast<float>(count < length ? g.PrefixWidth(spans, count, true, restarts)
                                                   : g.TextWidth(spans, true, restarts));
        }
        return static_cast<float>(count < length ? g.PrefixWidth(spans, count, true) : g.TextWidth(spans, true));
      }
    }
  };
  auto add = [&](const TextSegment& w, qint64 count, bool& measured) -> float {
    measured = w.Width < 0 || count < w.Length();
    if (!measured) return static_cast<float>(w.Width);
    g.SetBold(w.Bold);
    g.SetItalic(w.Italic);
    g.SetUnderline(w.Underline);
    if (w.Type == TypePlaceholder)
      return static_cast<float>(g.TextWidth(PlaceholderText(buffer, Offset(), static_cast<const TextPlaceholder&>(w))));
    return measureWord(w.Type, w.Offset(), w.Length(), count);
  };
  auto flagsOf = [](bool bold, bool italic, bool underline) {
    return static_cast<qint8>((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0));
  };

  // The words before the one where the count ends are counted whole; what
  // that gives is kept (see WidthCache) and reused while nothing changed.
  WidthCache* cache = KeptWidths(g, showInvisible);
  if (!cache) cache = NewWidths(g, showInvisible);
  // The word where the count ends: the first whose end reaches it, else the last.
  size_t stop;
  if (mExtra && mExtra->compact) {
    stop = mExtra->compact->RunEndingAfter(length - 1);
  } else {
    const std::vector<TextSegmentPtr>& list = mWords.View();
    const auto endsBefore = [&](const TextSegmentPtr& w) { return w->Offset() + w->Length() < length; };
    stop = static_cast<size_t>(std::partition_point(list.begin(), list.end(), endsBefore) - list.begin());
  }
  if (stop == words) stop = words - 1;
  std::vector<WidthCache::Entry>& entries = cache->entries;
  CompactRuns* compact = mExtra ? mExtra->compact.get() : nullptr;
  // (Room for all that are missing at once, a caret at the end of a line of
  // millions of words counting them all, but never less than a list's own
  // growth, as a caret moved word by word adds them a few at a time.)
  if (entries.capacity() < stop) entries.reserve(std::max(stop, entries.capacity() * 2));
  while (entries.size() < stop) {
    if (compact) {
      // A long line's words are gone along in its kept runs, up to a
      // placeholder: a caret at the end of a line of millions of words
      // otherwise makes each a real word only to read its width.
      qint8 measuredFlags = -1;
      const auto measure = [&](qint64 offset, qint64 length, int type, bool bold, bool italic, bool underline) {
        g.SetBold(bold);
        g.SetItalic(italic);
        g.SetUnderline(underline);
        measuredFlags = flagsOf(bold, italic, underline);
        return measureWord(type, offset, length, length);
      };
      const auto seen = [&](size_t i, float width, float, bool inFont, int) {
        // (A paint that started past this word would not measure it again.)
        if (!inFont && cache->paint && i < cache->paint->index) cache->paint.reset();
        const WidthCache::Entry* previous = entries.empty() ? nullptr : &entries.back();
        const double before = previous ? previous->before + previous->own : 0.0;
        const qint8 flags = !inFont ? measuredFlags : previous ? previous->lastFlags : qint8(-1);
        entries.push_back({before, width, flags});
      };
      const size_t from = entries.size();
      // (Measuring keeps no width in the runs: only painting does.)
      if (compact->MeasureAlong(from, stop, g.FontKey(), TextSegment::SizeNote(g.FontSize()), false, measure, seen,
                                false) > from)
        continue;
    }
    TextSegment& w = WordAt(entries.size());
    if (!SameFont(w, g)) {
      w.Width = -1;
      // (A paint that started past this word would not measure it again.)
      if (cache->paint && entries.size() < cache->paint->index) cache->paint.reset();
    }
    bool measured = false;
    const float own = add(w, w.Length(), measured);
    NoteFont(w, g);
    const WidthCache::Entry* previous = entries.empty() ? nullptr : &entries.back();
    const double before = previous ? previous->before + previous->own : 0.0;
    const qint8 flags = measured ? flagsOf(w.Bold, w.Italic, w.Underline) : previous ? previous->lastFlags : qint8(-1);
    entries.push_back({before, own, flags});
  }
  double total = 0;
  if (stop > 0) {
    const WidthCache::Entry& last = entries[stop - 1];
    total = last.before + last.own;
    // The style the last measured word left on g.
    if (last.lastFlags >= 0) {
      g.SetBold(last.lastFlags & 1);
      g.SetItalic(last.lastFlags & 2);
      g.SetUnderline(last.lastFlags & 4);
    }
  }
  TextSegment& w = WordAt(stop);
  qint64 count = w.Length();
  if ((w.Type == TypeText || w.Type > TypePlaceholder) && length < w.Offset() + w.Length()) count = length - w.Offset();
  if (!SameFont(w, g)) {
    w.Width = -1;
    if (cache->paint && stop < cache->paint->index) cache->paint.reset();
  }
  bool measured = false;
  total += add(w, count, measured);
  NoteFont(w, g);
  return total;
}

namespace {

// The first tab in [at, end), or end: a narrow store is searched with
// memchr, many bytes at a time, as a long line holds millions of them.
template <class Char>
const Char* FindTab(const Char* at, const Char* end) {
  if constexpr (sizeof(Char) == 1) {
    // An empty piece may have no storage at all, and memchr takes no null.
    if (at == end) return end;
    const void* tab = std::memchr(at, '\t', static_cast<size_t>(end - at));
    return tab ? static_cast<const Char*>(tab) : end;
  } else {
    return std::find(at, end, Char('\t'));
  }
}

// Where the last space in [lo, hi) of the pieces ends (the index after
// it), or -1. A narrow piece is searched with memrchr: a line without spaces
// (an encoding's output) has every stretch searched the whole way back.
template <class Pieces>
qint64 AfterLastSpace(const Pieces& pieces, qint64 lo, qint64 hi) {
  const qint64 split = static_cast<qint64>(pieces.first.size());
  const auto search = [](const auto& piece, qint64 base, qint64 from, qint64 to) -> qint64 {
    if (from >= to) return -1;
    const auto* begin = piece.data() + (from - base);
    const auto* end = piece.data() + (to - base);
    if constexpr (sizeof(*begin) == 1) {
      const void* hit = memrchr(begin, ' ', static_cast<size_t>(end - begin));
      return hit ? base + (static_cast<decltype(begin)>(hit) - piece.data()) + 1 : -1;
    } else {
      for (const auto* at = end; at != begin; --at)
        if (at[-1] == U' ') return base + (at - piece.data());
      return -1;
    }
  };
  const qint64 late = search(pieces.second, split, std::max(lo, split), hi);
  return late >= 0 ? late : search(pieces.first, 0, lo, std::min(hi, split));
}

}  // namespace

double TextLine::PlainWidth(const GapBuffer& buffer, Graphics& g, bool showInvisible) const {
  g.SetBold(false);
  g.SetItalic(false);
  g.SetUnderline(false);
  const qint64 content = Length() - DelimiterLength;
  // Stretches of some thousand characters, ended after a space where one is
  // near: no string the size of the line is made or shaped. A tab is as wide
  // as its spaces wherever it stands, as a tab word is. The characters are
  // scanned where the store holds them, a piece at a time.
  constexpr qint64 kStretch = 4096;
  // A text known to be printable ASCII (an encoding's output) has no tab and
  // each stretch is its count of advances, as measuring it would find: the
  // megabytes are not read to learn that again. The stretches are cut and
  // added up as ever, so the total is the very same number.
  const double advance = g.AsciiAdvance();
  const bool known = buffer.PrintableAscii() && advance >= 0;
  double total = 0;
  qint64 from = 0;
  const auto measure = [&](qint64 end) {
    if (end <= from) return;
    total +=
        known ? advance * static_cast<double>(end - from) : g.TextWidth(buffer.GetSpans(Offset() + from, end - from));
    from = end;
  };
  buffer.GetSpans(Offset(), content).VisitCells([&](const auto& spans) {
    // Cuts the stretches that start before `limit` (a tab or the end of a
    // piece): each is ended after a space in its last 256 characters, if any.
    const auto cutBefore = [&](qint64 limit) {
      for (qint64 i = from + kStretch; i < limit; i = from + kStretch) {
        const qint64 space = AfterLastSpace(spans, i - 256, i);
        measure(space >= 0 ? space : i);
      }
    };
    qint64 base = 0;
    for (const auto& piece : {spans.first, spans.second}) {
      const auto* begin = piece.data();
      const auto* end = begin + piece.size();
      for (const auto* at = begin;; ++at) {
        at = known ? end : FindTab(at, end);
        const qint64 i = base + (at - begin);
        cutBefore(i);
        if (at == end) break;
        measure(i);
        total += g.TextWidth(TABCHAR());
        from = i + 1;
      }
      base += static_cast<qint64>(piece.size());
    }
  });
  measure(content);
  if (DelimiterLength > 0 && showInvisible) total += g.TextWidth(QStringLiteral(" "));
  return total;
}

QString TextLine::CharToDisplayAt(const GapBuffer& buffer, qint64 column, bool showInvisible) const {
  const QString c = buffer.GetCharAt(Offset() + column);
  if (c == QLatin1String(" ")) return c;
  if (c == QLatin1String("\t")) return TABCHAR();
  if (c == QLatin1String("\n") || c == QLatin1String("\r")) return showInvisible ? kPilcrow : QString();
  return c;
}

TextSegmentPtr TextLine::LocalSegmentForXPos(qint64 x) const {
  const size_t count = WordCount();
  if (count == 0) return nullptr;
  float start = 0;
  const float fx = static_cast<float>(x);
  for (size_t i = 0; i < count; ++i) {
    const float width = WordWidth(i);
    if (start <= fx && fx <= start + width) return WordRef(i);
    start += width;
  }
  return WordRef(count - 1);
}

void TextLine::AppendHighlightedWords(std::vector<std::shared_ptr<CharSelection>>& selections, qint64 lineIndex) const {
  // A long line knows whether any of its runs has a background.
  if (mExtra && mExtra->tokens && mExtra->tokens->lastRun && mExtra->tokens->backgroundRuns == 0 &&
      WordCount() == mExtra->tokens->runCount)
    return;
  const CompactRuns* compact = mExtra ? mExtra->compact.get() : nullptr;
  for (size_t i = 0, n = WordCount(); i < n; ++i) {
    if (compact && !compact->HasBackground(i)) continue;
    const TextSegment& w = WordAt(i);
    if (!w.HasBackgroundColor) continue;
    selections.push_back(
        std::make_shared<CharSelection>(Offset() + w.Offset(), w.Length(), lineIndex, lineIndex, w.BackgroundColor));
  }
}

qint64 TextLine::PlainLeftOfView(const GapBuffer& buffer, Graphics& g, double& x) const {
  // Stretches as the whole-line measure cuts them, each measured at once;
  // one holding a tab ends the passing (the characters are then gone
  // through one at a time, as from the line's start).
  constexpr qint64 kStretch = 4096;
  const qint64 content = Length() - DelimiterLength;
  const auto holdsTab = [](const auto& spans) {
    bool tab = false;
    for (const auto& piece : {spans.first, spans.second})
      tab = tab || FindTab(piece.data(), piece.data() + piece.size()) != piece.data() + piece.size();
    return tab;
  };
  // Nearer its end (where a paste leaves the caret), with the whole width
  // measured already, the stretches are passed from the end back.
  const WidthCache* kept = KeptWidths(g, false);
  if (kept && kept->plainLength == Length() && !Italic && x + kept->plainWidth < -x) {
    double right = x + kept->plainWidth;
    bool tab = false;
    for (qint64 to = content; to > kStretch && !tab;) {
      qint64 from = to - kStretch;
      buffer.GetSpans(Offset() + from, kStretch).VisitCells([&](const auto& spans) {
        tab = holdsTab(spans);
        const qint64 space = AfterLastSpace(spans, 0, 256);
        if (space > 0) from += space;
      });
      if (tab) break;
      right -= g.TextWidth(buffer.GetSpans(Offset() + from, to - from), true);
      if (right < 0) {
        x = right;
        return from;
      }
      to = from;
    }
    if (!tab) return 0;
  }
  qint64 from = 0;
  while (from + kStretch < content) {
    qint64 end = from + kStretch;
    bool tab = false;
    buffer.GetSpans(Offset() + from, kStretch).VisitCells([&](const auto& spans) {
      tab = holdsTab(spans);
      const qint64 space = AfterLastSpace(spans, kStretch - 256, kStretch);
      if (space > 0) end = from + space;
    });
    if (tab) break;
    const double width = g.TextWidth(buffer.GetSpans(Offset() + from, end - from), true);
    if (x + width >= 0) break;
    x += width;
    from = end;
  }
  return from;
}

void TextLine::PaintPlain(const GapBuffer& buffer, Graphics& g, double x, double y, Color textColor) {
  const qint64 n = Length();
  // (Read a character at a time: the loop ends where the view does.)
  const GapBuffer::Spans spans = buffer.GetSpans(Offset(), n);
  const auto at = [&](qint64 i) { return spans[i]; };
  g.SetBold(false);
  g.SetItalic(Italic);
  g.SetUnderline(false);
  g.SetDrawingColor(g.TextInk(textColor));
  const bool rowShows = y >= 0 && (y <= g.Height() || y <= g.Height() + g.TextHeight());
  // A text word is measured and drawn in pieces of at most kPiece
  // characters, as far as the view reaches.
  constexpr qint64 kPiece = 4096;
  const auto text = [&](qint64 from, qint64 to) {
    for (qint64 p = from; p < to && x < g.Width();) {
      const qint64 q = std::min(to, p + kPiece);
      const GapBuffer::Spans part = buffer.GetSpans(Offset() + p, q - p);
      // (One that starts in view is measured only as far as the view
      // reaches: nothing past it is drawn.)
      const double width = x >= 0 ? g.WidthWithin(part, g.Width() - x, true) : g.TextWidth(part, true);
      if (rowShows && x + width >= 0) g.DrawVisibleText(part, x, y, true);
      x += width;
      p = q;
    }
  };
  qint64 from = x < 0 ? PlainLeftOfView(buffer, g, x) : 0;
  for (qint64 i = from; i < n && x < g.Width(); ++i) {
    const char32_t c = at(i);
    if (c != U' ' && c != U'\t' && c != U'\n' && c != U'\r') {
      if (i + 1 - from >= kPiece) {
        text(from, i + 1);
        from = i + 1;
      }
      continue;
    }
    text(from, i);
    // Blanks are not drawn; a line end takes no room while they are not shown.
    if (c == U' ')
      x += g.TextWidth(QStringLiteral(" "));
    else if (c == U'\t')
      x += g.TextWidth(TABCHAR());
    from = i + 1;
  }
  text(from, n);
}

// One screen paint of a line that has words. The pen moves word by word
// from the line's start (or from where the last paint in this font found
// the first word not wholly left of the view); words right of the view only
// move it, at the cost of a sum where one is kept; every drawn or measured
// word keeps its width, and what changed tells the width cache what still
// holds.
class TextLine::PaintPass {
 public:
  // With draw false the words are gone through and measured as ever, but
  // none is drawn (the line draws them in another order).
  PaintPass(TextLine& line, const GapBuffer& buffer, Graphics& g, double x, double y, const PaintOptions& options,
            bool draw = true)
      : mLine(line),
        mBuffer(buffer),
        mG(g),
        mOptions(options),
        mDraw(draw),
        mX(x),
        mY(y),
        mXStart(x),
        mLineWidth(line.Extras().width),
        mCache(line.KeptWidths(g, options.showInvisible)),
        mCompact(line.mExtra ? line.mExtra->compact.get() : nullptr),
        mCount(line.WordCount()),
        // Every word is measured again when blanks are shown or hidden since
        // the last paint, and in a font size a width's note cannot tell apart.
        mRemeasure(line.ShowInvisible != options.showInvisible ||
                   TextSegment::SizeNote(g.FontSize()) != static_cast<double>(g.FontSize())),
        mTailKept(mCache && line.ShowInvisible == options.showInvisible && mCache->tailFrom < mCount) {
    // (What the words add up is the line's width.)
    mLineWidth = 0;
  }

  // Where the walk starts. A long line painted from the same place as last
  // time starts at the first word that was not wholly left of the view: each
  // word before it only moved the pen by its width (measured in this font,
  // not visible) and set colours and styles that the next word sets again.
  size_t Resume() {
    if (mCache && mCache->paint && mLine.ShowInvisible == mOptions.showInvisible && mCache->paint->xStart == mXStart &&
        mCache->paint->drawLeadingBlanks == mOptions.drawLeadingBlanks && mCache->paint->index < mCount) {
      mX = mCache->paint->x;
      mLineWidth = mCache->paint->width;
      mSeen = mCache->paint->seen;
      return mCache->paint->index;
    }
    return 0;
  }

  size_t Count() const { return mCount; }

  // Past the view's right edge with text seen, no word but the last shows.
  bool RightOfView(size_t wordIndex) const { return mX >= mG.Width() && mSeen && wordIndex + 1 < mCount; }

  // Moves the pen over words right of the view from wordIndex on, at once
  // where the last paint's sum of the rest still holds, else along the kept
  // runs of a long line. True when words were passed and the walk goes on
  // after wordIndex (moved to the last one passed); false when wordIndex
  // (perhaps moved to the last word) is to be drawn.
  bool PassRightOfView(size_t& wordIndex) {
    if (mTailKept && wordIndex == mCache->tailFrom) {
      mX += mCache->tailWidth;
      mLineWidth += mCache->tailWidth;
      if (mTailFrom == SIZE_MAX) mTailFrom = wordIndex;
      mTailWidth += mCache->tailWidth;
      wordIndex = mCount - 1;
      return false;
    }
    if (mTailFrom == SIZE_MAX) mTailFrom = wordIndex;
    // A long line's words from here on are gone along in its kept runs, up
    // to the last word (painted as ever) or a placeholder: millions of them
    // were otherwise each made a real word only to be measured.
    if (!mCompact || !mResume) return false;
    const auto measure = [&](qint64 offset, qint64 length, int type, bool bold, bool italic, bool underline) {
      return MeasureRun(offset, length, type, bold, italic, underline);
    };
    const auto seenRun = [&](size_t i, float width, float before, bool inFont, int) {
      mX += width;
      mLineWidth += width;
      mTailWidth += width;
      if (width != before || !inFont) NoteChange(i, width, before);
    };
    // (Up to where the last paint's sum of the rest begins, if it still holds.)
    const size_t stop = mTailKept && mCache->tailFrom > wordIndex ? mCache->tailFrom : mCount - 1;
    const size_t reached = mCompact->MeasureAlong(wordIndex, stop, mG.FontKey(), TextSegment::SizeNote(mG.FontSize()),
                                                  mRemeasure, measure, seenRun);
    if (reached <= wordIndex) return false;
    wordIndex = reached - 1;
    return true;
  }

  // Moves the pen over words wholly left of the view from wordIndex on,
  // along the kept runs of a long line, up to the first word that reaches
  // into the view, a placeholder or the last word (each drawn as ever): a
  // line shown far along (the caret at the end of a pasted megabyte) has
  // millions of words before it that only move the pen. True when words
  // were passed (wordIndex moved to the last one passed).
  bool PassLeftOfView(size_t& wordIndex) {
    // (Leading blanks that are not drawn do not move the pen: word by word.)
    if (!mCompact || mResume || mX >= 0 || wordIndex + 1 >= mCount || (!mOptions.drawLeadingBlanks && !mSeen))
      return false;
    const auto measure = [&](qint64 offset, qint64 length, int type, bool bold, bool italic, bool underline) {
      return MeasureRun(offset, length, type, bold, italic, underline);
    };
    const auto seenRun = [&](size_t i, float width, float before, bool inFont, int type) {
      if (width != before || !inFont) NoteChange(i, width, before);
      if (mX + width >= 0) return false;
      mX += width;
      mLineWidth += width;
      if (type == TypeText || type > TypePlaceholder) mSeen = true;
      return true;
    };
    const size_t reached = mCompact->MeasureAlong(wordIndex, mCount - 1, mG.FontKey(),
                                                  TextSegment::SizeNote(mG.FontSize()), mRemeasure, measure, seenRun);
    if (reached <= wordIndex) return false;
    wordIndex = reached - 1;
    return true;
  }

  // Measures word wordIndex where it has no width in this font, draws it
  // where it shows, and moves the pen past it.
  void DrawWord(size_t wordIndex) {
    Graphics& g = mG;
    const bool showInvisible = mOptions.showInvisible;
    TextSegment& w = mLine.WordAt(wordIndex);
    const double xBefore = mX, widthBefore0 = mLineWidth;
    const bool seenBefore = mSeen;
    if (wordIndex + 1 == mCount)
      mLastStart =
          WidthCache::PaintResume{mXStart, mOptions.drawLeadingBlanks, wordIndex, xBefore, widthBefore0, seenBefore};
    g.SetDrawingColor(mOptions.invisibleColor);
    const qint64 abs = mLine.Offset() + w.Offset();
    if (w.Type == TypeSpace || w.Type == TypeTab || w.Type == TypeLineEnd) {
      if (!mOptions.drawLeadingBlanks && !mSeen) return;
    } else {
      mSeen = true;
      // Plain words follow the current text colour (themes change it).
      g.SetDrawingColor(w.Type == TypePlaceholder ? w.TextColor
                                                  : g.TextInk(w.UsesDefaultColor ? mOptions.textColor : w.TextColor));
    }
    // The word's text is read from the buffer only to measure or draw it: a
    // long line with cached widths is gone through without copying it.
    auto text = [&]() -> QString {
      switch (w.Type) {
        case TypeSpace:
          return QStringLiteral(" ");
        case TypeTab:
          return mLine.TABCHAR();
        case TypeLineEnd:
          return showInvisible ? kPilcrow : QString();
        case TypePlaceholder:
          return PlaceholderText(mBuffer, mLine.Offset(), static_cast<const TextPlaceholder&>(w));
        default: {
          QString t = mBuffer.GetText(abs, w.Length());
          t.replace(QChar(1), kNulPicture);
          return t;
        }
      }
    };
    g.SetBold(w.Bold);
    g.SetUnderline(w.Underline);
    g.SetItalic(w.Italic || mLine.Italic);
    const double widthBefore = w.Width;
    const FontName fontBefore = w.LastFont;
    const int sizeBefore = w.LastSize;
    if (!SameFont(w, g) || mLine.ShowInvisible != showInvisible) w.Width = -1;
    if (w.Width < 0) {
      if (w.Type == TypeText || w.Type > TypePlaceholder) {
        // Measured where the store holds the characters: a long line's words
        // are not copied one by one just to be measured.
        const GapBuffer::Spans spans = mBuffer.GetSpans(abs, w.Length());
        w.Width = mCache && w.Length() >= kLongWord ? g.TextWidth(spans, true, mCache->RestartsOf(w.Offset()))
                                                    : g.TextWidth(spans, true);
      } else {
        w.Width = g.TextWidth(text());
      }
    }
    double& x = mX;
    const double y = mY;
    if (!mResume && x + w.Width >= 0)
      mResume =
          WidthCache::PaintResume{mXStart, mOptions.drawLeadingBlanks, wordIndex, xBefore, widthBefore0, seenBefore};
    // (The row's height is asked for only where the row's place depends on it.)
    const bool visible = mDraw && (w.Type == TypeText || w.Type == TypePlaceholder || showInvisible) &&
                         x + w.Width >= 0 && x < g.Width() && y >= 0 &&
                         (y <= g.Height() || y <= g.Height() + g.TextHeight());
    if (visible) {
      const double height = g.TextHeight();
      if (w.Type == TypePlaceholder) {
        const auto& p = static_cast<const TextPlaceholder&>(w);
        Color c = g.DrawingColor();
        qint64 shade = 0;
        if (mOptions.selectionStart <= abs && abs + w.Length() <= mOptions.selectionStart + mOptions.selectionLength) {
          c = InvertColor(c);
          shade = 50;
        }
        const double ascent = g.FontAscent();
        g.SetDrawingColor(DarkerColor(p.PlaceholderBackgroundColor, shade, true));
        g.FillRoundRectangle(x, y - ascent, w.Width, height + 1, height, height);
        g.SetDrawingColor(DarkerColor(DarkerColor(p.PlaceholderBackgroundColor, 30, true), shade, true));
        g.DrawRoundRectangle(x, y - ascent, w.Width, height + 1, height, height);
        g.SetDrawingColor(c);
      }
      if (w.Type == TypeText || w.Type > TypePlaceholder) {
        // Only the characters that can show are read and drawn: a very
        // long word is not copied whole to be drawn in part.
        g.DrawVisibleText(mBuffer.GetSpans(abs, w.Length()), x, y, true);
      } else {
        g.DrawText(w.Type == TypeTab ? kTabArrow : w.Type == TypeSpace ? kMiddleDot : text(), x, y);
      }
    }
    x += w.Width;
    mLineWidth += w.Width;
    if (mTailFrom != SIZE_MAX && wordIndex + 1 < mCount) mTailWidth += w.Width;
    NoteFont(w, g);
    if (w.Width != widthBefore || w.LastFont != fontBefore || w.LastSize != sizeBefore)
      NoteChange(wordIndex, w.Width, widthBefore);
  }

  // Tells the width cache which of its entries the paint's measuring left
  // standing, and keeps where the next paint from here resumes and what it
  // adds right of the view.
  void Keep() {
    TextLine& line = mLine;
    if (mFirstChanged != SIZE_MAX && line.mExtra && line.mExtra->widths) {
      std::vector<WidthCache::Entry>& entries = line.mExtra->widths->entries;
      if (entries.size() > mFirstEntryChanged) entries.resize(mFirstEntryChanged);
      if (mCache == line.mExtra->widths.get()) {
        // The entries kept past the first word measured here: which word a
        // count now measures last (the style it leaves on the painter) is
        // noted as a count made now would note it.
        for (size_t j = mFirstChanged; j < entries.size(); ++j) {
          const TextSegment& w = line.WordAt(j);
          const bool measured = w.Width < 0 || !SameFont(w, mG);
          entries[j].lastFlags = measured
                                     ? static_cast<qint8>((w.Bold ? 1 : 0) | (w.Italic ? 2 : 0) | (w.Underline ? 4 : 0))
                                 : j > 0 ? entries[j - 1].lastFlags
                                         : qint8(-1);
        }
      }
      if (line.mExtra->widths->paint && line.mExtra->widths->paint->index > mFirstChanged)
        line.mExtra->widths->paint.reset();
      if (line.mExtra->widths->tailFrom != SIZE_MAX && mLastChanged + 1 >= line.mExtra->widths->tailFrom)
        line.mExtra->widths->tailFrom = SIZE_MAX;
    }
    if (mCount >= kResumeFrom && (mCache || !line.mExtra || !line.mExtra->widths)) {
      if (!mCache) mCache = line.NewWidths(mG, mOptions.showInvisible);
      // At least the last word is always painted, so that it leaves its
      // colours and styles as the whole walk would.
      if (!mResume) mResume = mLastStart;
      if (!mResume || mResume->index >= mCount) mResume.reset();
      if (mResume) mCache->paint = mResume;
      // (Every word of the tail is now measured in this font, as it was added.)
      if (mTailFrom != SIZE_MAX) {
        mCache->tailFrom = mTailFrom;
        mCache->tailWidth = mTailWidth;
      }
    }
  }

  double X() const { return mX; }

 private:
  // The first word whose change measuring must see: a word measured here for
  // the first time, in the font measuring kept its entries in, to the width
  // measuring counted for it, adds what it added (after a line's words are
  // all made again, the first paint would otherwise make the next caret
  // measurement add up every word before the caret anew).
  bool StillCounted(size_t i, float width, double widthBefore) const {
    if (widthBefore >= 0 || !mCache || !mLine.mExtra || mCache != mLine.mExtra->widths.get()) return false;
    const std::vector<WidthCache::Entry>& entries = mCache->entries;
    return i >= entries.size() || entries[i].own == width;
  }
  void NoteChange(size_t i, float width, double widthBefore) {
    mFirstChanged = std::min(mFirstChanged, i);
    mLastChanged = i;
    if (mFirstEntryChanged == SIZE_MAX && !StillCounted(i, width, widthBefore)) mFirstEntryChanged = i;
  }

  // What a kept run right of the view measures in its style.
  float MeasureRun(qint64 offset, qint64 length, int type, bool bold, bool italic, bool underline) {
    Graphics& g = mG;
    italic = italic || mLine.Italic;
    g.SetBold(bold);
    g.SetItalic(italic);
    g.SetUnderline(underline);
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0);
    if (type == TypeText || type > TypePlaceholder) {
      // Printable ASCII read where the store holds it, in a font that
      // measures fixed pitch, is its count of advances.
      if (!mAdvanceKnown[style]) {
        mAdvances[style] = g.AsciiAdvance();
        mAdvanceKnown[style] = true;
      }
      if (!mNarrowText) {
        const GapBuffer::Spans spans = mBuffer.GetSpans(mLine.Offset(), mLine.Length());
        mNarrowText = spans.narrow ? spans.narrowPieces : TextPieces<Latin1>();
      }
      // (A word across the store's gap is measured as any other.)
      const auto firstSize = static_cast<qint64>(mNarrowText->first.size());
      const Latin1* c = offset + length <= firstSize ? mNarrowText->first.data() + offset
                        : offset >= firstSize && offset + length <= mNarrowText->size()
                            ? mNarrowText->second.data() + (offset - firstSize)
                            : nullptr;
      if (mAdvances[style] >= 0 && c &&
          Graphics::PrintableAscii(std::span<const Latin1>(c, static_cast<size_t>(length))))
        return static_cast<float>(mAdvances[style] * static_cast<double>(length));
      return static_cast<float>(g.TextWidth(mBuffer.GetSpans(mLine.Offset() + offset, length), true));
    }
    if (!mBlanksKnown[style]) {
      mBlankWidths[0][style] = static_cast<float>(g.TextWidth(QStringLiteral(" ")));
      mBlankWidths[1][style] = static_cast<float>(g.TextWidth(mLine.TABCHAR()));
      mBlankWidths[2][style] = static_cast<float>(g.TextWidth(mOptions.showInvisible ? kPilcrow : QString()));
      mBlanksKnown[style] = true;
    }
    return mBlankWidths[type == TypeSpace ? 0 : type == TypeTab ? 1 : 2][style];
  }

  TextLine& mLine;
  const GapBuffer& mBuffer;
  Graphics& mG;
  const PaintOptions& mOptions;
  const bool mDraw;
  double mX;
  const double mY;
  const double mXStart;
  double& mLineWidth;
  bool mSeen = false;
  WidthCache* mCache;
  CompactRuns* mCompact;
  const size_t mCount;
  const bool mRemeasure;
  const bool mTailKept;
  // Where this paint found the first word not wholly left of the view.
  std::optional<WidthCache::PaintResume> mResume;
  // Where the last word began: with the whole line left of the view
  // (scrolled past its end), the next paint starts there.
  std::optional<WidthCache::PaintResume> mLastStart;
  // The first and last words whose width or font note the paint changed:
  // what measuring kept of the words before the first still holds, and so
  // does what was added up of the words after the last.
  size_t mFirstChanged = SIZE_MAX, mLastChanged = 0;
  size_t mFirstEntryChanged = SIZE_MAX;
  // Where this paint passed the view with every word from there measured
  // (SIZE_MAX: not yet), and what it added from there.
  size_t mTailFrom = SIZE_MAX;
  double mTailWidth = 0;
  // What a blank measures in each style (bold 1, italic 2, underline 4), for
  // the words right of the view.
  float mBlankWidths[3][8] = {};
  bool mBlanksKnown[8] = {};
  double mAdvances[8] = {};
  bool mAdvanceKnown[8] = {};
  // The line's characters where the store holds them one byte each (else
  // none), read when a word right of the view is first measured.
  std::optional<TextPieces<Latin1>> mNarrowText;
};

void TextLine::Paint(const GapBuffer& buffer, Graphics& g, double x, double y, const PaintOptions& options) {
  // A long line waiting for its first highlighting is not split into plain
  // words just to be painted once: only what shows is drawn, however far
  // along the view stands (a text pasted with the caret left at its end).
  // (Not while blanks are shown or the line is folded, nor when it reads
  // right to left, drawn in the order of the whole line.) Its whole width is
  // not known until it has words. So too a long line still being met for
  // its widths.
  const double origin = x + (options.indentVisually ? static_cast<double>(Indent()) : 0.0);
  const bool visual = ReadsInVisualOrder(buffer);
  const bool plainShows =
      (Length() >= kLongLine || options.plainUntilMeasured) && !options.showInvisible && !Folded && !visual;
  if (options.plainUntilMeasured && plainShows && HasWords()) {
    PaintPlain(buffer, g, origin, y, options.textColor);
    ShowInvisible = options.showInvisible;
    return;
  }
  // A long line read in the order of the whole line is drawn so too while
  // it is met, without its words all measured first: only those before the
  // pieces that show are.
  if (options.plainUntilMeasured && visual && !options.showInvisible && !Folded) {
    PaintVisual(buffer, g, origin, y, options);
    ShowInvisible = options.showInvisible;
    return;
  }
  if (!HasWords() && Length() > 0 && !EnsureWords(buffer)) {
    if (plainShows) {
      PaintPlain(buffer, g, origin, y, options.textColor);
      SetWidth(0);
      ShowInvisible = options.showInvisible;
      return;
    }
    ParseLine(buffer, options.textColor);
  }
  if (options.indentVisually) x += static_cast<double>(Indent());
  // A line that reads right to left is measured word by word as ever (what
  // each word measures is kept so), and drawn in the order of the whole line.
  PaintPass pass(*this, buffer, g, x, y, options, !visual);
  for (size_t wordIndex = pass.Resume(); wordIndex < pass.Count(); ++wordIndex) {
    if (pass.RightOfView(wordIndex) && pass.PassRightOfView(wordIndex)) continue;
    if (pass.PassLeftOfView(wordIndex)) continue;
    pass.DrawWord(wordIndex);
  }
  pass.Keep();
  if (visual) PaintVisual(buffer, g, x, y, options);
  if (Folded && options.foldPicture) {
    const double height = g.TextHeight();
    g.DrawPicture(*options.foldPicture, pass.X() + 3,
                  y - g.FontAscent() + (height - options.foldPicture->height()) / 2 + 1);
  }
  ShowInvisible = options.showInvisible;
}

size_t TextLine::WordEndingAfter(qint64 at) const {
  if (mExtra && mExtra->compact) return mExtra->compact->RunEndingAfter(at);
  const std::vector<TextSegmentPtr>& list = mWords.View();
  const auto endsBefore = [&](const TextSegmentPtr& w) { return w->Offset() + w->Length() <= at; };
  return static_cast<size_t>(std::partition_point(list.begin(), list.end(), endsBefore) - list.begin());
}

bool TextLine::ReadsInVisualOrder(const GapBuffer& buffer) {
  const qint64 content = Length() - DelimiterLength;
  if (content <= 0 || HasPlaceholders()) return false;
  const GapBuffer::Spans spans = buffer.GetSpans(Offset(), content);
  if (spans.narrow && !spans.mixed) return false;
  // (A line of one piece is looked at again; a longer one once for its
  // text, and read for its levels and cut into pieces when first asked.)
  if (content <= BidiPieces::kPiece) return BidiPieces::Needed(spans);
  Extra& extra = Extras();
  if (extra.visualLength != content) {
    // (The levels and pieces made before an edit are kept for what it left
    // alone.)
    if (extra.visualKept < 0) extra.visualLevels.reset();
    if (extra.piecesKept < 0) extra.visualPieces.reset();
    extra.visualNeeded = BidiPieces::Needed(spans);
    extra.visualLength = content;
    if (!extra.visualNeeded) ForgetVisualOrder();
    extra.visualLength = content;
  }
  return extra.visualNeeded;
}

std::shared_ptr<const std::vector<quint8>> TextLine::VisualLevels(const GapBuffer& buffer) {
  const qint64 content = Length() - DelimiterLength;
  if (!ReadsInVisualOrder(buffer)) return nullptr;
  const GapBuffer::Spans spans = buffer.GetSpans(Offset(), content);
  // (A short line is read again; a long one once for its text.)
  if (content <= BidiPieces::kPiece) return std::make_shared<const std::vector<quint8>>(BidiPieces::LevelsOf(spans));
  Extra& extra = Extras();
  if (extra.visualLevels && extra.visualKept >= 0) {
    extra.visualLevels = std::make_shared<const KeptLevels>(*extra.visualLevels, spans, extra.visualKept);
    // (Pieces cut before the edit: only the levels taken over still hold.)
    if (extra.piecesKept >= 0) extra.piecesKept = std::min(extra.piecesKept, extra.visualLevels->Reused());
  } else if (!extra.visualLevels || static_cast<qint64>(extra.visualLevels->Levels().size()) != content) {
    extra.visualLevels = std::make_shared<const KeptLevels>(spans);
    extra.piecesKept = 0;
  }
  extra.visualKept = -1;
  return {extra.visualLevels, &extra.visualLevels->Levels()};
}

std::unique_ptr<BidiRow> TextLine::VisualRow(const GapBuffer& buffer, Graphics& g, bool showInvisible,
                                             Color textColor) {
  if (!ReadsInVisualOrder(buffer)) return nullptr;
  if (!HasWords() && !EnsureWords(buffer)) ParseLine(buffer, textColor);
  BidiRow::Text text;
  text.chars = buffer.GetSpans(Offset(), Length() - DelimiterLength);
  if (text.chars.size() <= BidiPieces::kPiece) {
    text.pieces = std::make_shared<const std::vector<BidiPiece>>(BidiPieces::Of(text.chars));
  } else {
    const std::shared_ptr<const std::vector<quint8>> levels = VisualLevels(buffer);
    Extra& extra = *mExtra;
    if (!extra.visualPieces || extra.piecesKept == 0)
      extra.visualPieces =
          std::make_shared<const std::vector<BidiPiece>>(BidiPieces::OfRow(text.chars, *levels, 0, text.chars.size()));
    else if (extra.piecesKept > 0)
      extra.visualPieces = std::make_shared<const std::vector<BidiPiece>>(
          BidiPieces::OfRowAfter(text.chars, *levels, *extra.visualPieces, extra.piecesKept));
    extra.piecesKept = -1;
    text.pieces = extra.visualPieces;
  }
  text.styles = [this, textColor](qint64 from, qint64 to) {
    std::vector<BidiRow::Style> styles;
    for (size_t i = WordEndingAfter(from), n = WordCount(); i < n; ++i) {
      const TextSegment& w = WordAt(i);
      if (w.Offset() >= to) break;
      styles.push_back({std::max(from, w.Offset()), std::min(to, w.Offset() + w.Length()), w.Bold, w.Italic || Italic,
                        w.Underline, w.UsesDefaultColor ? textColor : w.TextColor});
    }
    return styles;
  };
  // Pieces stand where the words before them reach, as measuring counts them.
  text.width = [this, &buffer, &g, showInvisible](qint64 count) {
    return ExactTextWidth(buffer, g, showInvisible, count);
  };
  return std::make_unique<BidiRow>(g, std::move(text));
}

void TextLine::PaintVisual(const GapBuffer& buffer, Graphics& g, double x, double y, const PaintOptions& options) {
  const bool rowShows = y >= 0 && (y <= g.Height() || y <= g.Height() + g.TextHeight());
  if (!rowShows) return;
  const std::unique_ptr<BidiRow> row = VisualRow(buffer, g, options.showInvisible, options.textColor);
  if (!options.drawLeadingBlanks) {
    // The text starts at x, its blanks before it not drawn.
    size_t i = 0;
    for (const size_t n = WordCount(); i < n && (WordAt(i).Type == TypeSpace || WordAt(i).Type == TypeTab);) ++i;
    x -= static_cast<double>(TextWidth(buffer, g, options.showInvisible, i < WordCount() ? WordAt(i).Offset() : 0));
  }
  row->Draw(x, y);
  if (options.showInvisible) {
    g.SetBold(false);
    g.SetItalic(Italic);
    g.SetUnderline(false);
    g.SetDrawingColor(options.invisibleColor);
    row->EachBlank(x, [&](double at, char32_t c) { g.DrawText(c == U'\t' ? kTabArrow : kMiddleDot, at, y); });
    if (DelimiterLength > 0)
      g.DrawText(kPilcrow, x + static_cast<double>(TextWidth(buffer, g, options.showInvisible, row->Size())), y);
  }
}

qint64 TextLine::PrinterPaint(const GapBuffer& buffer, Graphics& g, double x, double y, qint64 width, Color textColor,
                              bool showInvisible, bool wrap, bool indentVisually) {
  const double x0 = std::trunc(x);
  qint64 rows = 1;
  if (!HasWords() && Length() > 0 && !EnsureWords(buffer)) ParseLine(buffer, textColor);
  std::vector<TextSegmentPtr> pieces;
  pieces.reserve(WordCount());
  for (size_t i = 0, n = WordCount(); i < n; ++i) pieces.push_back(WordAt(i).Clone());
  double& lineWidth = Extras().width;
  lineWidth = 0;
  const double indent = indentVisually ? static_cast<double>(Indent()) : 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    TextSegment& p = *pieces[i];
    QString s;
    while (true) {
      g.SetDrawingColor(DarkerColor(Appearance::HighlightColor(), 50, false));
      if (p.Type == TypeSpace) {
        s = QStringLiteral(" ");
      } else if (p.Type == TypeTab) {
        s = TABCHAR();
      } else if (p.Type == TypeLineEnd) {
        s = showInvisible ? kPilcrow : QString();
      } else if (p.Type == TypePlaceholder) {
        g.SetDrawingColor(Highlighted ? p.TextColor : textColor);
        s = PlaceholderText(buffer, Offset(), static_cast<const TextPlaceholder&>(p));
      } else {
        g.SetDrawingColor(Highlighted && !p.UsesDefaultColor ? p.TextColor : textColor);
        s = buffer.GetText(Offset() + p.Offset(), p.Length());
      }
      g.SetBold(p.Bold);
      g.SetUnderline(p.Underline);
      g.SetItalic(p.Italic || Italic);
      if (!SameFont(p, g) || ShowInvisible != showInvisible) p.Width = -1;
      if (p.Width < 0) p.Width = g.TextWidth(s);
      if (x + p.Width <= x0 + static_cast<double>(width)) break;
      if (p.Width > static_cast<double>(width) && p.Type == TypeText && p.Length() > 1) {
        // Cut the piece at the last character that keeps it narrower than a
        // row, but always keep at least one character so the pass ends.
        qint64 lo = 1, hi = p.Length() + 1;
        while (lo < hi) {
          const qint64 mid = (lo + hi) / 2;
          if (g.TextWidth(buffer.GetText(Offset() + p.Offset(), mid)) >= static_cast<double>(width))
            hi = mid;
          else
            lo = mid + 1;
        }
        const qint64 keep = std::max<qint64>(lo - 1, 1);
        if (keep < p.Length()) {
          TextSegmentPtr rest = p.SplitAtLength(keep);
          if (wrap) pieces.insert(pieces.begin() + static_cast<qsizetype>(i) + 1, rest);
          continue;
        }
      }
      if (!wrap) return rows;
      if (x > x0) {
        ++rows;
        y += g.TextHeight();
        x = x0;
      }
      break;
    }
    const double height = g.TextHeight();
    const double ascent = g.FontAscent();
    if (p.HasBackgroundColor && p.Type != TypeLineEnd) {
      const Color keep = g.DrawingColor();
      g.SetDrawingColor(p.BackgroundColor);
      g.FillRectangle(std::ceil(x) + indent, y - ascent, std::ceil(p.Width), height + 1);
      g.SetDrawingColor(keep);
    }
    const bool visible = (p.Type == TypeText || p.Type == TypePlaceholder || showInvisible) && x + p.Width >= 0 &&
                         x < g.Width() && y >= 0 && y <= g.Height() + height;
    if (visible) {
      if (p.Type == TypeTab) s = kTabArrow;
      if (p.Type == TypeSpace) s = kMiddleDot;
      if (p.Type == TypePlaceholder) {
        const auto& ph = static_cast<const TextPlaceholder&>(p);
        const Color c = g.DrawingColor();
        g.SetDrawingColor(ph.PlaceholderBackgroundColor);
        g.FillRoundRectangle(x + indent, y - ascent, p.Width, height + 1, height, height);
        g.SetDrawingColor(DarkerColor(ph.PlaceholderBackgroundColor, 30, false));
        g.DrawRoundRectangle(x + indent, y - ascent, p.Width, height + 1, height, height);
        g.SetDrawingColor(c);
      }
      g.DrawText(s, std::trunc(x) + indent, y);
    }
    x += p.Width;
    lineWidth += p.Width;
    NoteFont(p, g);
  }
  ShowInvisible = showInvisible;
  return rows;
}

}  // namespace DerizeVizo
