#include "editor/model/HighlightDefinition.h"

#include "editor/model/Exceptions.h"
#include "editor/model/ObjectPool.h"
#include "editor/model/TokenStyle.h"
#include "toml/TOMLDeck.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace DerizeVizo {

namespace DefinitionLoading {

// Language names being loaded on this thread, outermost first: a definition
// whose extension asks for one of them would load forever.
thread_local QStringList gChain;

bool IsLoading(const QString& name) {
  for (const QString& n : gChain)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}
void Push(const QString& name) { gChain.append(name); }
void Pop() {
  if (!gChain.isEmpty()) gChain.removeLast();
}

}  // namespace DefinitionLoading

namespace {

using TOMLDeck::TKDictionary;
using TOMLDeck::TKValue;

QString TextOrThrow(const TKValue& value, const QString& what) {
  if (auto text = value.AsText()) return *text;
  throw InvalidArgumentException(QStringLiteral("The `") + what + QStringLiteral("` value must be text."));
}

const TKDictionary& TableOrThrow(const TKValue& value, const QString& what) {
  if (!value.IsTable())
    throw InvalidArgumentException(QStringLiteral("The `") + what + QStringLiteral("` value must be a table."));
  return *value.Table();
}

qint64 IntegerOrThrow(const TKValue& value, const QString& what) {
  if (!value.IsInteger())
    throw InvalidArgumentException(QStringLiteral("The `") + what + QStringLiteral("` value must be an integer."));
  return value.Integer();
}

QString Fold(const QString& state) { return state.toCaseFolded(); }

int CaptureGroupsOf(const QString& pattern) {
  RegEx rx(pattern);
  const int compiled = rx.CaptureCount();
  return compiled >= 0 ? compiled : CountCaptureGroups(pattern);
}

// Whether a pattern has an alternative outside every group, which may begin
// otherwise than the first (or reads text quoted with \Q, not followed here).
bool MayBeginOtherwise(QStringView pattern) {
  int depth = 0;
  bool inClass = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i].unicode();
    if (c == u'\\') {
      if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('Q')) return true;
      ++i;
    } else if (inClass) {
      inClass = c != u']';
    } else if (c == u'[') {
      inClass = true;
      // A bracket first in a class (after a negation) is one of its characters.
      if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('^')) ++i;
      if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char(']')) ++i;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      // (A bracket closed that was not opened here: the pattern means
      // something only joined with others.)
      if (--depth < 0) return true;
    } else if (c == u'|' && depth == 0) {
      return true;
    }
  }
  return depth != 0 || inClass;
}

// The text every match of a pattern begins with: its leading characters
// that stand for themselves, up to the first that is optional, repeated or
// anything else. Letters end it too (and characters past ASCII): which of
// their cases match is the regex engine's affair (the letter case option
// can change, and some letters match characters outside ASCII).
QString OpeningText(QStringView pattern) {
  if (MayBeginOtherwise(pattern)) return QString();
  static constexpr QStringView kSpecial = u"\\^$.|?*+()[]{}";
  QString out;
  qsizetype i = 0;
  while (i < pattern.size()) {
    QChar c = pattern[i];
    qsizetype next = i + 1;
    if (c == QLatin1Char('\\')) {
      // An escaped sign stands for itself; an escaped letter or digit is a class, a reference or a code.
      if (next >= pattern.size()) break;
      c = pattern[next];
      if (c.unicode() >= 0x80 || c.isLetterOrNumber()) break;
      ++next;
    } else if (kSpecial.contains(c)) {
      break;
    }
    if (c.unicode() >= 0x80 || c.isLetter()) break;
    if (next < pattern.size()) {
      const QChar after = pattern[next];
      if (after == QLatin1Char('?') || after == QLatin1Char('*') || after == QLatin1Char('{')) break;
      if (after == QLatin1Char('+')) {
        out += c;
        break;
      }
    }
    out += c;
    i = next;
  }
  return out;
}

}  // namespace

std::shared_ptr<HighlightDefinition> HighlightDefinition::Create(IEditor* owner) {
  std::shared_ptr<HighlightDefinition> d(new HighlightDefinition());
  d->SetOwner(owner);
  d->mContextRegex.SetDotMatchAll(true);
  d->mClosingRegex.SetDotMatchAll(true);
  return d;
}

const SemanticVersion& HighlightDefinition::EngineVersion() {
  static const SemanticVersion version(2, 0, 0);
  return version;
}

