#include "editor/model/GlyphWidths.h"
#include "editor/model/PerFont.h"
#include "editor/model/Utf32.h"

#include "base/GraphemeBreaker.h"
#include "editor/model/ContextGlyphs.h"
#include "editor/model/OneLineLayout.h"
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DerizeVizo {

namespace {

using Utf32::AppendCodePoint;

// The toolkit cuts its items after this many UTF-16 units, and shapes each
// item apart: a run is never longer.
constexpr qsizetype kItemUnits = 4096;
// Runs up to this many UTF-16 units (an item's longest) have their widths
// kept: a long line of one character drawn in a font that adjusts it in
// context (NUL pictures in a CJK fallback) is then shaped once, not once a
// stretch, and a line of a megabyte of distinct emoji sequences or words
// has each shaped once while rows are cut, measured and cut again. Past
// this many runs, or this many units of their texts, all are forgotten.
constexpr qsizetype kKeptRunUnits = 4096;
constexpr qsizetype kMostKeptRuns = qsizetype{3} << 16;
constexpr qsizetype kMostKeptUnits = qsizetype{1} << 21;
// While a text is walked for where it passes a place, a long run's
// characters are shaped a stretch of this many UTF-16 units at a time.
constexpr qsizetype kGuessUnits = 256;
// How far past a caret's place its run is read for the context it is
// shaped in.
constexpr qsizetype kContextUnits = 32;
// The font measure's tab stops, in pixels from the start of the text.
constexpr double kTabStop = 80;
// Tables kept for the whole process; past this many (sizes zoomed through)
// they are all made again on demand.

QString CodePoint(char32_t c) {
  QString out;
  AppendCodePoint(out, c);
  return out;
}

// The anchor a run is shaped after, in `units` (nothing for 0); without a
// copy, as it is asked for on every run measured.
QStringView AnchorText(char32_t anchor, char16_t (&units)[2]) {
  if (anchor == 0) return {};
  if (anchor <= 0xFFFF) {
    units[0] = static_cast<char16_t>(anchor);
    return {units, 1};
  }
  units[0] = QChar::highSurrogate(anchor);
  units[1] = QChar::lowSurrogate(anchor);
  return {units, 2};
}

// Calls add with each code point of text; a lone surrogate is one of its own.
template <class Add>
void EachCodePoint(QStringView text, Add&& add) {
  const char16_t* p = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    const char16_t u = p[i];
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      if (!add(QChar::surrogateToUcs4(u, p[i + 1]))) return;
      ++i;
    } else if (!add(char32_t(u))) {
      return;
    }
  }
}

// Calls add with each character of spans until it returns false.
template <class Add>
void EachCharacter(const TextSpans& spans, Add&& add) {
  spans.Visit([&](const auto& pieces) {
    for (const auto c : pieces.first)
      if (!add(char32_t(c))) return;
    for (const auto c : pieces.second)
      if (!add(char32_t(c))) return;
  });
}

// How c is shaped, from Unicode's tables (see GlyphWidths::ShapingOf).
GlyphWidths::Shaping ShapingFromUnicode(char32_t c) {
  using Shaping = GlyphWidths::Shaping;
  if (c < 0x300) return c == 0xAD ? Shaping::Joining : Shaping::Alone;  // (the soft hyphen formats)
  if (c >= 0xD800 && c <= 0xDFFF) return Shaping::Alone;                // a lone surrogate code
  // A fraction slash makes numerators and denominators of the digits around it.
  if (c == 0x2044) return Shaping::Joining;
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
      return Shaping::Joining;
    default:
      break;
  }
  // Skin-tone modifiers and regional indicators (a pair is a flag) combine
  // with the character before them; conjoining Hangul letters with each other.
  if ((c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0x1F1E6 && c <= 0x1F1FF)) return Shaping::Joining;
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF))
    return Shaping::Script;
  switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
      return Shaping::Script;
    default:
      break;
  }
  // Scripts whose letters stand alone; every other script is shaped.
  switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Unknown:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
    case QChar::Script_Yi:
    case QChar::Script_Ethiopic:
    case QChar::Script_Cherokee:
    case QChar::Script_CanadianAboriginal:
    case QChar::Script_Ogham:
    case QChar::Script_Runic:
    case QChar::Script_Braille:
      return Shaping::Alone;
    default:
      return Shaping::Script;
  }
}

bool MarkFromUnicode(char32_t c) {
  if (c < 0x300) return false;
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
      return true;
    default:
      return false;
  }
}

// What a walk asks of every character: its script as the toolkit's items
// see it, whether it is a mark, and how it is shaped, packed in 16 bits.
// Each is a look-up in Unicode's tables, several for one character; they
// are kept for the first two planes (every script's letters and the
// emoji), since a long line asks again for each of its characters.
static_assert(QChar::ScriptCount <= 256, "a script no longer fits the kind's byte");
using Kind = quint16;
constexpr char32_t kKeptKinds = 0x20000;

Kind KindFromUnicode(char32_t c) {
  return static_cast<Kind>(static_cast<unsigned>(QChar::script(c)) | static_cast<unsigned>(ShapingFromUnicode(c)) << 8 |
                           (MarkFromUnicode(c) ? 1u << 10 : 0u));
}

const Kind* MakeKinds() {
  static const std::vector<Kind> kinds = [] {
    std::vector<Kind> table(kKeptKinds);
    for (char32_t c = 0; c < kKeptKinds; ++c) table[c] = KindFromUnicode(c);
    return table;
  }();
  return kinds.data();
}

// (Read without the guard of a function's static once made: asked for
// every character of every text measured.)
std::atomic<const Kind*> gKinds{nullptr};

