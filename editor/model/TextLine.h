#pragma once

// One line of the code editor. A line holds no characters: it covers the
// range [Offset, Offset + Length) of the editor's buffer, its line end
// included (DelimiterLength characters: 2 for CR LF, 1 for CR or LF, 0 on the
// last line), and keeps what is derived from that text: its words (tokens),
// placeholders, the highlighting context open at its end, its document
// symbols, indentation state and block marks, fold and visibility flags, and
// an attribute record (gutter icon) shared with undo steps.
//
// Contract:
// - Words and placeholder offsets are relative to the line's start.
// - A word's width and font note change only through the line (painting,
//   measuring, the tab width); code that sets them otherwise empties the words.
// - Words empty means "not built"; painting and measuring rebuild plain words.
// - Context changes only through Highlight with a definition on a non-empty
//   line; the returned context is the one the next line starts in.
// - Block rules are compared by identity, never by pattern.
// - Any real change of Length marks the line dirty; the line table clears it.
// No lock of its own: the editor and the highlighter share lines under the
// line table's lock.
//
// A table holds one line record per line, millions of them, so a record is
// kept small (48 bytes on 64-bit systems, its count included). What some
// lines have (the context open at the line's end, placeholders, symbols)
// lives in a small part made on first use, and what few lines have
// (attribute record, block marks and rules, indentation states and indent,
// the line it continues, the measured width, a long line's tokenizer state)
// in a larger part behind it, made on first use too: a line with symbols
// does not pay for a long line's bookkeeping. Lines highlighted alike share
// one note of how to make their words; the record is not a run itself (its
// words are).

#include "editor/model/BidiPieces.h"
#include "editor/model/Colors.h"
#include "editor/model/CompactRuns.h"
#include "editor/model/DocumentSymbol.h"
#include "editor/model/GlyphWidths.h"
#include "editor/model/SlimList.h"
#include "editor/model/TextLineAttributes.h"
#include "editor/model/TextLinePtr.h"
#include "editor/model/TextSegment.h"
#include "editor/model/WordsRecipe.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace DerizeVizo {

class BidiRow;
class CharSelection;
class KeptLevels;
class GapBuffer;
class Graphics;
class HighlightContext;
class HighlightDefinition;
class RegEx;
struct TokenRecord;
struct WalkBudget;

using HighlightContextPtr = std::shared_ptr<HighlightContext>;
using RegExPtr = std::shared_ptr<RegEx>;

class TextLine {
 public:
  // The kinds of word a line is split into (see TextSegment).
  static constexpr int TypeText = TextSegment::TypeText;
  static constexpr int TypeSpace = TextSegment::TypeSpace;
  static constexpr int TypeTab = TextSegment::TypeTab;
  static constexpr int TypeLineEnd = TextSegment::TypeLineEnd;
  static constexpr int TypePlaceholder = TextSegment::TypePlaceholder;

  // A negative indent fails with UnsupportedOperationException.
  TextLine(qint64 offset, qint64 length, qint64 delimiterLength, qint64 tabWidth, qint64 indent,
           qint64 continuedFromLine);
  ~TextLine();
  TextLine(const TextLine&) = delete;
  TextLine& operator=(const TextLine&) = delete;

  // --- range --------------------------------------------------------------
  qint64 Offset() const { return mOffset; }
  // Offsets from kFarthestOffset on and lengths past INT32_MAX (far more
  // than a text the editor can hold) fail with UnsupportedOperationException.
  void SetOffset(qint64 value) {
    if (value >= kFarthestOffset || value < -kFarthestOffset) RefuseRange(value);
    mOffset = value;
  }
  qint64 Length() const { return mLength; }
  // A real change marks the line dirty.
  void SetLength(qint64 value) {
    if (value == mLength) return;
    if (value != static_cast<qint32>(value)) RefuseRange(value);
    mLength = static_cast<qint32>(value);
    IsDirty = true;
  }
  qint64 EndOffset() const { return mOffset + mLength; }

