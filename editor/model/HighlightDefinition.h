#pragma once

// One language's syntax definition, loaded from TOML and owned by one editor.
//
// Document (keys matched exactly):
//   name, engineVersion (required), definitionVersion     strings
//   [blocks.<name>]      start, end, indent, startState, startCondition, endState, endCondition
//   [lineContinuationMarker]  regex, indent
//   [symbols.<type>]     regex, lTrim, rTrim
//   [contexts]           caseSensitive, then one table per context (nested tables are sub-contexts)
//   [placeholders.<name>] contexts whose matches become placeholders
//
// Contract:
// - Contexts are tried in document order: where two can match at one
//   position the earlier one wins; the blank-space context comes last.
// - Highlight tokenizes one line (its text, line end included, plus one extra
//   CR) into runs that cover it without gap or overlap, offsets in code
//   points, and returns the context still open at the end (or null); for
//   equal incoming context and equal text the result is equal.
// - One definition tokenizes one line at a time (its expressions keep search
//   state); the editor's lines lock gives that order.
// - Every loading fault raises an exception with one sentence (TKException
//   for TOML syntax, InvalidArgumentException, UnsupportedOperationException
//   for a definition that needs a newer engine). A failed load leaves the
//   definition unusable.
//
// Make definitions with Create.

#include "editor/model/BlockRules.h"
#include "editor/model/DocumentSymbol.h"
#include "editor/model/HighlightContext.h"
#include "editor/model/IEditor.h"
#include "editor/model/RegEx.h"
#include "editor/model/SemanticVersion.h"
#include "editor/model/TokenSteps.h"
#include "editor/model/Utf32.h"
#include "editor/model/WordsRecipe.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <vector>

namespace DerizeVizo {

class CompactRuns;

namespace Tokenizing {
struct Walk;
struct Step;
}  // namespace Tokenizing

class HighlightDefinition : public std::enable_shared_from_this<HighlightDefinition> {
 public:
  static std::shared_ptr<HighlightDefinition> Create(IEditor* owner);
  // Reads a file (null-file and unreadable-file failures have their own messages).
  static std::shared_ptr<HighlightDefinition> FromTOMLFile(const QString& path, IEditor* owner);

  void LoadFromTOML(const QString& toml);
  void LoadFromTOMLFile(const QString& path);