inline Kind KindOf(char32_t c) {
  const Kind* kinds = gKinds.load(std::memory_order_acquire);
  if (!kinds) {
    kinds = MakeKinds();
    gKinds.store(kinds, std::memory_order_release);
  }
  return c < kKeptKinds ? kinds[c] : KindFromUnicode(c);
}
QChar::Script ScriptOfKind(Kind kind) { return static_cast<QChar::Script>(kind & 0xFF); }
GlyphWidths::Shaping ShapingOfKind(Kind kind) { return static_cast<GlyphWidths::Shaping>((kind >> 8) & 3); }
bool MarkOfKind(Kind kind) { return (kind >> 10) & 1; }

// The script of c as the toolkit's items see it.
QChar::Script ScriptOf(char32_t c) { return ScriptOfKind(KindOf(c)); }

// What a run's width is kept by besides its text: the script of the item it
// is shaped in (the first character of that item, when the run has to be
// shaped after it), 0 when its own characters set its script.
quint32 ScriptContext(char32_t anchor) {
  return anchor == 0 ? 0 : 0x80000000u | static_cast<quint32>(ScriptOf(anchor));
}
// An emoji sequence's, by the faces of its pictographs (see Sum::Context),
// four bits each: a sequence of more pictographs, or one in a face past the
// fifteenth, is kept by its script instead.
constexpr quint32 kFaceContext = 0x40000000u;
constexpr int kMostFaced = 7;
constexpr quint16 kMostFace = 15;

// Whether c has a script of its own (Unknown, Inherited and Common take
// the script of the text around them).
bool OwnScript(QChar::Script script) { return script > QChar::Script_Common; }

// The signs written before a number that span its digits (the Arabic
// number sign and its kin): shaped with the digits after them, and never
// measured before a character, with which they make one cluster.
bool SpansDigits(char32_t c) {
  return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 || c == 0x08E2 ||
         c == 0x110BD || c == 0x110CD;
}

// Whether an item begun by `anchor` is of a right-to-left script, shaped
// whole (see NumberCuts).
bool RightToLeftItem(char32_t anchor) {
  if (anchor == 0 || GlyphWidths::ShapingOf(anchor) != GlyphWidths::Shaping::Script) return false;
  const QChar::Direction d = QChar::direction(anchor);
  return d == QChar::DirR || d == QChar::DirAL;
}

// What a piece shaped after its item's anchor and a digit is kept by,
// besides the anchor's script.
constexpr quint32 kAfterDigitsContext = 0x20000000u;

// Characters that are an item of their own: the tab and the separators.
bool OwnItem(char32_t c) { return c == U'\t' || c == 0x2028 || c == 0x2029 || c == 0xFFFC; }

// Where a text's items begin: the script of its first character with a
// script of its own (Common when it has none), which the characters before
// it take too, and that character.
struct Start {
  QChar::Script script = QChar::Script_Common;
  char32_t anchor = 0;
};

template <class Each>
Start FirstScript(Each&& each) {
  Start start;
  each([&](char32_t c) {
    const QChar::Script script = ScriptOf(c);
    if (!OwnScript(script)) return true;
    start = {script, c};
    return false;
  });
  return start;
}

}  // namespace

// The characters of a run waiting to be shaped together. While the run
// repeats one character (NUL pictures, marks on nothing, one emoji) it is
// kept as that character and a count: a long run then costs a count, and
// its width is kept by the count instead of by a string of its text.
class GlyphWidths::Run {
 public:
  bool isEmpty() const { return mUnits == 0; }
  // Its length in UTF-16 units.
  qsizetype size() const { return mUnits; }
  bool Repeats() const { return mTimes > 0; }
  char32_t Repeated() const { return mRepeated; }

  void Append(char32_t c) {
    if (c > 0x10FFFF) c = 0xFFFD;
    const qsizetype units = c > 0xFFFF ? 2 : 1;
    if (mUnits == 0) {
      mRepeated = c;
      mTimes = 1;
    } else if (mTimes > 0 && c == mRepeated) {
      ++mTimes;
    } else {
      if (mTimes > 0) {
        mText = Text(0);
        mTimes = 0;
      }
      AppendCodePoint(mText, c);
    }
    mUnits += units;
  }
  void Clear() {
    mUnits = 0;
    mTimes = 0;
    mText.resize(0);
  }
  // The characters from `from` (in units) on.
  QString Text(qsizetype from) const {
    if (mTimes == 0) return mText.mid(from);
    QString text;
    const qsizetype step = mRepeated > 0xFFFF ? 2 : 1;
    text.reserve(mUnits - from);
    for (qsizetype i = from; i < mUnits; i += step) AppendCodePoint(text, mRepeated);
    return text;
  }
  // The same, when the run is not a repeat.
  QStringView View(qsizetype from) const { return QStringView(mText).mid(from); }

 private:
  qsizetype mUnits = 0;
  char32_t mRepeated = 0;
  qsizetype mTimes = 0;  // > 0: the run is mRepeated that many times, mText unused
  QString mText;
};

// Widths of runs already shaped: a line of one sequence (joined emoji, a
// word kerned in context) repeated is shaped once, and looked up without a
// string made for the look-up. A run is kept by the script of the item it
// is shaped in (what picks its fonts), not by the character that began the
// item: a megabyte of emoji after one letter typed before them is the same
// runs in the same fonts.
struct GlyphWidths::KeptRuns {
  struct RepeatKey {
    quint32 context;
    char32_t c;
    qsizetype times;
    qsizetype count;
    bool operator==(const RepeatKey&) const = default;
  };
  struct RepeatHash {
    size_t operator()(const RepeatKey& k) const {
      return std::hash<quint64>{}((quint64(k.context) << 32 | k.c) ^ (quint64(k.times) * 0x9E3779B97F4A7C15ull) ^
                                  quint64(k.count + 1) << 48);
    }
  };
  std::unordered_map<RepeatKey, double, RepeatHash> repeats;

