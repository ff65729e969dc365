// The parts of a text line that call on the syntax definition: tokens,
// placeholders and symbols, and the indentation state with its block marks.

#include "base/LargeBuffers.h"
#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/StandInText.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenSteps.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

namespace DerizeVizo {
namespace {

// The text of the line being highlighted is put together in one buffer kept
// by the thread: a new string per line costs about as much as matching a
// short line. (A line highlighted while another is, which does not happen
// today, gets a string of its own.)
struct LineText {
  QString text;
  std::vector<TextSegmentPtr> runs;
  bool inUse = false;
};
thread_local LineText tLineText;

class BorrowedText {
 public:
  BorrowedText() : mBorrowed(!tLineText.inUse) {
    if (mBorrowed) {
      tLineText.inUse = true;
      tLineText.text.resize(0);  // keeps the room of earlier lines
      tLineText.runs.clear();
    }
  }
  ~BorrowedText() {
    if (!mBorrowed) return;
    // A very long line gives its room back.
    if (tLineText.text.capacity() > (1 << 20)) tLineText.text = QString();
    tLineText.runs.clear();
    if (tLineText.runs.capacity() > (1 << 16)) tLineText.runs = std::vector<TextSegmentPtr>();
    tLineText.inUse = false;
  }
  QString& Text() { return mBorrowed ? tLineText.text : mOwn; }
  // Room for a line's runs while they are made.
  std::vector<TextSegmentPtr>& Runs() { return mBorrowed ? tLineText.runs : mOwnRuns; }

 private:
  bool mBorrowed;
  QString mOwn;
  std::vector<TextSegmentPtr> mOwnRuns;
};

// Lines from this length on keep their tokenizer steps: re-tokenizing a
// shorter line costs less than keeping them.
constexpr qint64 kStepsFrom = 2048;

// Appends the line's text and one extra CR, so that the last line (which
// has no line end) ends like the others. (Built into each caller, as is
// StartHighlight: both run once per highlighted line.)
[[gnu::always_inline]] inline void AppendLineText(QString& text, const GapBuffer::Spans& spans) {
  // Room for exactly what is appended: a long line's text is kept with its
  // tokens, and room for two units a character would double it.
  text.reserve(text.size() + static_cast<qsizetype>(spans.Utf16Size()) + 1);
  AppendTo(text, spans);
  text.append(QLatin1Char('\r'));
}

bool HasSurrogateUnits(QStringView text) {
  unsigned found = 0;
  for (const QChar c : text) found |= c.isSurrogate() ? 1u : 0u;
  return found != 0;
}

// Whether text holds exactly `characters` characters, every surrogate code
// in it half of a pair: it then reads as the line's own characters, each
// pair one of them. (Two lone halves that stand side by side in the buffer
// would read as one pair: their text is not the line's characters.)
bool PairsAreCharacters(QStringView text, qint64 characters) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  qsizetype pairs = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if ((p[i] & 0xF800u) != 0xD800u) continue;
    if (!QChar::isHighSurrogate(p[i]) || i + 1 == n || !QChar::isLowSurrogate(p[i + 1])) return false;
    ++pairs;
    ++i;
  }
  return n - pairs == characters;
}

// Makes the text a long line's record is tokenized from: the line's text
// and one extra CR, one unit per character where the definition reads
// characters beyond the BMP alike (then also for a line of emoji, whose
// steps and runs then count the same characters); else as AppendLineText.
void MakeRecordText(TokenRecord& record, const GapBuffer::Spans& spans, bool alike) {
  QString& text = record.text;
  text.resize(0);
  record.standIns = false;
  if (alike) {
    text.reserve(static_cast<qsizetype>(spans.size()) + 1);
    const StandInText::Appended got = StandInText::AppendTo(text, spans);
    if (got != StandInText::Appended::Unfit) {
      text.append(QLatin1Char('\r'));
      record.clean = true;
      record.standIns = got == StandInText::Appended::StandIns;
      return;
    }
  }
  AppendLineText(text, spans);
  // Steps are counted in UTF-16 units, which are the line's characters
  // only without surrogates.
  record.clean = !HasSurrogateUnits(text);
}

// The line's own text and the extra CR, also where the record's reads some
// characters as stand-ins (symbols are named by what they say).
QString OwnText(const TokenRecord& record, const GapBuffer::Spans& spans) {
  if (!record.standIns) return record.text;
  QString text;
  AppendLineText(text, spans);
  return text;
}