  // --- attributes ---------------------------------------------------------
  TextLineAttributesPtr GetAttributes() const;
  void SetAttributes(const TextLineAttributesPtr& attributes);
  QImage Icon() const;
  void SetIcon(const QImage& icon);
  // Takes over the other line's attributes (shared), indentation states,
  // block marks and rules and continued-from line; empties Words.
  void AdoptLine(const TextLine& other);

  // --- tokens -------------------------------------------------------------
  // Rebuilds words, placeholders and symbols and returns the context open at
  // the line's end. Without a definition the line is split into plain words in
  // textColor and none is returned; an empty line returns none at once. In
  // both cases Context keeps its value.
  // With keepWords false (lines off screen) the words are not made now: the
  // line remembers the definition and incoming context and makes them when
  // they are first needed (EnsureWords; painting and measuring do it).
  // With a budget, a long line is tokenized (with its words) in parts
  // that each end once the budget is spent: until the last part, the line
  // keeps the words and context it had (HighlightUnfinished tells), and the
  // next call with a budget goes on with the same walk while the text,
  // definition and incoming context stay.
  HighlightContextPtr Highlight(HighlightDefinition* definition, const GapBuffer& buffer,
                                const HighlightContextPtr& incomingContext, Color textColor, bool keepWords = true,
                                const WalkBudget* budget = nullptr);
  // A walk in parts has begun and not reached the line's end.
  bool HighlightUnfinished() const { return mExtra && mExtra->walk; }
  // Makes the words of a line highlighted without them; true when it has words.
  bool EnsureWords(const GapBuffer& buffer);
  // Splits the line into plain words: text runs, spaces, tabs and line ends.
  void ParseLine(const GapBuffer& buffer, Color textColor);
  void InvalidateWords() {
    ClearWords();
    ForgetVisualOrder();
    ForgetPlainEdit();
  }
  // Empties the words like InvalidateWords after an edit of the line's text
  // (`removed` characters at `at` replaced by `inserted` ones, in a text of
  // oldLength characters). A long line keeps what it needs to re-tokenize
  // only around the edit when it is next highlighted.
  void InvalidateWordsForEdit(qint64 oldLength, qint64 at, qint64 removed, qint64 inserted);
  // For a line made again in place of `other` (one line for one): takes over
  // what other kept for its edit; with `at` >= 0, the edit was `inserted`
  // characters put in at `at` and other does not know of it yet.
  void AdoptTokens(TextLine& other, qint64 at, qint64 inserted);
  // All the words. A long line keeps its runs compactly (see CompactRuns):
  // its words are then made afresh on each call, for readers that need them
  // all at once (tests, tools); painting and measuring read them a stretch at
  // a time.
  const std::vector<TextSegmentPtr>& Words() const;
  size_t WordCount() const { return mExtra && mExtra->compact ? mExtra->compact->size() : mWords.size(); }
  bool HasWords() const { return WordCount() > 0; }
  // Every word has a measured width (painting measures them).
  bool AllWordsMeasured() const;
  // The word that holds the character at `at` (relative to the line's
  // start), or null.
  TextSegmentPtr WordHolding(qint64 at) const;
  bool IsHighlighted() const { return Highlighted; }
  // Rebuilds the tab text and marks every word as not measured.
  void SetTabWidth(qint64 tabWidth);
  const QString& TabText() const { return TABCHAR(); }

  // --- placeholders -------------------------------------------------------
  bool HasPlaceholders() const { return !Placeholders().empty(); }
  const SlimList<TextPlaceholderPtr>& Placeholders() const {
    return mExtra.notes ? mExtra.notes->placeholders : NoPlaceholders();
  }
  // The list itself, for code that fills it (the small part is made).
  SlimList<TextPlaceholderPtr>& EditPlaceholders() { return NotesMade().placeholders; }
  // Both take an absolute buffer offset.
  TextPlaceholderPtr PlaceholderForOffset(qint64 offset) const;
  TextPlaceholderPtr NextPlaceholderFromOffset(qint64 offset) const;