  // Tokenizes one line: see the contract above. With a record, the steps
  // taken are kept in it, for Rehighlight after an edit.
  HighlightContextPtr Highlight(const QString& lineText, std::vector<TextSegmentPtr>& segments,
                                std::vector<TextPlaceholderPtr>& placeholders,
                                const HighlightContextPtr& continuingContext, TokenRecord* record = nullptr);
  // Highlight with a record, taken in parts so that no part takes much
  // longer than the budget allows: each call goes on where the last one
  // stopped (record, runs and placeholders carry what was done; the caller
  // keeps them and lineText unchanged in between) and stops after the step
  // that spends the budget, or at the line's end. Every call takes at least
  // one step. The runs go straight into their compact form, a placeholder
  // run naming its object by its index in `placeholders`. True when the
  // walk reached the end: record, runs and placeholders are then what
  // Highlight with a record makes, and record.result is the context open at
  // the end.
  // lineText is valid UTF-16. Without `pairs` it holds no surrogate pairs;
  // with them, `pairs` (made on lineText, kept by the caller from part to
  // part) maps its positions to characters as the runs are made.
  bool WalkPart(const QString& lineText, CompactRuns& runs, std::vector<TextPlaceholderPtr>& placeholders,
                const HighlightContextPtr& continuingContext, TokenRecord& record, const WalkBudget& budget,
                Utf32::OffsetMapper* pairs = nullptr);
  // The same result as Highlight on the edited line's text, made from the
  // runs the record kept from before the edit: the steps before the edit are
  // walked again without making runs and keep their runs while they come out
  // the same; runs are made from the first step that differs or reaches the
  // edit, until the walk stands where the old walk stood (shifted by the
  // edit) far enough past the edit that no search can look back into it.
  // The text must hold no surrogate pairs; the record is updated for the
  // next edit. Callers check that the record belongs to this definition
  // (RecordFits).
  HighlightContextPtr Rehighlight(const QString& lineText, TokenRecord& record, std::vector<TextSegmentPtr>& segments,
                                  std::vector<TextPlaceholderPtr>& placeholders,
                                  const HighlightContextPtr& continuingContext);
  // Whether every pattern that may run on a long line's tokenized text (the
  // contexts', the master's, the block rules') reads a character beyond the
  // BMP as the stand-in of StandInText.h: such lines are then tokenized one
  // unit per character. Asked of the patterns as they are now.
  bool ReadsAstralAlike() const;
  // Whether the record's steps were taken by this definition as it is now,
  // starting in continuingContext (and, with edited, that it waits for Rehighlight).
  bool RecordFits(const TokenRecord& record, const HighlightContextPtr& continuingContext, bool edited = true) const;
  // Whether the editor still gives the styles the record's runs were made in.
  bool StylesHold(const TokenRecord& record);
  // Only the context open at the end of the line, without making runs: what
  // the highlighter needs of lines that are not on screen.
  HighlightContextPtr ClosingContext(const QString& lineText, const HighlightContextPtr& continuingContext);
  // Whether every line that starts in no context closes in none, whatever
  // its text: no enabled context has both a start and an end pattern, so
  // none can run past a line's end (JSON's contexts are single patterns).
  // Asked of the contexts as they are now, since their patterns can change.
  bool ClosesEveryLine() const;
  // Whether a line that starts in no context may end in one: false only
  // when no context that can run past a line's end (as above) can begin in
  // this line, its opening text (what every match of its pattern in the
  // master begins with) being nowhere in it.
  bool MayLeaveContextOpen(QStringView lineText) const;
  // The recipe for the words of a line that starts in `incoming`; the same
  // object as last time when nothing differs.
  WordsRecipeRef RecipeFor(const HighlightContextPtr& incoming, Color textColor);
  // The symbols of one line, or null when it has none (or there are no rules).
  SymbolDictionaryPtr ScanSymbols(QStringView lineText);
  // The symbol rules as they are now, in a copy of their own: a scan with
  // it shares nothing with the definition, and may run on another thread
  // while the definition goes on with its walks (a long line's symbols are
  // looked for while it is tokenized in parts).
  struct SymbolRules {
    QString pattern;
    bool caseSensitive = false, dotMatchAll = false, greedy = true;
    std::vector<qint64> index;
    std::vector<SymbolsDefinition> rules;
    QString key;  // SymbolRulesKey
  };
  SymbolRules CopyOfSymbolRules() const;
  // ScanSymbols with such a copy.
  static SymbolDictionaryPtr ScanSymbols(const SymbolRules& rules, QStringView lineText);
  // Names the symbol rules as they are now: equal names, equal rules.
  QString SymbolRulesKey() const;
  // The indent step of the first start rule of `state` that matches the line
  // (0 for none); newState and blockRule are set as the rule says.
  // (With clean, the caller knows lineText holds no surrogate code units.
  // With `matches`, it answers whether a rule's pattern matches anywhere in
  // lineText, from what it kept of earlier searches.)
  using RuleMatcher = std::function<bool(const RegExPtr& rule)>;
  qint64 IsBlockStart(const QString& lineText, const QString& state, QString& newState, RegExPtr& blockRule,
                      bool clean = false, const RuleMatcher* matches = nullptr);
  bool IsBlockEnd(const QString& lineText, const QString& state, QString& newState, RegExPtr& blockStartRule,
                  bool clean = false, const RuleMatcher* matches = nullptr);
  // The marker's indent when its expression matches in the line, else 0.
  qint64 IsLineContinuation(const QString& lineText);

  void AddContext(const HighlightContextPtr& context);
  void AddBlankSpaceContext();
  bool ContextEnabled(const QString& name) const;
  void SetContextEnabled(const QString& name, bool value);
  // The enabled contexts other than the blank-space context.
  std::vector<HighlightContextPtr> Contexts() const;
  QStringList Keywords() const;
  bool SupportsCodeBlocks() const { return !BlockStartDef.isEmpty() && !BlockEndDef.isEmpty(); }
  static QString Bool2YN(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }
  static bool YN2Bool(const QString& text) { return text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }

