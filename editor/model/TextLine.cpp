#include "editor/model/TextLine.h"

#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/ObjectPool.h"

#include <mutex>
#include <unordered_map>

namespace DerizeVizo {
namespace {

// Tab texts are shared by every line of one tab width.
const QString* SpacesFor(qint64 width) {
  if (width < 0) width = 0;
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
  static std::unordered_map<QString, const QString*> names;  // kept for the life of the process
  std::lock_guard lock(mutex);
  auto it = names.find(text);
  if (it == names.end()) it = names.emplace(text, new QString(text)).first;
  return it->second;
}

namespace {

}  // namespace

TextLine::TextLine(qint64 offset, qint64 length, qint64 delimiterLength, qint64 tabWidth, qint64 indent,
                   qint64 continuedFromLine)
    : TABCHAR(SpacesFor(0)), mIndentationStateIn(InternedText(QString())), mIndentationStateOut(InternedText(QString())) {
  Visible = true;
  Folded = false;
  // The range is set without raising LengthChanged: a new line is not dirty.
  DataRange::operator=(DataRange(offset, length));
  Width = 0.0;
  DelimiterLength = delimiterLength;
  SetTabWidth(tabWidth);
  SetIndent(indent);
  IsContinuedFromLine = continuedFromLine;
}

TextLineAttributesPtr& TextLine::Attributes() const {
  if (mAttributesRemoved) throw NilObjectException(QStringLiteral("The line has no attribute record."));
  if (!mLineAttributes) mLineAttributes = std::make_shared<TextLineAttributes>();
  return mLineAttributes;
}

TextLineAttributesPtr TextLine::GetAttributes() const {
  if (mAttributesRemoved) return nullptr;
  return Attributes();
}

void TextLine::SetAttributes(const TextLineAttributesPtr& attributes) {
  mLineAttributes = attributes;
  mAttributesRemoved = !attributes;
}

QImage TextLine::Icon() const { return Attributes()->Icon; }

void TextLine::SetIcon(const QImage& icon) { Attributes()->Icon = icon; }

void TextLine::AdoptLine(const TextLine& other) {
  mLineAttributes = other.GetAttributes();
  mAttributesRemoved = !mLineAttributes;
  mIndentationStateIn = other.mIndentationStateIn;
  mIndentationStateOut = other.mIndentationStateOut;
  mChangedIndentState = other.mChangedIndentState;
  mIsBlkStart = other.mIsBlkStart;
  mIsBlkEnd = other.mIsBlkEnd;
  mBlockIndent = other.mBlockIndent;
  mBlockStartRule = other.mBlockStartRule;
  mBlockEndRule = other.mBlockEndRule;
  IsContinuedFromLine = other.IsContinuedFromLine;
  InvalidateWords();
}

void TextLine::AddWord(const TextSegmentPtr& segment) {
  if (!segment) throw NilObjectException(QStringLiteral("AddWord was given no segment."));
  if (segment->Length() == 0) return;
  mWords.push_back(segment);
}

void TextLine::ParseLine(const GapBuffer& buffer, Color textColor) {
  mWords.clear();
  const GapBuffer::Spans spans = buffer.GetSpans(Offset(), Length());
  const qint64 n = spans.size();
  auto at = [&](qint64 i) -> char32_t {
    const qint64 first = static_cast<qint64>(spans.first.size());
    return i < first ? spans.first[static_cast<size_t>(i)] : spans.second[static_cast<size_t>(i - first)];
  };
  auto word = [&](qint64 start, qint64 length, int type) {
    auto w = MakePooled<TextSegment>(start, length, type, textColor, kBlack, false, false, false, false);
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
}

void TextLine::SetTabWidth(qint64 tabWidth) {
  TABCHAR = SpacesFor(tabWidth);
  for (const auto& w : mWords) w->Width = -1.0;
}

TextPlaceholderPtr TextLine::PlaceholderForOffset(qint64 offset) const {
  const qint64 r = offset - Offset();
  for (const auto& p : Placeholders)
    if (p->InRange(r)) return p;
  return nullptr;
}

TextPlaceholderPtr TextLine::NextPlaceholderFromOffset(qint64 offset) const {
  if (!HasPlaceholders()) return nullptr;
  for (const auto& p : Placeholders)
    if (offset < Offset() + p->Offset()) return p;
  return nullptr;
}

bool TextLine::ChangedIndentStateAndReset() {
  const bool changed = mChangedIndentState;
  mChangedIndentState = false;
  return changed;
}

bool TextLine::IsBlockStart(const RegEx* rule) const {
  return mIsBlkStart && mBlockIndent != 0 && (rule == nullptr || rule == mBlockStartRule.get());
}

bool TextLine::IsBlockEnd(const RegEx* rule) const {
  return mIsBlkEnd && (rule == nullptr || rule == mBlockEndRule.get());
}

void TextLine::SetIndent(qint64 indent) {
  if (indent < 0) throw UnsupportedOperationException(QStringLiteral("Cannot set a line's indent to < 0."));
  mIndent = indent;
  NeedsIndentation = false;
}

}  // namespace DerizeVizo
