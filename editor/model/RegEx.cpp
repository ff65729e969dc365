#include "editor/model/RegEx.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>

namespace DerizeVizo {

// For a pattern given as alternatives: which alternatives can start at a
// position, by the character there, and for each such set a pattern of those
// alternatives alone, anchored at the position tried. The engine works out
// what each alternative can start with (the first characters it reports are
// the ones it relies on itself). Groups keep their numbers through `toPair`.
//
// An alternative that needs a certain character somewhere in any match (the
// engine reports one it relies on too: "__x" needs "_") cannot match once
// that character no longer occurs from the position on; a set is narrowed
// to the alternatives still possible, or passed over when none is.
struct RegExAlternatives {
  struct Set {
    std::vector<int> alternatives;
    std::vector<int> needs;  // per member: index into `needed`, or -1
    bool narrowable = false;
    // Narrower sets by the members left out (a bit per member); a few at most.
    std::vector<std::pair<quint64, std::unique_ptr<Set>>> narrower;
    // The last narrowing, good for the same target from `from` up to `until`
    // (where a needed character is passed next).
    quint64 cachedTarget = 0;
    qsizetype cachedFrom = 0;
    qsizetype cachedUntil = -1;
    Set* cachedChoice = nullptr;
    bool tried = false;
    bool jitted = false;
    bool partialTried = false;
    bool partialJitted = false;
    // The set is one alternative that is exactly one blank: a space, a tab,
    // LF, CR or CR LF (the highlighter's blank-space contexts, found at most
    // places of a text): its match is known without the engine.
    bool oneBlank = false;
    size_t blankOffsets[6] = {};
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    std::vector<int> toPair;    // group of the whole pattern -> pair of this one (-1: not in it)
    std::vector<int> fromPair;  // and back
    ~Set() {
      if (matchData) pcre2_match_data_free(matchData);
      if (code) pcre2_code_free(code);
    }
  };
  // Set by the character at a position (code units above 255 count as 255,
  // as they do in the engine's own table); index 0 is the empty set.
  std::array<quint16, 256> within{};
  std::array<quint16, 256> atFirst{};  // at the target's first position, where ^ and \A hold
  quint16 atEnd = 0;
  quint16 atEndOfEmpty = 0;
  std::vector<std::unique_ptr<Set>> sets;
  std::vector<int> firstGroup;  // of each alternative, in the whole pattern
  std::vector<int> groups;      // of each alternative, its wrapping group included
  int totalGroups = 0;
  std::vector<char16_t> needed;         // the characters some alternatives need
  std::vector<int> needs;               // per alternative: index into `needed`, or -1
  std::array<qint16, 256> neededIndex;  // by character below 256: index into `needed`, or -1
};

// One compiled pattern with the match block that every search of it reuses.
struct RegEx::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  QString error;
  int captureCount = -1;
  bool jitted = false;
  bool partialTried = false;
  bool partialJitted = false;
  quint32 options = 0;
  QStringList alternatives;  // when the pattern was given as alternatives
  bool dispatchChecked = false;
  std::unique_ptr<RegExAlternatives> dispatch;

  ~Compiled() {
    if (matchData) pcre2_match_data_free(matchData);
    if (code) pcre2_code_free(code);
  }
};

