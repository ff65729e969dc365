#pragma once

// The widths of characters in one font on one kind of surface, each measured
// once for the whole process: text is measured by adding up widths instead
// of being shaped, so a character outside ASCII costs a table look-up, and a
// character the font lacks has its fallback font looked for once, not in
// every stretch of text that holds it.
//
// The toolkit draws a text in items: it cuts the text where the script
// changes (characters of no script of their own, such as blanks, digits and
// punctuation, take the script of the text before them, or at the text's
// start of the text after them), and every item's characters are drawn in
// the fonts that script resolves to. So a blank after kana may be drawn in a
// CJK font, and the same blank after Latin letters in the font itself.
//
// Contract:
// - Width of a text is what the font's own measure of the whole text gives
//   (QFontMetricsF::horizontalAdvance), for any text and any installed
//   fallback fonts. NUL and the other control characters are measured as the
//   font draws them (its box). The exceptions are a run of joined
//   characters longer than any real text (hundreds of marks on one base)
//   and a row of flags: they are cut where the cluster walker cuts them
//   (BoundCuts), and each cut cluster (a flag: two regional indicators)
//   measures what it measures alone, as it is drawn.
// - Widths are kept per script of the item and character, with the font the
//   character resolved to there. A character whose glyph that font adjusts
//   in context (kerning, ligatures, contextual forms: see ContextGlyphs) is
//   shaped in a run with the neighbours it can be adjusted with, as are
//   marks, joiners, variation selectors, format characters, emoji modifiers
//   and flags (with the character before them) and whole items of a complex
//   script (right to left, Indic, Thai and the like). A run is never longer
//   than one of the toolkit's own items (4096 UTF-16 units): no long text is
//   shaped whole. A fixed-pitch font's own characters are never in context.
// - A run that repeats one character is kept by that character and its
//   length, and any other run by its text, each with the script of the
//   item it is shaped in: the same run again (a line of NUL pictures, of
//   one emoji sequence) is shaped once, and the same character again is
//   measured as it was, at a comparison's cost. An emoji sequence (only
//   pictographs, modifiers, flags' letters, joiners, variation selectors
//   and tags) is kept instead by the faces its pictographs resolve to in
//   the item: it draws alike in any item that resolves them so, and a
//   letter typed into a line of emoji, which gives the whole line its
//   script, shapes none of them again. Some hundred thousand runs
//   are kept, a megabyte line's worth of distinct emoji sequences or words.
// - A tab advances to the next stop of the font measure's own tab stops.
// - One caller at a time measures with a table (it holds a lock).
//
//   auto widths = GlyphWidths::For(font, painter.device());
//   double w = widths->Width(spans);      // or a QStringView

#include "editor/model/NumberCuts.h"
#include "editor/model/TextSpans.h"

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QPaintDevice;
class QRawFont;
class QTextLayout;
class QTextLine;

namespace DerizeVizo {

class GlyphWidths {
 public:
  // The table for font on device's kind of surface, shared by every caller.
  static std::shared_ptr<GlyphWidths> For(const QFont& font, const QPaintDevice* device);

  GlyphWidths(const QFont& font, const QPaintDevice* device);
  ~GlyphWidths();
  GlyphWidths(const GlyphWidths&) = delete;
  GlyphWidths& operator=(const GlyphWidths&) = delete;

  // With nulShown, a character of code 1 is measured as the picture shown
  // for it (U+2400).
  double Width(const TextSpans& spans, bool nulShown = false);
  double Width(QStringView text, bool nulShown = false);
  // How far the first `count` characters reach where the whole text is
  // drawn (QFontMetricsF::horizontalAdvance(text, count)): a caret's place.
  // Only the run that holds the count is shaped past it.
  double PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown = false);