  // --- indentation and blocks ---------------------------------------------
  // (With clean, the caller knows lineText holds no surrogate code units.)
  void UpdateIndentationState(HighlightDefinition* definition, const QString& incomingState, const QString& lineText,
                              bool clean = false);
  // The line's text (line end included) as a long line keeps it from its
  // last tokenizing, when that text is the line's present text and holds no
  // surrogate code units (a character beyond the BMP may stand there as one
  // unit, for a definition that reads it alike: see StandInText.h); else
  // empty. Valid until the line changes.
  QStringView TokenizedText() const;
  bool ChangedIndentStateAndReset();
  const QString& IndentationStateIn() const { return *(mExtra ? mExtra->indentationStateIn : EmptyText()); }
  const QString& IndentationStateOut() const { return *(mExtra ? mExtra->indentationStateOut : EmptyText()); }
  qint64 BlockIndentation() const { return mExtra ? mExtra->blockIndent : 0; }
  // With no rule, any block mark counts; otherwise the recorded rule must be that very object.
  bool IsBlockStart(const RegEx* rule = nullptr) const;
  bool IsBlockEnd(const RegEx* rule = nullptr) const;
  const RegExPtr& BlockStartRule() const { return mExtra ? mExtra->blockStartRule : NoRule(); }
  const RegExPtr& BlockEndRule() const { return mExtra ? mExtra->blockEndRule : NoRule(); }
  qint64 Indent() const { return mExtra ? mExtra->indent : 0; }
  // Below 0 fails with UnsupportedOperationException; clears NeedsIndentation.
  void SetIndent(qint64 indent);
  qint64 VisualIndent(bool indentVisually) const { return indentVisually ? Indent() : 0; }

  // --- measuring and painting ---------------------------------------------
  // Width of the first `length` characters (below 0: the whole line).
  float TextWidth(const GapBuffer& buffer, Graphics& g, bool showInvisible, qint64 length);
  // The same, added up in double precision: a place far along a long line
  // stands where the words before it reach, however many there are.
  double ExactTextWidth(const GapBuffer& buffer, Graphics& g, bool showInvisible, qint64 length);
  // What the last paint added up for the whole line (0 before any); the
  // whole-line measure answers it while the font it measured last is current.
  double Width() const { return mExtra ? mExtra->width : 0.0; }
  // That width while g's font is the one the line was last measured whole
  // in (what the whole-line measure answers at once), else 0.
  double PaintedWidth(const Graphics& g) const;
  void SetWidth(double width);
  qint64 TotalWidth() const { return static_cast<qint64>(Width()); }
  qint64 ScreenWidth() const { return TotalWidth(); }
  QString CharToDisplayAt(const GapBuffer& buffer, qint64 column, bool showInvisible) const;
  TextSegmentPtr LocalSegmentForXPos(qint64 x) const;
  void AppendHighlightedWords(std::vector<std::shared_ptr<CharSelection>>& selections, qint64 lineIndex) const;
  // How a line is painted on screen.
  struct PaintOptions {
    Color textColor = kBlack;
    bool showInvisible = false;
    Color invisibleColor = kBlack;
    // A placeholder wholly inside this buffer range is drawn selected.
    qint64 selectionStart = 0;
    qint64 selectionLength = 0;
    // Blanks before the first text are drawn too (when blanks show).
    bool drawLeadingBlanks = true;
    // The line starts its indent further right.
    bool indentVisually = false;
    // Drawn after a folded line.
    const QImage* foldPicture = nullptr;
    // A long line whose characters are still being met for their widths
    // (slow to measure: distinct emoji sequences, each shaped once) draws
    // only what shows, plainly, as before its first highlighting: its words
    // are not all measured in one paint.
    bool plainUntilMeasured = false;
  };
  // Paints the line with its left edge at x and its baseline at y, drawing
  // only what falls inside g's width, and adds up its width (Width()).
  void Paint(const GapBuffer& buffer, Graphics& g, double x, double y, const PaintOptions& options);
  // Whether the line holds right-to-left characters: it is then drawn,
  // measured into and clicked in the order the toolkit gives the whole
  // line (BidiRow), not word by word. A line with placeholders is not.
  bool ReadsInVisualOrder(const GapBuffer& buffer);
  // Such a line as a row in g's font, its words' styles in their colours
  // (plain words in textColor); null for any other line.
  std::unique_ptr<BidiRow> VisualRow(const GapBuffer& buffer, Graphics& g, bool showInvisible,
                                     Color textColor = kBlack);
  // The level of each of such a line's characters (BidiLevels), which its
  // wrapped rows are read by; null for any other line.
  std::shared_ptr<const std::vector<quint8>> VisualLevels(const GapBuffer& buffer);
  // Prints the line within `width` points, breaking it into rows when wrap is
  // set; returns the number of rows. Always ends, even when not one
  // character fits in a row.
  qint64 PrinterPaint(const GapBuffer& buffer, Graphics& g, double x, double y, qint64 width, Color textColor,
                      bool showInvisible, bool wrap, bool indentVisually);