  // Runs of other texts, in a table of open addressing, their characters
  // kept one after the other in one store: a few dozen bytes a run, so a
  // line's worth of distinct emoji sequences or words fits.
  struct Entry {
    quint32 hash = 0;
    quint32 at = 0;  // in `units`
    quint32 context = 0;
    quint32 length = 0;  // 0: a free slot
    double width = 0;
  };
  std::vector<Entry> table;
  std::vector<char16_t> units;
  qsizetype count = 0;

  static quint32 Hash(quint32 context, std::u16string_view text) {
    const size_t h = std::hash<std::u16string_view>{}(text) ^ (size_t(context) * 0x9E3779B97F4A7C15ull);
    return static_cast<quint32>(h ^ (h >> 32));
  }
  const double* Find(quint32 context, std::u16string_view text, quint32 hash) const {
    if (table.empty()) return nullptr;
    const size_t mask = table.size() - 1;
    for (size_t i = hash & mask; table[i].length != 0; i = (i + 1) & mask) {
      const Entry& e = table[i];
      if (e.hash == hash && e.context == context && e.length == text.size() &&
          std::u16string_view(units.data() + e.at, e.length) == text)
        return &e.width;
    }
    return nullptr;
  }
  void Add(quint32 context, std::u16string_view text, quint32 hash, double width) {
    if (count >= kMostKeptRuns || static_cast<qsizetype>(units.size() + text.size()) > kMostKeptUnits) {
      table.clear();
      units.clear();
      count = 0;
    }
    if (static_cast<size_t>(count + 1) * 4 > table.size() * 3) Grow();
    const Entry entry{hash, static_cast<quint32>(units.size()), context, static_cast<quint32>(text.size()), width};
    units.insert(units.end(), text.begin(), text.end());
    Place(entry);
    ++count;
  }

 private:
  void Place(const Entry& entry) {
    const size_t mask = table.size() - 1;
    size_t i = entry.hash & mask;
    while (table[i].length != 0) i = (i + 1) & mask;
    table[i] = entry;
  }
  void Grow() {
    std::vector<Entry> old = std::move(table);
    table.assign(std::max<size_t>(old.size() * 2, 4096), Entry{});
    for (const Entry& e : old)
      if (e.length != 0) Place(e);
  }
};

// Follows the toolkit's items through a text, a character at a time, and
// says how each character is measured.
class GlyphWidths::Walk {
 public:
  enum class How {
    Tab,      // to the next tab stop
    OwnItem,  // a separator: alone, in an item of its own
    Alone,    // its width alone is its width here
    InRun,    // shaped in a run with its neighbours
    Joins,    // shaped with the character before it
  };
  struct Step {
    How how;
    bool newItem;      // c begins an item (the run before it ends there)
    float width;       // its width alone, as far as it is known
    bool cut = false;  // (Joins) c begins a cluster of its own, cut at the walker's bound
  };

  Walk(GlyphWidths& widths, Start start)
      : mWidths(widths),
        mScript(start.script),
        mAnchor(start.anchor),
        mCells(&widths.CellsOf(start.script)),
        mComplex(start.anchor != 0 && ShapingOf(start.anchor) == Shaping::Script),
        mSingleScript(start.anchor == 0) {}

  Step Next(char32_t c) {
    // The same character again inside an item is measured as it was: a
    // long run of one character costs a comparison each.
    const bool cut = mCuts.CutBefore(c);
    if (c == mRepeat && !cut && mItemUnits < kItemUnits) {
      mItemUnits += c > 0xFFFF ? 2 : 1;
      return mRepeatStep;
    }
    mRepeat = kNoRepeat;
    if (OwnItem(c)) {
      mItemUnits = kItemUnits;  // (the next character begins an item)
      mJoin = false;
      mSpanning = false;
      mLastOwn = false;
      if (c == U'\t') return {How::Tab, true, 0};
      return {How::OwnItem, true, mWidths.CellOf(*mCells, mScript, mAnchor, c).width};
    }
    const Kind kind = KindOf(c);
    const QChar::Script own = ScriptOfKind(kind);
    const bool mark = MarkOfKind(kind);
    bool newItem = false;
    // A mark stays in its base character's item, whatever its script.
    if (OwnScript(own) && own != mScript && !mark) {
      mScript = own;
      mAnchor = c;
      mCells = &mWidths.CellsOf(own);
      mComplex = ShapingOfKind(kind) == Shaping::Script;
      newItem = true;
      mItemUnits = 0;
    } else if (mItemUnits >= kItemUnits) {
      newItem = true;
      mItemUnits = 0;
    }
    mItemUnits += c > 0xFFFF ? 2 : 1;
    mLastOwn = OwnScript(own) && !mark;
    const Shaping shaping = ShapingOfKind(kind);
    const bool joinedByJoiner = mJoin && shaping != Shaping::Joining;
    const bool spanned = mSpanning && QChar::isDigit(c);
    const bool joins = mJoin || spanned || shaping == Shaping::Joining;
    mJoin = c == 0x200D;
    mSpanning = SpansDigits(c) || spanned;
    Step step;
    if (cut) {
      // (A cluster cut at the walker's bound begins a run of its own.)
      step = {How::Joins, newItem, 0, true};
    } else if (joins && !newItem) {
      step = {How::Joins, false, 0};
    } else if (mComplex || shaping != Shaping::Alone) {
      step = {How::InRun, newItem, -1};
    } else {
      const Cell& cell = mWidths.CellOf(*mCells, mScript, mAnchor, c);
      step = {cell.inContext ? How::InRun : How::Alone, newItem, cell.width};
    }
    // The same character right after this one is measured as it is, unless
    // this one began an item (the next joins it instead) or was joined by a
    // joiner before it (the next is not).
    if (!(joins && newItem) && !joinedByJoiner && !cut) {
      mRepeat = c;
      mRepeatStep = step;
      mRepeatStep.newItem = false;
    }
    return step;
  }

