// The tokenizer walks of a definition: a line's text against the master
// expression, step by step, into words, symbols and the context left open at
// the line's end. Loading a definition from TOML is in HighlightDefinition.cpp.
#include "editor/model/HighlightDefinition.h"

#include "base/LargeBuffers.h"
#include "editor/model/CompactRuns.h"
#include "editor/model/Exceptions.h"
#include "editor/model/ObjectPool.h"
#include "editor/model/StandInText.h"
#include "editor/model/TokenStyle.h"

#include <algorithm>

namespace DerizeVizo {

namespace {

// Replaces items[from, to) with the items of `with` (moved), moving the rest
// of the vector once.
template <typename T>
void Splice(std::vector<T>& items, size_t from, size_t to, std::vector<T>& with) {
  const size_t removed = to - from;
  const size_t added = with.size();
  if (added <= removed) {
    std::move(with.begin(), with.end(), items.begin() + static_cast<std::ptrdiff_t>(from));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from + added),
                items.begin() + static_cast<std::ptrdiff_t>(to));
  } else {
    std::move(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(removed),
              items.begin() + static_cast<std::ptrdiff_t>(from));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(to),
                 std::make_move_iterator(with.begin() + static_cast<std::ptrdiff_t>(removed)),
                 std::make_move_iterator(with.end()));
  }
}