  // --- what few lines have -------------------------------------------------
  // The line an auto-indented line continues (-1: none).
  qint64 IsContinuedFromLine() const { return mExtra ? mExtra->continuedFrom : -1; }
  void SetContinuedFromLine(qint64 line);
  // The document symbols the last highlighting found (null: none; an empty
  // dictionary counts as none and is not kept).
  const SymbolDictionaryPtr& LineSymbols() const { return mExtra.notes ? mExtra.notes->symbols : NoSymbols(); }
  void SetLineSymbols(SymbolDictionaryPtr symbols);

 private:
  // The offset keeps a word of its own, apart from the tab width and the
  // flags below: a plain word reads back exactly in every build, sanitizers
  // included, where a packed field depends on how the compiler lays it out.
  // The length and the reference count share a word.
  static constexpr int kOffsetBits = 36;
  static constexpr qint64 kFarthestOffset = qint64(1) << (kOffsetBits - 1);
  [[noreturn]] static void RefuseRange(qint64 value);
  qint64 mOffset = 0;
  // (Tab widths past this are taken as this.)
  static constexpr qint64 kWidestTab = 0xFFFF;
  quint16 mTabWidth = 0;

 public:
  // --- public state -------------------------------------------------------
  // (Bits, in the room after the tab width.)
  quint8 DelimiterLength : 2 = 0;
  bool Folded : 1 = false;
  bool IsDirty : 1 = false;
  bool NeedsIndentation : 1 = false;
  bool Visible : 1 = true;
  // Painted all in italic (the closing line of a folded block, shown after it).
  bool Italic : 1 = false;
  // The editor holding the line lists it among the lines with symbols (it
  // lists a line once, and takes it off when the line goes).
  bool InSymbolList : 1 = false;

 protected:
  bool Highlighted : 1 = false;
  bool ShowInvisible : 1 = false;

 private:
  qint32 mLength = 0;
  friend void RetainRecord(const TextLine*) noexcept;
  friend void ReleaseRecord(const TextLine*) noexcept;
  mutable std::atomic<qint32> mReferences{0};  // TextLinePtr's count

 public:
  // The highlighting context open at the line's end (null: none, as on most
  // lines, which then keep no room for one).
  const HighlightContextPtr& Context() const { return mExtra.notes ? mExtra.notes->context : NoContext(); }
  void SetContext(HighlightContextPtr context);

 protected:
  // One space per unit of the tab width; shared by all lines of that width.
  const QString& TABCHAR() const;