  QChar::Script Script() const { return mScript; }
  char32_t Anchor() const { return mAnchor; }
  // The face c resolves to in the item walked now, measured if need be.
  quint16 FaceOf(char32_t c) { return mWidths.CellOf(*mCells, mScript, mAnchor, c).face; }
  // Whether the character just walked has a script of its own (and is no
  // mark): a text cut before it is itemized after the cut as it is whole,
  // if the text has such a character before it too (or none at all).
  bool SetsScript() const { return mLastOwn; }
  bool SingleScript() const { return mSingleScript; }

 private:
  GlyphWidths& mWidths;
  QChar::Script mScript;
  char32_t mAnchor;  // the character that began the item's script (0: none has)
  Cells* mCells;
  bool mComplex;       // the item is of a complex script: shaped whole
  bool mSingleScript;  // no character of the text has a script of its own
  qsizetype mItemUnits = 0;
  bool mJoin = false;      // the last character was a joiner: the next joins it
  bool mSpanning = false;  // a sign before a number and its digits so far: a digit joins them
  bool mLastOwn = false;
  BoundCuts mCuts;
  static constexpr char32_t kNoRepeat = 0xFFFFFFFF;
  char32_t mRepeat = kNoRepeat;  // a character whose next occurrence is measured as mRepeatStep
  Step mRepeatStep{};
};

// Adds up the widths of characters given one at a time, shaping the runs
// that need it as the toolkit shapes them.
class GlyphWidths::Sum {
 public:
  Sum(GlyphWidths& widths, bool nulShown, Start start) : mWidths(widths), mWalk(widths, start), mNulShown(nulShown) {}

  // Adds c. Returns whether a text cut just before c is drawn as it is
  // whole (see CutBefore); the run before c is then shaped already, and
  // Total() before c was added is CutTotal().
  bool Add(char32_t c) {
    if (c == 1 && mNulShown) c = 0x2400;
    const Walk::Step step = mWalk.Next(c);
    mItemBegun = step.newItem;
    if (mStopPending) {
      // Stopped after a character measured alone: it counts so unless c
      // joins it into a run, which then holds the place.
      mStopPending = false;
      if (step.how == Walk::How::Joins && mRun.isEmpty() && mLastAlone)
        mStopUnits = mLast > 0xFFFF ? 2 : 1;
      else
        Finish(mTotal);
    }
    // (Before the first character with a script of its own, a text cut
    // there finds that character after the cut as the whole text does.)
    const bool ownScript = mWalk.SetsScript();
    const bool clean = step.how != Walk::How::Joins &&
                       !(step.how == Walk::How::InRun && !step.newItem && !mRun.isEmpty()) &&
                       (mWalk.SingleScript() || !mSeenOwnScript || (ownScript && mSeenOwnScript));
    mSeenOwnScript = mSeenOwnScript || ownScript;
    if (clean) {
      // (The run before c ends here in any case: shaping it now changes nothing.)
      Flush();
      mCutTotal = mTotal;
    }
    switch (step.how) {
      case Walk::How::Tab:
        Flush();
        mTotal = (std::floor(mTotal / kTabStop) + 1) * kTabStop;
        mLastAlone = false;
        break;
      case Walk::How::OwnItem:
        Flush();
        mTotal += step.width;
        mLastAlone = false;
        break;
      case Walk::How::Alone:
        Flush();
        mTotal += step.width;
        mLast = c;
        mLastWidth = step.width;
        mLastAlone = true;
        break;
      case Walk::How::Joins:
        if (step.cut) {
          // A cluster cut at the walker's bound is shaped alone, without
          // the characters before it as context, as drawing draws it.
          Flush();
          Append(c);
          mRunScriptKnown = true;
          mRunAnchorNeeded = false;
          mRunRightToLeft = false;
          break;
        }
        if (mRun.isEmpty() && mLastAlone) {
          // The character before joins the run, measured with it instead.
          mTotal -= mLastWidth;
          mRunEstimate += mLastWidth;
          Append(mLast);
        }
        Append(c);
        Guess();
        break;
      case Walk::How::InRun:
        // A pictograph not joined to what is before it begins a run of its
        // own: an emoji font's ligatures stay inside one joined sequence and
        // it kerns nothing, so a line of emoji is shaped a sequence at a
        // time (each the same text, shaped once) instead of an item at a time.
        if (step.newItem || Pictograph(c)) Flush();
        Append(c);
        mRunEstimate += step.width >= 0 ? step.width : mWidths.mAverage;
        Guess();
        break;
    }
    return clean;
  }

  // Makes Estimate() shape a long run a stretch at a time, instead of
  // adding up its characters' widths alone (which kerning throws off by
  // a pixel every few characters).
  void ShapeStretches() { mStretches = true; }

  // What the characters added so far measure, when the run they end in is
  // shaped as it stands.
  double Total() {
    Flush();
    return mTotal;
  }
  // The same from their widths alone, without shaping the run (but for
  // its stretches shaped already, see ShapeStretches).
  double Estimate() const { return mTotal + mStretchesWidth + mRunEstimate; }
  double CutTotal() const { return mCutTotal; }
  // Whether the last character added began an item of the toolkit's with a
  // letter of its own script, where a text cut before it (a clean cut, see
  // Add) is itemized after the cut as it is whole: measuring can start over
  // there (see Restarts).
  bool ItemBegunByLetter() const { return mItemBegun && mWalk.SetsScript(); }

