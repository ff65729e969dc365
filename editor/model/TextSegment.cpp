/*
 * Gives font names small integer indexes shared across the program, and builds, copies and splits
 * the styled runs that refer to text by offset and length. A name is registered once under a
 * mutex, and its text is later found from the index alone. Runs take their memory from the object
 * pool. Copying a run carries its cached measurements along, so a step that changes the length has
 * to reset the width afterwards.
 */
#include "editor/model/TextSegment.h"

#include "editor/model/ObjectPool.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace DerizeVizo {

namespace {

// Font names as runs keep them: an index into fixed slabs of names that never
// move, so a name is read without a lock while another is being added.
constexpr quint32 kSlabSize = 64;
constexpr quint32 kSlabs = 4096;
std::atomic<QString*> gSlabs[kSlabs];

}  // namespace

// Index 0 means an empty name, so stored names count from 1. Names that differ only in case share
// an index, and the spelling seen first is the one kept.
FontName::FontName(const QString& name) {
  if (name.isEmpty()) return;
  static std::mutex mutex;
  static std::unordered_map<QString, quint32> indexes;  // by case-folded name
  static quint32 count = 0;
  const QString key = name.toCaseFolded();
  std::lock_guard lock(mutex);
  if (auto found = indexes.find(key); found != indexes.end()) {
    mIndex = found->second;
    return;
  }
  // Past the last slab a name still gets an index of its own (runs compare
  // fonts by index), only its text is no longer kept.
  if (count >= kSlabSize * kSlabs) {
    // The first name past the 262144 slots gets index 262145, which Text() answers with an empty
    // string.
    mIndex = ++count;
    indexes.emplace(key, mIndex);
    return;
  }
  QString* slab = gSlabs[count / kSlabSize].load(std::memory_order_relaxed);
  if (!slab) {
    slab = new QString[kSlabSize];
    // The release store pairs with the acquire load in Text(), so a reader that sees the pointer
    // also sees 64 constructed strings. The relaxed load above is enough because writers hold the
    // mutex.
    gSlabs[count / kSlabSize].store(slab, std::memory_order_release);
  }
  // With count at 64 the name goes to slab 1, slot 0 and gets index 65; Text() subtracts 1 to find
  // the same slot.
  slab[count % kSlabSize] = name;
  mIndex = ++count;
  indexes.emplace(key, mIndex);
}

const QString& FontName::Text() const {
  static const QString empty;
  if (mIndex == 0 || mIndex > kSlabSize * kSlabs) return empty;
  const quint32 i = mIndex - 1;
  return gSlabs[i / kSlabSize].load(std::memory_order_acquire)[i % kSlabSize];
}

static_assert(sizeof(void*) != 8 || sizeof(TextSegment) == 48, "a run is meant to stay 48 bytes");

void* TextSegment::operator new(std::size_t size) { return ObjectPool::Allocate(size); }

void TextSegment::operator delete(void* block, std::size_t size) { ObjectPool::Release(block, size); }

TextSegment::TextSegment(qint64 offset, qint64 length, int type, Color textColor, Color backgroundColor, bool bold,
                         bool italic, bool underline, bool hasBackgroundColor)
    : DataRange(offset, length),
      Width(-1.0f),
      TextColor(textColor),
      BackgroundColor(backgroundColor),
      Type(static_cast<quint8>(type)),
      Bold(bold),
      Italic(italic),
      Underline(underline),
      HasBackgroundColor(hasBackgroundColor) {}

// Offset and length stay untouched, but Width is copied and fits only while the text is the same.
void TextSegment::CopyStyleFrom(const TextSegment& other) {
  BackgroundColor = other.BackgroundColor;
  Bold = other.Bold;
  HasBackgroundColor = other.HasBackgroundColor;
  Italic = other.Italic;
  LastFont = other.LastFont;
  LastSize = other.LastSize;
  TextColor = other.TextColor;
  Type = other.Type;
  Underline = other.Underline;
  Width = other.Width;
  UsesDefaultColor = other.UsesDefaultColor;
}

TextSegmentPtr TextSegment::Clone() const {
  auto copy = MakeRun<TextSegment>();
  copy->CopyStyleFrom(*this);
  copy->SetOffset(Offset());
  copy->SetLength(Length());
  return copy;
}

// Keeps the first n units here and returns the rest: offset 100, length 10, n 4 leaves 100/4 and
// returns 104/6. The rest is computed before this run is shortened. Nothing checks n, so it must
// lie within 0 and Length().
TextSegmentPtr TextSegment::SplitAtLength(qint64 n) {
  TextSegmentPtr second = Clone();
  second->SetOffset(second->Offset() + n);
  second->SetLength(Length() - n);
  second->Width = -1.0f;
  SetLength(n);
  Width = -1.0f;
  return second;
}

// Black as the placeholder background selects the default one.
TextPlaceholder::TextPlaceholder(qint64 offset, qint64 length, qint64 labelOffset, qint64 labelLength, Color textColor,
                                 Color placeholderBackgroundColor, bool bold, bool italic, bool underline,
                                 bool hasBackgroundColor)
    : TextSegment(offset, length, TypePlaceholder, textColor, kBlack, bold, italic, underline, hasBackgroundColor),
      PlaceholderBackgroundColor(placeholderBackgroundColor == kBlack ? kDefaultPlaceholderBackground
                                                                      : placeholderBackgroundColor),
      TextRange(labelOffset, labelLength) {}

TextSegmentPtr TextPlaceholder::Clone() const {
  auto copy = MakeRun<TextPlaceholder>(Offset(), Length(), TextRange.Offset(), TextRange.Length(), TextColor,
                                       BackgroundColor, Bold, Italic, Underline, false);
  copy->LastFont = LastFont;
  copy->LastSize = LastSize;
  copy->Type = Type;
  copy->Width = Width;
  // Replaces the background the constructor derived from BackgroundColor.
  copy->PlaceholderBackgroundColor = PlaceholderBackgroundColor;
  return copy;
}

// Both edges are excluded: for a run from 10 to 15, only 11 to 14 match.
bool TextPlaceholder::InRange(qint64 offset) const { return Offset() < offset && offset < EndOffset(); }

}  // namespace DerizeVizo