Color HighlightDefinition::DefaultColor() const {
  IEditor* owner = Owner();
  return owner ? owner->TextColor() : kBlack;
}

void HighlightDefinition::SetCaseSensitive(bool value) {
  mCaseSensitive = value;
  mContextRegex.SetCaseSensitive(value);
  mClosingRegex.SetCaseSensitive(value);
}

// --- contexts and the master pattern ------------------------------------------------

void HighlightDefinition::AddContext(const HighlightContextPtr& context) {
  if (!context) return;
  context->SetOwner(Owner());
  SubContexts.push_back(context);
  if (context != PlaceholderContextDef) context->SetPlaceholderContextDef(PlaceholderContextDef);
  ++SubExpressionCount;
  SubExpressionIndex.push_back(SubExpressionCount);
  FixSubExpressionCount(context->ContextSearchPattern());
  RefreshSearchString();
}

void HighlightDefinition::FixSubExpressionCount(const QString& pattern) {
  SubExpressionCount += CaptureGroupsOf(pattern);
}

void HighlightDefinition::RefreshSearchString() {
  // The master pattern holds only the enabled contexts, so the group numbers
  // that lead back to contexts are worked out over those alone.
  QStringList parts;
  bool allCompile = true;  // every context's pattern on its own
  mGroupToContext.assign(1, -1);
  mGroupOwner.assign(1, -1);
  for (size_t i = 0; i < SubContexts.size(); ++i) {
    HighlightContext& c = *SubContexts[i];
    if (!c.Enabled()) continue;
    const QString pattern = c.ContextSearchPattern();
    parts << QLatin1Char('(') + pattern + QLatin1Char(')');
    mGroupToContext.push_back(static_cast<int>(i));
    const int own = RegEx(pattern).CaptureCount();
    allCompile = allCompile && own >= 0;
    const size_t groups = 1 + static_cast<size_t>(own >= 0 ? own : CountCaptureGroups(pattern));
    mGroupToContext.resize(mGroupToContext.size() + groups - 1, -1);
    mGroupOwner.resize(mGroupOwner.size() + groups, static_cast<int>(i));
  }
  // (A pattern that does not compile alone means something else joined
  // with the others: no opening text is told for any.)
  mOpeningText.assign(SubContexts.size(), QString());
  for (size_t i = 0; allCompile && i < SubContexts.size(); ++i)
    if (SubContexts[i]->Enabled()) mOpeningText[i] = OpeningText(SubContexts[i]->ContextSearchPattern());
  mWrapperOf.assign(SubContexts.size(), -1);
  for (size_t g = 0; g < mGroupToContext.size(); ++g)
    if (mGroupToContext[g] >= 0) mWrapperOf[static_cast<size_t>(mGroupToContext[g])] = static_cast<int>(g);
  // Given as alternatives: most contexts cannot start at most characters, and
  // a search then tries only those that can.
  mContextRegex.SetAlternatives(parts);
  // For the context open at a line's end alone, the blanks that the last
  // context claims do not matter: such a match cannot stay open, and as the
  // last alternative it matches only where nothing else does. Left out, the
  // walk finds the same other matches, provided a blank is one character:
  // lines with CR LF keep the whole pattern.
  mClosingReady = false;
  for (auto it = SubContexts.rbegin(); it != SubContexts.rend(); ++it) {
    const HighlightContext& last = **it;
    if (!last.Enabled()) continue;
    mClosingReady = parts.size() > 1 && last.IsBlankSpace() && !last.IsPlaceholder && last.SubContexts.empty() &&
                    last.StartRegEx().isEmpty() &&
                    last.EntryRegEx() == QLatin1String(HighlightContext::kBlankSpacePattern);
    break;
  }
  // A pattern that does not compile alone (an unclosed bracket) may
  // compile joined with the others, its bracket closed inside another
  // context's pattern: without the blanks' alternative it means something
  // else again. Such a definition keeps the whole pattern too.
  mClosingReady = mClosingReady && allCompile;
  if (!mClosingReady) return;
  const QStringList kept = parts.mid(0, parts.size() - 1);
  // A pattern that refers to the blanks' groups (by number, or by calling
  // them) does not compile without them, and one anchored where the search
  // began (\G) matches elsewhere when the walk no longer restarts after
  // each blank: those keep the whole pattern. (\G is looked for crudely: a
  // false alarm only costs the shortcut.)
  mClosingReady =
      std::none_of(kept.begin(), kept.end(), [](const QString& p) { return p.contains(QLatin1String("\\G")); });
  if (!mClosingReady) return;
  mClosingRegex.SetAlternatives(kept);
  mClosingReady = mClosingRegex.IsValid();
}