// The symbols of the text a long line's record keeps, looked for again only
// when the text or the rules changed since.
SymbolDictionaryPtr KeptSymbols(HighlightDefinition& definition, TokenRecord& record, const GapBuffer::Spans& spans) {
  QString rules = definition.SymbolRulesKey();
  if (record.symbolsVersion != record.version || record.version == 0 || record.symbolRules != rules) {
    record.symbols =
        definition.Symbols.empty() ? nullptr : definition.ScanSymbols(QStringView(OwnText(record, spans)).chopped(1));
    record.symbolsVersion = record.version;
    record.symbolRules = std::move(rules);
  }
  return record.symbols;
}

// Symbol scans of long lines on helper threads. A scan left behind (its
// walk given up) runs to its end on its own; at exit, those still running
// are waited for before the object pools their symbols come from go.
class SymbolScans {
 public:
  // The symbols `rules` find in text less its last character, looked for
  // on a helper thread; no future (not valid) when no thread could be had.
  std::future<SymbolDictionaryPtr> Start(HighlightDefinition::SymbolRules rules, QString text) {
    std::promise<SymbolDictionaryPtr> promise;
    std::future<SymbolDictionaryPtr> result = promise.get_future();
    {
      std::lock_guard lock(mMutex);
      ++mRunning;
    }
    try {
      Run(std::move(rules), std::move(text), std::move(promise));
    } catch (const std::system_error&) {
      std::lock_guard lock(mMutex);
      if (--mRunning == 0) mIdle.notify_all();
      return {};
    }
    return result;
  }
  ~SymbolScans() {
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mRunning == 0; });
  }

 private:
  void Run(HighlightDefinition::SymbolRules rules, QString text, std::promise<SymbolDictionaryPtr> promise) {
    std::thread([this, rules = std::move(rules), text = std::move(text), promise = std::move(promise)]() mutable {
      {
        // Everything the scan holds is let go before it counts as done: the
        // text first (the line may then mend its own copy in place), and
        // symbols no one waits for any more before the pools go.
        std::promise<SymbolDictionaryPtr> told = std::move(promise);
        SymbolDictionaryPtr found;
        std::exception_ptr failed;
        try {
          found = HighlightDefinition::ScanSymbols(rules, QStringView(text).chopped(1));
        } catch (...) {
          failed = std::current_exception();
        }
        text = QString();
        rules = {};
        if (failed)
          told.set_exception(failed);
        else
          told.set_value(std::move(found));
      }
      std::lock_guard lock(mMutex);
      if (--mRunning == 0) mIdle.notify_all();
    }).detach();
  }

  std::mutex mMutex;
  std::condition_variable mIdle;
  int mRunning = 0;
};

SymbolScans& Scans() {
  static SymbolScans scans;
  return scans;
}

}  // namespace

void TextLine::Extra::TokensDeleter::operator()(TokenRecord* record) const { delete record; }

struct TextLine::PartialWalk {
  TokenRecord record;  // its text is the line's text when the walk began
  qint64 length = 0;   // the line's length then
  // A text of surrogate pairs (read so by a definition that tells those
  // characters apart): its positions as characters, mapped onwards from
  // where the last part left off, never again from the line's start.
  bool pairs = false;
  Utf32::OffsetMapper mapper;
  // The runs made so far, kept compactly as they are made: a walk of
  // millions of runs never holds them as objects.
  CompactRuns compact;
  std::vector<TextPlaceholderPtr> placeholders;
  // The symbols of the text, looked for beside the walk, and the rules
  // they were looked for with.
  std::future<SymbolDictionaryPtr> symbols;
  QString symbolRules;
};

namespace {

// The index of a placeholder run in the line's placeholders (searched from
// the back: the runs asked for are the last ones), or -1.
qint64 PlaceholderIndex(const TextSegment& run, const std::vector<TextPlaceholderPtr>& placeholders) {
  if (run.Type != TextSegment::TypePlaceholder) return -1;
  for (size_t i = placeholders.size(); i-- > 0;)
    if (placeholders[i].get() == &run) return static_cast<qint64>(i);
  return -1;
}

}  // namespace

void TextLine::Extra::WalkDeleter::operator()(PartialWalk* walk) const { delete walk; }