namespace {

// Matching contexts of this thread: the usual one with a large JIT stack, and
// the interpreter's, with larger limits, for the match the JIT gives up on.
struct Contexts {
  pcre2_jit_stack* stack = nullptr;
  pcre2_match_context* jit = nullptr;
  pcre2_match_context* interpreter = nullptr;
  Contexts() {
    stack = pcre2_jit_stack_create(64 * 1024, 256 * 1024 * 1024, nullptr);
    jit = pcre2_match_context_create(nullptr);
    if (stack && jit) pcre2_jit_stack_assign(jit, nullptr, stack);
    interpreter = pcre2_match_context_create(nullptr);
    if (interpreter) {
      pcre2_set_heap_limit(interpreter, 4u * 1024 * 1024);  // kibibytes
      pcre2_set_match_limit(interpreter, 4000000000u);
      pcre2_set_depth_limit(interpreter, 4000000000u);
    }
  }
  ~Contexts() {
    if (interpreter) pcre2_match_context_free(interpreter);
    if (jit) pcre2_match_context_free(jit);
    if (stack) pcre2_jit_stack_free(stack);
  }
};

Contexts& ThreadContexts() {
  thread_local Contexts contexts;
  return contexts;
}

// Whether the JIT serves searches in the given options: the hard partial
// mode has code of its own, made when first needed.
template <typename C>
bool JitFor(C& c, uint32_t options) {
  if (!(options & PCRE2_PARTIAL_HARD)) return c.jitted;
  if (!c.partialTried) {
    c.partialTried = true;
    c.partialJitted = c.jitted && pcre2_jit_compile(c.code, PCRE2_JIT_PARTIAL_HARD) == 0;
  }
  return c.partialJitted;
}

// Whether an alternative can be tried without the others and still match
// as it does among them: it must not refer to groups by number (numbers change
// when alternatives are left out) nor act on the search as a whole (\G,
// backtracking verbs, recursion, conditions). Read conservatively: a false
// alarm only means the pattern is searched as one.
bool StandsAlone(const QString& alternative) {
  const qsizetype n = alternative.size();
  auto at = [&](qsizetype i) { return i < n ? alternative[i].unicode() : char16_t(0); };
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = at(i);
    if (c == u'\\') {
      const char16_t next = at(i + 1);
      if (next == u'g' || next == u'G' || next == u'C' || (next >= u'1' && next <= u'9')) return false;
      ++i;
    } else if (c == u'(' && at(i + 1) == u'*') {
      return false;
    } else if (c == u'(' && at(i + 1) == u'?') {
      const char16_t next = at(i + 2);
      if ((next >= u'0' && next <= u'9') || next == u'+' || next == u'R' || next == u'(') return false;
      if (next == u'-' && at(i + 3) >= u'0' && at(i + 3) <= u'9') return false;
    }
  }
  return true;
}

void SetBit(std::array<bool, 256>& bits, char32_t c) { bits[c > 255 ? 255 : c] = true; }

// The characters an alternative can start with; false when it can start
// anywhere (or match nothing). `anchored`: it can only match at the target's
// first position.
bool FirstCharacters(pcre2_code* code, std::array<bool, 256>& bits, bool& anchored) {
  bits.fill(false);
  uint32_t all = 0, firstType = 0, firstUnit = 0;
  const uint8_t* bitmap = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_ALLOPTIONS, &all);
  pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &firstType);
  pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &firstUnit);
  pcre2_pattern_info(code, PCRE2_INFO_FIRSTBITMAP, &bitmap);
  anchored = (all & PCRE2_ANCHORED) != 0;
  if (firstType == 1) {
    // The engine does not say whether the unit is compared without case:
    // take every case of it, and any wide character for a letter.
    const QChar first(static_cast<char16_t>(firstUnit));
    for (QChar c : {first, first.toLower(), first.toUpper(), first.toTitleCase(), first.toCaseFolded()})
      SetBit(bits, c.unicode());
    if (first.isLetter() || firstUnit > 255) bits[255] = true;
    return true;
  }
  if (firstType == 0 && bitmap) {
    for (int c = 0; c < 256; ++c) bits[static_cast<size_t>(c)] = (bitmap[c / 8] >> (c % 8)) & 1;
    return true;
  }
  return false;
}