  // From here on only the characters added so far count: the characters
  // still added are the context of the run that holds them, until it ends.
  void Stop() {
    mStopped = true;
    mStopUnits = mRun.size();
    if (mRun.isEmpty() && mLastAlone)
      mStopPending = true;
    else if (mRun.isEmpty())
      Finish(mTotal);
  }
  bool Finished() const { return mFinished; }
  double Prefix() {
    if (mStopPending) Finish(mTotal);
    if (!mFinished) Flush();
    return mPrefix;
  }

  void Flush() {
    if (mRun.isEmpty()) return;
    const char32_t anchor = mRunAnchorNeeded ? mRunAnchor : 0;
    const quint32 context = Context(anchor);
    if (mStopped && !mFinished) Finish(mTotal + mWidths.ShapedWidth(mRun, 0, anchor, context, mStopUnits));
    // (A right-to-left run that holds numbers adds up the pieces the
    // toolkit shapes apart: records that differ only in their numbers are
    // then the same pieces, each shaped once.)
    double pieces = 0;
    if (mRunRightToLeft && !mRun.Repeats() && !(mRunEmoji && mRunFaced > 0) &&
        mWidths.NumberPiecesWidth(mRun.View(0), mRunAnchor, mRunAnchorNeeded, pieces))
      mTotal += pieces;
    else
      mTotal += mWidths.ShapedWidth(mRun, 0, anchor, context);
    mRun.Clear();
    mRunEstimate = 0;
    mStretchesFrom = 0;
    mStretchesWidth = 0;
  }

 private:
  void Guess() {
    if (!mStretches || mRun.size() - mStretchesFrom < kGuessUnits) return;
    // (A stretch after the first is shaped after the item's first character,
    // for its script.)
    const char32_t anchor = mStretchesFrom > 0 ? (OwnScript(mWalk.Script()) ? mWalk.Anchor() : 0)
                            : mRunAnchorNeeded ? mRunAnchor
                                               : 0;
    mStretchesWidth += mWidths.ShapedWidth(mRun, mStretchesFrom, anchor, ScriptContext(anchor));
    mStretchesFrom = mRun.size();
    mRunEstimate = 0;
  }

  // What the whole run's width is kept by: an emoji sequence, by the faces
  // its pictographs resolve to, whatever the item's script (a letter typed
  // into a megabyte of emoji gives the whole line the letter's script, and
  // where the fonts it picks draw the emoji in the same faces, they draw
  // them alike); any other run by the script it is shaped in.
  quint32 Context(char32_t anchor) const {
    return mRunEmoji && mRunFaced > 0 ? kFaceContext | mRunFaces : ScriptContext(anchor);
  }

  void Append(char32_t c) {
    if (mRun.isEmpty()) {
      mRunAnchor = mWalk.Anchor();
      mRunScriptKnown = false;
      mRunAnchorNeeded = OwnScript(mWalk.Script());
      mRunRightToLeft = RightToLeftItem(mRunAnchor);
      mRunEmoji = true;
      mRunFaces = 0;
      mRunFaced = 0;
    }
    if (mRunEmoji) {
      if (Pictograph(c)) {
        const quint16 face = mWalk.FaceOf(c);
        mRunEmoji = face != 0 && face <= kMostFace && mRunFaced < kMostFaced;
        mRunFaces = mRunFaces << 4 | face;
        ++mRunFaced;
      } else if (!EmojiJoiner(c)) {
        mRunEmoji = false;
      }
    }
    // The run alone is itemized as here if its first character with a
    // script of its own has the item's script; else its item's first
    // character is shaped before it, as context.
    if (!mRunScriptKnown) {
      const QChar::Script own = ScriptOf(c);
      if (OwnScript(own)) {
        mRunScriptKnown = true;
        mRunAnchorNeeded = own != mWalk.Script();
      }
    }
    mRun.Append(c);
    mLastAlone = false;
  }

  void Finish(double prefix) {
    mPrefix = prefix;
    mFinished = true;
  }

  GlyphWidths& mWidths;
  Walk mWalk;
  const bool mNulShown;
  double mTotal = 0;
  double mCutTotal = 0;
  Run mRun;                 // characters waiting to be shaped together
  double mRunEstimate = 0;  // the widths alone of its characters not in stretches
  bool mStretches = false;
  qsizetype mStretchesFrom = 0;  // the run's units shaped in stretches
  double mStretchesWidth = 0;
  char32_t mRunAnchor = 0;
  bool mRunEmoji = false;  // the run is an emoji sequence, its pictographs' faces in mRunFaces
  quint32 mRunFaces = 0;
  int mRunFaced = 0;  // its pictographs so far
  bool mRunScriptKnown = false;
  bool mRunAnchorNeeded = false;
  bool mRunRightToLeft = false;  // the run's item is of a right-to-left script
  char32_t mLast = 0;
  float mLastWidth = 0;
  bool mLastAlone = false;  // mLast was measured alone and can join a run
  bool mSeenOwnScript = false;
  bool mItemBegun = false;  // the last character added began an item
  bool mStopped = false;
  bool mStopPending = false;  // stopped after mLast, which the next character may join
  qsizetype mStopUnits = 0;
  bool mFinished = false;
  double mPrefix = 0;
};

std::shared_ptr<GlyphWidths> GlyphWidths::For(const QFont& font, const QPaintDevice* device) {
  return PerFont<GlyphWidths>(font, device, [](const QFont& font, const QPaintDevice* device) {
    return std::make_shared<GlyphWidths>(font, device);
  });
}

GlyphWidths::GlyphWidths(const QFont& font, const QPaintDevice* device)
    : mMetrics(font, device), mFont(device ? QFont(font, device) : font), mKept(std::make_unique<KeptRuns>()) {
  // Measured on the surface itself: a font's own fixed-pitch flag is missing
  // from some monospace fonts.
  mFixedPitch = Fonts::MeasuresFixedPitch(mMetrics);
  if (mFixedPitch) mAdvance = mMetrics.horizontalAdvance(QLatin1Char('M'));
  mAverage = mFixedPitch ? mAdvance : mMetrics.averageCharWidth();
  mFamily = QFontInfo(mFont).family();
}