  void ParseTOMLBlock(const QString& name, const TOMLDeck::TKDictionary& table);
  void ParseTOMLSymbol(const QString& name, const TOMLDeck::TKDictionary& table);
  void AddSymbol(const std::shared_ptr<SymbolsDefinition>& rule);

  bool CaseSensitive() const { return mCaseSensitive; }
  void SetCaseSensitive(bool value);
  Color DefaultColor() const;
  static const SemanticVersion& EngineVersion();
  const QString& Name() const { return mName; }
  void SetName(const QString& value) { mName = value; }
  IEditor* Owner() const { return mOwner.Get(); }
  void SetOwner(IEditor* editor) {
    if (editor) mOwner = EditorRef(editor);
  }
  // The master pattern: the enabled contexts' patterns, each in a group, joined with "|".
  const QString& MasterPattern() const { return mContextRegex.SearchPattern(); }

  // Block rules by condition (state names compare without regard to case).
  QHash<QString, std::vector<BlockStartDefinition>> BlockStartDef;
  QHash<QString, std::vector<BlockEndDefinition>> BlockEndDef;
  std::vector<HighlightContextPtr> ContextsToSelfReference;
  std::vector<std::pair<RegExPtr, qint64>> LineContinuationDef;
  HighlightContextPtr PlaceholderContextDef;
  std::vector<HighlightContextPtr> SubContexts;
  qint64 SubExpressionCount = 0;
  std::vector<qint64> SubExpressionIndex;
  qint64 SymbolCount = 0;
  std::vector<qint64> SymbolIndex;
  QString SymbolPattern;
  std::vector<std::shared_ptr<SymbolsDefinition>> Symbols;
  SemanticVersionPtr Version;

  // The editor's style for a token name (else its fallback, else the default).
  std::shared_ptr<TokenStyle> StyleFor(const QString& name, const QString& fallback);
  // StyleFor the context's name and fallback, remembered while the editor's
  // styles keep their version (a line asks for each of its contexts).
  std::shared_ptr<TokenStyle> StyleOfContext(const HighlightContext& context);

 private:
  HighlightDefinition() = default;
  void RefreshSearchString();
  void FixSubExpressionCount(const QString& pattern);
  void FixSymbolCount(const QString& pattern);
  void ParseLineContinuationMarkerTable(const TOMLDeck::TKDictionary& document);
  HighlightContextPtr Walk(const QString& lineText, std::vector<TextSegmentPtr>* segments,
                           std::vector<TextPlaceholderPtr>* placeholders, const HighlightContextPtr& continuingContext);
  HighlightContextPtr WalkRecording(const QString& lineText, std::vector<TextSegmentPtr>* segments,
                                    std::vector<TextPlaceholderPtr>* placeholders,
                                    const HighlightContextPtr& continuingContext, TokenRecord* record);
  // How far past an edit a walk must stand before it may take up the old
  // steps again: more than any search of the line looks back.
  qsizetype ResyncMargin();
  // Adds the styles a walk looked up to the record.
  static void NoteStyles(TokenRecord& record, const Tokenizing::Walk& walk);
  HighlightContextPtr FindContext(const QString& name) const;
  int ContextForGroup(const RegExMatch& match) const;
  // The step a line's walk takes next: the context continuing from the line
  // above while pending (once), else the one the master's match stands for;
  // false when the match stands for none.
  bool NextStep(const RegExMatch* match, const HighlightContextPtr& continuingContext, bool& pending,
                Tokenizing::Step& step) const;