void HighlightDefinition::AddBlankSpaceContext() {
  HighlightContextPtr blank = HighlightContext::Create(Owner(), false, false, shared_from_this());
  blank->SetEntryRegEx(QLatin1String(HighlightContext::kBlankSpacePattern));
  blank->SetName(QLatin1String(HighlightContext::kBlankSpaceName));
  AddContext(blank);
}

HighlightContextPtr HighlightDefinition::FindContext(const QString& name) const {
  for (const auto& c : SubContexts)
    if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
  throw InvalidArgumentException(QStringLiteral("Could not find a context named `") + name + QStringLiteral("` in ") +
                                 QStringLiteral("highlight definition."));
}

bool HighlightDefinition::ContextEnabled(const QString& name) const { return FindContext(name)->Enabled(); }

void HighlightDefinition::SetContextEnabled(const QString& name, bool value) {
  HighlightContextPtr c = FindContext(name);
  if (c->Enabled() == value) return;
  c->SetEnabled(value);
  RefreshSearchString();
}

std::vector<HighlightContextPtr> HighlightDefinition::Contexts() const {
  std::vector<HighlightContextPtr> out;
  for (const auto& c : SubContexts)
    if (c->Enabled() && !c->IsBlankSpace()) out.push_back(c);
  return out;
}

QStringList HighlightDefinition::Keywords() const {
  QStringList list;
  for (const auto& c : SubContexts) c->ListKeywords(list);
  list.sort(Qt::CaseInsensitive);
  return list;
}

// --- loading ------------------------------------------------------------------------

void HighlightDefinition::LoadFromTOML(const QString& toml) {
  const TOMLDeck::TKDictionaryPtr doc = TOMLDeck::ParseTOML(toml);

  const TKValue* engine = doc->Lookup(QStringLiteral("engineVersion"));
  if (!engine) throw InvalidArgumentException(QStringLiteral("Missing definition `engineVersion` key."));
  SemanticVersionPtr required;
  try {
    required = std::make_shared<SemanticVersion>(TextOrThrow(*engine, QStringLiteral("engineVersion")));
  } catch (const EditorException& e) {
    throw InvalidArgumentException(
        QStringLiteral("Invalid version format for `engineVersion`. Expected a semantic version string: ") +
        e.Message());
  }
  if (const TKValue* v = doc->Lookup(QStringLiteral("definitionVersion"))) {
    try {
      Version = std::make_shared<SemanticVersion>(TextOrThrow(*v, QStringLiteral("definitionVersion")));
    } catch (const EditorException& e) {
      throw InvalidArgumentException(
          QStringLiteral("If a `definitionVersion` key is provided then it must be a semantic version string: ") +
          e.Message());
    }
  }
  if (required->Compare(EngineVersion()) > 0)
    throw UnsupportedOperationException(
        QStringLiteral("This definition requires DerizeVizo highlight engine version ") + required->ToString() +
        QStringLiteral(" (current engine version is ") + EngineVersion().ToString() + QStringLiteral(")."));
  const TKValue* name = doc->Lookup(QStringLiteral("name"));
  if (!name) throw InvalidArgumentException(QStringLiteral("Missing definition `name` key."));
  SetName(TextOrThrow(*name, QStringLiteral("name")));

  // Extensions that lead back to this language are refused while it loads.
  DefinitionLoading::Push(Name());
  struct PopOnExit {
    ~PopOnExit() { DefinitionLoading::Pop(); }
  } popOnExit;

  if (const TKValue* blocks = doc->Lookup(QStringLiteral("blocks")); blocks && blocks->IsTable()) {
    try {
      for (const auto& [key, value] : blocks->Table()->Entries())
        ParseTOMLBlock(key, TableOrThrow(value, QStringLiteral("blocks.") + key));
    } catch (const EditorException& e) {
      throw InvalidArgumentException(QStringLiteral("An error occurred whilst parsing the definition's blocks: ") +
                                     e.Message());
    }
  }
  if (const TKValue* marker = doc->Lookup(QStringLiteral("lineContinuationMarker")); marker && marker->IsTable())
    ParseLineContinuationMarkerTable(*doc);
  if (const TKValue* symbols = doc->Lookup(QStringLiteral("symbols")); symbols && symbols->IsTable()) {
    try {
      for (const auto& [key, value] : symbols->Table()->Entries())
        ParseTOMLSymbol(key, TableOrThrow(value, QStringLiteral("symbols.") + key));
    } catch (const EditorException& e) {
      throw InvalidArgumentException(QStringLiteral("An error occurred whilst parsing the definition's symbols: ") +
                                     e.Message());
    }
  }
  if (const TKValue* contexts = doc->Lookup(QStringLiteral("contexts")); contexts && contexts->IsTable()) {
    const TKDictionary& table = *contexts->Table();
    bool caseSensitive = false;
    if (const TKValue* cs = table.Lookup(QStringLiteral("caseSensitive"))) {
      if (!cs->IsBoolean())
        throw InvalidArgumentException(QStringLiteral("The `caseSensitive` value must be true or false."));
      caseSensitive = cs->Boolean();
    }
    SetCaseSensitive(caseSensitive);
    for (const auto& [key, value] : table.Entries()) {
      if (!value.IsTable()) continue;
      HighlightContextPtr c = HighlightContext::Create(Owner(), CaseSensitive(), true, shared_from_this());
      c->LoadFromTOML(key, *value.Table(), false, QString());
      AddContext(c);
    }
    if (SubContexts.empty())
      throw InvalidArgumentException(QStringLiteral("Expected at least one context within the `contexts` table."));
  }
  if (const TKValue* placeholders = doc->Lookup(QStringLiteral("placeholders"));
      placeholders && placeholders->IsTable()) {
    for (const auto& [key, value] : placeholders->Table()->Entries()) {
      if (!value.IsTable()) continue;
      HighlightContextPtr c = HighlightContext::Create(Owner(), false, false, shared_from_this());
      c->LoadFromTOML(key, *value.Table(), true, QString());
      AddContext(c);
    }
  }
  AddBlankSpaceContext();
  // A context that extends its own language holds the language's contexts
  // unowned: owned, the context it lies in (maybe itself) would own itself
  // through it, and two such contexts would own each other, and none of the
  // definition's contexts would ever be freed.
  for (const HighlightContextPtr& self : ContextsToSelfReference) {
    const auto contexts = Contexts();
    for (const auto& c : contexts) self->AddUnownedSubContext(c);
  }
}

