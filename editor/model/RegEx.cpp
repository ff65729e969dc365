#include "editor/model/RegEx.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace DerizeVizo {

// One compiled pattern with the match block that every search of it reuses.
struct RegEx::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  QString error;
  int captureCount = -1;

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

bool IsValidUtf16(QStringView text) {
  const char16_t* p = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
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
  return mTarget.mid(s, mLengths[static_cast<size_t>(group)]);
}

void RegEx::SetSearchPattern(const QString& pattern) {
  if (pattern == mPattern) return;
  mPattern = pattern;
  mCurrent = nullptr;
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
    int error = 0;
    PCRE2_SIZE offset = 0;
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), static_cast<PCRE2_SIZE>(pattern.size()),
                            options, &error, &offset, nullptr);
    if (c->code) {
      pcre2_jit_compile(c->code, PCRE2_JIT_COMPLETE);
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
  if (target.utf16() != mTarget.utf16() || target.size() != mTarget.size())
    mTargetIsValidUtf16 = IsValidUtf16(target);
  mTarget = target;
  mLastEmptyAt = -1;
  mSearchStart = start;
  if (other.SearchPattern().isEmpty() || start < 0 || start > mTarget.size()) return nullptr;
  return Run(*compiled, start);
}

const RegExMatch* RegEx::Search(QStringView target, qsizetype start) {
  if (target.utf16() != mTarget.utf16() || target.size() != mTarget.size())
    mTargetIsValidUtf16 = IsValidUtf16(target);
  mTarget = target;
  mLastEmptyAt = -1;
  mSearchStart = start;
  return Search();
}

const RegExMatch* RegEx::Search() {
  qsizetype start = mSearchStart;
  if (start == mLastEmptyAt) {
    // Never the same empty match twice: step over one character.
    if (start >= mTarget.size()) return nullptr;
    start += (mTarget[start].isHighSurrogate() && start + 1 < mTarget.size() && mTarget[start + 1].isLowSurrogate()) ? 2 : 1;
  }
  if (start < 0 || start > mTarget.size() || mPattern.isEmpty()) return nullptr;
  return Run(Current(), start);
}

const RegExMatch* RegEx::Run(Compiled& c, qsizetype start) {
  if (!c.code) return nullptr;
  Contexts& contexts = ThreadContexts();
  // The subject is checked once per target, not at every search (PCRE2 would
  // check the rest of the text each time, which is quadratic on a long line).
  const uint32_t options = mTargetIsValidUtf16 ? PCRE2_NO_UTF_CHECK : 0;
  const auto subject = reinterpret_cast<PCRE2_SPTR>(mTarget.utf16());
  const auto length = static_cast<PCRE2_SIZE>(mTarget.size());
  int rc = pcre2_match(c.code, subject, length, static_cast<PCRE2_SIZE>(start), options, c.matchData, contexts.jit);
  if (rc < 0 && rc != PCRE2_ERROR_NOMATCH && rc != PCRE2_ERROR_PARTIAL) {
    // The JIT gave up (its stack is finite): the interpreter, with its larger limits.
    rc = pcre2_match(c.code, subject, length, static_cast<PCRE2_SIZE>(start), options | PCRE2_NO_JIT, c.matchData,
                     contexts.interpreter);
  }
  if (rc <= 0) return nullptr;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(c.matchData);
  mMatch.mTarget = mTarget;
  if (mMatch.mStarts.size() < static_cast<size_t>(rc)) {
    mMatch.mStarts.resize(static_cast<size_t>(rc));
    mMatch.mLengths.resize(static_cast<size_t>(rc));
  }
  mMatch.mLastGroup = rc - 1;
  for (int g = 0; g < rc; ++g) {
    if (ov[2 * g] == PCRE2_UNSET) {
      mMatch.mStarts[static_cast<size_t>(g)] = -1;
      mMatch.mLengths[static_cast<size_t>(g)] = 0;
    } else {
      mMatch.mStarts[static_cast<size_t>(g)] = static_cast<qsizetype>(ov[2 * g]);
      mMatch.mLengths[static_cast<size_t>(g)] = static_cast<qsizetype>(ov[2 * g + 1] - ov[2 * g]);
    }
  }
  mSearchStart = mMatch.End();
  mLastEmptyAt = mMatch.Length() == 0 ? mMatch.Start() : -1;
  return &mMatch;
}

bool RegEx::Matches(QStringView text) {
  const State saved = SaveState();
  const bool found = Search(text) != nullptr;
  RestoreState(saved);
  return found;
}

void RegEx::RestoreState(const State& state) {
  SetSearchPattern(state.pattern);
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