  bool mCaseSensitive = false;
  RegEx mContextRegex;
  // The master pattern less its last context, the blank space: for walks that
  // only look for the context open at the line's end.
  RegEx mClosingRegex;
  bool mClosingReady = false;
  QString mName;
  EditorRef mOwner;
  RegEx mSymbolRegex;
  std::vector<int> mGroupToContext;  // master-pattern wrapping group -> index in SubContexts
  std::vector<int> mGroupOwner;      // any master-pattern group -> the context whose alternative holds it
  std::vector<int> mWrapperOf;       // index in SubContexts -> its wrapping group (-1 when disabled)
  // Index in SubContexts -> the text every match of its pattern in the
  // master begins with (empty when the pattern does not tell, or disabled).
  std::vector<QString> mOpeningText;
  WordsRecipeRef mLastRecipe;
  qsizetype mResyncMargin = -1;
  struct RememberedStyle {
    // Not held (a line's open context may belong to another definition and
    // must go with it): an entry whose context is gone counts no more.
    const HighlightContext* context;
    std::weak_ptr<const HighlightContext> alive;
    QString name;
    QString fallback;
    std::shared_ptr<TokenStyle> style;
  };
  std::vector<RememberedStyle> mStyles;
  const IEditor* mStylesOwner = nullptr;
  quint64 mStylesVersion = 0;
  QString mResyncMarginFor;  // the master pattern the margin was worked out for
};

using HighlightDefinitionPtr = std::shared_ptr<HighlightDefinition>;

namespace Tokenizing {

// What one line's walk carries through the nested contexts.
struct Walk {
  // (A constructor of its own: as an aggregate, the walk made for every line
  // would have its inline rooms below zeroed first.)
  Walk(HighlightDefinition* definition, QStringView line, Utf32::OffsetMapper* mapper, Color defaultColor,
       std::vector<TextSegmentPtr>* segments, std::vector<TextPlaceholderPtr>* placeholders)
      : definition(definition),
        line(line),
        mapper(mapper),
        defaultColor(defaultColor),
        segments(segments),
        placeholders(placeholders) {}
  // A walk that appends its runs straight into their compact form.
  Walk(HighlightDefinition* definition, QStringView line, Utf32::OffsetMapper* mapper, Color defaultColor,
       CompactRuns* compact, std::vector<TextPlaceholderPtr>* placeholders)
      : definition(definition),
        line(line),
        mapper(mapper),
        defaultColor(defaultColor),
        placeholders(placeholders),
        compact(compact) {}

  HighlightDefinition* definition;
  QStringView line;
  Utf32::OffsetMapper* mapper;
  Color defaultColor = kBlack;
  std::vector<TextSegmentPtr>* segments = nullptr;
  std::vector<TextPlaceholderPtr>* placeholders;
  CompactRuns* compact = nullptr;
  int depth = 0;
  struct Frame {
    const HighlightContext* context;
    qsizetype start;
    qsizetype length;
  };
  // (Kept in the walk itself: a walk is made for every line.)
  QVarLengthArray<Frame, 16> frames;
  // Styles found for this line, by context (the editor is asked once per context).
  QVarLengthArray<std::pair<const HighlightContext*, std::shared_ptr<TokenStyle>>, 8> styles;
  // The style each context asked for stands for, blank-space contexts
  // included (asked for every blank: their parent is not looked up again).
  QVarLengthArray<std::pair<const HighlightContext*, const TokenStyle*>, 8> asked;
  // For a compact walk: each style's index in the compact runs (null: the
  // text no context claims).
  QVarLengthArray<std::pair<const TokenStyle*, quint32>, 8> compactStyles;
  // A walk in parts lets a top-level context that holds blank space alone
  // and has no end to look for stop between two of its blanks once this
  // budget is spent (null: it makes all its runs): it makes its runs from
  // insideFrom (in its text) on, and tells where it stopped in stoppedAt
  // (-1: it made them all).
  const WalkBudget* insideBudget = nullptr;
  qsizetype insideFrom = 0;
  qsizetype stoppedAt = -1;
  qint64 insideBlanks = 0;  // blanks passed inside contexts in this part

  const TokenStyle* StyleOf(const HighlightContext& context);

  // Appends a run for [start, end) of the line (UTF-16 positions).
  bool MakesRuns() const { return segments != nullptr || compact != nullptr; }
  // The runs made so far.
  size_t RunCount() const;
  void Run(qsizetype start, qsizetype end, int type, const TokenStyle* style);
  void Placeholder(qsizetype start, qsizetype end, qsizetype labelStart, qsizetype labelEnd, const TokenStyle* style);
};

}  // namespace Tokenizing

}  // namespace DerizeVizo