void TextLine::KeepPlainWordsForEdit(qint64 oldLength, qint64 at, qint64 removed, qint64 inserted) {
  if (!mExtra) return;
  if (at < 0 || removed < 0 || inserted < 0 || at + removed > oldLength) return ForgetPlainEdit();
  const qint64 newLength = oldLength - removed + inserted;
  std::unique_ptr<Extra::PlainEdit>& edit = mExtra->plainEdit;
  if (edit) {
    // A second edit before the line was split again: the texts agree on less.
    edit->prefix = std::min(edit->prefix, at);
    edit->suffix = std::min(edit->suffix, oldLength - at - removed);
  } else {
    if (!mExtra->plainWords || mWords.empty() || HasPlaceholders()) return;
    edit = std::make_unique<Extra::PlainEdit>();
    edit->words = std::move(mWords.Vector());
    edit->widths = std::move(mExtra->widths);
    edit->oldLength = oldLength;
    edit->prefix = at;
    edit->suffix = oldLength - at - removed;
  }
  if (edit->prefix + edit->suffix > newLength) edit->suffix = std::max<qint64>(0, newLength - edit->prefix);
}

void TextLine::InvalidateWordsForEdit(qint64 oldLength, qint64 at, qint64 removed, qint64 inserted) {
  if (at >= 0)
    VisualOrderEdited(at);
  else
    ForgetVisualOrder();
  KeepPlainWordsForEdit(oldLength, at, removed, inserted);
  std::unique_ptr<TokenRecord, Extra::TokensDeleter> record = mExtra ? std::move(mExtra->tokens) : nullptr;
  std::unique_ptr<WidthCache> widths = mExtra ? std::move(mExtra->editedWidths) : nullptr;
  const bool fits = record && at >= 0 && removed >= 0 && inserted >= 0 && at + removed <= oldLength &&
                    (record->edited || (record->lastRun && WordCount() == record->runCount &&
                                        Placeholders().size() == record->placeholderCount));
  if (!fits) {
    ClearWords();
    return;
  }
  if (!record->edited) {
    // What was measured of the words before the edit still holds for those
    // that stay (see Highlight).
    widths = std::move(mExtra->widths);
    if (mExtra->compact) {
      const qint64 last = PlaceholderIndex(*record->lastRun, Placeholders().View());
      if (record->lastRun->Type == TypePlaceholder && last < 0) {
        ClearWords();
        return;
      }
      record->runs = std::move(mExtra->compact);
      record->runs->Append(*record->lastRun, last, true);
    } else {
      std::vector<TextSegmentPtr>& runs = record->oldRuns;
      runs = std::move(mWords.Vector());
      runs.push_back(record->lastRun);
    }
    if (mExtra.notes) record->oldPlaceholders = std::move(mExtra.notes->placeholders.Vector());
    record->oldLength = oldLength;
    record->prefix = at;
    record->suffix = oldLength - at - removed;
    record->edited = true;
  } else {
    // A second edit before the line was highlighted again: the texts agree
    // on less.
    record->prefix = std::min(record->prefix, at);
    record->suffix = std::min(record->suffix, oldLength - at - removed);
  }
  const qint64 newLength = oldLength - removed + inserted;
  if (record->prefix + record->suffix > newLength) record->suffix = std::max<qint64>(0, newLength - record->prefix);
  ClearWords();
  ClearPlaceholders();
  Extras().tokens = std::move(record);
  mExtra->editedWidths = std::move(widths);
}

void TextLine::AdoptTokens(TextLine& other, qint64 at, qint64 inserted) {
  ForgetVisualOrder();
  if (!other.mExtra || !other.mExtra->tokens) return;
  if (at >= 0) other.InvalidateWordsForEdit(other.Length(), at, 0, inserted);
  if (!other.mExtra->tokens || !other.mExtra->tokens->edited) return;
  ClearWords();
  ClearPlaceholders();
  Extras().tokens = std::move(other.mExtra->tokens);
  mExtra->editedWidths = std::move(other.mExtra->editedWidths);
}

[[gnu::always_inline]] inline bool TextLine::StartHighlight(HighlightDefinition* definition, const GapBuffer& buffer,
                                                            Color textColor) {
  // A long line's plain words made for its text as it is stay as they are.
  const bool plainKept = !definition && mExtra && mExtra->plainWords && HasWords();
  if (!plainKept) ClearWords();
  ClearPlaceholders();
  SetLineSymbols(nullptr);
  Highlighted = false;
  mPending.reset();
  if (Length() == 0) return false;
  if (!definition) {
    if (!plainKept) ParseLine(buffer, textColor);
    return false;
  }
  ForgetPlainEdit();
  return true;
}