bool IsValidUtf16(QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    // Blocks without any surrogate are passed over whole (vectorised).
    constexpr qsizetype kBlock = 32;
    while (n - i >= kBlock) {
      unsigned found = 0;
      for (qsizetype k = 0; k < kBlock; ++k) found |= (p[i + k] & 0xF800u) == 0xD800u;
      if (found) break;
      i += kBlock;
    }
    if (i >= n) break;
    if (!QChar::isSurrogate(p[i])) continue;
    if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

QStringView RegExMatch::SubExpressionView(int group) const {
  const qsizetype s = SubExpressionStart(group);
  if (s < 0) return {};
  return mTarget.mid(s, SubExpressionLength(group));
}

void RegEx::SetSearchPattern(const QString& pattern) {
  if (pattern == mPattern) return;
  mPattern = pattern;
  mCurrent = nullptr;
}

void RegEx::SetAlternatives(const QStringList& alternatives) {
  mAlternatives = alternatives;
  mAlternativesPattern = alternatives.join(QLatin1Char('|'));
  SetSearchPattern(mAlternativesPattern);
}

quint32 RegEx::OptionBits() const {
  // PCRE2 is used directly: the toolkit's wrapper makes a match context and a
  // match block for every search, which costs more than the search itself on
  // short tokens. UTF is always on; new expressions ignore case.
  uint32_t options = PCRE2_UTF;
  if (!mCaseSensitive) options |= PCRE2_CASELESS;
  if (mDotMatchAll) options |= PCRE2_DOTALL;
  if (!mGreedy) options |= PCRE2_UNGREEDY;
  return options;
}

RegEx::Compiled& RegEx::CompiledFor(const QString& pattern, quint32 options) {
  const QString key = QString::number(options) + QLatin1Char(':') + pattern;
  auto it = mCompiled.find(key);
  if (it == mCompiled.end()) {
    auto c = std::make_shared<Compiled>();
    c->options = options;
    if (mAlternatives.size() > 1 && pattern == mAlternativesPattern) c->alternatives = mAlternatives;
    int error = 0;
    PCRE2_SIZE offset = 0;
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), static_cast<PCRE2_SIZE>(pattern.size()),
                            options, &error, &offset, nullptr);
    if (c->code) {
      c->jitted = pcre2_jit_compile(c->code, PCRE2_JIT_COMPLETE) == 0;
      c->matchData = pcre2_match_data_create_from_pattern(c->code, nullptr);
      uint32_t count = 0;
      pcre2_pattern_info(c->code, PCRE2_INFO_CAPTURECOUNT, &count);
      c->captureCount = static_cast<int>(count);
    } else {
      PCRE2_UCHAR buffer[256];
      const int n = pcre2_get_error_message(error, buffer, 256);
      c->error = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n > 0 ? n : 0) +
                 QStringLiteral(" at offset ") + QString::number(offset);
    }
    it = mCompiled.insert(key, c);
  }
  return *it.value();
}

RegEx::Compiled& RegEx::Current() {
  const quint32 options = OptionBits();
  if (mCurrent && mCurrentOptions == options) return *mCurrent;
  mCurrent = &CompiledFor(mPattern, options);
  mCurrentOptions = options;
  return *mCurrent;
}

const RegExMatch* RegEx::SearchWithPatternOf(const RegEx& other, QStringView target, qsizetype start) {
  const quint32 options = OptionBits();
  auto& [borrowedOptions, compiled] = mBorrowed[&other];
  if (!compiled || borrowedOptions != options) {
    compiled = &CompiledFor(other.SearchPattern(), options);
    borrowedOptions = options;
  }
  // The target is nearly always the one this expression is walking (a context
  // looks for its end in its parent's text), already checked.
  if (target.utf16() != mTarget.utf16() || target.size() != mTarget.size()) {
    mTargetIsValidUtf16 = IsValidUtf16(target);
    ++mTargetGeneration;
  }
  mTarget = target;
  mLastEmptyAt = -1;
  mSearchStart = start;
  if (other.SearchPattern().isEmpty() || start < 0 || start > mTarget.size()) return nullptr;
  return RunWindowed(*compiled, start);
}

void RegEx::SetTarget(QStringView target) {
  // Checked whenever a new target is given: another text may lie at the
  // address of the last one (a line's text is made afresh for every line),
  // and the engine is told to skip its own check of valid text.
  mTargetIsValidUtf16 = IsValidUtf16(target);
  mTarget = target;
  mLastEmptyAt = -1;
  mSearchStart = 0;
  ++mTargetGeneration;
}

void RegEx::SetCleanTarget(QStringView target) {
  mTargetIsValidUtf16 = true;
  mTarget = target;
  mLastEmptyAt = -1;
  mSearchStart = 0;
  ++mTargetGeneration;
}

void RegEx::ResumeCleanTarget(QStringView target) {
  if (target.utf16() != mTarget.utf16() || target.size() != mTarget.size()) {
    SetCleanTarget(target);
    return;
  }
  mTargetIsValidUtf16 = true;
  mLastEmptyAt = -1;
  mSearchStart = 0;
}

const RegExMatch* RegEx::Search(QStringView target, qsizetype start) {
  SetTarget(target);
  mSearchStart = start;
  return Search();
}