// Makes room in a list that a walk in parts fills, for what the rest of the
// line will add judging by what the walk made of the part it covered: a list
// of millions of runs then never grows by moving all of them to a bigger one
// within one part, which would hold up the thread far longer than a part may
// take. (Room not filled yet costs address space, not memory.) The room is
// filled front to back over the parts to come: it asks for huge pages, as
// tens of megabytes of steps and runs would otherwise fault in 4 KB at a
// time.
template <typename T>
void MakeRoomAhead(std::vector<T>& items, qsizetype covered, qsizetype total) {
  if (covered <= 0 || covered >= total || items.empty()) return;
  const double expected = static_cast<double>(items.size()) * static_cast<double>(total) / static_cast<double>(covered);
  if (static_cast<double>(items.capacity()) >= expected) return;
  items.reserve(static_cast<size_t>(expected * 1.25) + 64);
  LargeBuffers::AdviseHugePages(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

// The same for the compact runs of a walk in parts (their list asks for huge
// pages itself).
void MakeRoomAhead(CompactRuns& runs, qsizetype covered, qsizetype total) {
  if (covered <= 0 || covered >= total || runs.empty()) return;
  const double expected = static_cast<double>(runs.size()) * static_cast<double>(total) / static_cast<double>(covered);
  if (static_cast<double>(runs.Capacity()) >= expected) return;
  runs.Reserve(static_cast<size_t>(expected * 1.25) + 64);
}

// Whether text holds a CR followed by an LF (a line's text holds at most one,
// at its end).
bool HasCrLf(QStringView text) {
  const char16_t* p = text.utf16();
  for (qsizetype i = 0, n = text.size(); i + 1 < n; ++i)
    if (p[i] == u'\r' && p[i + 1] == u'\n') return true;
  return false;
}

}  // namespace

// --- tokenizing ---------------------------------------------------------------------

WordsRecipeRef HighlightDefinition::RecipeFor(const HighlightContextPtr& incoming, Color textColor) {
  if (!mLastRecipe || mLastRecipe->incoming != incoming || mLastRecipe->textColor != textColor) {
    auto* recipe = new WordsRecipe();
    recipe->definition = weak_from_this();
    recipe->incoming = incoming;
    recipe->textColor = textColor;
    mLastRecipe = WordsRecipeRef(recipe);
  }
  return mLastRecipe;
}

std::shared_ptr<TokenStyle> HighlightDefinition::StyleFor(const QString& name, const QString& fallback) {
  std::shared_ptr<TokenStyle> style;
  if (IEditor* owner = Owner()) style = owner->StyleForToken(name, fallback);
  if (!style) style = std::make_shared<TokenStyle>(DefaultColor(), false, false, false, kBlack, false);
  return style;
}

std::shared_ptr<TokenStyle> HighlightDefinition::StyleOfContext(const HighlightContext& context) {
  IEditor* owner = Owner();
  const quint64 version = owner ? owner->TokenStylesVersion() : 0;
  if (version == 0) return StyleFor(context.Name(), context.Fallback());
  if (version != mStylesVersion || owner != mStylesOwner) {
    mStyles.clear();
    mStylesVersion = version;
    mStylesOwner = owner;
  }
  for (auto it = mStyles.begin(); it != mStyles.end(); ++it) {
    if (it->context != &context) continue;
    if (!it->alive.expired() && it->name == context.Name() && it->fallback == context.Fallback()) return it->style;
    mStyles.erase(it);
    break;
  }
  std::shared_ptr<TokenStyle> style = StyleFor(context.Name(), context.Fallback());
  mStyles.push_back({&context, context.weak_from_this(), context.Name(), context.Fallback(), style});
  return style;
}

int HighlightDefinition::ContextForGroup(const RegExMatch& match) const {
  // The alternative that matched holds the highest group that took part (the
  // groups of alternatives that did not match take no part), and its wrapping
  // group, the first group equal to the whole match, covers the match. That
  // holds for an empty match as well, which is its context's like any other.
  const int last = match.SubExpressionCount() - 1;
  if (last < 1 || last >= static_cast<int>(mGroupOwner.size())) return -1;
  const int context = mGroupOwner[static_cast<size_t>(last)];
  const int wrapper = mWrapperOf[static_cast<size_t>(context)];
  if (match.SubExpressionStart(wrapper) != match.Start() || match.SubExpressionLength(wrapper) != match.Length())
    return -1;
  return context;
}

namespace Tokenizing {

// One step of a line's walk: the context the master expression matched (or
// the one continuing from the line above, at 0 with no length) and where.
struct Step {
  const HighlightContextPtr* context = nullptr;
  qint32 index = -1;  // in the definition's contexts; -1 for the continuing context
  qsizetype position = 0;
  qsizetype length = 0;
  qsizetype labelStart = 0;
  qsizetype labelLength = 0;
};

}  // namespace Tokenizing

namespace {

// TakeStep and NextStep run once per match: they are built into each walk's
// loop (as calls they cost about 2 % of tokenizing a file).
#define MOSSGLINT_PER_MATCH [[gnu::always_inline]] inline

// Takes one step: a plain run for the text before it, then the placeholder
// or the context's own tokens; covered grows to what the step covered. True
// when the context is still open at the line's end.
MOSSGLINT_PER_MATCH bool TakeStep(Tokenizing::Walk& walk, QStringView text, const Tokenizing::Step& step,
                                  qsizetype& covered, RegEx& master) {
  HighlightContext& c = **step.context;
  if (step.position > covered) walk.Run(covered, step.position, TextSegment::TypeText, nullptr);
  covered = step.position;
  bool open = false;
  if (c.IsPlaceholder) {
    if (walk.MakesRuns())
      walk.Placeholder(step.position, step.position + step.length, step.labelStart, step.labelStart + step.labelLength,
                       walk.StyleOf(c));
    master.SetSearchStartPosition(step.position + step.length);
  } else {
    open = c.Highlight(walk, text, 0, step.position, step.length, master);
  }
  covered = std::max(covered, master.SearchStartPosition());
  return open;
}

// What a record keeps of a step just taken.
TokenStep Taken(const Tokenizing::Step& step, qsizetype covered, qint32 firstRun, qint32 firstPlaceholder, bool open,
                const RegEx& master) {
  const qsizetype next = master.SearchStartPosition();
  return {
      static_cast<qint32>(step.position),
      static_cast<qint32>(step.length),
      static_cast<qint32>(covered),
      static_cast<qint32>(next),
      firstRun,
      firstPlaceholder,
      step.index,
      static_cast<quint8>((open ? TokenStep::kOpen : 0) | (master.LastEmptyAt() == next ? TokenStep::kEmptyAtNext : 0)),
      static_cast<qint32>(master.Reach())};
}

// How far past its start a search of a recorded walk first looks. A step
// then depends on little more than its own text, and an edit re-walks from
// about this far before itself.
constexpr qsizetype kSearchWindow = 4096;

// The searches of a walk whose steps are kept say how far they looked.
class WindowedSearches {
 public:
  explicit WindowedSearches(RegEx& master) : mMaster(master) {
    master.SetSearchWindow(kSearchWindow);
    master.ResetReach();
  }
  ~WindowedSearches() { mMaster.SetSearchWindow(0); }
  WindowedSearches(const WindowedSearches&) = delete;
  WindowedSearches& operator=(const WindowedSearches&) = delete;

 private:
  RegEx& mMaster;
};

}  // namespace

MOSSGLINT_PER_MATCH bool HighlightDefinition::NextStep(const RegExMatch* match,
                                                       const HighlightContextPtr& continuingContext, bool& pending,
                                                       Tokenizing::Step& step) const {
  if (pending) {
    step.context = &continuingContext;
    pending = false;
    return true;
  }
  const int index = ContextForGroup(*match);
  if (index < 0) return false;
  step.context = &SubContexts[static_cast<size_t>(index)];
  if (!(*step.context)->Enabled())
    throw RuntimeException(QStringLiteral("The master may not contain disabled contexts."));
  step.index = index;
  step.position = match->Start();
  step.length = match->Length();
  const int labelGroup = match->SubExpressionCount() - 1;
  step.labelStart = match->SubExpressionStart(labelGroup);
  step.labelLength = match->SubExpressionLength(labelGroup);
  return true;
}

#undef MOSSGLINT_PER_MATCH

HighlightContextPtr HighlightDefinition::Highlight(const QString& lineText, std::vector<TextSegmentPtr>& segments,
                                                   std::vector<TextPlaceholderPtr>& placeholders,
                                                   const HighlightContextPtr& continuingContext, TokenRecord* record) {
  if (record) return WalkRecording(lineText, &segments, &placeholders, continuingContext, record);
  return Walk(lineText, &segments, &placeholders, continuingContext);
}

HighlightContextPtr HighlightDefinition::ClosingContext(const QString& lineText,
                                                        const HighlightContextPtr& continuingContext) {
  // The walk would only find contexts that cannot stay open.
  if (!continuingContext && !MayLeaveContextOpen(lineText)) return nullptr;
  return Walk(lineText, nullptr, nullptr, continuingContext);
}

bool HighlightDefinition::MayLeaveContextOpen(QStringView lineText) const {
  // The openings to look for, and a bit for each character one begins with
  // (all are ASCII): the line is read once, whatever their number.
  QVarLengthArray<const QString*, 8> openings;
  quint64 firsts[2] = {0, 0};
  for (size_t i = 0; i < SubContexts.size(); ++i) {
    const HighlightContext& c = *SubContexts[i];
    // (As in ClosesEveryLine: the walk fails on a disabled context.)
    if (!c.Enabled()) return true;
    if (c.IsPlaceholder || c.StartRegEx().isEmpty() || !c.HasEndRegEx()) continue;
    // A context is entered only where its pattern in the master matches.
    const QString* opening = i < mOpeningText.size() ? &mOpeningText[i] : nullptr;
    if (!opening || opening->isEmpty()) return true;
    openings.push_back(opening);
    const char16_t first = opening->front().unicode();
    firsts[(first >> 6) & 1] |= quint64(1) << (first & 63);
  }
  const char16_t* text = lineText.utf16();
  for (qsizetype at = 0, n = lineText.size(); !openings.isEmpty() && at < n; ++at) {
    const char16_t c = text[at];
    if (c >= 0x80 || !((firsts[c >> 6] >> (c & 63)) & 1)) continue;
    const QStringView rest = lineText.sliced(at);
    for (const QString* opening : openings)
      if (rest.startsWith(*opening)) return true;
  }
  return false;
}

bool HighlightDefinition::ClosesEveryLine() const {
  for (const HighlightContextPtr& c : SubContexts) {
    // A disabled context the master still holds makes the walk fail when
    // it matches: such a definition takes the walk.
    if (!c->Enabled()) return false;
    if (!c->IsPlaceholder && !c->StartRegEx().isEmpty() && c->HasEndRegEx()) return false;
  }
  return true;
}

HighlightContextPtr HighlightDefinition::Walk(const QString& lineText, std::vector<TextSegmentPtr>* segments,
                                              std::vector<TextPlaceholderPtr>* placeholders,
                                              const HighlightContextPtr& continuingContext) {
  Utf32::OffsetMapper mapper(segments ? QStringView(lineText) : QStringView());
  Tokenizing::Walk walk{this, lineText, &mapper, segments ? DefaultColor() : kBlack, segments, placeholders};

  const QStringView text(lineText);

  qsizetype covered = 0;
  HighlightContextPtr result;
  bool pending = continuingContext != nullptr;
  // Without runs to make, blanks can be passed over (see RefreshSearchString).
  RegEx& master = !segments && mClosingReady && !HasCrLf(text) ? mClosingRegex : mContextRegex;
  // The line is the master expression's target from here, also for a context
  // that continues from the line above and looks for its end first.
  master.SetTarget(text);
  const RegExMatch* match = pending ? nullptr : master.Search();
  while (pending || match) {
    // (The contexts stay owned by the definition: no reference count is
    // touched per match, only when a context is kept as the result.)
    Tokenizing::Step step;
    if (!NextStep(match, continuingContext, pending, step)) break;
    if (TakeStep(walk, text, step, covered, master)) result = *step.context;
    match = master.Search();
  }
  if (covered < text.size()) walk.Run(covered, text.size(), TextSegment::TypeText, nullptr);
  return result;
}

// Walk, keeping the steps taken in the record: a loop of its own, so that
// the walk of every other line stays as lean as it was.
HighlightContextPtr HighlightDefinition::WalkRecording(const QString& lineText, std::vector<TextSegmentPtr>* segments,
                                                       std::vector<TextPlaceholderPtr>* placeholders,
                                                       const HighlightContextPtr& continuingContext,
                                                       TokenRecord* record) {
  record->steps.clear();
  record->edited = false;
  Utf32::OffsetMapper mapper{QStringView(lineText)};
  Tokenizing::Walk walk{this, lineText, &mapper, DefaultColor(), segments, placeholders};

  const QStringView text(lineText);

  qsizetype covered = 0;
  HighlightContextPtr result;
  bool pending = continuingContext != nullptr;
  RegEx& master = mContextRegex;
  master.SetTarget(text);
  const WindowedSearches windowed(master);
  const RegExMatch* match = pending ? nullptr : master.Search();
  while (pending || match) {
    // (The contexts stay owned by the definition: no reference count is
    // touched per match, only when a context is kept as the result.)
    Tokenizing::Step step;
    if (!NextStep(match, continuingContext, pending, step)) break;
    const qint32 firstRun = static_cast<qint32>(segments->size());
    const qint32 firstPlaceholder = static_cast<qint32>(placeholders->size());
    const bool open = TakeStep(walk, text, step, covered, master);
    if (open) result = *step.context;
    record->steps.push_back(Taken(step, covered, firstRun, firstPlaceholder, open, master));
    master.ResetReach();
    match = master.Search();
  }
  record->styles.clear();
  NoteStyles(*record, walk);
  record->defaultColor = walk.defaultColor;
  record->tailRun = static_cast<qint32>(segments->size());
  record->tailPlaceholder = static_cast<qint32>(placeholders->size());
  record->incoming = continuingContext;
  record->result = result;
  record->definition = weak_from_this();
  record->masterPattern = mContextRegex.SearchPattern();
  if (covered < text.size()) walk.Run(covered, text.size(), TextSegment::TypeText, nullptr);
  return result;
}

bool HighlightDefinition::WalkPart(const QString& lineText, CompactRuns& runs,
                                   std::vector<TextPlaceholderPtr>& placeholders,
                                   const HighlightContextPtr& continuingContext, TokenRecord& record,
                                   const WalkBudget& budget, Utf32::OffsetMapper* pairs) {
  // Without surrogates, UTF-16 positions are code-point positions.
  Utf32::OffsetMapper same;
  Tokenizing::Walk walk{this, lineText, pairs ? pairs : &same, DefaultColor(), &runs, &placeholders};
  const QStringView text(lineText);
  RegEx& master = mContextRegex;
  const bool resuming = record.walking && (!record.steps.empty() || record.pendingFrom >= 0);
  // A part that goes on keeps what the searches found out about the line,
  // unchanged since the last part: near its end, where searches are not cut
  // short, the last places of the characters some contexts need would
  // otherwise be looked for over the whole line again in every part.
  if (resuming)
    master.ResumeCleanTarget(text);
  else
    master.SetCleanTarget(text);
  const WindowedSearches windowed(master);

  qsizetype covered = 0;
  bool pending = false;
  if (!resuming) {
    record.steps.clear();
    record.styles.clear();
    record.edited = false;
    record.walkResult.reset();
    record.walking = true;
    record.pendingFrom = -1;
    // (What the walk is for, so that its caller can tell whether a later
    // part still goes on the same walk: see RecordFits.)
    record.incoming = continuingContext;
    record.definition = weak_from_this();
    record.masterPattern = mContextRegex.SearchPattern();
    record.defaultColor = walk.defaultColor;
    pending = continuingContext != nullptr;
  } else {
    if (record.pendingFrom >= 0) {
      // The step whose context's runs were being made goes on first.
      MakeRoomAhead(runs, record.pendingStep.start + record.pendingFrom, text.size());
      const TokenStep& pending = record.pendingStep;
      walk.insideBudget = &budget;
      walk.insideFrom = record.pendingFrom;
      SubContexts[static_cast<size_t>(pending.context)]->Highlight(walk, text, 0, pending.start, pending.length,
                                                                   master);
      if (walk.stoppedAt >= 0) {
        record.pendingFrom = static_cast<qint32>(walk.stoppedAt);
        NoteStyles(record, walk);
        return false;
      }
      record.steps.push_back(pending);
      record.pendingFrom = -1;
    }
    // The walk goes on where its last step left it, as an edit's walk goes
    // on after the steps it keeps.
    const TokenStep& last = record.steps.back();
    covered = last.end;
    master.SetSearchStartPosition(last.next);
    master.MarkEmptyAt((last.flags & TokenStep::kEmptyAtNext) ? last.next : -1);
    record.steps.MakeRoomAhead(covered, text.size());
    MakeRoomAhead(runs, covered, text.size());
    MakeRoomAhead(placeholders, covered, text.size());
  }
  const RegExMatch* match = pending ? nullptr : master.Search();
  qint64 taken = 0;
  while (pending || match) {
    Tokenizing::Step step;
    if (!NextStep(match, continuingContext, pending, step)) break;
    const qint32 firstRun = static_cast<qint32>(runs.size());
    const qint32 firstPlaceholder = static_cast<qint32>(placeholders.size());
    // (A context of the definition's own may stop inside; see stoppedAt.)
    walk.insideBudget = step.index >= 0 ? &budget : nullptr;
    const bool open = TakeStep(walk, text, step, covered, master);
    if (open) record.walkResult = *step.context;
    if (walk.stoppedAt >= 0) {
      // Its context made only some of its runs: the step is kept once the
      // next parts have made the rest.
      record.pendingStep = Taken(step, covered, firstRun, firstPlaceholder, open, master);
      record.pendingFrom = static_cast<qint32>(walk.stoppedAt);
      NoteStyles(record, walk);
      return false;
    }
    record.steps.push_back(Taken(step, covered, firstRun, firstPlaceholder, open, master));
    master.ResetReach();
    if (budget.Spent(++taken)) {
      NoteStyles(record, walk);
      return false;
    }
    match = master.Search();
  }
  NoteStyles(record, walk);
  record.walking = false;
  record.defaultColor = walk.defaultColor;
  record.tailRun = static_cast<qint32>(runs.size());
  record.tailPlaceholder = static_cast<qint32>(placeholders.size());
  record.incoming = continuingContext;
  record.result = std::move(record.walkResult);
  record.walkResult.reset();
  record.definition = weak_from_this();
  record.masterPattern = mContextRegex.SearchPattern();
  if (covered < text.size()) walk.Run(covered, text.size(), TextSegment::TypeText, nullptr);
  return true;
}

bool HighlightDefinition::ReadsAstralAlike() const {
  if (!StandInText::ReadsAstralAlike(mContextRegex.SearchPattern())) return false;
  std::vector<const HighlightContext*> seen;
  if (PlaceholderContextDef && !PlaceholderContextDef->ReadsAstralAlike(seen)) return false;
  for (const HighlightContextPtr& c : SubContexts)
    if (c && !c->ReadsAstralAlike(seen)) return false;
  const auto rulesAlike = [](const auto& rules) {
    for (const auto& list : rules)
      for (const auto& rule : list)
        if (rule.Scanner && !StandInText::ReadsAstralAlike(rule.Scanner->SearchPattern())) return false;
    return true;
  };
  if (!rulesAlike(BlockStartDef) || !rulesAlike(BlockEndDef)) return false;
  for (const auto& [marker, indent] : LineContinuationDef)
    if (marker && !StandInText::ReadsAstralAlike(marker->SearchPattern())) return false;
  return true;
}

bool HighlightDefinition::RecordFits(const TokenRecord& record, const HighlightContextPtr& continuingContext,
                                     bool edited) const {
  return record.edited == edited && record.definition.lock().get() == this && record.incoming == continuingContext &&
         record.masterPattern == mContextRegex.SearchPattern() &&
         (!edited || (record.prefix >= 0 && record.suffix >= 0 && record.prefix + record.suffix <= record.oldLength));
}

void HighlightDefinition::NoteStyles(TokenRecord& record, const Tokenizing::Walk& walk) {
  for (const auto& [context, style] : walk.styles) {
    const TokenRecord::Style seen{context,       style->TextColor, style->BackColor,   style->Bold,
                                  style->Italic, style->Underline, style->HasBackColor};
    bool known = false;
    for (const auto& s : record.styles) known = known || s.context == context;
    if (!known) record.styles.push_back(seen);
  }
}

bool HighlightDefinition::StylesHold(const TokenRecord& record) {
  if (record.defaultColor != DefaultColor()) return false;
  for (const auto& seen : record.styles) {
    const std::shared_ptr<TokenStyle> style = StyleFor(seen.context->Name(), seen.context->Fallback());
    const TokenRecord::Style now{seen.context,  style->TextColor, style->BackColor,   style->Bold,
                                 style->Italic, style->Underline, style->HasBackColor};
    if (!(now == seen)) return false;
  }
  return true;
}

qsizetype HighlightDefinition::ResyncMargin() {
  if (mResyncMargin >= 0 && mResyncMarginFor == mContextRegex.SearchPattern()) return mResyncMargin;
  // A lookbehind inside a lookbehind reaches further back than either says,
  // so the margin is generous; \b and \B look one character back.
  int behind = mContextRegex.MaxLookbehind();
  for (const auto& context : SubContexts) {
    const QString end = context->EndRegEx();
    if (end.isEmpty()) continue;
    RegEx probe(end);
    probe.SetCaseSensitive(mContextRegex.CaseSensitive());
    behind = std::max(behind, probe.MaxLookbehind());
  }
  mResyncMargin = behind < 0 ? -1 : 64 + 4 * static_cast<qsizetype>(behind);
  mResyncMarginFor = mContextRegex.SearchPattern();
  return mResyncMargin;
}

HighlightContextPtr HighlightDefinition::Rehighlight(const QString& lineText, TokenRecord& record,
                                                     std::vector<TextSegmentPtr>& segments,
                                                     std::vector<TextPlaceholderPtr>& placeholders,
                                                     const HighlightContextPtr& continuingContext) {
  const qsizetype margin = ResyncMargin();
  TokenStepList oldSteps = std::move(record.steps);
  std::vector<TextSegmentPtr> oldRuns = std::move(record.oldRuns);
  // (A long line's runs are kept compactly: then the new runs are too.)
  std::unique_ptr<CompactRuns> oldCompact = std::move(record.runs);
  std::vector<TextPlaceholderPtr> oldPlaceholders = std::move(record.oldPlaceholders);
  record.steps.clear();
  record.edited = false;
  // (A walk made afresh keeps no run of the old ones.)
  record.keptRuns = 0;
  record.resumedRun = -1;
  record.removedWidths.clear();
  if (margin < 0) return Highlight(lineText, segments, placeholders, continuingContext, &record);

  // Coordinates: the texts agree on [0, prefix) and on their last `suffix`
  // characters (and the extra line end after them).
  const qsizetype newLength = lineText.size() - 1;
  const qsizetype delta = newLength - static_cast<qsizetype>(record.oldLength);
  const qsizetype prefix = static_cast<qsizetype>(record.prefix);
  const qsizetype editEnd =
      newLength - static_cast<qsizetype>(record.suffix);  // first unchanged character after the edit

  // Without surrogates, UTF-16 positions are code-point positions.
  Utf32::OffsetMapper mapper;
  std::vector<TextSegmentPtr> middle;
  std::vector<TextPlaceholderPtr> middlePlaceholders;
  // The steps that take the place of the old ones from the first walked
  // again (those walked again, then the new ones) up to where the walks
  // fell back in step.
  std::vector<TokenStep> between;
  // (No runs are made until the walk reaches what the edit changed.)
  std::vector<TextSegmentPtr>* const noRuns = nullptr;
  Tokenizing::Walk walk{this, lineText, &mapper, DefaultColor(), noRuns, nullptr};
  const QStringView text(lineText);

  qsizetype covered = 0;
  HighlightContextPtr result;
  bool pending = continuingContext != nullptr;
  RegEx& master = mContextRegex;
  master.SetCleanTarget(text);
  const WindowedSearches windowed(master);
  // The steps whose searches looked only at text before the edit come out
  // the same on the new text: the walk takes up where the last of them left
  // off instead of walking them again.
  const size_t untouched = oldSteps.FirstReachingPast(prefix);
  // The old step the walk stands at; the steps before it are kept.
  TokenStepList::Reader old(oldSteps, untouched);
  if (untouched > 0) {
    const TokenStep last = oldSteps.At(untouched - 1);
    covered = last.end;
    pending = false;
    master.SetSearchStartPosition(last.next);
    master.MarkEmptyAt((last.flags & TokenStep::kEmptyAtNext) ? last.next : -1);
  }
  const RegExMatch* match = pending ? nullptr : master.Search();
  bool making = false;  // making runs (past the kept steps)
  qint32 cutRun = 0, cutPlaceholder = 0;
  qint64 resumeAt = -1;  // the old step the walk fell back in step with
  // The first old step at or after the kept ones that ends at or after
  // `sought` (steps end in order, and the walk's places grow).
  TokenStepList::Reader seek(oldSteps, oldSteps.size());
  size_t seekFrom = 0;
  qsizetype sought = 0;
  auto startMaking = [&] {
    making = true;
    cutRun = !old.AtEnd() ? old->firstRun : record.tailRun;
    cutPlaceholder = !old.AtEnd() ? old->firstPlaceholder : record.tailPlaceholder;
    walk.segments = &middle;
    walk.placeholders = &middlePlaceholders;
    seek = old;
    seekFrom = old.Index();
    sought = 0;
  };
  while (pending || match) {
    Tokenizing::Step step;
    if (!NextStep(match, continuingContext, pending, step)) break;
    const qsizetype coveredBefore = covered;
    const qint32 firstRun = cutRun + static_cast<qint32>(middle.size());
    const qint32 firstPlaceholder = cutPlaceholder + static_cast<qint32>(middlePlaceholders.size());
    // One step as Walk takes it; with runs only once past the kept steps.
    bool open = TakeStep(walk, text, step, covered, master);
    const qsizetype next = master.SearchStartPosition();
    TokenStep taken = Taken(step, covered, firstRun, firstPlaceholder, open, master);
    if (!making) {
      // A step that comes out as before and lies wholly before the edit
      // made the same runs from the same text.
      if (!old.AtEnd() && old->SameAs(taken) && covered <= prefix && next <= prefix) {
        // (Its searches may have looked as far as before, or not.)
        TokenStep again = *old;
        again.reach = taken.reach;
        between.push_back(again);
        old.Next();
        master.ResetReach();
        match = master.Search();
        continue;
      }
      startMaking();
      // Take the step again, making its runs (its searches give the same again).
      covered = coveredBefore;
      open = TakeStep(walk, text, step, covered, master);
      taken.firstRun = cutRun;
      taken.firstPlaceholder = cutPlaceholder;
    }
    if (open) result = *step.context;
    between.push_back(taken);
    if (!open && next >= editEnd + margin && covered >= next) {
      // Where the old walk stood at the same place past the edit, it goes on as before.
      const qsizetype oldCovered = covered - delta;
      if (oldCovered < sought) seek = TokenStepList::Reader(oldSteps, seekFrom);
      sought = oldCovered;
      while (!seek.AtEnd() && seek->end < oldCovered) seek.Next();
      for (TokenStepList::Reader it = seek; !it.AtEnd() && it->end == oldCovered; it.Next()) {
        if (it->next == next - delta &&
            (it->flags & TokenStep::kEmptyAtNext) == (taken.flags & TokenStep::kEmptyAtNext) &&
            !(it->flags & TokenStep::kOpen)) {
          resumeAt = static_cast<qint64>(it.Index()) + 1;
          break;
        }
      }
      if (resumeAt >= 0) break;
    }
    master.ResetReach();
    match = master.Search();
  }
  if (!making) startMaking();
  NoteStyles(record, walk);

  qint32 tailRun, tailPlaceholder;
  if (resumeAt >= 0) {
    result = record.result;
  } else {
    tailRun = cutRun + static_cast<qint32>(middle.size());
    tailPlaceholder = cutPlaceholder + static_cast<qint32>(middlePlaceholders.size());
    if (covered < text.size()) walk.Run(covered, text.size(), TextSegment::TypeText, nullptr);
  }

  // The runs: those kept before the edit, the new ones, and those after the
  // place where the walks fell back in step, moved by the edit.
  TokenStepList::Reader tail(oldSteps, resumeAt >= 0 ? static_cast<size_t>(resumeAt) : oldSteps.size());
  const size_t oldCount = oldCompact ? oldCompact->size() : oldRuns.size();
  const auto oldBackground = [&](qint32 i) {
    return oldCompact ? oldCompact->HasBackground(static_cast<size_t>(i))
                      : oldRuns[static_cast<size_t>(i)]->HasBackgroundColor;
  };
  const qint32 oldFrom = resumeAt < 0 ? static_cast<qint32>(oldCount) : !tail.AtEnd() ? tail->firstRun : record.tailRun;
  const qint32 oldPlaceholderFrom = resumeAt < 0    ? static_cast<qint32>(oldPlaceholders.size())
                                    : !tail.AtEnd() ? tail->firstPlaceholder
                                                    : record.tailPlaceholder;
  const qint32 runShift = cutRun + static_cast<qint32>(middle.size()) - oldFrom;
  const qint32 placeholderShift = cutPlaceholder + static_cast<qint32>(middlePlaceholders.size()) - oldPlaceholderFrom;
  if (resumeAt >= 0) {
    tailRun = record.tailRun + runShift;
    tailPlaceholder = record.tailPlaceholder + placeholderShift;
  }
  for (qint32 i = cutRun; i < oldFrom; ++i) record.backgroundRuns -= oldBackground(i) ? 1 : 0;
  for (const TextSegmentPtr& run : middle) record.backgroundRuns += run->HasBackgroundColor ? 1 : 0;
  record.keptRuns = static_cast<size_t>(cutRun);
  record.resumedRun = resumeAt >= 0 ? oldFrom : -1;
  record.runShift = runShift;
  record.removedWidths.clear();
  for (qint32 i = cutRun; i < oldFrom; ++i) {
    const size_t at = static_cast<size_t>(i);
    record.removedWidths.push_back(oldCompact ? oldCompact->WidthOf(at, oldPlaceholders) : oldRuns[at]->Width);
  }
  const size_t madeRuns = static_cast<size_t>(cutRun) + middle.size();
  const size_t madePlaceholders = static_cast<size_t>(cutPlaceholder) + middlePlaceholders.size();
  if (oldCompact) {
    CompactRuns made;
    qint64 placeholder = cutPlaceholder;
    for (const TextSegmentPtr& run : middle)
      made.Append(*run, run->Type == TextSegment::TypePlaceholder ? placeholder++ : -1);
    oldCompact->Splice(static_cast<size_t>(cutRun), static_cast<size_t>(oldFrom), made);
    oldCompact->Shift(madeRuns, delta, placeholderShift);
  } else {
    Splice(oldRuns, static_cast<size_t>(cutRun), static_cast<size_t>(oldFrom), middle);
    for (size_t i = madeRuns; i < oldRuns.size(); ++i) {
      TextSegment& run = *oldRuns[i];
      run.SetOffset(run.Offset() + delta);
    }
    segments.swap(oldRuns);
  }
  Splice(oldPlaceholders, static_cast<size_t>(cutPlaceholder), static_cast<size_t>(oldPlaceholderFrom),
         middlePlaceholders);
  // (A placeholder after the edit is a run that moved: its label moves too.)
  for (size_t i = madePlaceholders; i < oldPlaceholders.size(); ++i) {
    TextPlaceholder& moved = *oldPlaceholders[i];
    if (oldCompact) moved.SetOffset(moved.Offset() + delta);
    moved.TextRange.SetOffset(moved.TextRange.Offset() + delta);
  }
  placeholders.swap(oldPlaceholders);
  record.runs = std::move(oldCompact);

  // The steps, likewise.
  oldSteps.Splice(untouched, tail.Index(), between, static_cast<qint32>(delta), runShift, placeholderShift);
  record.steps = std::move(oldSteps);
  record.tailRun = tailRun;
  record.tailPlaceholder = tailPlaceholder;
  record.result = result;
  record.incoming = continuingContext;
  return result;
}

namespace Tokenizing {

const TokenStyle* Walk::StyleOf(const HighlightContext& context) {
  for (const auto& [c, style] : asked)
    if (c == &context) return style;
  // Blanks inside a context are painted like the context.
  const HighlightContext* key = &context;
  HighlightContextPtr parent;
  if (context.IsBlankSpace() && (parent = context.ParentContext())) key = parent.get();
  const TokenStyle* found = nullptr;
  for (const auto& [c, style] : styles)
    if (c == key) found = style.get();
  if (!found) {
    styles.emplace_back(key, definition->StyleOfContext(*key));
    found = styles.back().second.get();
  }
  asked.push_back({&context, found});
  return found;
}

size_t Walk::RunCount() const { return compact ? compact->size() : segments->size(); }

void Walk::Run(qsizetype start, qsizetype end, int type, const TokenStyle* style) {
  if (!MakesRuns()) return;
  const qint64 from = mapper->ToCodePoints(start);
  const qint64 to = mapper->ToCodePoints(end);
  if (to <= from) return;
  if (compact) {
    // A long line's walk: millions of runs, each only kept, so no run
    // object is made for one; a style is looked up once per walk.
    quint32 index = 0;
    bool found = false;
    for (const auto& [s, i] : compactStyles) {
      if (s == style) {
        index = i;
        found = true;
        break;
      }
    }
    if (!found) {
      index = compact->StyleIndex(style ? CompactRuns::StyleOf(style->TextColor, style->BackColor, style->Bold,
                                                               style->Italic, style->Underline, style->HasBackColor)
                                        : CompactRuns::StyleOf(defaultColor, kBlack, false, false, false, false));
      compactStyles.push_back({style, index});
    }
    compact->AppendStyled(from, to - from, type, index);
    return;
  }
  if (style) {
    segments->push_back(MakeRun<TextSegment>(from, to - from, type, style->TextColor, style->BackColor, style->Bold,
                                             style->Italic, style->Underline, style->HasBackColor));
  } else {
    // Text that no context claims.
    segments->push_back(MakeRun<TextSegment>(from, to - from, type, defaultColor, kBlack, false, false, false, false));
  }
}

void Walk::Placeholder(qsizetype start, qsizetype end, qsizetype labelStart, qsizetype labelEnd,
                       const TokenStyle* style) {
  if (!MakesRuns()) return;
  const qint64 from = mapper->ToCodePoints(start);
  const qint64 to = mapper->ToCodePoints(end);
  const qint64 labelFrom = mapper->ToCodePoints(labelStart);
  const qint64 labelTo = mapper->ToCodePoints(labelEnd);
  auto p = MakeRun<TextPlaceholder>(from, to - from, labelFrom, labelTo - labelFrom, style ? style->TextColor : kBlack,
                                    style ? style->BackColor : kBlack, style && style->Bold, style && style->Italic,
                                    style && style->Underline, style && style->HasBackColor);
  if (compact)
    compact->AppendPlaceholder(from, to - from, static_cast<qint64>(placeholders->size()));
  else
    segments->push_back(p);
  placeholders->push_back(std::move(p));
}

}  // namespace Tokenizing

}  // namespace DerizeVizo