void HighlightDefinition::LoadFromTOMLFile(const QString& path) {
  if (path.isEmpty()) throw InvalidArgumentException(QStringLiteral("Cannot load definition file (file is Nil)."));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw InvalidArgumentException(QStringLiteral("Cannot open the syntax definition file for reading."));
  LoadFromTOML(QString::fromUtf8(file.readAll()));
}

std::shared_ptr<HighlightDefinition> HighlightDefinition::FromTOMLFile(const QString& path, IEditor* owner) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    throw InvalidArgumentException(QStringLiteral("Cannot load a non-existent definition file."));
  if (info.isDir()) throw InvalidArgumentException(QStringLiteral("Expected a definition file instead got a folder."));
  if (!owner) throw InvalidArgumentException(QStringLiteral("The owning editor cannot be Nil."));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw InvalidArgumentException(QStringLiteral("Unable to read the TOML contents of the definition file (") +
                                   file.errorString() + QStringLiteral(")."));
  const QString text = QString::fromUtf8(file.readAll());
  auto definition = Create(owner);
  try {
    definition->LoadFromTOML(text);
  } catch (const EditorException& e) {
    throw InvalidArgumentException(QStringLiteral("Invalid syntax definition file: ") + e.Message());
  } catch (const TOMLDeck::TKException& e) {
    throw InvalidArgumentException(QStringLiteral("Invalid syntax definition file: ") + e.Message());
  }
  return definition;
}

void HighlightDefinition::ParseLineContinuationMarkerTable(const TKDictionary& document) {
  const TKDictionary& marker = *document.Lookup(QStringLiteral("lineContinuationMarker"))->Table();
  auto rx = std::make_shared<RegEx>();
  const TKValue* regex = marker.Lookup(QStringLiteral("regex"));
  if (!regex)
    throw InvalidArgumentException(QStringLiteral("The `lineContinuation` table is missing the required `regex` key."));
  rx->SetSearchPattern(TextOrThrow(*regex, QStringLiteral("regex")));
  const TKValue* indent = marker.Lookup(QStringLiteral("indent"));
  if (!indent)
    throw InvalidArgumentException(
        QStringLiteral("The `lineContinuation` table is missing the required `indent` key."));
  LineContinuationDef.emplace_back(rx, IntegerOrThrow(*indent, QStringLiteral("indent")));
}