const RegExMatch* RegEx::Search() {
  qsizetype start = mSearchStart;
  if (start == mLastEmptyAt) {
    // Never the same empty match twice: step over one character.
    if (start >= mTarget.size()) return nullptr;
    start +=
        (mTarget[start].isHighSurrogate() && start + 1 < mTarget.size() && mTarget[start + 1].isLowSurrogate()) ? 2 : 1;
  }
  if (start < 0 || start > mTarget.size() || mPattern.isEmpty()) return nullptr;
  return RunWindowed(Current(), start);
}

const RegExMatch* RegEx::RunWindowed(Compiled& c, qsizetype start) {
  const qsizetype n = mTarget.size();
  // 64 times wider each time the search needed more.
  for (qsizetype window = mWindow; window > 0 && start + window < n; window *= 64) {
    const qsizetype cut = start + window;
    const QStringView whole = mTarget;
    const qsizetype searchStart = mSearchStart, lastEmptyAt = mLastEmptyAt;
    mTarget = whole.left(cut);
    mMatchOptions = PCRE2_PARTIAL_HARD;
    const RegExMatch* m = Run(c, start);
    mMatchOptions = 0;
    mTarget = whole;
    // (No match at all, or one that reaches the cut, tells nothing of the
    // whole target: at the cut the engine sees no character to try.)
    if (m && m->End() < cut) {
      mMatch.mTarget = whole;
      mReach = std::max(mReach, cut);
      return m;
    }
    mSearchStart = searchStart;
    mLastEmptyAt = lastEmptyAt;
  }
  mReach = n;
  return Run(c, start);
}

namespace {

// Works out the sets of a pattern given as alternatives; null when it cannot
// be done safely, and the pattern is then searched as one.
std::unique_ptr<RegExAlternatives> MakeDispatch(const QStringList& alternatives, quint32 options, int captureCount) {
  auto d = std::make_unique<RegExAlternatives>();
  const int count = static_cast<int>(alternatives.size());
  std::vector<std::array<bool, 256>> bits(static_cast<size_t>(count));
  std::vector<int> kind(static_cast<size_t>(count));  // 0 by first character, 1 first position only, 2 anywhere
  int group = 1;
  for (int i = 0; i < count; ++i) {
    const QString& alternative = alternatives[i];
    if (!StandsAlone(alternative)) return nullptr;
    int error = 0;
    PCRE2_SIZE offset = 0;
    // .* does not anchor here: such an alternative can start anywhere.
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(alternative.utf16()), static_cast<PCRE2_SIZE>(alternative.size()),
                      options | PCRE2_NO_DOTSTAR_ANCHOR, &error, &offset, nullptr);
    if (!code) return nullptr;
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    bool anchored = false;
    const bool known = FirstCharacters(code, bits[static_cast<size_t>(i)], anchored);
    // A character every match needs, when it has no other case (so that
    // looking for it alone is enough whatever the case rule).
    uint32_t lastType = 0, lastUnit = 0;
    pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &lastType);
    pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &lastUnit);
    pcre2_code_free(code);
    int need = -1;
    if (lastType == 1 && lastUnit < 0xD800) {
      const QChar c(static_cast<char16_t>(lastUnit));
      if (!c.isLetter() && c.toLower() == c && c.toUpper() == c && c.toCaseFolded() == c && c.toTitleCase() == c) {
        auto at = std::find(d->needed.begin(), d->needed.end(), c.unicode());
        if (at == d->needed.end()) at = d->needed.insert(d->needed.end(), c.unicode());
        need = static_cast<int>(at - d->needed.begin());
      }
    }
    d->needs.push_back(need);
    kind[static_cast<size_t>(i)] = anchored ? 1 : known ? 0 : 2;
    if (anchored && !known) bits[static_cast<size_t>(i)].fill(true);
    d->firstGroup.push_back(group);
    d->groups.push_back(static_cast<int>(groups));
    group += static_cast<int>(groups);
  }
  d->totalGroups = group - 1;
  if (d->totalGroups != captureCount) return nullptr;  // the pieces are not the whole pattern's alternatives
  d->neededIndex.fill(-1);
  for (size_t k = 0; k < d->needed.size(); ++k)
    if (d->needed[k] < 256) d->neededIndex[d->needed[k]] = static_cast<qint16>(k);

  std::map<std::vector<int>, quint16> ids;
  d->sets.push_back(std::make_unique<RegExAlternatives::Set>());
  ids[{}] = 0;
  auto setOf = [&](int c, bool first, bool end) -> quint16 {
    std::vector<int> members;
    for (int i = 0; i < count; ++i) {
      const int k = kind[static_cast<size_t>(i)];
      const bool fits = !end && bits[static_cast<size_t>(i)][static_cast<size_t>(c)];
      if (k == 2 || (k == 0 && fits) || (k == 1 && first && (fits || end))) members.push_back(i);
    }
    auto it = ids.find(members);
    if (it != ids.end()) return it->second;
    const auto id = static_cast<quint16>(d->sets.size());
    auto set = std::make_unique<RegExAlternatives::Set>();
    set->alternatives = members;
    for (int i : members) set->needs.push_back(d->needs[static_cast<size_t>(i)]);
    set->narrowable =
        members.size() <= 64 && std::any_of(set->needs.begin(), set->needs.end(), [](int n) { return n >= 0; });
    d->sets.push_back(std::move(set));
    ids.emplace(std::move(members), id);
    return id;
  };
  for (int c = 0; c < 256; ++c) {
    d->within[static_cast<size_t>(c)] = setOf(c, false, false);
    d->atFirst[static_cast<size_t>(c)] = setOf(c, true, false);
  }
  d->atEnd = setOf(0, false, true);
  d->atEndOfEmpty = setOf(0, true, true);
  return d;
}