 private:
  // What measuring the first n characters found, word by word, while the
  // words, their widths and the font stay as they were: a caret or a click
  // in a long line then costs a search, not a walk over every word. (A word's
  // width is not stored in the word by measuring; only painting does that.)
  struct WidthCache {
    struct Entry {
      double before;    // the total before the word
      float own;        // what measuring adds for the whole word
      qint8 lastFlags;  // bold/italic/underline of the last word measured up to here; -1: none
    };
    DerizeVizo::FontName font;
    float size = 0;
    bool showInvisible = false;
    std::vector<Entry> entries;  // for the words from the first on
    // A long line's whole width before it has words (PlainWidth), for the
    // text of plainLength characters it had then (-1: none measured).
    double plainWidth = 0;
    qint64 plainLength = -1;
    // Where the last paint in this font reached the first word not wholly
    // left of the view: the next paint from the same place starts there (the
    // words before it only moved the pen).
    struct PaintResume {
      double xStart;
      bool drawLeadingBlanks;
      size_t index;
      double x;
      double width;
      bool seen;
    };
    std::optional<PaintResume> paint;
    // What the last paint in this font added for the words from `tailFrom`
    // up to the last word, all right of the view and measured: the next
    // paint that gets there past the view adds it at once. Each of those
    // words was left as it is; the last word is always painted, so that it
    // leaves its colours and styles as the whole walk would.
    size_t tailFrom = SIZE_MAX;
    double tailWidth = 0;
    // Where measuring can start over inside the line's long words (a word
    // of a megabyte, measured in part for every caret and piece), by the
    // word's offset.
    std::vector<std::pair<qint64, GlyphWidths::Restarts>> restarts;
    GlyphWidths::Restarts& RestartsOf(qint64 wordOffset) {
      for (auto& [offset, kept] : restarts)
        if (offset == wordOffset) return kept;
      return restarts.emplace_back(wordOffset, GlyphWidths::Restarts{}).second;
    }
  };
  // Words from this length on keep where measuring can start over in them.
  static constexpr qint64 kLongWord = 4 * GlyphWidths::Restarts::kSpacing;
  // Lines from this length on are long: tokenized in parts when the caller
  // gives a budget, measured without words before they have any.
  static constexpr qint64 kLongLine = 1 << 16;
  // The whole width of a long line that has no words yet, as its plain
  // words would add up, measured stretch by stretch from the store.
  double PlainWidth(const GapBuffer& buffer, Graphics& g, bool showInvisible) const;
  // Paints a long line that has no words yet as its plain words would show
  // it (blanks not shown), from its start up to the view's right edge,
  // making no word: highlighting makes its words soon.
  void PaintPlain(const GapBuffer& buffer, Graphics& g, double x, double y, Color textColor);
  // Where PaintPlain starts on a line whose left edge x lies left of the
  // view: the start of the stretch that reaches into it, x moved there.
  qint64 PlainLeftOfView(const GapBuffer& buffer, Graphics& g, double& x) const;
  // Draws a line that reads in visual order (see ReadsInVisualOrder) once
  // the paint pass has gone through its words without drawing them.
  void PaintVisual(const GapBuffer& buffer, Graphics& g, double x, double y, const PaintOptions& options);
  // One screen paint of a line with words, a word at a time (see
  // TextLinePaint.cpp): where it resumes, how it passes the words right of
  // the view, how it draws a word, and what it keeps for the next paint.
  class PaintPass;
  // A walk in parts between two parts: the text it walks, its steps and
  // the runs made so far.
  struct PartialWalk;
  // What few lines need, made when a line first needs it.
  struct Extra {
    TextLineAttributesPtr lineAttributes;
    RegExPtr blockEndRule;
    RegExPtr blockStartRule;
    // State names are shared texts (a line keeps a pointer, not a copy).
    const QString* indentationStateIn = EmptyText();
    const QString* indentationStateOut = EmptyText();
    qint64 blockIndent = 0;
    qint64 indent = 0;
    bool changedIndentState = true;
    bool isBlkEnd = false;
    bool isBlkStart = false;
    bool attributesRemoved = false;  // SetAttributes gave the line no record
    qint64 continuedFrom = -1;
    // The width the last paint added up, and the font the last whole-line
    // measure measured in.
    double width = 0;
    FontName widthFont;
    int widthSize = 0;
    std::unique_ptr<WidthCache> widths;
    struct TokensDeleter {
      void operator()(TokenRecord* record) const;
    };
    // The tokenizer's steps on a long line (see TokenSteps.h).
    std::unique_ptr<TokenRecord, TokensDeleter> tokens;
    // While an edit waits for the line to be highlighted again: what was
    // measured of the words before it.
    std::unique_ptr<WidthCache> editedWidths;
    struct WalkDeleter {
      void operator()(PartialWalk* walk) const;
    };
    // A walk in parts between two parts (see Highlight).
    std::unique_ptr<PartialWalk, WalkDeleter> walk;
    // A long line's words, kept compactly (mWords is then empty), and the
    // last list Words() made of them.
    std::unique_ptr<CompactRuns> compact;
    std::vector<TextSegmentPtr> madeWords;
    const CompactRuns* madeFrom = nullptr;
    quint64 madeVersion = 0;
    // Whether a long line reads in visual order, found once for its text
    // (of visualLength characters, its line end left out; -1: not yet), and
    // its levels and pieces, made when first asked for.
    qint64 visualLength = -1;
    std::shared_ptr<const std::vector<BidiPiece>> visualPieces;
    std::shared_ptr<const KeptLevels> visualLevels;
    // The characters at the line's start that every edit since its levels
    // were read left alone (-1: no edit since): they are read again from
    // there (see KeptLevels). And those whose characters and levels stayed
    // since its pieces were cut: they are cut again from there.
    qint64 visualKept = -1;
    qint64 piecesKept = -1;
    bool visualNeeded = false;
    // A long line's words are its own plain words (ParseLine), made for its
    // text as it is.
    bool plainWords = false;
    // A long line's plain words from before its last edits, and what was
    // measured of them, kept until it is split into words again: the words
    // the edits left alone are taken over with their widths, not made and
    // measured anew (see ParseLine).
    struct PlainEdit {
      std::vector<TextSegmentPtr> words;
      std::unique_ptr<WidthCache> widths;
      qint64 oldLength = 0;
      qint64 prefix = 0;  // characters alike at the start of the old text and the new
      qint64 suffix = 0;  // and at their ends
    };
    std::unique_ptr<PlainEdit> plainEdit;
  };
  // What some lines have: made on first use, and the way to what few lines
  // have.
  struct Notes {
    HighlightContextPtr context;
    SlimList<TextPlaceholderPtr> placeholders;
    SymbolDictionaryPtr symbols;
    std::unique_ptr<Extra> extra;
  };
  // Holds the line's notes and reads like a pointer to its Extra (null while
  // it has none), which is how the code that needs Extra reaches it.
  struct NotesDeleter {
    void operator()(Notes* notes) const;
  };
  struct ExtraRef {
    // (From the object pool: tens of thousands of lines with a symbol each.)
    std::unique_ptr<Notes, NotesDeleter> notes;
    Extra* get() const { return notes ? notes->extra.get() : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    Extra* operator->() const { return get(); }
    Extra& operator*() const { return *get(); }
  };
  static const QString* EmptyText();
  static const SlimList<TextPlaceholderPtr>& NoPlaceholders();
  Notes& NotesMade() const;
  // Takes `list` as the line's placeholders (an empty one leaves none).
  void KeepPlaceholders(std::vector<TextPlaceholderPtr>&& list);
  void ClearPlaceholders() {
    if (mExtra.notes) mExtra.notes->placeholders.clear();
  }
  static const RegExPtr& NoRule();
  static const SymbolDictionaryPtr& NoSymbols();
  static const HighlightContextPtr& NoContext();
  Extra& Extras() const;
  // What measuring kept, while it was measured in g's font with the same
  // showInvisible; else null.
  WidthCache* KeptWidths(const Graphics& g, bool showInvisible) const;
  // An empty cache for g's font, replacing any other.
  WidthCache* NewWidths(const Graphics& g, bool showInvisible);
  void AddWord(const TextSegmentPtr& segment);
  // Word i, a real run valid until the next word is asked for (see
  // CompactRuns), and a counted reference to it.
  TextSegment& WordAt(size_t i) const {
    return mExtra && mExtra->compact ? mExtra->compact->At(i, Placeholders().View()) : *mWords[i];
  }
  TextSegmentPtr WordRef(size_t i) const {
    return mExtra && mExtra->compact ? mExtra->compact->Ref(i, Placeholders().View()) : mWords[i];
  }
  // The measured width of word i (-1: none).
  float WordWidth(size_t i) const {
    return mExtra && mExtra->compact ? mExtra->compact->WidthOf(i, Placeholders().View()) : mWords[i]->Width;
  }
  // Keeps the words made by a walk of a long line compactly.
  void CompactWords(bool everyRunWhole);
  // Forgets what the last highlighting found; false when there is nothing to
  // tokenize (an empty line, or no definition: the line is then plain words).
  bool StartHighlight(HighlightDefinition* definition, const GapBuffer& buffer, Color textColor);
  // EnsureWords for a long line edited since it was last tokenized.
  bool RemakeEditedWords(const GapBuffer& buffer);
  HighlightContextPtr HighlightLong(HighlightDefinition* definition, const GapBuffer& buffer,
                                    const HighlightContextPtr& incomingContext, Color textColor, bool keepWords,
                                    const WalkBudget* budget);
  // One part of a walk in parts; false when the line is not walked so.
  bool HighlightPart(HighlightDefinition* definition, const GapBuffer& buffer,
                     const HighlightContextPtr& incomingContext, Color textColor, const WalkBudget& budget);
  // Empties the words (and what was measured of them).
  void ClearWords();
  void ForgetWidths() const {
    if (mExtra) mExtra->widths.reset();
  }
  void ForgetPlainEdit() {
    if (mExtra) mExtra->plainEdit.reset();
  }
  // Keeps the plain words of a long line for an edit of its text (see
  // PlainEdit), or brings what is kept up to date with one more edit.
  void KeepPlainWordsForEdit(qint64 oldLength, qint64 at, qint64 removed, qint64 inserted);
  // Splits characters [from, to) of the line into plain words, added after
  // the words it has.
  void SplitPlain(const GapBuffer& buffer, qint64 from, qint64 to, Color textColor);
  // Makes the plain words of the line from those kept for its edits: the
  // words before and after what the edits touched are taken over.
  void SplitAfterEdit(const GapBuffer& buffer, Extra::PlainEdit& edit, Color textColor);
  // After the line's text changed: whether it reads in visual order is not known.
  void ForgetVisualOrder() {
    if (mExtra) {
      mExtra->visualLength = -1;
      mExtra->visualLevels.reset();
      mExtra->visualPieces.reset();
      mExtra->visualKept = -1;
      mExtra->piecesKept = -1;
    }
  }
  // After an edit of the line's text at `at`: the levels and pieces made
  // before are kept for the characters before it.
  void VisualOrderEdited(qint64 at) {
    if (!mExtra) return;
    mExtra->visualLength = -1;
    if (mExtra->visualLevels) mExtra->visualKept = mExtra->visualKept < 0 ? at : std::min(mExtra->visualKept, at);
    if (mExtra->visualPieces) mExtra->piecesKept = mExtra->piecesKept < 0 ? at : std::min(mExtra->piecesKept, at);
  }
  // The index of the first word that ends past `at` (WordCount() when none does).
  size_t WordEndingAfter(qint64 at) const;
  TextLineAttributesPtr& Attributes() const;

  SlimList<TextSegmentPtr> mWords;
  // Kept while the words of a highlighted line are to be made on first use.
  WordsRecipeRef mPending;
  mutable ExtraRef mExtra;
};

// One shared copy of a text (the line records point to state names).
const QString* InternedText(const QString& text);

}  // namespace DerizeVizo