qint64 HighlightDefinition::IsLineContinuation(const QString& lineText) {
  if (LineContinuationDef.empty()) return 0;
  auto& [rx, indent] = LineContinuationDef.front();
  return rx->Matches(lineText) ? indent : 0;
}

// --- block rules --------------------------------------------------------------------

void HighlightDefinition::ParseTOMLBlock(const QString& name, const TKDictionary& table) {
  for (const char* key : {"start", "end", "indent"})
    if (!table.HasKey(QLatin1String(key)))
      throw InvalidArgumentException(QStringLiteral("The `") + name + QStringLiteral("` block is missing the `") +
                                     QLatin1String(key) + QStringLiteral("` key."));
  const qint64 indent = IntegerOrThrow(*table.Lookup(QStringLiteral("indent")), QStringLiteral("indent"));
  auto text = [&](const char* key) {
    const TKValue* v = table.Lookup(QLatin1String(key));
    return v ? TextOrThrow(*v, QLatin1String(key)) : QString();
  };
  auto start = std::make_shared<RegEx>(text("start"));
  const QString startState = text("startState");
  const QString startCondition = text("startCondition");
  BlockStartDef[Fold(startCondition)].emplace_back(
      start, BlockStartData(indent, BlockState(!startState.isEmpty(), startState)), name);
  auto end = std::make_shared<RegEx>(text("end"));
  const QString endState = text("endState");
  const QString endCondition = text("endCondition");
  BlockEndDef[Fold(endCondition)].emplace_back(end, BlockEndData(start, BlockState(!endState.isEmpty(), endState)),
                                               name);
}

qint64 HighlightDefinition::IsBlockStart(const QString& lineText, const QString& state, QString& newState,
                                         RegExPtr& blockRule, bool clean, const RuleMatcher* matches) {
  newState = state;
  auto it = BlockStartDef.find(Fold(state));
  if (it == BlockStartDef.end()) return 0;
  for (const BlockStartDefinition& rule : it.value()) {
    if (!(matches ? (*matches)(rule.Scanner) : rule.Scanner->Matches(lineText, clean))) continue;
    if (rule.Data.State.ChangeState) newState = rule.Data.State.NewState;
    blockRule = rule.Scanner;
    return rule.Data.Indent;
  }
  return 0;
}

bool HighlightDefinition::IsBlockEnd(const QString& lineText, const QString& state, QString& newState,
                                     RegExPtr& blockStartRule, bool clean, const RuleMatcher* matches) {
  newState = state;
  auto it = BlockEndDef.find(Fold(state));
  if (it == BlockEndDef.end()) return false;
  for (const BlockEndDefinition& rule : it.value()) {
    if (!(matches ? (*matches)(rule.Scanner) : rule.Scanner->Matches(lineText, clean))) continue;
    if (rule.Data.State.ChangeState) newState = rule.Data.State.NewState;
    blockStartRule = rule.Data.BlockStartRegex;
    return true;
  }
  return false;
}

// --- document symbols ---------------------------------------------------------------

void HighlightDefinition::ParseTOMLSymbol(const QString& name, const TKDictionary& table) {
  auto rule = std::make_shared<SymbolsDefinition>();
  rule->Type = name;
  const TKValue* regex = table.Lookup(QStringLiteral("regex"));
  if (!regex)
    throw InvalidArgumentException(QStringLiteral("The `") + name +
                                   QStringLiteral("` symbol table is missing the required `regex` key."));
  rule->EntryRegex = TextOrThrow(*regex, QStringLiteral("regex"));
  if (const TKValue* v = table.Lookup(QStringLiteral("lTrim"))) rule->LTrim = TextOrThrow(*v, QStringLiteral("lTrim"));
  if (const TKValue* v = table.Lookup(QStringLiteral("rTrim"))) rule->RTrim = TextOrThrow(*v, QStringLiteral("rTrim"));
  AddSymbol(rule);
}

void HighlightDefinition::AddSymbol(const std::shared_ptr<SymbolsDefinition>& rule) {
  if (!rule) return;
  Symbols.push_back(rule);
  ++SymbolCount;
  SymbolIndex.push_back(SymbolCount);
  if (!SymbolPattern.isEmpty()) SymbolPattern += QLatin1Char('|');
  SymbolPattern += QLatin1Char('(') + rule->EntryRegex + QLatin1Char(')');
  FixSymbolCount(rule->EntryRegex);
  mSymbolRegex.SetSearchPattern(SymbolPattern);
}