// One blank as the highlighter's blank-space context finds it, in the group
// that wraps each alternative.
const QString kOneBlank = QStringLiteral("(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?)))");

// Compiles the pattern of one set, anchored: it is tried at one position at a time.
bool Prepare(RegExAlternatives& d, RegExAlternatives::Set& set, const QStringList& alternatives, quint32 options) {
  set.tried = true;
  QStringList parts;
  set.toPair.assign(static_cast<size_t>(d.totalGroups) + 1, -1);
  set.toPair[0] = 0;
  set.fromPair.assign(1, 0);
  for (int i : set.alternatives) {
    parts << alternatives[i];
    for (int g = 0; g < d.groups[static_cast<size_t>(i)]; ++g) {
      const int whole = d.firstGroup[static_cast<size_t>(i)] + g;
      set.toPair[static_cast<size_t>(whole)] = static_cast<int>(set.fromPair.size());
      set.fromPair.push_back(whole);
    }
  }
  const QString pattern = parts.join(QLatin1Char('|'));
  int error = 0;
  PCRE2_SIZE offset = 0;
  set.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), static_cast<PCRE2_SIZE>(pattern.size()),
                           options | PCRE2_ANCHORED, &error, &offset, nullptr);
  if (!set.code) return false;
  set.jitted = pcre2_jit_compile(set.code, PCRE2_JIT_COMPLETE) == 0;
  set.matchData = pcre2_match_data_create_from_pattern(set.code, nullptr);
  // (Lazy, CR would match alone before LF.)
  set.oneBlank =
      set.alternatives.size() == 1 && pattern == kOneBlank && set.fromPair.size() == 3 && !(options & PCRE2_UNGREEDY);
  return set.matchData != nullptr;
}

// A search with the JIT, then the interpreter with its larger limits when the
// JIT gives up (its stack is finite). A pattern the JIT compiled is entered
// directly: the checks the general entry makes cost as much as a short match.
int Match(pcre2_code* code, bool jitted, QStringView target, qsizetype start, uint32_t options,
          pcre2_match_data* matchData) {
  Contexts& contexts = ThreadContexts();
  const auto subject = reinterpret_cast<PCRE2_SPTR>(target.utf16());
  const auto length = static_cast<PCRE2_SIZE>(target.size());
  int rc =
      jitted && (options & PCRE2_NO_UTF_CHECK)
          ? pcre2_jit_match(code, subject, length, static_cast<PCRE2_SIZE>(start), options, matchData, contexts.jit)
          : pcre2_match(code, subject, length, static_cast<PCRE2_SIZE>(start), options, matchData, contexts.jit);
  // Only a search that ran out of room is tried again. One that ran out of
  // steps backtracks without end (nested repeats over a long run of the
  // same character: a line of 2000 blanks against a symbol rule), and with
  // the interpreter's limits it would run for minutes: it finds nothing.
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
    rc = pcre2_match(code, subject, length, static_cast<PCRE2_SIZE>(start), options | PCRE2_NO_JIT, matchData,
                     contexts.interpreter);
  return rc;
}

}  // namespace