  // Places inside one long text (a word of a megabyte) where measuring can
  // start over: the characters before each measure the width kept with it,
  // and those after it are cut into runs and items, and measure, as in the
  // whole text, an item of the toolkit's beginning there with a letter of
  // its item's script. Kept by a caller that measures the same text again
  // and again, for one table and one way of showing NUL (else started
  // afresh), filled as the text is walked, at least kSpacing characters
  // apart; a measure then walks only from the last place before its count.
  struct Restarts {
    static constexpr qint64 kSpacing = 1024;
    const GlyphWidths* table = nullptr;
    bool nulShown = false;
    std::vector<std::pair<qint64, double>> places;  // a character's index, the width before it
    qint64 walked = 0;                              // the characters looked at for places
    // The text changed from character `at` on: the places that stand
    // before it and whose character stays are kept.
    void ChangedFrom(qint64 at);
  };
  // Width and PrefixWidth of a text whose places are kept in `restarts`.
  double Width(const TextSpans& spans, bool nulShown, Restarts& restarts);
  double PrefixWidth(const TextSpans& spans, qint64 count, bool nulShown, Restarts& restarts);
  // The index of the first character that ends past x (spans.size() when
  // none does), from the widths the characters have alone.
  // With `whole`, when no character ends past x, the text's width is set
  // there (what Width gives), from the same walk.
  qint64 IndexAt(const TextSpans& spans, double x, bool nulShown = false, double* whole = nullptr);
  // Where to cut a long text drawn only in part: the last index at least
  // `margin` characters before the one that ends past x, where the text
  // drawn as two parts is drawn as it is whole (no item's script, no run
  // shaped in context is cut), with the width of the part before it. Index
  // 0 when there is none; index spans.size() when the text ends before x.
  struct Cut {
    qint64 index = 0;
    double width = 0;
  };
  Cut CutBefore(const TextSpans& spans, double x, qint64 margin, bool nulShown = false);

  // What each printable ASCII character measures in a fixed-pitch font; -1
  // when the font does not measure fixed pitch.
  double AsciiAdvance() const { return mAdvance; }

  // How many runs have been shaped so far, not found among those kept: what
  // a measure cost beyond look-ups.
  qint64 RunsShaped() const { return mRunsShaped.load(std::memory_order_relaxed); }