GlyphWidths::~GlyphWidths() = default;

GlyphWidths::Shaping GlyphWidths::ShapingOfAny(char32_t c) { return ShapingOfKind(KindOf(c)); }

static_assert(GlyphWidths::BoundCuts::kMostInCluster == GraphemeBreaker::kMostInCluster);

bool GlyphWidths::BoundCuts::CutBeforeAny(char32_t c) {
  mLast = c;
  if (OwnItem(c)) {
    mChain = 1;
    mJoiner = false;
    mLastJoins = false;
    return false;
  }
  const bool joins = mJoiner || ShapingOf(c) == Shaping::Joining;
  const bool cut = joins && mChain >= kMostInCluster;
  mChain = joins && !cut ? mChain + 1 : 1;
  // (Only a character joined by its own shaping joins the same one again.)
  mLastJoins = joins && ShapingOf(c) == Shaping::Joining;
  mJoiner = c == 0x200D;
  return cut;
}

bool GlyphWidths::BoundCuts::CutBeforeRegional(char32_t c) {
  // A flag after whole ones: the font pairs regional indicators as it
  // likes (a pair it has no flag for may lose its second letter to the
  // next), so each flag the walker counts is measured and drawn as itself.
  const bool cut = mRegionals > 0 && mRegionals % 2 == 0;
  ++mRegionals;
  if (!cut) return CutBeforeAny(c);
  mLast = c;
  mChain = 1;
  mJoiner = false;
  mLastJoins = true;
  return true;
}

bool GlyphWidths::HasOwnScript(char32_t c) { return OwnScript(ScriptOf(c)); }

GlyphWidths::Cells& GlyphWidths::CellsOf(QChar::Script script) {
  std::unique_ptr<Cells>& cells = mScripts[static_cast<size_t>(script)];
  if (!cells) {
    cells = std::make_unique<Cells>();
    cells->pages.resize(0x110000 / 256);
    // A fixed-pitch font draws printable ASCII of Latin text one advance
    // each, never adjusted in context.
    if (mFixedPitch && (script == QChar::Script_Latin || script == QChar::Script_Common))
      for (char32_t c = 0x20; c <= 0x7E; ++c) cells->low[c] = {static_cast<float>(mAdvance), false};
  }
  return *cells;
}

GlyphWidths::Cell& GlyphWidths::PageCell(Cells& cells, char32_t c) {
  if (c > 0x10FFFF) c = 0xFFFD;
  std::unique_ptr<Page>& page = cells.pages[c >> 8];
  if (!page) page = std::make_unique<Page>();
  return (*page)[c & 0xFF];
}

GlyphWidths::Cell GlyphWidths::Measure(QChar::Script script, char32_t anchor, char32_t c) {
  if (c > 0x10FFFF) c = 0xFFFD;
  // A character of no script of its own is measured after the character
  // that began its item, so that it resolves to the font it is drawn in
  // there: the item's script picks the fonts.
  QString text;
  if (OwnScript(script) && !OwnScript(ScriptOf(c)) && anchor != 0) {
    AppendCodePoint(text, anchor);
    // (Kept apart from c by a break that takes no room.)
    if (SpansDigits(anchor)) text += QChar(0x200B);
  }
  const auto from = static_cast<int>(text.size());
  AppendCodePoint(text, c);
  QTextLayout layout(text, mFont);
  const QTextLine line = LayOutOnOneLine(layout);
  return CellIn(layout, line, from, static_cast<int>(text.size()), c);
}

void GlyphWidths::MeasurePictograph(Cells& cells, QChar::Script script, char32_t anchor, char32_t c) {
  const bool anchored = OwnScript(script) && anchor != 0;
  if (cells.pictographsAlone.empty()) cells.pictographsAlone.resize(cells.pages.size());
  quint8& alone = cells.pictographsAlone[c >> 8];
  if (alone < kPictographsAlone || (anchored && SpansDigits(anchor))) {
    if (alone < kPictographsAlone) ++alone;
    PageCell(cells, c) = Measure(script, anchor, c);
    return;
  }
  // Each after a blank, which keeps it apart from the one before (no
  // modifier or flag's letter joins another) and takes the item's script
  // as it does; the anchor before them all gives the item its script.
  QString text;
  if (anchored) AppendCodePoint(text, anchor);
  std::vector<std::pair<char32_t, int>> measured;  // a pictograph and where it starts
  // (From c on, round the page, at most kPictographsTogether: the toolkit
  // loads every colour glyph it measures, so a text of many holds the thread
  // for as many loads.)
  const char32_t first = c & ~char32_t{0xFF};
  for (char32_t i = 0; i < 256 && measured.size() < kPictographsTogether; ++i) {
    const char32_t p = first + ((c - first + i) & 0xFF);
    // (A code point not assigned yet is drawn as the toolkit's box, whose
    // width the text around it may change: it is measured alone.)
    if (!Pictograph(p) || PageCell(cells, p).width >= 0 || QChar::category(p) == QChar::Other_NotAssigned) continue;
    text += QLatin1Char(' ');
    measured.emplace_back(p, static_cast<int>(text.size()));
    AppendCodePoint(text, p);
  }
  QTextLayout layout(text, mFont);
  const QTextLine line = LayOutOnOneLine(layout);
  for (const auto& [p, from] : measured) {
    const Cell cell = CellIn(layout, line, from, from + (p > 0xFFFF ? 2 : 1), p);
    // (As is one no installed font has.)
    PageCell(cells, p) = cell.face != 0 ? cell : Measure(script, anchor, p);
  }
  if (PageCell(cells, c).width < 0) PageCell(cells, c) = Measure(script, anchor, c);
}