const RegExMatch* RegEx::Matched(const size_t* offsets, int pairs, const int* toPair, int lastGroup) {
  mMatch.mTarget = mTarget;
  mMatch.mOffsets = offsets;
  mMatch.mPairs = pairs;
  mMatch.mToPair = toPair;
  mMatch.mLastGroup = lastGroup;
  mSearchStart = mMatch.End();
  mLastEmptyAt = mMatch.Length() == 0 ? mMatch.Start() : -1;
  return &mMatch;
}

const RegExMatch* RegEx::RunWhole(Compiled& c, qsizetype start) {
  // The subject is checked once per target, not at every search (PCRE2 would
  // check the rest of the text each time, which is quadratic on a long line).
  const uint32_t options = (mTargetIsValidUtf16 ? PCRE2_NO_UTF_CHECK : 0) | mMatchOptions;
  const int rc = Match(c.code, JitFor(c, options), mTarget, start, options, c.matchData);
  if (rc <= 0) return nullptr;
  return Matched(pcre2_get_ovector_pointer(c.matchData), rc, nullptr, rc - 1);
}

namespace {

std::atomic<bool> gAlternativesApart{true};

RegExAlternatives* DispatchOf(RegEx::Compiled& c) {
  if (!c.code || !gAlternativesApart.load(std::memory_order_relaxed)) return nullptr;
  if (!c.dispatchChecked) {
    c.dispatchChecked = true;
    if (!c.alternatives.isEmpty()) c.dispatch = MakeDispatch(c.alternatives, c.options, c.captureCount);
  }
  return c.dispatch.get();
}

}  // namespace

void RegEx::SetAlternativesApart(bool enabled) { gAlternativesApart = enabled; }

bool RegEx::TriesAlternativesApart() { return !mPattern.isEmpty() && DispatchOf(Current()) != nullptr; }

const std::vector<qsizetype>& RegEx::LastNeeded(const RegExAlternatives& d) {
  if (mLastNeededFor != &d || mLastNeededGeneration != mTargetGeneration) {
    mLastNeededFor = &d;
    mLastNeededGeneration = mTargetGeneration;
    mLastNeeded.clear();
    // One pass from the end finds them all (or reaches the start).
    mLastNeeded.assign(d.needed.size(), -1);
    size_t missing = d.needed.size();
    const char16_t* units = mTarget.utf16();
    for (qsizetype i = mTarget.size() - 1; i >= 0 && missing > 0; --i) {
      const char16_t c = units[i];
      int k = -1;
      if (c < 256) {
        k = d.neededIndex[c];
      } else {
        const auto at = std::find(d.needed.begin(), d.needed.end(), c);
        if (at != d.needed.end()) k = static_cast<int>(at - d.needed.begin());
      }
      if (k >= 0 && mLastNeeded[static_cast<size_t>(k)] < 0) {
        mLastNeeded[static_cast<size_t>(k)] = i;
        --missing;
      }
    }
  }
  return mLastNeeded;
}

namespace {

// The target length from which sets are narrowed by their needed characters.
constexpr qsizetype kNarrowFrom = 256;

}  // namespace