HighlightContextPtr TextLine::Highlight(HighlightDefinition* definition, const GapBuffer& buffer,
                                        const HighlightContextPtr& incomingContext, Color textColor, bool keepWords,
                                        const WalkBudget* budget) {
  // A long line shown with its words keeps its tokenizer steps (see
  // HighlightLong); every other line takes the usual way.
  if ((mExtra && (mExtra->tokens || mExtra->walk)) || (keepWords && definition && Length() >= kStepsFrom))
    return HighlightLong(definition, buffer, incomingContext, textColor, keepWords, budget);
  if (!StartHighlight(definition, buffer, textColor)) return nullptr;
  if (!keepWords && !incomingContext && definition->Symbols.empty() && definition->ClosesEveryLine()) {
    // Neither the closing context nor symbols depend on the text here: it is
    // read when the words are first needed.
    SetContext(nullptr);
    mPending = definition->RecipeFor(incomingContext, textColor);
    Highlighted = true;
    return Context();
  }
  BorrowedText borrowed;
  QString& text = borrowed.Text();
  AppendLineText(text, buffer.GetSpans(Offset(), Length()));
  if (keepWords) {
    // Made in borrowed room, then kept in a list of their exact number:
    // growing the line's own list run by run costs a copy at each doubling
    // and leaves up to half of it unused, on every line of a file.
    std::vector<TextSegmentPtr>& runs = borrowed.Runs();
    std::vector<TextPlaceholderPtr> placeholders;
    SetContext(definition->Highlight(text, runs, placeholders, incomingContext));
    KeepPlaceholders(std::move(placeholders));
    if (!runs.empty()) runs.pop_back();
    if (!runs.empty()) {
      std::vector<TextSegmentPtr>& words = mWords.Vector();
      words.reserve(runs.size());
      words.assign(std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
    }
    runs.clear();
  } else {
    SetContext(definition->ClosingContext(text, incomingContext));
    mPending = definition->RecipeFor(incomingContext, textColor);
  }
  SetLineSymbols(definition->ScanSymbols(QStringView(text).chopped(1)));
  Highlighted = true;
  return Context();
}

HighlightContextPtr TextLine::HighlightLong(HighlightDefinition* definition, const GapBuffer& buffer,
                                            const HighlightContextPtr& incomingContext, Color textColor, bool keepWords,
                                            const WalkBudget* budget) {
  // (A long line walked in parts keeps its runs even off screen: walking it
  // again for its closing context alone would take as long as the parts.)
  if (budget && HighlightPart(definition, buffer, incomingContext, textColor, *budget)) return Context();
  std::unique_ptr<TokenRecord, Extra::TokensDeleter> record = mExtra ? std::move(mExtra->tokens) : nullptr;
  if (keepWords && definition && record && !record->edited && record->clean && record->lastRun &&
      WordCount() == record->runCount && Placeholders().size() == record->placeholderCount &&
      definition->RecordFits(*record, incomingContext, false) && Length() + 1 == record->text.size() &&
      (!record->standIns || definition->ReadsAstralAlike()) &&
      StandInText::Matches(buffer.GetSpans(Offset(), Length()), record->text) && definition->StylesHold(*record)) {
    // The line was tokenized from this very text, starting in the same
    // context (the highlighter comes by again after the editor has
    // highlighted the caret line): the words stay as they are.
    mPending.reset();
    SetContext(record->result);
    SetLineSymbols(KeptSymbols(*definition, *record, buffer.GetSpans(Offset(), Length())));
    Highlighted = true;
    Extras().tokens = std::move(record);
    return Context();
  }
  std::unique_ptr<WidthCache> widths = mExtra && record && record->edited ? std::move(mExtra->editedWidths) : nullptr;
  if (!StartHighlight(definition, buffer, textColor)) return nullptr;
  const qint64 length = Length();
  const bool alike = keepWords && length >= kStepsFrom && definition->ReadsAstralAlike();
  // After an edit of a long line, the text it was tokenized from is mended
  // in place of being made again.
  bool patched = false;
  if (keepWords && record && record->edited && record->clean && (alike || !record->standIns) &&
      length < INT32_MAX / 2 && record->text.size() == record->oldLength + 1 &&
      definition->RecordFits(*record, incomingContext) && definition->StylesHold(*record)) {
    const qint64 oldMiddle = record->oldLength - record->prefix - record->suffix;
    const qint64 newMiddle = length - record->prefix - record->suffix;
    if (newMiddle >= 0) {
      const GapBuffer::Spans spans = buffer.GetSpans(Offset() + record->prefix, newMiddle);
      QString middle;
      StandInText::Appended got = StandInText::Appended::Plain;
      if (alike) {
        got = StandInText::AppendTo(middle, spans);
      } else {
        middle.reserve(static_cast<qsizetype>(spans.size()) * 2);
        AppendTo(middle, spans);
        if (HasSurrogateUnits(middle)) got = StandInText::Appended::Unfit;
      }
      if (got != StandInText::Appended::Unfit) {
        record->text.replace(static_cast<qsizetype>(record->prefix), static_cast<qsizetype>(oldMiddle), middle);
        record->standIns = record->standIns || got == StandInText::Appended::StandIns;
        patched = true;
        record->patch = {++record->version, record->oldLength + 1, record->prefix, record->suffix + 1};
      }
    }
  }
  if (!patched && !(keepWords && length >= kStepsFrom && length < INT32_MAX / 2)) record.reset();
  if (!patched && record) {
    record->edited = false;
    record->steps.clear();
    record->oldRuns.clear();
    record->runs.reset();
    record->oldPlaceholders.clear();
  } else if (!patched && keepWords && length >= kStepsFrom && length < INT32_MAX / 2) {
    record.reset(new TokenRecord());
  }
  BorrowedText borrowed;
  QString& text = record ? record->text : borrowed.Text();
  if (!patched && record) {
    MakeRecordText(*record, buffer.GetSpans(Offset(), length), alike);
    record->patch.version = 0;
    ++record->version;
  } else if (!patched) {
    text.resize(0);
    AppendLineText(text, buffer.GetSpans(Offset(), length));
  }
  TokenRecord* steps = record && record->clean ? record.get() : nullptr;
  if (keepWords) {
    std::vector<TextSegmentPtr>& words = mWords.Vector();
    if (patched)
      SetContext(definition->Rehighlight(text, *record, words, EditPlaceholders().Vector(), incomingContext));
    else
      SetContext(definition->Highlight(text, words, EditPlaceholders().Vector(), incomingContext, steps));
    // (After an edit of a line whose runs are kept compactly, the new runs
    // are in the record, likewise.)
    const CompactRuns* made = record ? record->runs.get() : nullptr;
    const size_t madeCount = made ? made->size() : words.size();
    const auto madeWidth = [&](size_t i) -> double {
      return made ? made->WidthOf(i, Placeholders().View()) : words[i]->Width;
    };
    if (patched && widths) {
      // The words before the edit are the same words, measured the same.
      if (widths->entries.size() > record->keptRuns) widths->entries.resize(record->keptRuns);
      // A paint that started at a word made again, or at an old word after
      // them, starts at the first word made, the pen moved back by the old
      // words between (those after the edit are the same words, moved).
      std::optional<WidthCache::PaintResume>& paint = widths->paint;
      if (paint && paint->index > record->keptRuns) {
        const size_t back = paint->index - record->keptRuns;
        const size_t removed = record->removedWidths.size();
        const qint64 shift = record->runShift;
        bool moved = paint->drawLeadingBlanks &&
                     (back <= removed || (record->resumedRun >= 0 &&
                                          record->keptRuns + removed == static_cast<size_t>(record->resumedRun)));
        for (size_t i = record->keptRuns + removed; moved && i < paint->index; ++i) {
          const qint64 now = static_cast<qint64>(i) + shift;
          moved = now >= 0 && static_cast<size_t>(now) < madeCount && madeWidth(static_cast<size_t>(now)) >= 0;
        }
        if (moved) {
          for (size_t i = 0; i < std::min(back, removed); ++i) {
            paint->x -= record->removedWidths[i];
            paint->width -= record->removedWidths[i];
          }
          for (size_t i = record->keptRuns + removed; i < paint->index; ++i) {
            const double width = madeWidth(static_cast<size_t>(static_cast<qint64>(i) + shift));
            paint->x -= width;
            paint->width -= width;
          }
          paint->index = record->keptRuns;
        } else {
          paint.reset();
        }
      }
      // What was added up of the words after the edit holds for the same
      // words, moved; words of it that were made again are taken out.
      const qint64 resumed = record->resumedRun;
      const size_t from = widths->tailFrom;
      if (resumed >= 0 && from != SIZE_MAX && from >= record->keptRuns &&
          from - record->keptRuns <= record->removedWidths.size()) {
        for (size_t i = from - record->keptRuns; i < record->removedWidths.size(); ++i)
          widths->tailWidth -= record->removedWidths[i];
        widths->tailFrom = static_cast<size_t>(std::max(static_cast<qint64>(from), resumed) + record->runShift);
      } else if (resumed < 0 || from == SIZE_MAX || from < static_cast<size_t>(resumed)) {
        widths->tailFrom = SIZE_MAX;
      } else {
        widths->tailFrom = static_cast<size_t>(static_cast<qint64>(from) + record->runShift);
      }
      Extras().widths = std::move(widths);
    }
    if (steps && !patched) {
      steps->backgroundRuns = 0;
      for (const TextSegmentPtr& w : words) steps->backgroundRuns += w->HasBackgroundColor ? 1 : 0;
    }
    if (made) {
      Extras().compact = std::move(record->runs);
      CompactRuns& runs = *mExtra->compact;
      steps->lastRun = runs.empty() ? nullptr : runs.PopBack(Placeholders().View());
      if (runs.empty()) mExtra->compact.reset();
    } else {
      if (steps) steps->lastRun = words.empty() ? nullptr : words.back();
      if (!words.empty()) words.pop_back();
    }
    if (words.empty()) mWords.clear();
    if (Placeholders().empty()) ClearPlaceholders();
    // A long line's runs are kept compactly (see CompactRuns).
    if (steps && steps->lastRun) CompactWords(buffer.KeepsEveryRunWhole());
    if (steps) {
      steps->runCount = WordCount();
      steps->placeholderCount = Placeholders().size();
    }
  } else {
    SetContext(definition->ClosingContext(text, incomingContext));
    mPending = definition->RecipeFor(incomingContext, textColor);
  }
  SetLineSymbols(record ? KeptSymbols(*definition, *record, buffer.GetSpans(Offset(), length))
                        : definition->ScanSymbols(QStringView(text).chopped(1)));
  Highlighted = true;
  if (steps && steps->lastRun) Extras().tokens = std::move(record);
  return Context();
}

bool TextLine::HighlightPart(HighlightDefinition* definition, const GapBuffer& buffer,
                             const HighlightContextPtr& incomingContext, Color textColor, const WalkBudget& budget) {
  const qint64 length = Length();
  if (!definition || length < kLongLine || length >= INT32_MAX / 2) return false;
  TokenRecord* kept = mExtra ? mExtra->tokens.get() : nullptr;
  if (kept && !mExtra->walk) {
    // An edit is answered around itself (see Rehighlight), and a line
    // tokenized from this very text in this context keeps its runs: both
    // take about what the edit changed, so neither is split.
    if (kept->edited && kept->clean && kept->text.size() == kept->oldLength + 1 &&
        definition->RecordFits(*kept, incomingContext) && definition->StylesHold(*kept))
      return false;
    if (!kept->edited && kept->clean && kept->lastRun && WordCount() == kept->runCount &&
        Placeholders().size() == kept->placeholderCount && definition->RecordFits(*kept, incomingContext, false) &&
        length + 1 == kept->text.size())
      return false;
  }
  std::unique_ptr<PartialWalk, Extra::WalkDeleter>& walk = Extras().walk;
  // A walk goes on while its line, definition and incoming context stay
  // (an edit of the line or new styles drop it with the words).
  if (walk && !(walk->record.walking && walk->length == length &&
                definition->RecordFits(walk->record, incomingContext, false) && definition->StylesHold(walk->record)))
    walk.reset();
  if (!walk) {
    walk.reset(new PartialWalk());
    walk->compact.KeepEveryRunWhole(buffer.KeepsEveryRunWhole());
    QString& text = walk->record.text;
    // (Tens of megabytes of fresh memory, written once: in huge pages the
    // first touch costs far less.)
    text.reserve(length + 1);
    LargeBuffers::AdviseHugePages(text.data(), static_cast<std::size_t>(text.capacity()) * sizeof(QChar));
    const GapBuffer::Spans spans = buffer.GetSpans(Offset(), length);
    MakeRecordText(walk->record, spans, definition->ReadsAstralAlike());
    walk->length = length;
    if (!walk->record.clean) {
      // The definition reads the line's own text, surrogate pairs and all
      // (see StandInText.h): its steps count UTF-16 units, which the mapper
      // turns into characters as the runs are made. A text with a lone
      // surrogate code is walked whole instead.
      if (!PairsAreCharacters(walk->record.text, length + 1)) {
        walk.reset();
        return false;
      }
      walk->pairs = true;
      walk->mapper.Reset(walk->record.text);
    }
    // The text stays as it is until the walk is done: its symbols are
    // looked for meanwhile on a helper thread (a line of tens of thousands
    // of them took the thread as long as a tenth of the walk, in one go).
    if (!definition->Symbols.empty()) {
      HighlightDefinition::SymbolRules rules = definition->CopyOfSymbolRules();
      walk->symbolRules = rules.key;
      walk->symbols = Scans().Start(std::move(rules), OwnText(walk->record, spans));
    }
  }
  // Until the walk is done, the line shows the words it has, and what an
  // edit would need of them stays.
  const bool finished = definition->WalkPart(walk->record.text, walk->compact, walk->placeholders, incomingContext,
                                             walk->record, budget, walk->pairs ? &walk->mapper : nullptr);
  if (!finished) return true;

  // The walk is done: the line takes what it made, as from one walk.
  std::unique_ptr<PartialWalk, Extra::WalkDeleter> done = std::move(walk);
  StartHighlight(definition, buffer, textColor);
  std::unique_ptr<TokenRecord, Extra::TokensDeleter> record(new TokenRecord(std::move(done->record)));
  record->patch.version = 0;
  ++record->version;
  KeepPlaceholders(std::move(done->placeholders));
  auto runs = std::make_unique<CompactRuns>(std::move(done->compact));
  record->backgroundRuns = runs->BackgroundRuns();
  record->lastRun = runs->empty() ? nullptr : runs->PopBack(Placeholders().View());
  if (!runs->empty()) Extras().compact = std::move(runs);
  if (Placeholders().empty()) ClearPlaceholders();
  record->runCount = WordCount();
  record->placeholderCount = Placeholders().size();
  SetContext(record->result);
  if (done->symbols.valid()) {
    // (Waited for, if need be; looked for again if the rules changed since.)
    SymbolDictionaryPtr symbols = done->symbols.get();
    if (done->symbolRules == definition->SymbolRulesKey()) {
      record->symbols = std::move(symbols);
      record->symbolsVersion = record->version;
      record->symbolRules = done->symbolRules;
    }
  }
  SetLineSymbols(KeptSymbols(*definition, *record, buffer.GetSpans(Offset(), Length())));
  Highlighted = true;
  if (record->lastRun) Extras().tokens = std::move(record);
  return true;
}

bool TextLine::EnsureWords(const GapBuffer& buffer) {
  if (HasWords()) return true;
  if (Length() == 0) return false;
  if (mExtra && mExtra->tokens && mExtra->tokens->edited && RemakeEditedWords(buffer)) return true;
  if (!mPending) return false;
  const WordsRecipeRef recipe = mPending;
  const auto definition = recipe->definition.lock();
  if (!definition) return false;
  // Only the words are new: the context and symbols stay what the
  // highlighter last found, since it compares them when it next comes by
  // (the text may have been edited since).
  const HighlightContextPtr context = Context();
  const SymbolDictionaryPtr symbols = LineSymbols();
  Highlight(definition.get(), buffer, recipe->incoming, recipe->textColor, true);
  SetContext(context);
  SetLineSymbols(symbols);
  mPending = recipe;
  return HasWords();
}

bool TextLine::RemakeEditedWords(const GapBuffer& buffer) {
  // A long line just edited is tokenized again from what its last walk kept,
  // which costs about what the edit changed; splitting it into plain words
  // instead would make and measure every word of the line, only for the
  // highlighter to replace them all. As in EnsureWords, the closing context
  // and symbols stay what the highlighter last found: it compares them when
  // it comes by.
  const TokenRecord& record = *mExtra->tokens;
  const std::shared_ptr<HighlightDefinition> definition = record.definition.lock();
  if (!definition) return false;
  const HighlightContextPtr incoming = record.incoming;
  const HighlightContextPtr context = Context();
  const SymbolDictionaryPtr symbols = LineSymbols();
  const WordsRecipeRef pending = mPending;
  Highlight(definition.get(), buffer, incoming, kBlack, true);
  SetContext(context);
  SetLineSymbols(symbols);
  mPending = pending;
  return HasWords();
}

QStringView TextLine::TokenizedText() const {
  const TokenRecord* record = mExtra ? mExtra->tokens.get() : nullptr;
  if (!record || record->edited || !record->clean || WordCount() != record->runCount ||
      record->text.size() != Length() + 1)
    return {};
  return QStringView(record->text).chopped(1);
}

namespace {

// Whether rule matches anywhere in view, a stretch of record's text: from
// what the rule's last search there kept, when the text was since mended in
// place once (or not at all).
bool KeptRuleMatches(TokenRecord& record, const RegExPtr& rule, QStringView view) {
  const qint64 base = view.data() - record.text.constData();
  TokenRecord::RuleScan* entry = nullptr;
  for (TokenRecord::RuleScan& e : record.ruleScans) {
    if (e.rule.lock() == rule && e.pattern == rule->SearchPattern() && e.caseSensitive == rule->CaseSensitive() &&
        e.dotMatchAll == rule->DotMatchAll() && e.greedy == rule->Greedy()) {
      entry = &e;
      break;
    }
  }
  if (!entry) {
    std::erase_if(record.ruleScans, [](const TokenRecord::RuleScan& e) { return e.rule.expired(); });
    entry = &record.ruleScans.emplace_back(TokenRecord::RuleScan{
        rule, rule->SearchPattern(), rule->CaseSensitive(), rule->DotMatchAll(), rule->Greedy(), 0, -1, {}});
  }
  KeptScan& scan = entry->scan;
  const qint64 oldSize = scan.Size();
  const bool sameBase = entry->base == base && oldSize >= 0;
  const quint64 was = entry->version;
  entry->version = record.version;
  entry->base = base;
  if (sameBase && was == record.version && oldSize == view.size()) return scan.Found();
  const TokenRecord::Patch& patch = record.patch;
  if (sameBase && was + 1 == record.version && patch.version == record.version) {
    // The characters after the stretch, in the text before and after the edit.
    const qint64 tailBefore = patch.oldSize - (base + oldSize);
    const qint64 tailNow = record.text.size() - (base + view.size());
    if (tailBefore == tailNow && patch.prefix >= base && patch.suffix >= tailBefore)
      return scan.Rescan(*rule, view, patch.prefix - base, patch.suffix - tailBefore);
  }
  return scan.Scan(*rule, view);
}

}  // namespace

void TextLine::UpdateIndentationState(HighlightDefinition* definition, const QString& incomingState,
                                      const QString& lineText, bool clean) {
  if (incomingState.compare(IndentationStateIn(), Qt::CaseInsensitive) != 0) {
    Extra& extra = Extras();
    extra.indentationStateIn = InternedText(incomingState);
    extra.indentationStateOut = extra.indentationStateIn;
    extra.changedIndentState = true;
  }
  if (Length() == 0) {
    if (mExtra) {
      mExtra->blockIndent = 0;
      mExtra->isBlkStart = false;
      mExtra->isBlkEnd = false;
      mExtra->blockStartRule.reset();
      mExtra->blockEndRule.reset();
    }
    return;
  }
  if (!definition) throw NilObjectException(QStringLiteral("The line has no syntax definition for its block marks."));
  QString state;
  // Both rules may change the state the line leaves open; a change is kept.
  auto noteStateOut = [&] {
    if (state.compare(IndentationStateOut(), Qt::CaseInsensitive) == 0) return;
    Extra& extra = Extras();
    extra.indentationStateOut = InternedText(state);
    extra.changedIndentState = true;
  };
  // What the rules find is kept only when it differs from a new line's
  // (no marks, no rules, empty states), so most lines keep no part for it.
  // A long line's text lent as it was tokenized answers from what the rules'
  // searches in it kept (see KeptScan): an edit then costs about what it
  // changed, not a search of the whole line.
  HighlightDefinition::RuleMatcher kept;
  TokenRecord* record = mExtra ? mExtra->tokens.get() : nullptr;
  if (clean && record && !TokenizedText().isEmpty() && lineText.constData() >= record->text.constData() &&
      lineText.constData() + lineText.size() <= record->text.constData() + record->text.size()) {
    kept = [record, &lineText](const RegExPtr& rule) { return KeptRuleMatches(*record, rule, lineText); };
  }
  const HighlightDefinition::RuleMatcher* matches = kept ? &kept : nullptr;
  RegExPtr startRule = BlockStartRule();
  const qint64 blockIndent = definition->IsBlockStart(lineText, IndentationStateIn(), state, startRule, clean, matches);
  if (blockIndent != 0 || startRule != BlockStartRule() || mExtra) {
    Extra& extra = Extras();
    extra.blockIndent = blockIndent;
    extra.blockStartRule = std::move(startRule);
  }
  noteStateOut();
  RegExPtr endRule = BlockEndRule();
  const bool isEnd = definition->IsBlockEnd(lineText, state, state, endRule, clean, matches);
  if (isEnd || endRule != BlockEndRule() || mExtra) {
    Extra& extra = Extras();
    extra.isBlkEnd = isEnd;
    extra.blockEndRule = std::move(endRule);
  }
  noteStateOut();
  if (mExtra) mExtra->isBlkStart = mExtra->blockIndent != 0;
}

}  // namespace DerizeVizo