  // How c is measured, whatever the font: alone, shaped with the character
  // before it (marks, joiners, variation selectors, format characters,
  // emoji modifiers and flags, the fraction slash), or in a run of its
  // complex script (right to left, Indic, Thai and the like).
  enum class Shaping { Alone, Joining, Script };
  static Shaping ShapingOf(char32_t c) {
    // (Below the marks only the soft hyphen joins: asked for every
    // character of a row, this answer costs no call.)
    if (c < 0x300) return c == 0xAD ? Shaping::Joining : Shaping::Alone;
    return ShapingOfAny(c);
  }
  static bool InContext(char32_t c) { return ShapingOf(c) != Shaping::Alone; }
  // Pictographs drawn in an emoji font (the symbols and pictographs
  // blocks, skin tones and flags' letters among them).
  static bool Pictograph(char32_t c) { return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF); }
  // What an emoji sequence is made of besides its pictographs: the joiner,
  // variation selectors, the keycap and the tags of a subdivision flag.
  // None of them draws a glyph of its own in another face than the
  // pictograph it follows. An emoji font kerns nothing and its ligatures
  // stay inside one sequence: a sequence is measured and drawn as itself.
  static bool EmojiJoiner(char32_t c) {
    return c == 0x200D || c == 0xFE0E || c == 0xFE0F || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
  }
  // Whether c has a script of its own, which the characters of no script
  // after it take (Unknown, Inherited and Common have none).
  static bool HasOwnScript(char32_t c);

  // Where a run of joined characters longer than any real text (hundreds of
  // marks on one base) is cut: before a character that would join a
  // cluster of GraphemeBreaker::kMostInCluster characters, where the
  // cluster walker cuts it too. And between the flags of a row of them:
  // before a regional indicator that follows whole pairs of them, where the
  // cluster walker ends a flag. A cut cluster is measured and drawn alone,
  // with no context across the cut, so rows, carets and drawing agree on
  // it, and each distinct flag is shaped once, however many follow.
  class BoundCuts {
   public:
    // Whether a cut lies before c, given the characters fed before; feeds c.
    bool CutBefore(char32_t c) {
      if (c - kFirstRegional < 26u) return CutBeforeRegional(c);
      mRegionals = 0;
      // (The same character again: a long run of one costs a comparison.)
      if (c != mLast) return CutBeforeAny(c);
      if (!mLastJoins) {
        mChain = 1;
        return false;
      }
      const bool cut = mChain >= kMostInCluster;
      mChain = cut ? 1 : mChain + 1;
      return cut;
    }

    static constexpr int kMostInCluster = 32;  // GraphemeBreaker's

   private:
    static constexpr char32_t kFirstRegional = 0x1F1E6;
    bool CutBeforeAny(char32_t c);
    bool CutBeforeRegional(char32_t c);
    int mRegionals = 0;    // regional indicators fed one after the other
    int mChain = 0;        // the characters of the cluster being read, as far as they join
    bool mJoiner = false;  // the last character was a joiner
    char32_t mLast = 0xFFFFFFFF;
    bool mLastJoins = false;  // the last character joined what was before it
  };

 private:
  // What a character measures alone in one script's items, and whether the
  // font it resolved to there adjusts it in context.
  struct Cell {
    float width = -1;  // -1: not measured yet
    bool inContext = false;
    quint16 face = 0;  // the face it resolved to there (FaceId); 0: none (the toolkit's box)
  };
  using Page = std::array<Cell, 256>;
  // One script's cells: the first 256 characters, then pages made on first use.
  struct Cells {
    Page low;
    std::vector<std::unique_ptr<Page>> pages;
    // Per page, the pictographs measured one at a time so far (see
    // MeasurePictograph), up to kPictographsAlone.
    std::vector<quint8> pictographsAlone;
  };
  static constexpr quint8 kPictographsAlone = 16;
  static constexpr size_t kPictographsTogether = 32;
  class Run;
  class Walk;
  class Sum;
  struct KeptRuns;

  static Shaping ShapingOfAny(char32_t c);

  // The cells of a script's items (under mLock).
  Cells& CellsOf(QChar::Script script);
  // Width (count at or past the end) or PrefixWidth of spans, from the last
  // of the restarts at or before the count.
  double MeasuredFrom(const TextSpans& spans, qint64 count, bool nulShown, Restarts& restarts);

  // The cell of c in an item of `script` begun by `anchor`, measured if need be.
  const Cell& CellOf(Cells& cells, QChar::Script script, char32_t anchor, char32_t c) {
    Cell& cell = c < 256 ? cells.low[c] : PageCell(cells, c);
    if (cell.width < 0) {
      if (Pictograph(c) && c >= 256)
        MeasurePictograph(cells, script, anchor, c);
      else
        cell = Measure(script, anchor, c);
    }
    return cell;
  }
  Cell& PageCell(Cells& cells, char32_t c);
  Cell Measure(QChar::Script script, char32_t anchor, char32_t c);
  // Measures pictograph c; once kPictographsAlone of its page have been
  // measured one at a time, c and the pictographs of the page after it not
  // measured yet, kPictographsTogether in one text: a line of distinct
  // emoji meets hundreds of them, and the toolkit's cost is mostly its own
  // for every text it lays out, much of it again for every text that holds
  // a colour glyph (while a text of a few emoji has only those measured).
  void MeasurePictograph(Cells& cells, QChar::Script script, char32_t anchor, char32_t c);
  // The cell of the character at [from, to) of a laid out text.
  Cell CellIn(const QTextLayout& layout, const QTextLine& line, int from, int to, char32_t c);
  // Whether font, a face with tables of its own (ContextGlyphs::IsFace),
  // adjusts one of glyphs in context.
  bool AdjustedInContext(const QRawFont& font, const QList<quint32>& glyphs) const;
  // A small number for a face a character resolved to, the same for the
  // same face (by family and style) in any script's items; 0 is no face.
  quint16 FaceId(const QRawFont& font);
  // The width of a run's characters from `from` (in UTF-16 units) on,
  // shaped as one, in an item of the anchor's script (anchor 0: the run's
  // own characters set its script); with count >= 0, of its first count
  // UTF-16 units only. Kept for the next run of the same characters.
  // `context` is what the width is kept by besides the text (see Sum::Context).
  double ShapedWidth(const Run& run, qsizetype from, char32_t anchor, quint32 context, qsizetype count = -1);
  // The width of a run (or of its first `count` UTF-16 units) shaped now,
  // after `prefix`: the anchor, or what the toolkit lays out in items of
  // their own before the run.
  double Shape(QStringView run, QStringView prefix, qsizetype count);
  // The width of text shaped after `prefix`, kept by `context` and the text.
  double ShapedAfter(QStringView text, QStringView prefix, quint32 context);
  // The width of a run of a right-to-left item that holds numbers, added up
  // from the pieces the toolkit shapes apart (NumberCuts); false when
  // the run is not cut so. `anchor` began the item; `anchored`: the run
  // whole is shaped after it.
  bool NumberPiecesWidth(QStringView run, char32_t anchor, bool anchored, double& width);

  std::mutex mLock;
  QFontMetricsF mMetrics;
  QFont mFont;  // resolved for the surface
  bool mFixedPitch = false;
  QString mFamily;       // the font's own family, as the font library names it
  double mAdvance = -1;  // printable ASCII's one advance in a fixed-pitch font
  double mAverage = 0;   // a character's width where only a guess is needed
  std::array<std::unique_ptr<Cells>, QChar::ScriptCount> mScripts;
  std::vector<QString> mFaces;  // by FaceId - 1
  std::atomic<qint64> mRunsShaped{0};
  // Widths of runs already shaped, by their anchor and characters.
  std::unique_ptr<KeptRuns> mKept;
  // The pieces the last run was cut into around its numbers (under mLock).
  std::vector<NumberCuts::Piece> mNumberPieces;
};

}  // namespace DerizeVizo