const RegExMatch* RegEx::Run(Compiled& c, qsizetype start) {
  if (!c.code) return nullptr;
  RegExAlternatives* d = DispatchOf(c);
  if (!d || !mTargetIsValidUtf16) return RunWhole(c, start);
  const char16_t* units = mTarget.utf16();
  const qsizetype n = mTarget.size();
  const quint16* within = d->within.data();
  const RegExMatch* result = nullptr;
  // Where each needed character last occurs in the target (-1: nowhere),
  // found once per target, when first asked for.
  const std::vector<qsizetype>* last = nullptr;
  // The set to try at p: narrowed to the alternatives whose needed character
  // still lies ahead; null when none is left.
  auto narrowed = [&](qsizetype p, RegExAlternatives::Set& set) -> RegExAlternatives::Set* {
    // (A cut-off target is searched whole: an alternative whose needed
    // character lies past the cut must still be tried, to see it give up.
    // On a short target, a token's text as a context scans it, finding
    // where the needed characters last occur costs more than the engine's
    // failing the alternatives that need them: narrowing pays on long
    // texts only, and leaving it out finds the same match.)
    if (!set.narrowable || mMatchOptions || n < kNarrowFrom) return &set;
    if (set.cachedTarget == mTargetGeneration && p >= set.cachedFrom && p < set.cachedUntil) return set.cachedChoice;
    if (!last) last = &LastNeeded(*d);
    const std::vector<qsizetype>& lastNeeded = *last;
    quint64 out = 0;
    qsizetype until = mTarget.size() + 1;
    for (size_t k = 0; k < set.needs.size(); ++k) {
      if (set.needs[k] < 0) continue;
      const qsizetype at = lastNeeded[static_cast<size_t>(set.needs[k])];
      if (at < p)
        out |= quint64(1) << k;
      else
        until = std::min(until, at + 1);
    }
    RegExAlternatives::Set* choice = &set;
    if (out == (set.alternatives.size() == 64 ? ~quint64(0) : (quint64(1) << set.alternatives.size()) - 1)) {
      choice = nullptr;
    } else if (out != 0) {
      choice = nullptr;
      for (auto& [key, narrow] : set.narrower)
        if (key == out) choice = narrow.get();
      if (!choice) {
        auto narrow = std::make_unique<RegExAlternatives::Set>();
        for (size_t k = 0; k < set.alternatives.size(); ++k)
          if (!(out >> k & 1)) narrow->alternatives.push_back(set.alternatives[k]);
        set.narrower.emplace_back(out, std::move(narrow));
        choice = set.narrower.back().second.get();
      }
    }
    set.cachedTarget = mTargetGeneration;
    set.cachedFrom = p;
    set.cachedUntil = until;
    set.cachedChoice = choice;
    return choice;
  };
  // Tries the set of alternatives `id` at p; false when none matches there.
  // `result` is set when a match is found or the whole pattern had to decide.
  auto tryAt = [&](qsizetype p, quint16 id) -> bool {
    RegExAlternatives::Set* chosen = narrowed(p, *d->sets[id]);
    if (!chosen) return false;
    RegExAlternatives::Set& set = *chosen;
    if (!set.tried && !Prepare(*d, set, c.alternatives, c.options)) {
      // Cannot happen for alternatives that compile alone; searched as one from here on.
      c.dispatch.reset();
      result = RunWhole(c, p);
      return true;
    }
    if (set.oneBlank && !mMatchOptions && p < n) {
      const char16_t c = units[p];
      const qsizetype length = c == u' ' || c == u'\t' || c == u'\n' ? 1
                               : c == u'\r'                          ? (p + 1 < n && units[p + 1] == u'\n' ? 2 : 1)
                                                                     : 0;
      if (length == 0) return false;
      for (int pair = 0; pair < 3; ++pair) {
        set.blankOffsets[2 * pair] = static_cast<size_t>(p);
        set.blankOffsets[2 * pair + 1] = static_cast<size_t>(p + length);
      }
      result = Matched(set.blankOffsets, 3, set.toPair.data(), set.fromPair[2]);
      return true;
    }
    const uint32_t options = PCRE2_NO_UTF_CHECK | mMatchOptions;
    const int rc = Match(set.code, JitFor(set, options), mTarget, p, options, set.matchData);
    if (rc > 0) {
      result = Matched(pcre2_get_ovector_pointer(set.matchData), rc, set.toPair.data(),
                       set.fromPair[static_cast<size_t>(rc - 1)]);
      return true;
    }
    // A failure other than "no match": the whole pattern decides from here.
    if (rc != PCRE2_ERROR_NOMATCH) {
      result = RunWhole(c, p);
      return true;
    }
    return false;
  };
  qsizetype p = start;
  if (p == 0) {
    // The first position, where ^ and \A hold.
    const quint16 id = n == 0 ? d->atEndOfEmpty : d->atFirst[units[0] > 255 ? 255 : units[0]];
    if (id != 0 && tryAt(0, id)) return result;
    if (n == 0) return nullptr;
    p += (n > 1 && QChar::isHighSurrogate(units[0]) && QChar::isLowSurrogate(units[1])) ? 2 : 1;
  }
  while (p <= n) {
    // Past the characters no alternative can start with.
    quint16 id = 0;
    while (p < n && (id = within[units[p] > 255 ? 255 : units[p]]) == 0) ++p;
    if (p == n) return d->atEnd != 0 && tryAt(n, d->atEnd) ? result : nullptr;
    // No match starts inside a surrogate pair.
    const bool pair = p + 1 < n && QChar::isHighSurrogate(units[p]) && QChar::isLowSurrogate(units[p + 1]);
    if (!(QChar::isLowSurrogate(units[p]) && p > 0 && QChar::isHighSurrogate(units[p - 1])) && tryAt(p, id))
      return result;
    p += pair ? 2 : 1;
  }
  return nullptr;
}

