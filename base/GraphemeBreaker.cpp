#include "base/GraphemeBreaker.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace {

// A character's part in cluster breaking.
enum Kind : unsigned char {
  kOther,
  kCR,
  kLF,
  kControl,
  kExtend,
  kJoiner,     // U+200D ZERO WIDTH JOINER
  kIndicator,  // regional indicator
  kPrepend,
  kSpacingMark,
  kL,   // leading consonant jamo
  kV,   // vowel jamo
  kT,   // trailing consonant jamo
  kLV,  // precomposed syllable without a final consonant
  kLVT,
};

struct Range {
  char32_t first;
  char32_t last;
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t c) {
  const Range* it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                     [](char32_t value, const Range& r) { return value < r.first; });
  return it != std::begin(ranges) && c <= std::prev(it)->last;
}

// Pictographs an emoji joiner sequence is built from (and the unassigned
// places of emoji blocks, so that new emoji join too).
constexpr Range kPictographs[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x2388, 0x2388},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},
    {0x25AA, 0x25AB},   {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2605},
    {0x2607, 0x2612},   {0x2614, 0x2685},   {0x2690, 0x2705},   {0x2708, 0x2712},   {0x2714, 0x2714},
    {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},   {0x2733, 0x2734},
    {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2763, 0x2767},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F000, 0x1F0FF}, {0x1F10D, 0x1F10F}, {0x1F12F, 0x1F12F}, {0x1F16C, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1AD, 0x1F1E5}, {0x1F201, 0x1F20F}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F23C, 0x1F23F}, {0x1F249, 0x1F3FA}, {0x1F400, 0x1F53D},
    {0x1F546, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F774, 0x1F77F}, {0x1F7D5, 0x1F7FF}, {0x1F80C, 0x1F80F},
    {0x1F848, 0x1F84F}, {0x1F85A, 0x1F85F}, {0x1F888, 0x1F88F}, {0x1F8AE, 0x1F8FF}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1FAFF}, {0x1FC00, 0x1FFFD},
};

// Signs written before the letter they belong to (Arabic number signs,
// prefixed Brahmic consonant forms).
constexpr Range kPrepended[] = {
    {0x0600, 0x0605},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x0D4E, 0x0D4E},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x111C2, 0x111C3}, {0x1193F, 0x1193F},
    {0x11941, 0x11941}, {0x11A3A, 0x11A3A}, {0x11A84, 0x11A89}, {0x11D46, 0x11D46}, {0x11F02, 0x11F02},
};

// Spacing marks that extend rather than follow (vowel lengths that
// complete a two-part vowel, Hangul tone marks, ...), beside the marks,
// tags and emoji modifiers.
constexpr Range kOtherExtend[] = {
    {0x09BE, 0x09BE},   {0x09D7, 0x09D7},   {0x0B3E, 0x0B3E},   {0x0B57, 0x0B57},   {0x0BBE, 0x0BBE},
    {0x0BD7, 0x0BD7},   {0x0CC2, 0x0CC2},   {0x0CD5, 0x0CD6},   {0x0D3E, 0x0D3E},   {0x0D57, 0x0D57},
    {0x0DCF, 0x0DCF},   {0x0DDF, 0x0DDF},   {0x1B35, 0x1B35},   {0x200C, 0x200C},   {0x302E, 0x302F},
    {0xFF9E, 0xFF9F},   {0x1133E, 0x1133E}, {0x11357, 0x11357}, {0x114B0, 0x114B0}, {0x114BD, 0x114BD},
    {0x115AF, 0x115AF}, {0x11930, 0x11930}, {0x1D165, 0x1D165}, {0x1D16E, 0x1D172}, {0x1F3FB, 0x1F3FF},
    {0xE0020, 0xE007F},
};

// Spacing combining marks that break like letters (Myanmar and Tai Tham
// vowels and tones that are written apart).
constexpr Range kSpacingLetters[] = {
    {0x102B, 0x102C}, {0x1038, 0x1038}, {0x1062, 0x1064},   {0x1067, 0x106D}, {0x1083, 0x1083},
    {0x1087, 0x108C}, {0x108F, 0x108F}, {0x109A, 0x109C},   {0x1A61, 0x1A61}, {0x1A63, 0x1A64},
    {0xAA7B, 0xAA7B}, {0xAA7D, 0xAA7D}, {0x11720, 0x11721},
};

// Consonants of the scripts whose viramas join them into conjuncts
// (Devanagari, Bengali, Gujarati, Oriya, Telugu, Malayalam).
constexpr Range kConjunctConsonants[] = {
    {0x0915, 0x0939}, {0x0958, 0x095F}, {0x0978, 0x097F}, {0x0995, 0x09A8}, {0x09AA, 0x09B0}, {0x09B2, 0x09B2},
    {0x09B6, 0x09B9}, {0x09DC, 0x09DD}, {0x09DF, 0x09DF}, {0x09F0, 0x09F1}, {0x0A95, 0x0AA8}, {0x0AAA, 0x0AB0},
    {0x0AB2, 0x0AB3}, {0x0AB5, 0x0AB9}, {0x0AF9, 0x0AF9}, {0x0B15, 0x0B28}, {0x0B2A, 0x0B30}, {0x0B32, 0x0B33},
    {0x0B35, 0x0B39}, {0x0B5C, 0x0B5D}, {0x0B5F, 0x0B5F}, {0x0B71, 0x0B71}, {0x0C15, 0x0C28}, {0x0C2A, 0x0C39},
    {0x0C58, 0x0C5A}, {0x0D15, 0x0D3A},
};

bool IsPictograph(char32_t c) { return c >= 0xA9 && InRanges(kPictographs, c); }

