/*
 * Builds a tree of highlight contexts from TOML tables and walks it over a text to give out typed,
 * styled runs. Create makes a context, LoadFromTOML fills it, and AddSubContext joins it to a
 * parent, which takes its search pattern at that moment as one numbered alternative; a context is
 * therefore filled before it is added. Highlight searches a context's text with the joined
 * pattern, turns the matched group number back into a sub-context and goes down into it. Contexts
 * may contain themselves, so the methods that walk down the tree carry a guard against endless
 * recursion.
 */
#include "editor/model/HighlightContext.h"

#include "editor/model/Exceptions.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/StandInText.h"
#include "editor/model/TokenStyle.h"

#include <algorithm>

namespace DerizeVizo {

namespace DefinitionLoading {
// The chain of language names being loaded on this thread (see HighlightDefinition.cpp).
bool IsLoading(const QString& name);
// A Push needs its Pop on the failing way out too: a name left on the chain would make a later
// request for that language look like a circular one.
void Push(const QString& name);
void Pop();
}  // namespace DefinitionLoading

namespace {

// The key and the context name serve the error message alone. A value of another kind is refused,
// not converted, so a wrong definition fails while it loads.
QString TextValue(const TOMLDeck::TKValue& value, const QString& key, const QString& context) {
  if (auto text = value.AsText()) return *text;
  throw InvalidArgumentException(QStringLiteral("The `") + key + QStringLiteral("` value of the `") + context +
                                 QStringLiteral("` context must be text."));
}

bool BoolValue(const TOMLDeck::TKValue& value, const QString& key, const QString& context) {
  if (value.IsBoolean()) return value.Boolean();
  throw InvalidArgumentException(QStringLiteral("The `") + key + QStringLiteral("` value of the `") + context +
                                 QStringLiteral("` context must be true or false."));
}

// The result says how many group numbers a sub-context's pattern takes up in its parent's joined
// pattern. `(a)(?<n>b)` takes 2, so the next alternative's wrapping group comes two numbers later
// than it otherwise would; a wrong count would send matches to the wrong sub-context.
int CaptureGroupsOf(const QString& pattern) {
  // The numbering must be the engine's own: count what the compiled pattern
  // holds (named groups included); only an invalid pattern is counted by hand.
  RegEx rx(pattern);
  const int compiled = rx.CaptureCount();
  return compiled >= 0 ? compiled : CountCaptureGroups(pattern);
}

}  // namespace

// Makes an empty context, with a blank-space sub-context as its first one when asked for. The
// definition must not be null. The blank-space context is itself created without one, which ends
// the recursion after a single step.
HighlightContextPtr HighlightContext::Create(IEditor* owner, bool caseSensitive, bool withBlankSpace,
                                             const std::shared_ptr<HighlightDefinition>& definition) {
  // Held by a shared pointer from the start, because AddSubContext calls shared_from_this, which
  // needs an owner to exist already.
  HighlightContextPtr c(new HighlightContext());
  c->SetOwner(owner);
  if (!definition)
    throw InvalidArgumentException(QStringLiteral("A highlight context must be owned by a syntax definition."));
  c->mMySyntax = definition;
  // A dot in a sub-context's pattern matches line ends too; SetEndRegEx sets the same for the end
  // pattern, so both read a text alike.
  c->mScanner.SetDotMatchAll(true);
  c->mScanner.SetCaseSensitive(caseSensitive);
  c->mEnabled = true;
  if (withBlankSpace) {
    HighlightContextPtr blank = Create(owner, false, false, definition);
    blank->SetEntryRegEx(QLatin1String(kBlankSpacePattern));
    blank->SetName(QLatin1String(kBlankSpaceName));
    blank->SetEnabled(true);
    c->AddSubContext(blank);
  }
  return c;
}

// An empty pattern removes the end. Highlight takes a missing mEndRegex to mean that the context
// covers just the match that found it.
void HighlightContext::SetEndRegEx(const QString& pattern) {
  if (pattern.isEmpty()) {
    mEndRegex.reset();
    return;
  }
  mEndRegex = std::make_shared<RegEx>(pattern);
  mEndRegex->SetDotMatchAll(true);
}

// An empty keyword would become an empty alternative, as in `\b(if|)\b`, which matches with no
// text at any word boundary.
void HighlightContext::AddKeyword(const QString& keyword) {
  if (!keyword.isEmpty()) Keywords.append(keyword);
}

// Empty expressions are dropped for the same reason as empty keywords: joined with `|`, one of
// them would match anywhere without taking text.
void HighlightContext::AddRegEx(const QString& expression) {
  if (!expression.isEmpty()) Regexes.append(expression);
}

// Fills this context from one table and, unless it is a placeholder, creates a sub-context for
// each nested table not already read as a key. Owner and definition must be set before, since the
// extension and the nested contexts use them. A malformed value throws part way, leaving what was
// set so far.
void HighlightContext::LoadFromTOML(const QString& name, const TOMLDeck::TKDictionary& table, bool isPlaceholder,
                                    const QString& inheritedFallback) {
  using TOMLDeck::TKValue;
  QStringList consumed;
  SetName(name);
  IsPlaceholder = isPlaceholder;

  // Read before the nested tables, whose contexts are created with this scanner's case setting and
  // so inherit it.
  if (const TKValue* v = table.Lookup(QStringLiteral("caseSensitive"))) {
    mScanner.SetCaseSensitive(BoolValue(*v, QStringLiteral("caseSensitive"), name));
    consumed << QStringLiteral("caseSensitive");
  }
  if (const TKValue* v = table.Lookup(QStringLiteral("fallback"))) {
    SetFallback(TextValue(*v, QStringLiteral("fallback"), name));
    consumed << QStringLiteral("fallback");
  } else {
    // The parent passes its own fallback down, so a fallback named once holds for the contexts
    // nested below until one of them names another.
    SetFallback(inheritedFallback);
  }
  if (const TKValue* v = table.Lookup(QStringLiteral("enabled"))) {
    SetEnabled(BoolValue(*v, QStringLiteral("enabled"), name));
    consumed << QStringLiteral("enabled");
  } else {
    SetEnabled(true);
  }

  const TKValue* extension = table.Lookup(QStringLiteral("extension"));
  IEditor* owner = Owner();
  if (!isPlaceholder && extension && owner && owner->EnableDefinitionExtensions()) {
    const QString language = TextValue(*extension, QStringLiteral("extension"), name);
    const auto syntax = MySyntax();
    // A definition that extends itself is not requested again, as it is still being loaded. The
    // context is noted on the definition instead, and nothing is added to it here.
    if (syntax && language.compare(syntax->Name(), Qt::CaseInsensitive) == 0) {
      syntax->ContextsToSelfReference.push_back(shared_from_this());
    } else {
      // Two definitions that extend each other would request each other forever.
      if (DefinitionLoading::IsLoading(language))
        throw InvalidArgumentException(QStringLiteral("The definition extension `") + language +
                                       QStringLiteral("` is requested again while it is being loaded; definitions "
                                                      "cannot extend each other."));
      // Pushed after the IsLoading check, which would otherwise find the very name being asked
      // for, and before the request, so that definitions loaded within it can see the name.
      DefinitionLoading::Push(language);
      std::shared_ptr<HighlightDefinition> other;
      try {
        other = owner->RaiseRequestDefinitionExtension(language);
      } catch (...) {
        DefinitionLoading::Pop();
        throw;
      }
      DefinitionLoading::Pop();
      // These come before the table's own nested contexts in the joined pattern, so they are
      // preferred where both match at the same place. Each gets this context as its parent. When
      // the owner supplies no definition, the extension adds nothing.
      if (other)
        for (const auto& c : other->Contexts()) AddSubContext(c);
    }
    consumed << QStringLiteral("extension");
  }

  const bool hasRegex = table.HasKey(QStringLiteral("regex"));
  const bool hasStart = table.HasKey(QStringLiteral("start"));
  const bool hasEnd = table.HasKey(QStringLiteral("end"));
  const bool hasKeywords = table.HasKey(QStringLiteral("keywords"));
  // A context is defined in one of three ways: `regex`, a `start` and `end` pair, or `keywords`.
  // Mixing them throws, since ContextSearchPattern would use one and silently pass over the
  // others.
  if (hasRegex) {
    if (hasStart || hasEnd || hasKeywords)
      throw InvalidArgumentException(QStringLiteral("The TOML table `") + name + QStringLiteral("` has the ") +
                                     QStringLiteral(" `regex` key. Unexpected `start`, `end` or `keywords` key."));
    SetEntryRegEx(TextValue(*table.Lookup(QStringLiteral("regex")), QStringLiteral("regex"), name));
    consumed << QStringLiteral("regex");
  }
  if (hasStart) {
    if (!hasEnd)
      throw InvalidArgumentException(QStringLiteral("The TOML table for `") + name + QStringLiteral("` is missing ") +
                                     QStringLiteral("the `end` key."));
    if (hasRegex || hasKeywords)
      throw InvalidArgumentException(QStringLiteral("The TOML table `") + name + QStringLiteral("` has the ") +
                                     QStringLiteral(" `start` key. Unexpected `regex` and/or `keywords` key."));
    SetStartRegEx(TextValue(*table.Lookup(QStringLiteral("start")), QStringLiteral("start"), name));
    SetEndRegEx(TextValue(*table.Lookup(QStringLiteral("end")), QStringLiteral("end"), name));
    consumed << QStringLiteral("start") << QStringLiteral("end");
  }
  if (hasKeywords) {
    if (hasStart || hasEnd || hasRegex)
      throw InvalidArgumentException(QStringLiteral("The TOML table `") + name + QStringLiteral("` has the ") +
                                     QStringLiteral(" `keywords` key. Unexpected `start`, `end` or `regex` key."));
    const TKValue& v = *table.Lookup(QStringLiteral("keywords"));
    if (!v.IsArray())
      throw InvalidArgumentException(
          QStringLiteral("Expected a string array as the value of the `keywords` key in the `") + name +
          QStringLiteral("` context definition."));
    // One element that is not text rejects the whole definition, while an empty one is just
    // skipped by AddKeyword.
    for (const TKValue& k : *v.Array()) AddKeyword(TextValue(k, QStringLiteral("keywords"), name));
    consumed << QStringLiteral("keywords");
  }
  if (const TKValue* v = table.Lookup(QStringLiteral("regexes"))) {
    if (!v->IsArray())
      throw InvalidArgumentException(
          QStringLiteral("Expected a string array as the value of the `regexes` key in the `") + name +
          QStringLiteral("` context definition."));
    for (const TKValue& r : *v->Array()) AddRegEx(TextValue(r, QStringLiteral("regexes"), name));
    consumed << QStringLiteral("regexes");
  }

  // Entries that are neither read above nor tables are passed over without an error.
  if (!isPlaceholder) {
    for (const auto& [key, value] : table.Entries()) {
      if (consumed.contains(key) || !value.IsTable()) continue;
      HighlightContextPtr sub = Create(Owner(), mScanner.CaseSensitive(), true, MySyntax());
      sub->LoadFromTOML(key, *value.Table(), false, Fallback());
      // Added after it is loaded: AddSubContext asks for the pattern and counts its groups at
      // once, and would find neither in an unfilled context.
      AddSubContext(sub);
    }
  }
}

// Appends the context and gives its wrapping group the next free number. Counting from 0, the
// patterns `(a)b` and `c` join as `((a)b)|(c)`: the wrapping groups are 1 and 3, and
// mGroupToSubContext becomes -1, 0, -1, 1. Null is ignored.
void HighlightContext::AddSubContext(const HighlightContextPtr& context) {
  if (!context) return;
  context->SetParentContext(shared_from_this());
  context->SetOwner(Owner());
  SubContexts.push_back(context);
  ++SubExpressionCount;
  SubExpressionIndex.push_back(SubExpressionCount);
  // Both patterns may have been built from the former list of sub-contexts, so they are dropped
  // and built again when next asked for.
  mSubContextPattern.clear();
  mContextPattern.clear();
  // Worked out anew at each addition, so a second sub-context turns it off. Highlight then finds
  // blanks by a plain loop instead of the scanner, which holds only while the blank-space context
  // has its standard pattern and nothing inside.
  mOnlyBlankSpace = SubContexts.size() == 1 && context->IsBlankSpace() && context->SubContexts.empty() &&
                    context->EntryRegEx() == QLatin1String(kBlankSpacePattern) && context->StartRegEx().isEmpty();
  const QString pattern = context->ContextSearchPattern();
  mSearchParts << QLatin1Char('(') + pattern + QLatin1Char(')');
  mSearchPattern = mSearchParts.join(QLatin1Char('|'));
  // The scanner knows the sub-contexts' patterns apart, to try at each place
  // only those that can start there.
  mScanner.SetAlternatives(mSearchParts);
  // Wrapping group number -> sub-context, for the inner walk.
  if (static_cast<qint64>(mGroupToSubContext.size()) <= SubExpressionCount)
    mGroupToSubContext.resize(static_cast<size_t>(SubExpressionCount) + 1, -1);
  mGroupToSubContext[static_cast<size_t>(SubExpressionCount)] = static_cast<int>(SubContexts.size()) - 1;
  // Comes last: the context's own wrapping group must be recorded before the count moves on past
  // the groups inside its pattern.
  FixSubExpressionCount(pattern);
}

// The aliasing pointer has no owner, so it neither keeps the context alive nor shows when it is
// gone. The weak link kept beside it, under the same index, does that; SubContextGone must be
// asked before such an entry is followed.
void HighlightContext::AddUnownedSubContext(const HighlightContextPtr& context) {
  if (!context) return;
  AddSubContext(HighlightContextPtr(HighlightContextPtr(), context.get()));
  mUnowned.emplace_back(SubContexts.size() - 1, context);
}

void HighlightContext::FixSubExpressionCount(const QString& pattern) { SubExpressionCount += CaptureGroupsOf(pattern); }

// Indexes in this filtered copy do not agree with those in SubContexts or mGroupToSubContext, so
// the two must not be mixed.
std::vector<HighlightContextPtr> HighlightContext::Contexts() const {
  std::vector<HighlightContextPtr> out;
  for (const auto& c : SubContexts)
    if (c->Enabled() && !c->IsBlankSpace()) out.push_back(c);
  return out;
}

// The first source that is set wins: start pattern, entry pattern, kept pattern, keywords,
// expressions, and last the sub-contexts' patterns. A context with none of these gives an empty
// string.
QString HighlightContext::ContextSearchPattern() {
  if (!mStartRegex.isEmpty()) return mStartRegex;
  if (!mEntryRegex.isEmpty()) return mEntryRegex;
  if (!mContextPattern.isEmpty()) return mContextPattern;
  if (!Keywords.isEmpty()) {
    // The closing `\b` makes the order of keywords harmless: with `in` before `int`, the text
    // `int` fails after `in` and goes on to the longer word. Keywords are joined as they are, so
    // special characters in them act as pattern syntax.
    mContextPattern = QStringLiteral("\\b(") + Keywords.join(QLatin1Char('|')) + QStringLiteral(")\\b");
    return mContextPattern;
  }
  if (!Regexes.isEmpty()) {
    mContextPattern = QLatin1Char('(') + Regexes.join(QLatin1Char('|')) + QLatin1Char(')');
    return mContextPattern;
  }
  if (mComputingPattern)
    throw InvalidArgumentException(QStringLiteral("The context `") + mName +
                                   QStringLiteral("` is made only of its own sub-contexts and contains itself, so "
                                                  "it has no pattern."));
  // Set while the sub-contexts are asked, which may lead back here; cleared on the failing way
  // too, or a later call would report a cycle that is not there.
  mComputingPattern = true;
  try {
    mContextPattern = SubContextPattern();
  } catch (...) {
    mComputingPattern = false;
    throw;
  }
  mComputingPattern = false;
  return mContextPattern;
}

QString HighlightContext::SubContextPattern() {
  if (!mSubContextPattern.isEmpty()) return mSubContextPattern;
  if (SubContexts.empty()) return QString();
  QStringList parts;
  for (const auto& c : SubContexts) parts << c->ContextSearchPattern();
  mSubContextPattern = QLatin1Char('(') + parts.join(QLatin1Char('|')) + QLatin1Char(')');
  return mSubContextPattern;
}

// The flag marks the contexts on the present path down, so a cycle throws, while a context reached
// by two separate paths is simply listed twice. After a throw the list may hold part of the
// keywords.
void HighlightContext::ListKeywords(QStringList& list) const {
  if (mListingKeywords)
    throw InvalidArgumentException(QStringLiteral("The context `") + mName +
                                   QStringLiteral("` contains itself, so its keywords cannot be listed."));
  mListingKeywords = true;
  try {
    list << Keywords;
    for (const auto& c : SubContexts) c->ListKeywords(list);
  } catch (...) {
    mListingKeywords = false;
    throw;
  }
  mListingKeywords = false;
}

// The first placeholder given stays. It is stored before going down, so a context that contains
// itself returns at once when reached again, and its SubContexts do not change under the loop
// below.
void HighlightContext::SetPlaceholderContextDef(const HighlightContextPtr& placeholder) {
  if (mPlaceholderContextDef) return;
  mPlaceholderContextDef = placeholder;
  if (!placeholder) return;
  AddSubContext(placeholder);
  for (const auto& c : SubContexts)
    if (c != placeholder) c->SetPlaceholderContextDef(placeholder);
}

// Gives the index in SubContexts of the alternative that matched, or -1. With the table -1, 0, -1,
// 1, a match whose highest group is 2 steps down to group 1 and gives index 0; one whose highest
// group is 3 gives index 1.
int HighlightContext::SubContextForGroup(const RegExMatch& match) const {
  // As at the top level: the highest group that took part belongs to the
  // alternative that matched, whose wrapping group covers the match (an
  // empty match too: its wrapping group took part, empty).
  const int last = match.SubExpressionCount() - 1;
  if (last < 1) return -1;
  // The table ends at the last wrapping group, so groups inside the last alternative lie past it.
  // For the single pattern `(a(b))` the highest group is 2 and the table has two entries, so the
  // walk down starts at 1.
  int wrapper = std::min<int>(last, static_cast<int>(mGroupToSubContext.size()) - 1);
  while (wrapper > 0 && mGroupToSubContext[static_cast<size_t>(wrapper)] < 0) --wrapper;
  if (wrapper < 1) return -1;
  if (match.SubExpressionStart(wrapper) != match.Start() || match.SubExpressionLength(wrapper) != match.Length())
    return -1;
  return mGroupToSubContext[static_cast<size_t>(wrapper)];
}

// True when every pattern reachable from here passes the check. A context already in `seen` counts
// as true, because its own patterns are judged at its first visit; this also ends cycles.
bool HighlightContext::ReadsAstralAlike(std::vector<const HighlightContext*>& seen) const {
  if (std::find(seen.begin(), seen.end(), this) != seen.end()) return true;
  seen.push_back(this);
  const auto alike = [](const QString& pattern) { return StandInText::ReadsAstralAlike(pattern); };
  if (!alike(mContextPattern) || !alike(mSearchPattern) || !alike(mStartRegex) || !alike(EndRegEx()) ||
      !alike(mEntryRegex) || !std::all_of(Regexes.begin(), Regexes.end(), alike) ||
      !std::all_of(Keywords.begin(), Keywords.end(), alike))
    return false;
  if (mPlaceholderContextDef && !mPlaceholderContextDef->ReadsAstralAlike(seen)) return false;
  for (size_t i = 0; i < SubContexts.size(); ++i) {
    if (!SubContexts[i] || (!mUnowned.empty() && SubContextGone(i))) continue;
    if (!SubContexts[i]->ReadsAstralAlike(seen)) return false;
  }
  return true;
}

// An index not found in mUnowned belongs to an owned sub-context, which this context keeps alive,
// so the answer is false.
bool HighlightContext::SubContextGone(size_t index) const {
  for (const auto& [at, link] : mUnowned)
    if (at == index) return link.expired();
  return false;
}

// Gives out the runs of one matched context and returns whether it is still open, its end not
// found. Match positions are within `text`, which begins at textLinePosition in the line.
// `searchExpression` is the one that found the match; the end search moves its position, from
// which the caller goes on.
bool HighlightContext::Highlight(Tokenizing::Walk& walk, QStringView text, qsizetype textLinePosition,
                                 qsizetype matchPosition, qsizetype matchLength, RegEx& searchExpression) {
  bool open = false;
  qsizetype contextStart = matchPosition;  // within text
  qsizetype contextEnd = matchPosition + matchLength;
  // (A start pattern of blanks alone counts as none; checked without a copy,
  // through const iterators: begin() detaches, and on an empty text it
  // reallocates at every call.)
  const bool hasStart = std::any_of(mStartRegex.cbegin(), mStartRegex.cend(), [](QChar c) { return !c.isSpace(); });
  // In `a "b" c`, with a quote as start and end, the start matches at 2 with length 1; the end is
  // searched from 3 and stops at 5, so the context covers 2 to 5, both quotes included.
  if (hasStart && mEndRegex) {
    // The end is searched by the expression that found the start, with its
    // options, the pattern swapped in only for this search.
    const RegExMatch* end = searchExpression.SearchWithPatternOf(*mEndRegex, text, matchPosition + matchLength);
    const qsizetype endStop = end ? end->End() : -1;
    if (!end) {
      // With no end the context takes the rest of the text, and the search position moves there
      // too, so the caller does not look for other contexts inside it.
      contextEnd = text.size();
      searchExpression.SetSearchStartPosition(text.size());
      open = true;
    } else {
      contextEnd = endStop;
    }
    // The end search forgets the empty match that found the start; a context
    // that took no text at all (an empty start with no end before the text
    // ends) must still count as one, or the next search finds it again.
    if (contextEnd == matchPosition) searchExpression.MarkEmptyAt(matchPosition);
  }

  // Without runs to make, only whether the context stays open matters: what
  // lies inside it cannot change that.
  if (!walk.MakesRuns()) return open;

  const qsizetype absoluteStart = textLinePosition + contextStart;
  const qsizetype length = contextEnd - contextStart;
  // The same context over the same text again would never end.
  for (const auto& f : walk.frames)
    if (f.context == this && f.start == absoluteStart && f.length == length)
      throw RuntimeException(QStringLiteral("The context `") + mName +
                             QStringLiteral("` matches itself at the same place, so the line cannot be highlighted."));
  if (walk.frames.size() >= 200)
    throw RuntimeException(
        QStringLiteral("The contexts of the definition are nested too deeply to highlight the line."));
  walk.frames.push_back({this, absoluteStart, length});

  const TokenStyle* style = walk.StyleOf(*this);
  // Sub-contexts see this slice alone, so their matches cannot run past the context's end. Adding
  // absoluteStart turns a position in the slice into one in the line.
  const QStringView contextText = text.mid(contextStart, length);
  auto typeOf = [](QStringView blank) {
    // (Compared unit by unit: asked for every blank of the line.)
    const qsizetype n = blank.size();
    const char16_t first = n > 0 ? blank[0].unicode() : 0;
    if (n == 1 && first == u' ') return TextSegment::TypeSpace;
    if (n == 1 && first == u'\t') return TextSegment::TypeTab;
    if ((n == 1 && (first == u'\n' || first == u'\r')) || (n == 2 && first == u'\r' && blank[1] == u'\n'))
      return TextSegment::TypeLineEnd;
    return TextSegment::TypeText;
  };

  // No sub-contexts: the context is a single run. Blank-space contexts come this way, which is why
  // the run's type is taken from its text.
  if (mSearchPattern.isEmpty()) {
    if (!contextText.isEmpty()) walk.Run(absoluteStart, absoluteStart + length, typeOf(contextText), style);
  } else if (mOnlyBlankSpace) {
    // The usual case, a context whose only sub-context is its blank space:
    // the same runs as the inner walk gives, found without the scanner.
    // Right after a blank the runs made so far are final, so a walk in
    // parts may stop there and go on in its next part (the context's text
    // between two blanks is one run either way).
    const bool inParts = walk.insideBudget && walk.frames.size() == 1 && !(hasStart && mEndRegex);
    // Going on after a stop, the scan begins where the earlier part ended. The mark is cleared
    // next, so a context met later starts at its own beginning.
    qsizetype covered = inParts ? walk.insideFrom : 0;
    walk.insideFrom = 0;
    const qsizetype n = contextText.size();
    for (qsizetype i = covered; i < n; ++i) {
      const QChar c = contextText[i];
      if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
      // A carriage return and line feed together make one line-end run of length 2; the loop then
      // skips the second character.
      const qsizetype blank = (c == QLatin1Char('\r') && i + 1 < n && contextText[i + 1] == QLatin1Char('\n')) ? 2 : 1;
      if (i > covered) walk.Run(absoluteStart + covered, absoluteStart + i, TextSegment::TypeText, style);
      walk.Run(absoluteStart + i, absoluteStart + i + blank, typeOf(contextText.mid(i, blank)), style);
      i += blank - 1;
      covered = i + 1;
      // Asked only while text remains after the blank; at the very end there is nothing to go on
      // with later.
      if (inParts && covered < n && walk.insideBudget->SpentInside(++walk.insideBlanks)) {
        walk.stoppedAt = covered;
        break;
      }
    }
    // After a stop the remaining text is left to the next part; giving it out here as well would
    // cover it twice.
    if (covered < n && walk.stoppedAt < 0)
      walk.Run(absoluteStart + covered, absoluteStart + n, TextSegment::TypeText, style);
  } else {
    // This scanner may be lent to a nested search of the same context; keep our walk.
    const RegEx::State savedState = mScanner.SaveState();
    mScanner.SetSearchPattern(mSearchPattern);
    qsizetype covered = 0;
    const RegExMatch* m = mScanner.Search(contextText);
    while (m) {
      const int index = SubContextForGroup(*m);
      // Without a sub-context to go into, the walk ends and the remaining text becomes one run of
      // this context.
      if (index < 0) break;
      if (!mUnowned.empty() && SubContextGone(static_cast<size_t>(index))) {
        // (Only a context kept past its definition gets here: its text stays the parent's.)
        m = mScanner.Search();
        continue;
      }
      // Copied out first, because sub.Highlight may search for an end with this same scanner,
      // after which `m` may no longer describe this match.
      const qsizetype subStart = m->Start();
      const qsizetype subLength = m->Length();
      if (subStart > covered) walk.Run(absoluteStart + covered, absoluteStart + subStart, TextSegment::TypeText, style);
      HighlightContext& sub = *SubContexts[static_cast<size_t>(index)];
      if (sub.IsPlaceholder) {
        // The highest group that took part is read as the placeholder's label, so a placeholder's
        // pattern must have its label as its last group.
        const int labelGroup = m->SubExpressionCount() - 1;
        const qsizetype labelStart = m->SubExpressionStart(labelGroup);
        walk.Placeholder(absoluteStart + subStart, absoluteStart + subStart + subLength, absoluteStart + labelStart,
                         absoluteStart + labelStart + m->SubExpressionLength(labelGroup), walk.StyleOf(sub));
      } else {
        // The result is dropped: whether an inner context stays open does not decide whether this
        // one does.
        sub.Highlight(walk, contextText, absoluteStart, subStart, subLength, mScanner);
      }
      // Takes in the end that the sub-context found, which may lie well past the match; the
      // maximum keeps text already given out from being covered again.
      covered = std::max(covered, mScanner.SearchStartPosition());
      m = mScanner.Search();
    }
    if (covered < contextText.size())
      walk.Run(absoluteStart + covered, absoluteStart + contextText.size(), TextSegment::TypeText, style);
    mScanner.RestoreState(savedState);
  }
  walk.frames.pop_back();
  return open;
}

}  // namespace DerizeVizo