GlyphWidths::Cell GlyphWidths::CellIn(const QTextLayout& layout, const QTextLine& line, int from, int to, char32_t c) {
  Cell cell;
  cell.width = static_cast<float>(std::abs(line.cursorToX(to) - line.cursorToX(from)));
  const QString alone = CodePoint(c);
  for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) {
    const QRawFont font = run.rawFont();
    // A character no installed font has is drawn as the toolkit's box, whose
    // stand-in font has no face to ask about: it is as wide as measured here.
    if (!ContextGlyphs::IsFace(font)) continue;
    if (cell.face == 0) cell.face = FaceId(font);
    QList<quint32> glyphs = run.glyphIndexes();
    glyphs += font.glyphIndexesForString(alone);
    if (AdjustedInContext(font, glyphs)) cell.inContext = true;
  }
  return cell;
}

quint16 GlyphWidths::FaceId(const QRawFont& font) {
  const QString name = font.familyName() + QChar(0x1F) + font.styleName();
  const auto found = std::find(mFaces.begin(), mFaces.end(), name);
  if (found != mFaces.end()) return static_cast<quint16>(found - mFaces.begin() + 1);
  // (A handful of fallback faces at most; past what the cell keeps, none.)
  if (mFaces.size() >= 0xFFFE) return 0;
  mFaces.push_back(name);
  return static_cast<quint16>(mFaces.size());
}

bool GlyphWidths::AdjustedInContext(const QRawFont& font, const QList<quint32>& glyphs) const {
  // A fixed-pitch font's glyphs keep their one advance, whatever replaces them.
  if (mFixedPitch && font.familyName() == mFamily) return false;
  const std::shared_ptr<const ContextGlyphs> context = ContextGlyphs::Of(font);
  for (const quint32 glyph : glyphs)
    if (glyph != 0 && context->InContext(glyph)) return true;
  return false;
}

double GlyphWidths::ShapedWidth(const Run& run, qsizetype from, char32_t anchor, quint32 context, qsizetype count) {
  char16_t units[2] = {};
  const QStringView prefix = AnchorText(anchor, units);
  if (run.Repeats()) {
    // (Kept by the count of units measured too: a caret's place inside it.)
    const qsizetype step = run.Repeated() > 0xFFFF ? 2 : 1;
    const KeptRuns::RepeatKey key{context, run.Repeated(), (run.size() - from) / step, count};
    if (auto found = mKept->repeats.find(key); found != mKept->repeats.end()) return found->second;
    const double width = Shape(run.Text(from), prefix, count);
    if (static_cast<qsizetype>(mKept->repeats.size()) >= kMostKeptRuns) mKept->repeats.clear();
    mKept->repeats.emplace(key, width);
    return width;
  }
  const QStringView text = run.View(from);
  return count >= 0 ? Shape(text, prefix, count) : ShapedAfter(text, prefix, context);
}

double GlyphWidths::Shape(QStringView run, QStringView prefix, qsizetype count) {
  mRunsShaped.fetch_add(1, std::memory_order_relaxed);
  QString text;
  text.reserve(prefix.size() + run.size());
  text += prefix;
  text += run;
  const auto from = static_cast<int>(prefix.size());
  const double end =
      count < 0 ? mMetrics.horizontalAdvance(text) : mMetrics.horizontalAdvance(text, from + static_cast<int>(count));
  return end - (from > 0 ? mMetrics.horizontalAdvance(text, from) : 0.0);
}

double GlyphWidths::ShapedAfter(QStringView text, QStringView prefix, quint32 context) {
  if (text.size() > kKeptRunUnits) return Shape(text, prefix, -1);
  const std::u16string_view view(text.utf16(), static_cast<size_t>(text.size()));
  const quint32 hash = KeptRuns::Hash(context, view);
  if (const double* found = mKept->Find(context, view, hash)) return *found;
  const double width = Shape(text, prefix, -1);
  mKept->Add(context, view, hash, width);
  return width;
}

bool GlyphWidths::NumberPiecesWidth(QStringView run, char32_t anchor, bool anchored, double& width) {
  if (!NumberCuts::Of(run, anchor, anchored, mNumberPieces)) return false;
  const QChar::Script script = ScriptOf(anchor);
  const quint32 context = ScriptContext(anchor);
  const QString anchorText = CodePoint(anchor);
  // (After the anchor and a digit, which the toolkit lays out in items of
  // their own: any digit does.)
  const QString afterDigit = anchorText + u'0';
  double total = 0;
  for (const NumberCuts::Piece& piece : mNumberPieces) {
    const QStringView text = run.mid(piece.from, piece.to - piece.from);
    switch (piece.kind) {
      case NumberCuts::Kind::Digits: {
        // Digit by digit where the faces they resolve to adjust none of
        // them in context: a number is then its digits' widths.
        Cells& cells = CellsOf(script);
        bool alone = true;
        for (const QChar c : text) alone = alone && !CellOf(cells, script, anchor, c.unicode()).inContext;
        if (!alone) {
          total += ShapedAfter(text, anchorText, context);
          break;
        }
        for (qsizetype i = 0; i < text.size(); ++i) total += ShapedAfter(text.mid(i, 1), anchorText, context);
        break;
      }
      case NumberCuts::Kind::LeadDigits:
        total += ShapedAfter(text, anchorText, context);
        break;
      case NumberCuts::Kind::Letters:
        total += ShapedAfter(text, {}, 0);
        break;
      case NumberCuts::Kind::AfterDigits:
        total += ShapedAfter(text, afterDigit, context | kAfterDigitsContext);
        break;
    }
  }
  width = total;
  return true;
}

