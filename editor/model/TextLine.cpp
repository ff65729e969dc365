#include "editor/model/TextLine.h"

#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/ObjectPool.h"
#include "editor/model/TokenSteps.h"

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace DerizeVizo {
namespace {

// Tab texts are shared by every line of one tab width. The usual widths are
// made once and read without a lock (one line record is made per line).
const QString* SpacesFor(qint64 width) {
  if (width < 0) width = 0;
  constexpr qint64 kCommon = 17;
  static const auto common = [] {
    std::array<QString, kCommon> texts;
    for (qint64 i = 0; i < kCommon; ++i)
      texts[static_cast<size_t>(i)] = QString(static_cast<qsizetype>(i), QLatin1Char(' '));
    return texts;
  }();
  if (width < kCommon) return &common[static_cast<size_t>(width)];
  static std::mutex mutex;
  static std::unordered_map<qint64, QString> cache;  // nodes never move
  std::lock_guard lock(mutex);
  auto it = cache.find(width);
  if (it == cache.end()) it = cache.emplace(width, QString(static_cast<qsizetype>(width), QLatin1Char(' '))).first;
  return &it->second;
}

}  // namespace

const QString* InternedText(const QString& text) {
  static const QString empty;
  if (text.isEmpty()) return &empty;
  static std::mutex mutex;
  // Kept for the life of the process. The set owns the texts (its nodes never
  // move, so the addresses handed out stay valid), so nothing is left
  // unowned when it is destroyed at exit.
  static std::unordered_set<QString> names;
  std::lock_guard lock(mutex);
  return &*names.insert(text).first;
}

// The record's size is what a table pays per line; keep it from growing.
static_assert(sizeof(void*) != 8 || sizeof(TextLine) <= 48, "a line record grew past 48 bytes");

void TextLine::RefuseRange(qint64 value) {
  throw UnsupportedOperationException(QStringLiteral("A line cannot start or run to character ") +
                                      QString::number(value) + QStringLiteral(": the text is too long."));
}

TextLine::TextLine(qint64 offset, qint64 length, qint64 delimiterLength, qint64 tabWidth, qint64 indent,
                   qint64 continuedFromLine)
    : mTabWidth(static_cast<quint16>(std::clamp<qint64>(tabWidth, 0, kWidestTab))) {
  SetOffset(offset);
  // (A new line is not dirty.)
  if (length != static_cast<qint32>(length)) RefuseRange(length);
  mLength = static_cast<qint32>(length);
  DelimiterLength = static_cast<quint8>(delimiterLength & 3);
  SetIndent(indent);
  SetContinuedFromLine(continuedFromLine);
}

TextLine::~TextLine() = default;

TextLinePtr MakeTextLine(qint64 offset, qint64 length, qint64 delimiterLength, qint64 tabWidth, qint64 indent,
                         qint64 continuedFromLine) {
  void* block = ObjectPool::Allocate(sizeof(TextLine));
  TextLine* line;
  try {
    line = new (block) TextLine(offset, length, delimiterLength, tabWidth, indent, continuedFromLine);
  } catch (...) {
    ObjectPool::Release(block, sizeof(TextLine));
    throw;
  }
  return TextLinePtr::Adopt(line);
}

void RetainRecord(const TextLine* line) noexcept { line->mReferences.fetch_add(1, std::memory_order_relaxed); }

void ReleaseRecord(const TextLine* line) noexcept {
  if (line->mReferences.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  auto* record = const_cast<TextLine*>(line);
  record->~TextLine();
  ObjectPool::Release(record, sizeof(TextLine));
}

const QString* TextLine::EmptyText() {
  static const QString* const empty = InternedText(QString());
  return empty;
}

const RegExPtr& TextLine::NoRule() {
  static const RegExPtr none;
  return none;
}

const SymbolDictionaryPtr& TextLine::NoSymbols() {
  static const SymbolDictionaryPtr none;
  return none;
}

const HighlightContextPtr& TextLine::NoContext() {
  static const HighlightContextPtr none;
  return none;
}

const SlimList<TextPlaceholderPtr>& TextLine::NoPlaceholders() {
  static const SlimList<TextPlaceholderPtr> none;
  return none;
}

void TextLine::SetContext(HighlightContextPtr context) {
  if (context || mExtra.notes) NotesMade().context = std::move(context);
}

void TextLine::KeepPlaceholders(std::vector<TextPlaceholderPtr>&& list) {
  if (list.empty())
    ClearPlaceholders();
  else
    NotesMade().placeholders.Vector() = std::move(list);
}

void TextLine::SetContinuedFromLine(qint64 line) {
  if (line != -1 || mExtra) Extras().continuedFrom = line;
}

void TextLine::SetLineSymbols(SymbolDictionaryPtr symbols) {
  if (symbols && symbols->IsEmpty()) symbols.reset();
  if (symbols || mExtra.notes) NotesMade().symbols = std::move(symbols);
}

void TextLine::SetWidth(double width) {
  if (width != 0 || mExtra) Extras().width = width;
}

TextLine::Notes& TextLine::NotesMade() const {
  if (!mExtra.notes) mExtra.notes.reset(new (ObjectPool::Allocate(sizeof(Notes))) Notes());
  return *mExtra.notes;
}

void TextLine::NotesDeleter::operator()(Notes* notes) const {
  notes->~Notes();
  ObjectPool::Release(notes, sizeof(Notes));
}

TextLine::Extra& TextLine::Extras() const {
  Notes& notes = NotesMade();
  if (!notes.extra) notes.extra = std::make_unique<Extra>();
  return *notes.extra;
}

const QString& TextLine::TABCHAR() const { return *SpacesFor(mTabWidth); }

TextLineAttributesPtr& TextLine::Attributes() const {
  if (mExtra && mExtra->attributesRemoved)
    throw NilObjectException(QStringLiteral("The line has no attribute record."));
  TextLineAttributesPtr& record = Extras().lineAttributes;
  if (!record) record = std::make_shared<TextLineAttributes>();
  return record;
}

TextLineAttributesPtr TextLine::GetAttributes() const {
  if (mExtra && mExtra->attributesRemoved) return nullptr;
  return Attributes();
}

void TextLine::SetAttributes(const TextLineAttributesPtr& attributes) {
  Extra& extra = Extras();
  extra.lineAttributes = attributes;
  extra.attributesRemoved = !attributes;
}

QImage TextLine::Icon() const { return Attributes()->Icon; }

void TextLine::SetIcon(const QImage& icon) { Attributes()->Icon = icon; }

void TextLine::AdoptLine(const TextLine& other) {
  // The record is shared (made first when the other line has none yet).
  TextLineAttributesPtr attributes = other.GetAttributes();
  Extra& mine = Extras();
  const Extra& theirs = other.Extras();
  mine.attributesRemoved = !attributes;
  mine.lineAttributes = std::move(attributes);
  mine.indentationStateIn = theirs.indentationStateIn;
  mine.indentationStateOut = theirs.indentationStateOut;
  mine.changedIndentState = theirs.changedIndentState;
  mine.isBlkStart = theirs.isBlkStart;
  mine.isBlkEnd = theirs.isBlkEnd;
  mine.blockIndent = theirs.blockIndent;
  mine.blockStartRule = theirs.blockStartRule;
  mine.blockEndRule = theirs.blockEndRule;
  mine.continuedFrom = theirs.continuedFrom;
  InvalidateWords();
}

void TextLine::AddWord(const TextSegmentPtr& segment) {
  if (!segment) throw NilObjectException(QStringLiteral("AddWord was given no segment."));
  if (segment->Length() == 0) return;
  mWords.push_back(segment);
}

void TextLine::ClearWords() {
  mWords.clear();
  ForgetWidths();
  if (mExtra) {
    mExtra->plainWords = false;
    mExtra->tokens.reset();
    mExtra->editedWidths.reset();
    mExtra->walk.reset();
    mExtra->compact.reset();
    mExtra->madeWords = std::vector<TextSegmentPtr>();
    mExtra->madeFrom = nullptr;
  }
}

const std::vector<TextSegmentPtr>& TextLine::Words() const {
  if (!mExtra || !mExtra->compact) return mWords.View();
  const CompactRuns& runs = *mExtra->compact;
  runs.Flush();
  if (mExtra->madeFrom == &runs && mExtra->madeVersion == runs.Version() && mExtra->madeWords.size() == runs.size())
    return mExtra->madeWords;
  std::vector<TextSegmentPtr> made;
  made.reserve(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) made.push_back(runs.Make(i, Placeholders().View()));
  mExtra->madeWords = std::move(made);
  mExtra->madeFrom = &runs;
  mExtra->madeVersion = runs.Version();
  return mExtra->madeWords;
}

bool TextLine::AllWordsMeasured() const {
  const size_t n = WordCount();
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i)
    if (WordWidth(i) < 0) return false;
  return true;
}

TextSegmentPtr TextLine::WordHolding(qint64 at) const {
  const size_t n = WordCount();
  if (mExtra && mExtra->compact) {
    const CompactRuns& runs = *mExtra->compact;
    const size_t i = runs.RunEndingAfter(at);
    if (i < n && runs.Offset(i) <= at) return WordRef(i);
    return nullptr;
  }
  for (size_t i = 0; i < n; ++i) {
    const TextSegment& w = *mWords[i];
    if (w.Offset() <= at && at < w.Offset() + w.Length()) return mWords[i];
  }
  return nullptr;
}

void TextLine::CompactWords(bool everyRunWhole) {
  if (mWords.empty()) return;
  auto runs = std::make_unique<CompactRuns>();
  runs->KeepEveryRunWhole(everyRunWhole);
  const std::vector<TextPlaceholderPtr>& placeholders = Placeholders().View();
  size_t placeholder = 0;
  for (const TextSegmentPtr& w : mWords) {
    qint64 index = -1;
    if (w->Type == TypePlaceholder) {
      // Placeholders stand in both lists in the same order.
      while (placeholder < placeholders.size() && placeholders[placeholder].get() != w.get()) ++placeholder;
      if (placeholder == placeholders.size()) return;  // not one of the line's: kept as they are
      index = static_cast<qint64>(placeholder);
    }
    runs->Append(*w, index, true);
  }
  mWords.clear();
  Extras().compact = std::move(runs);
}

void TextLine::ParseLine(const GapBuffer& buffer, Color textColor) {
  // Plain words made while an edit waits for highlighting (the caret is
  // measured first) stand in for the runs; what the edit keeps stays.
  // So does a walk in parts, made on the same text.
  auto tokens = mExtra ? std::move(mExtra->tokens) : nullptr;
  auto editedWidths = mExtra ? std::move(mExtra->editedWidths) : nullptr;
  auto walk = mExtra ? std::move(mExtra->walk) : nullptr;
  auto edit = mExtra ? std::move(mExtra->plainEdit) : nullptr;
  ClearWords();
  if (tokens && tokens->edited) {
    mExtra->tokens = std::move(tokens);
    mExtra->editedWidths = std::move(editedWidths);
  }
  if (walk) mExtra->walk = std::move(walk);
  if (edit)
    SplitAfterEdit(buffer, *edit, textColor);
  else
    SplitPlain(buffer, 0, Length(), textColor);
  if (Length() >= kLongLine) Extras().plainWords = true;
}

void TextLine::SplitPlain(const GapBuffer& buffer, qint64 from, qint64 to, Color textColor) {
  // (In the store's own width: a long line is not widened to be read. Only
  // ASCII is looked for, so a mixed store is read in its cells.)
  buffer.GetSpans(Offset() + from, to - from).VisitCells([&](const auto& spans) {
    const qint64 n = spans.size();
    auto at = [&](qint64 i) -> char32_t { return spans[i]; };
    auto word = [&](qint64 start, qint64 length, int type) {
      auto w = MakeRun<TextSegment>(from + start, length, type, textColor, kBlack, false, false, false, false);
      w->UsesDefaultColor = true;
      AddWord(w);
    };
    qint64 p = 0;
    for (qint64 s = 0; s < n; ++s) {
      const char32_t c = at(s);
      int type;
      qint64 len = 1;
      if (c == U' ')
        type = TypeSpace;
      else if (c == U'\t')
        type = TypeTab;
      else if (c == U'\n')
        type = TypeLineEnd;
      else if (c == U'\r') {
        type = TypeLineEnd;
        if (s + 1 < n && at(s + 1) == U'\n') len = 2;
      } else {
        continue;
      }
      if (s > p) word(p, s - p, TypeText);
      word(s, len, type);
      s += len - 1;
      p = s + 1;
    }
    if (p < n) word(p, n - p, TypeText);
  });
}

void TextLine::SplitAfterEdit(const GapBuffer& buffer, Extra::PlainEdit& edit, Color textColor) {
  std::vector<TextSegmentPtr>& old = edit.words;
  const qint64 length = Length();
  const qint64 shift = length - edit.oldLength;
  // The old words cover the old text one after the other.
  const auto holding = [&](qint64 at) {
    const auto endsBefore = [&](const TextSegmentPtr& w) { return w->Offset() + w->Length() <= at; };
    return static_cast<size_t>(std::partition_point(old.begin(), old.end(), endsBefore) - old.begin());
  };
  // What the edits touched is split again from the start of the word before
  // it, which letters typed after it may join, to the end of the word after
  // it, which letters typed before it may join; a blank joins nothing.
  size_t head = 0;
  qint64 from = 0;
  if (edit.prefix > 0) {
    head = holding(edit.prefix - 1);
    if (head == old.size()) return SplitPlain(buffer, 0, length, textColor);
    const TextSegment& w = *old[head];
    if (w.Type == TypeText || w.Offset() + w.Length() > edit.prefix) {
      from = w.Offset();
    } else {
      from = w.Offset() + w.Length();
      ++head;
    }
  }
  size_t tail = old.size();
  qint64 to = length;
  const qint64 kept = edit.oldLength - edit.suffix;
  if (kept < edit.oldLength) {
    tail = holding(kept);
    if (tail == old.size()) return SplitPlain(buffer, 0, length, textColor);
    const TextSegment& w = *old[tail];
    if (w.Type == TypeText || w.Offset() < kept) {
      to = w.Offset() + w.Length() + shift;
      ++tail;
    } else {
      to = w.Offset() + shift;
    }
  }
  if (from > to || to > length || head > tail) return SplitPlain(buffer, 0, length, textColor);
  std::vector<TextSegmentPtr>& words = mWords.Vector();
  words.reserve(head + (old.size() - tail) + 16);
  words.insert(words.end(), std::make_move_iterator(old.begin()), std::make_move_iterator(old.begin() + head));
  SplitPlain(buffer, from, to, textColor);
  for (size_t i = tail; i < old.size(); ++i) {
    TextSegmentPtr w = std::move(old[i]);
    if (shift != 0) {
      // (A word someone else holds too is left as it is.)
      if (!w->SoleHolder()) w = w->Clone();
      w->SetOffset(w->Offset() + shift);
    }
    words.push_back(std::move(w));
  }
  // What was added up of the words before the first one made again still
  // holds; where paints resumed or what they added right of the view does not.
  if (edit.widths) {
    if (edit.widths->entries.size() > head) edit.widths->entries.resize(head);
    edit.widths->paint.reset();
    edit.widths->tailFrom = SIZE_MAX;
    // Where measuring starts over inside a long word: in the words left as
    // they were, and in the one made again from the start it had, before
    // the edits.
    auto& restarts = edit.widths->restarts;
    const qint64 shifted = to - shift;  // where the words moved by the edits began
    std::erase_if(restarts, [&](auto& kept) {
      auto& [offset, places] = kept;
      if (offset == from && from < edit.prefix) {
        places.ChangedFrom(edit.prefix - from);
        return false;
      }
      if (offset >= shifted) {
        offset += shift;
        return false;
      }
      return offset >= from;
    });
    Extras().widths = std::move(edit.widths);
  }
}

void TextLine::SetTabWidth(qint64 tabWidth) {
  mTabWidth = static_cast<quint16>(std::clamp<qint64>(tabWidth, 0, kWidestTab));
  ForgetPlainEdit();
  for (const auto& w : mWords) w->Width = -1.0;
  if (mExtra && mExtra->compact) mExtra->compact->ForgetWidths();
  ForgetWidths();
  // Runs kept across an edit carry widths of the old tab width.
  if (mExtra) mExtra->tokens.reset();
}

TextPlaceholderPtr TextLine::PlaceholderForOffset(qint64 offset) const {
  const qint64 r = offset - Offset();
  for (const auto& p : Placeholders())
    if (p->InRange(r)) return p;
  return nullptr;
}

TextPlaceholderPtr TextLine::NextPlaceholderFromOffset(qint64 offset) const {
  if (!HasPlaceholders()) return nullptr;
  for (const auto& p : Placeholders())
    if (offset < Offset() + p->Offset()) return p;
  return nullptr;
}

bool TextLine::ChangedIndentStateAndReset() {
  const bool changed = !mExtra || mExtra->changedIndentState;
  if (changed) Extras().changedIndentState = false;
  return changed;
}

bool TextLine::IsBlockStart(const RegEx* rule) const {
  return mExtra && mExtra->isBlkStart && mExtra->blockIndent != 0 &&
         (rule == nullptr || rule == mExtra->blockStartRule.get());
}

bool TextLine::IsBlockEnd(const RegEx* rule) const {
  return mExtra && mExtra->isBlkEnd && (rule == nullptr || rule == mExtra->blockEndRule.get());
}

void TextLine::SetIndent(qint64 indent) {
  if (indent < 0) throw UnsupportedOperationException(QStringLiteral("Cannot set a line's indent to < 0."));
  if (indent != 0 || mExtra) Extras().indent = indent;
  NeedsIndentation = false;
}

}  // namespace DerizeVizo
