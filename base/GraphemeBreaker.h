#pragma once

// Where the characters of a text fall into user-perceived characters
// (grapheme clusters): the unit a caret steps over, a row break never cuts,
// and drawing keeps together.
//
// Contract:
// - Fed the code points of a text in order, BreakBefore says whether a
//   cluster boundary lies before each one; the first character after
//   construction or Reset() always starts a cluster.
// - Clusters follow Unicode's extended grapheme cluster rules: CR LF is one
//   cluster; controls stand alone; conjoining jamo and precomposed Hangul
//   syllables form whole syllables; marks, joiners, variation selectors,
//   emoji modifiers and tags stay with what comes before them (even with
//   nothing or a control before them, where they start a cluster of their
//   own); spacing marks follow and prefixed signs precede their letter;
//   Indic consonants joined by a virama stay one conjunct; pictographs
//   joined by a zero-width joiner stay one emoji; regional indicators pair
//   up into flags.
// - No cluster holds more than kMostInCluster code points: a longer one (a
//   base with hundreds of marks, which no real text has) is cut after every
//   kMostInCluster characters, so whatever walks clusters does bounded work
//   per cluster on any text.
// - O(1) time and space per character; no lookahead.

class GraphemeBreaker {
 public:
  static constexpr int kMostInCluster = 32;

  // Whether a cluster boundary lies before c, given the characters fed
  // since the last Reset(); feeds c.
  bool BreakBefore(char32_t c) {
    // Printable ASCII joins nothing before it but a prefixed sign, and
    // nothing after it looks back past it.
    if (c >= 0x20 && c < 0x7F && mCount > 0 && !mAfterPrepend) {
      mCount = 1;
      mLast = 0;
      mOddIndicators = false;
      mPictograph = Pictograph::kNone;
      mConjunct = Conjunct::kNone;
      return true;
    }
    return BreakBeforeAny(c);
  }

  // Forget what came before: the next character starts a cluster.
  void Reset() { *this = GraphemeBreaker(); }

  // Walkers that compare equal break alike on whatever text follows.
  bool operator==(const GraphemeBreaker&) const = default;

  // Whether a boundary lies before c whatever came before `before`, the
  // character just ahead of it: a walker reset there breaks where one fed
  // from the start of the text does, from c on. A backward walk (a caret
  // moving left) looks back to such a place and walks forward from it; a
  // run of marks or of joined emoji has no such place inside it.
  static bool StartsClusterAlways(char32_t before, char32_t c);

  // Flags are pairs of regional indicators, counted from the first of a run.
  static bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
  // A sign written before the letter it belongs to: the letter, not the
  // sign, is what such a cluster is.
  static bool IsPrefix(char32_t c);
  // A pictograph or a regional indicator: a cluster it begins is an emoji
  // or a flag, whose parts mean nothing apart.
  static bool IsEmojiBase(char32_t c);

 private:
  bool BreakBeforeAny(char32_t c);

  enum class Pictograph : unsigned char { kNone, kSeen, kJoined };     // pictograph Extend* (ZWJ)
  enum class Conjunct : unsigned char { kNone, kConsonant, kLinked };  // consonant (extend|virama)*
  int mCount = 0;               // characters in the present cluster; 0 before the first
  unsigned char mLast = 0;      // the previous character's kind (0: a plain one)
  bool mAfterPrepend = false;   // the previous character is a prefixed sign
  bool mOddIndicators = false;  // an odd number of regional indicators ends the text so far
  Pictograph mPictograph = Pictograph::kNone;
  Conjunct mConjunct = Conjunct::kNone;
};
