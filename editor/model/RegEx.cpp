#include "editor/model/RegEx.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <mutex>

namespace DerizeVizo {

// One compiled pattern: the QRegularExpression, and, made only when that
// engine gives up on a match, a PCRE2 program with far larger limits.
struct RegEx::Compiled {
  QRegularExpression rx;
  QRegularExpression::PatternOptions options;
  bool fallbackTried = false;
  pcre2_code* fallback = nullptr;
  pcre2_match_data* matchData = nullptr;

  ~Compiled() {
    if (matchData) pcre2_match_data_free(matchData);
    if (fallback) pcre2_code_free(fallback);
  }
};

namespace {

// The matcher of last resort keeps one large JIT stack per thread.
struct FallbackStack {
  pcre2_jit_stack* stack = nullptr;
  pcre2_match_context* context = nullptr;
  FallbackStack() {
    stack = pcre2_jit_stack_create(64 * 1024, 512 * 1024 * 1024, nullptr);
    context = pcre2_match_context_create(nullptr);
    if (stack && context) pcre2_jit_stack_assign(context, nullptr, stack);
    if (context) {
      pcre2_set_heap_limit(context, 4u * 1024 * 1024);  // kibibytes: 4 GB for the interpreter
      pcre2_set_match_limit(context, 4000000000u);
      pcre2_set_depth_limit(context, 4000000000u);
    }
  }
  ~FallbackStack() {
    if (context) pcre2_match_context_free(context);
    if (stack) pcre2_jit_stack_free(stack);
  }
};

FallbackStack& ThreadFallback() {
  thread_local FallbackStack f;
  return f;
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

bool FillFromFallback(RegEx::Compiled& c, QStringView target, qsizetype start, bool validUtf16,
                      std::vector<qsizetype>& starts, std::vector<qsizetype>& lengths, int& lastGroup) {
  if (!c.fallbackTried) {
    c.fallbackTried = true;
    uint32_t options = PCRE2_UTF;
    if (c.options & QRegularExpression::CaseInsensitiveOption) options |= PCRE2_CASELESS;
    if (c.options & QRegularExpression::DotMatchesEverythingOption) options |= PCRE2_DOTALL;
    if (c.options & QRegularExpression::InvertedGreedinessOption) options |= PCRE2_UNGREEDY;
    if (c.options & QRegularExpression::MultilineOption) options |= PCRE2_MULTILINE;
    const QString pattern = c.rx.pattern();
    int error = 0;
    PCRE2_SIZE offset = 0;
    c.fallback = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), static_cast<PCRE2_SIZE>(pattern.size()),
                               options, &error, &offset, nullptr);
    if (c.fallback) {
      pcre2_jit_compile(c.fallback, PCRE2_JIT_COMPLETE);
      c.matchData = pcre2_match_data_create_from_pattern(c.fallback, nullptr);
    }
  }
  if (!c.fallback || !c.matchData) return false;
  FallbackStack& f = ThreadFallback();
  const int rc = pcre2_match(c.fallback, reinterpret_cast<PCRE2_SPTR>(target.utf16()),
                             static_cast<PCRE2_SIZE>(target.size()), static_cast<PCRE2_SIZE>(start),
                             validUtf16 ? PCRE2_NO_UTF_CHECK : 0, c.matchData,
                             f.context);
  if (rc <= 0) return false;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(c.matchData);
  const int groups = static_cast<int>(pcre2_get_ovector_count(c.matchData));
  starts.assign(static_cast<size_t>(groups), -1);
  lengths.assign(static_cast<size_t>(groups), 0);
  lastGroup = 0;
  for (int g = 0; g < rc && g < groups; ++g) {
    if (ov[2 * g] == PCRE2_UNSET) continue;
    starts[static_cast<size_t>(g)] = static_cast<qsizetype>(ov[2 * g]);
    lengths[static_cast<size_t>(g)] = static_cast<qsizetype>(ov[2 * g + 1] - ov[2 * g]);
    lastGroup = g;
  }
  return true;
}

}  // namespace

qsizetype RegExMatch::SubExpressionStart(int group) const {
  if (group < 0 || group >= static_cast<int>(mStarts.size())) return -1;
  return mStarts[static_cast<size_t>(group)];
}

qsizetype RegExMatch::SubExpressionLength(int group) const {
  if (SubExpressionStart(group) < 0) return 0;
  return mLengths[static_cast<size_t>(group)];
}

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

RegEx::Compiled& RegEx::Current() {
  QRegularExpression::PatternOptions options;
  if (!mCaseSensitive) options |= QRegularExpression::CaseInsensitiveOption;
  if (mDotMatchAll) options |= QRegularExpression::DotMatchesEverythingOption;
  if (!mGreedy) options |= QRegularExpression::InvertedGreedinessOption;
  if (mCurrent && mCurrent->options == options) return *mCurrent;
  const QString key = QString::number(options.toInt()) + QLatin1Char(':') + mPattern;
  auto it = mCompiled.find(key);
  if (it == mCompiled.end()) {
    auto c = std::make_shared<Compiled>();
    c->rx = QRegularExpression(mPattern, options);
    c->options = options;
    it = mCompiled.insert(key, c);
  }
  mCurrent = it.value().get();
  return *mCurrent;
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
  if (start < 0 || start > mTarget.size()) return nullptr;
  Compiled& c = Current();
  if (mPattern.isEmpty() || !c.rx.isValid()) return nullptr;
  // The subject is checked once per target; PCRE2 would otherwise check the
  // rest of the text at every search, which is quadratic on a long line.
  const QRegularExpressionMatch m =
      c.rx.match(mTarget, start, QRegularExpression::NormalMatch,
                 mTargetIsValidUtf16 ? QRegularExpression::DontCheckSubjectStringMatchOption
                                     : QRegularExpression::NoMatchOption);
  mMatch.mTarget = mTarget;
  if (m.isValid()) {
    if (!m.hasMatch()) return nullptr;
    const int groups = c.rx.captureCount() + 1;
    mMatch.mStarts.assign(static_cast<size_t>(groups), -1);
    mMatch.mLengths.assign(static_cast<size_t>(groups), 0);
    mMatch.mLastGroup = m.lastCapturedIndex();
    for (int g = 0; g <= mMatch.mLastGroup && g < groups; ++g) {
      const qsizetype s = m.capturedStart(g);
      if (s < 0) continue;
      mMatch.mStarts[static_cast<size_t>(g)] = s;
      mMatch.mLengths[static_cast<size_t>(g)] = m.capturedLength(g);
    }
  } else if (!FillFromFallback(c, mTarget, start, mTargetIsValidUtf16, mMatch.mStarts, mMatch.mLengths,
                               mMatch.mLastGroup)) {
    return nullptr;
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

bool RegEx::IsValid() { return Current().rx.isValid(); }

QString RegEx::ErrorString() { return Current().rx.errorString(); }

int RegEx::CaptureCount() { return Current().rx.isValid() ? Current().rx.captureCount() : -1; }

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