bool IsConjunctConsonant(char32_t c) { return c >= 0x0915 && c <= 0x0D3A && InRanges(kConjunctConsonants, c); }

// The viramas of those scripts.
bool IsConjunctLinker(char32_t c) {
  return c == 0x094D || c == 0x09CD || c == 0x0ACD || c == 0x0B4D || c == 0x0C4D || c == 0x0D4D;
}

Kind KindOf(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return kOther;
  if (c == 0x0D) return kCR;
  if (c == 0x0A) return kLF;
  if (c < 0xA0) return kControl;
  if (c == 0x200D) return kJoiner;
  if (c >= 0x1100) {
    if (c <= 0x115F || (c >= 0xA960 && c <= 0xA97C)) return kL;
    if (c <= 0x11A7 || (c >= 0xD7B0 && c <= 0xD7C6)) return kV;
    if (c <= 0x11FF || (c >= 0xD7CB && c <= 0xD7FB)) return kT;
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 == 0 ? kLV : kLVT;
    if (c >= 0x1F000 && c <= 0x1FFFF) {
      // Emoji and other symbols: no marks, no format characters.
      if (c >= 0x1F1E6 && c <= 0x1F1FF) return kIndicator;
      return c >= 0x1F3FB && c <= 0x1F3FF ? kExtend : kOther;
    }
  }
  if (InRanges(kPrepended, c)) return kPrepend;
  if (InRanges(kOtherExtend, c)) return kExtend;
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
      return kExtend;
    case QChar::Mark_SpacingCombining:
      return InRanges(kSpacingLetters, c) ? kOther : kSpacingMark;
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return kControl;
    case QChar::Other_NotAssigned:
      // Unassigned places reserved as invisible format characters.
      return (c >= 0xE0000 && c <= 0xE0FFF) || (c >= 0xFFF0 && c <= 0xFFF8) || c == 0x2065 ? kControl : kOther;
    default:
      // Thai and Lao sara am: a spacing vowel sign the letters before it take.
      return c == 0x0E33 || c == 0x0EB3 ? kSpacingMark : kOther;
  }
}

bool IsBreakControl(Kind k) { return k == kCR || k == kLF || k == kControl; }

// Whether the characters of kinds `before` and `after` stay together as
// far as the two of them decide (the rules that look further back, over
// emoji joiners, conjuncts and flags, come on top).
bool JoinedPair(Kind before, Kind after) {
  if (before == kCR && after == kLF) return true;
  if (IsBreakControl(before) || IsBreakControl(after)) return false;
  if (after == kExtend || after == kJoiner || after == kSpacingMark || before == kPrepend) return true;
  switch (before) {
    case kL:
      return after == kL || after == kV || after == kLV || after == kLVT;
    case kLV:
    case kV:
      return after == kV || after == kT;
    case kLVT:
    case kT:
      return after == kT;
    default:
      return false;
  }
}

// An extender that may stand between a conjunct's virama and its next
// consonant (nuktas, joiners).
bool IsConjunctExtend(char32_t c, Kind k) {
  return k == kJoiner || (k == kExtend && !IsConjunctLinker(c) && QChar::combiningClass(c) != 0);
}

}  // namespace

bool GraphemeBreaker::BreakBeforeAny(char32_t c) {
  const Kind kind = KindOf(c);
  const Kind last = static_cast<Kind>(mLast);
  const bool pictograph = kind == kOther && IsPictograph(c);
  const bool consonant = kind == kOther && IsConjunctConsonant(c);

  bool joined = false;
  if (mCount > 0) {
    joined = JoinedPair(last, kind);
    if (!joined && !IsBreakControl(last)) {
      if (pictograph)
        joined = mPictograph == Pictograph::kJoined;
      else if (consonant)
        joined = mConjunct == Conjunct::kLinked;
      else if (kind == kIndicator)
        joined = mOddIndicators;
    }
  }
  // A cluster past its bound is cut even where the rules join; a CR LF pair
  // never reaches it.
  const bool brk = !joined || mCount >= kMostInCluster;

  mCount = brk ? 1 : mCount + 1;
  mLast = kind;
  mAfterPrepend = kind == kPrepend;
  mOddIndicators = kind == kIndicator && !mOddIndicators;
  if (pictograph)
    mPictograph = Pictograph::kSeen;
  else if (kind == kExtend && mPictograph == Pictograph::kSeen)
    mPictograph = Pictograph::kSeen;
  else if (kind == kJoiner && mPictograph == Pictograph::kSeen)
    mPictograph = Pictograph::kJoined;
  else
    mPictograph = Pictograph::kNone;
  if (consonant)
    mConjunct = Conjunct::kConsonant;
  else if (mConjunct != Conjunct::kNone && IsConjunctLinker(c))
    mConjunct = Conjunct::kLinked;
  else if (mConjunct == Conjunct::kNone || !IsConjunctExtend(c, kind))
    mConjunct = Conjunct::kNone;
  return brk;
}

bool GraphemeBreaker::StartsClusterAlways(char32_t before, char32_t c) {
  const Kind b = KindOf(before);
  const Kind k = KindOf(c);
  if (JoinedPair(b, k)) return false;
  if (IsBreakControl(b) || IsBreakControl(k)) return true;
  if (k == kIndicator) return b != kIndicator;
  if (k != kOther) return true;
  if (IsPictograph(c)) return b != kJoiner;
  if (IsConjunctConsonant(c)) return !IsConjunctLinker(before) && !IsConjunctExtend(before, b);
  return true;
}

bool GraphemeBreaker::IsPrefix(char32_t c) { return c >= 0x0600 && KindOf(c) == kPrepend; }

bool GraphemeBreaker::IsEmojiBase(char32_t c) { return IsRegionalIndicator(c) || IsPictograph(c); }