void HighlightDefinition::FixSymbolCount(const QString& pattern) { SymbolCount += CaptureGroupsOf(pattern); }

QString HighlightDefinition::SymbolRulesKey() const {
  QString key = mSymbolRegex.SearchPattern();
  for (const auto& rule : Symbols) {
    key += QChar(0);
    key += rule->LTrim;
    key += QChar(0);
    key += rule->RTrim;
    key += QChar(0);
    key += rule->Type;
  }
  key += QChar(0);
  for (const qint64 group : SymbolIndex) key += QString::number(group) + QLatin1Char(',');
  return key;
}

namespace {

// The symbols the rules find in a line: ruleAt(i) is rule i, whose
// enclosing group is index[i].
template <class RuleAt>
SymbolDictionaryPtr ScanWith(RegEx& regex, const std::vector<qint64>& index, RuleAt&& ruleAt, QStringView lineText) {
  // (Made for the first symbol: most lines have none.)
  SymbolDictionaryPtr result;
  // (Made with the first symbol as well: setting it up reads the line.)
  std::optional<Utf32::OffsetMapper> mapper;
  const RegExMatch* m = regex.Search(lineText);
  while (m) {
    // The rule is the one whose enclosing group is the first group equal to
    // the whole match; a match no rule accounts for is skipped.
    int rule = -1;
    for (int g = 1; g < m->SubExpressionCount() && rule < 0; ++g) {
      if (m->SubExpressionStart(g) != m->Start() || m->SubExpressionLength(g) != m->Length()) continue;
      auto it = std::lower_bound(index.begin(), index.end(), g);
      if (it != index.end() && *it == g) rule = static_cast<int>(it - index.begin());
      break;
    }
    if (rule >= 0) {
      const SymbolsDefinition& def = ruleAt(static_cast<size_t>(rule));
      // (White space trimmed from the name: blanks, tabs and line ends.)
      QString name = m->SubExpressionView(0).trimmed().toString();
      if (!name.isEmpty()) {
        if (!def.LTrim.isEmpty())
          while (name.startsWith(def.LTrim, Qt::CaseInsensitive)) name.remove(0, def.LTrim.size());
        if (!def.RTrim.isEmpty())
          while (name.endsWith(def.RTrim, Qt::CaseInsensitive)) name.chop(def.RTrim.size());
      }
      if (!name.isEmpty()) {
        // (From the pool: tens of thousands of symbol lines each made these
        // from fresh heap, a page fault every few lines.)
        if (!result) {
          result = MakePooled<SymbolDictionary>();
          mapper.emplace(lineText);
        }
        result->Insert(MakePooled<DocumentSymbol>(name, mapper->ToCodePoints(m->Start()), def.Type));
      }
    }
    m = regex.Search();
  }
  return result;
}

}  // namespace

SymbolDictionaryPtr HighlightDefinition::ScanSymbols(QStringView lineText) {
  if (Symbols.empty()) return nullptr;
  return ScanWith(
      mSymbolRegex, SymbolIndex, [this](size_t i) -> const SymbolsDefinition& { return *Symbols[i]; }, lineText);
}

HighlightDefinition::SymbolRules HighlightDefinition::CopyOfSymbolRules() const {
  SymbolRules copy;
  copy.pattern = mSymbolRegex.SearchPattern();
  copy.caseSensitive = mSymbolRegex.CaseSensitive();
  copy.dotMatchAll = mSymbolRegex.DotMatchAll();
  copy.greedy = mSymbolRegex.Greedy();
  copy.index = SymbolIndex;
  copy.rules.reserve(Symbols.size());
  for (const auto& rule : Symbols) copy.rules.push_back(*rule);
  copy.key = SymbolRulesKey();
  return copy;
}

SymbolDictionaryPtr HighlightDefinition::ScanSymbols(const SymbolRules& rules, QStringView lineText) {
  if (rules.rules.empty()) return nullptr;
  RegEx regex(rules.pattern);
  regex.SetCaseSensitive(rules.caseSensitive);
  regex.SetDotMatchAll(rules.dotMatchAll);
  regex.SetGreedy(rules.greedy);
  return ScanWith(
      regex, rules.index, [&rules](size_t i) -> const SymbolsDefinition& { return rules.rules[i]; }, lineText);
}

}  // namespace DerizeVizo