bool RegEx::Matches(QStringView text, bool clean) {
  const State saved = SaveState();
  if (clean)
    SetCleanTarget(text);
  else
    SetTarget(text);
  const bool found = Search() != nullptr;
  RestoreState(saved);
  return found;
}

RegEx::CutOutcome RegEx::SearchCut(QStringView text, qsizetype from, qsizetype cut, qsizetype& at) {
  at = from;
  if (mPattern.isEmpty() || from < 0 || cut < from || cut > text.size()) return CutOutcome::Failed;
  Compiled& c = Current();
  if (!c.code) return CutOutcome::Failed;
  const bool whole = cut == text.size();
  const uint32_t options = PCRE2_NO_UTF_CHECK | (whole ? 0 : PCRE2_PARTIAL_HARD);
  const int rc = Match(c.code, JitFor(c, options), text.first(cut), from, options, c.matchData);
  const size_t* offsets = pcre2_get_ovector_pointer(c.matchData);
  if (rc == PCRE2_ERROR_NOMATCH) return CutOutcome::NoMatch;
  if (rc == PCRE2_ERROR_PARTIAL) {
    // The start reported may lie before the attempt's own start (characters
    // a lookbehind inspected): earlier is only more cautious.
    at = std::max(from, static_cast<qsizetype>(offsets[0]));
    return CutOutcome::Partial;
  }
  if (rc <= 0) return CutOutcome::Failed;
  at = static_cast<qsizetype>(offsets[0]);
  // A match that ends at the cut might have gone on past it.
  if (!whole && static_cast<qsizetype>(offsets[1]) >= cut) return CutOutcome::Partial;
  return CutOutcome::Found;
}

bool RegEx::ActsOnWholeSearch() { return !StandsAlone(mPattern); }

void RegEx::RestoreState(const State& state) {
  SetSearchPattern(state.pattern);
  if (state.target.utf16() != mTarget.utf16() || state.target.size() != mTarget.size()) ++mTargetGeneration;
  mTarget = state.target;
  mSearchStart = state.searchStart;
  mLastEmptyAt = state.lastEmptyAt;
  mTargetIsValidUtf16 = state.targetIsValid;
}

bool RegEx::IsValid() { return mPattern.isEmpty() || Current().code != nullptr; }

QString RegEx::ErrorString() { return mPattern.isEmpty() ? QString() : Current().error; }

int RegEx::CaptureCount() {
  if (mPattern.isEmpty()) return 0;
  return Current().captureCount;
}

int RegEx::MaxLookbehind() {
  if (mPattern.isEmpty()) return 0;
  Compiled& compiled = Current();
  if (!compiled.code) return -1;
  uint32_t value = 0;
  if (pcre2_pattern_info(compiled.code, PCRE2_INFO_MAXLOOKBEHIND, &value) != 0) return -1;
  return static_cast<int>(value);
}

int CountCaptureGroups(const QString& pattern) {
  int count = 0;
  bool escaped = false;
  bool inClass = false;
  bool classJustOpened = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('\\')) {
      escaped = !escaped;
      classJustOpened = false;
    } else if (c == QLatin1Char('(')) {
      if (!escaped && !inClass && (i + 1 >= pattern.size() || pattern[i + 1] != QLatin1Char('?'))) ++count;
      escaped = false;
      classJustOpened = false;
    } else if (c == QLatin1Char('[')) {
      if (!inClass && !escaped) {
        inClass = true;
        classJustOpened = true;
      } else {
        escaped = false;
        classJustOpened = false;
      }
    } else if (c == QLatin1Char(']')) {
      if (escaped)
        escaped = false;
      else if (!classJustOpened)
        inClass = false;
      classJustOpened = false;
    } else {
      escaped = false;
      classJustOpened = false;
    }
  }
  return count;
}

}  // namespace DerizeVizo