double GlyphWidths::Width(const TextSpans& spans, bool nulShown) {
  const std::lock_guard<std::mutex> guard(mLock);
  Sum sum(*this, nulShown, FirstScript([&](auto&& take) { EachCharacter(spans, take); }));
  spans.Visit([&](const auto& pieces) {
    for (const auto c : pieces.first) sum.Add(char32_t(c));
    for (const auto c : pieces.second) sum.Add(char32_t(c));
  });
  return sum.Total();
}

double GlyphWidths::Width(QStringView text, bool nulShown) {
  const std::lock_guard<std::mutex> guard(mLock);
  Sum sum(*this, nulShown, FirstScript([&](auto&& take) { EachCodePoint(text, take); }));
  EachCodePoint(text, [&](char32_t c) {
    sum.Add(c);
    return true;
  });
  return sum.Total();
}

double GlyphWidths::PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown) {
  if (count <= 0) return 0;
  if (count >= spans.size()) return Width(spans, nulShown);
  const std::lock_guard<std::mutex> guard(mLock);
  Sum sum(*this, nulShown, FirstScript([&](auto&& take) { EachCharacter(spans, take); }));
  qint64 index = 0;
  qsizetype after = 0;
  EachCharacter(spans, [&](char32_t c) {
    if (index++ == count) sum.Stop();
    if (sum.Finished()) return false;
    if (index > count) {
      after += c > 0xFFFF ? 2 : 1;
      if (after > kContextUnits) return false;
    }
    sum.Add(c);
    return true;
  });
  return sum.Prefix();
}

void GlyphWidths::Restarts::ChangedFrom(qint64 at) {
  // (A place's own character decides whether it is one.)
  const auto kept = std::lower_bound(places.begin(), places.end(), at,
                                     [](const std::pair<qint64, double>& p, qint64 a) { return p.first < a; });
  places.erase(kept, places.end());
  walked = std::min(walked, at);
}

double GlyphWidths::Width(const TextSpans& spans, bool nulShown, Restarts& restarts) {
  return MeasuredFrom(spans, spans.size(), nulShown, restarts);
}

double GlyphWidths::PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown, Restarts& restarts) {
  if (count <= 0) return 0;
  return MeasuredFrom(spans, std::min(count, spans.size()), nulShown, restarts);
}

double GlyphWidths::MeasuredFrom(const TextSpans& spans, qint64 count, bool nulShown, Restarts& restarts) {
  const std::lock_guard<std::mutex> guard(mLock);
  if (restarts.table != this || restarts.nulShown != nulShown) restarts = Restarts{this, nulShown, {}, 0};
  // (A count at a place is the width kept with it.)
  const auto after = std::upper_bound(restarts.places.begin(), restarts.places.end(), count,
                                      [](qint64 c, const std::pair<qint64, double>& p) { return c < p.first; });
  const qint64 from = after == restarts.places.begin() ? 0 : std::prev(after)->first;
  const double before = after == restarts.places.begin() ? 0 : std::prev(after)->second;
  const TextSpans text = from > 0 ? spans.Mid(from, spans.size() - from) : spans;
  const qint64 stop = count - from;
  const bool whole = count >= spans.size();
  Sum sum(*this, nulShown, FirstScript([&](auto&& take) { EachCharacter(text, take); }));
  qint64 index = 0;
  qsizetype after32 = 0;
  qint64 last = restarts.places.empty() ? -Restarts::kSpacing : restarts.places.back().first;
  EachCharacter(text, [&](char32_t c) {
    const qint64 i = index++;
    if (!whole && i == stop) sum.Stop();
    if (sum.Finished()) return false;
    if (!whole && i >= stop) {
      after32 += c > 0xFFFF ? 2 : 1;
      if (after32 > kContextUnits) return false;
    }
    const bool clean = sum.Add(c);
    // Places past those known, before the count.
    const qint64 at = from + i;
    if (clean && i > 0 && i < stop && at > restarts.walked && at - last >= Restarts::kSpacing &&
        sum.ItemBegunByLetter()) {
      restarts.places.emplace_back(at, before + sum.CutTotal());
      last = at;
    }
    return true;
  });
  restarts.walked = std::max(restarts.walked, from + std::min(index, stop));
  return before + (whole ? sum.Total() : sum.Prefix());
}

qint64 GlyphWidths::IndexAt(const TextSpans& spans, double x, bool nulShown, double* whole) {
  const std::lock_guard<std::mutex> guard(mLock);
  Sum sum(*this, nulShown, FirstScript([&](auto&& take) { EachCharacter(spans, take); }));
  sum.ShapeStretches();
  qint64 index = 0;
  EachCharacter(spans, [&](char32_t c) {
    sum.Add(c);
    if (sum.Estimate() > x) return false;
    ++index;
    return true;
  });
  if (whole && index == spans.size()) *whole = sum.Total();
  return index;
}

GlyphWidths::Cut GlyphWidths::CutBefore(const TextSpans& spans, double x, qint64 margin, bool nulShown) {
  const std::lock_guard<std::mutex> guard(mLock);
  Sum sum(*this, nulShown, FirstScript([&](auto&& take) { EachCharacter(spans, take); }));
  sum.ShapeStretches();
  // The clean cuts of the last `margin` characters, and the last before them.
  std::deque<Cut> recent;
  Cut best;
  qint64 index = 0;
  EachCharacter(spans, [&](char32_t c) {
    if (sum.Add(c) && index > 0) recent.push_back({index, sum.CutTotal()});
    ++index;
    while (!recent.empty() && recent.front().index <= index - 1 - margin) {
      best = recent.front();
      recent.pop_front();
    }
    return sum.Estimate() <= x;
  });
  return best;
}

}  // namespace DerizeVizo
