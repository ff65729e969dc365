#pragma once

// One run of a line's text drawn in one style: a word of the line model, a
// token of the highlighting engine, or (as TextPlaceholder) a placeholder.
// Offsets of the segments a line keeps are relative to the line's start.
// Width caches the measured width (negative: not measured) together with the
// font name and whole-point size it was measured with.
//
// A long highlighted line holds one run per token, millions of them, so a run
// is kept small (48 bytes on 64-bit systems): it carries its own reference
// count (TextSegmentPtr, no control block beside it), comes from the editor's
// object pool, remembers its font as a small index and its style in bits.
//
//   TextSegmentPtr run = MakeRun<TextSegment>(offset, length, type, textColor, backgroundColor, ...);

#include "editor/model/Colors.h"
#include "editor/model/CountedRef.h"
#include "editor/model/DataRange.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace DerizeVizo {

// A font name as runs remember it: names that differ only in letter case are
// one name, and a run keeps a small index of the shared name, not a copy.
class FontName {
 public:
  FontName() = default;
  explicit FontName(const QString& name);
  const QString& Text() const;
  bool operator==(const FontName& o) const { return mIndex == o.mIndex; }
  bool operator!=(const FontName& o) const { return mIndex != o.mIndex; }

 private:
  quint32 mIndex = 0;  // 0: no name
};

class TextSegment;

inline void RetainRecord(const TextSegment* run) noexcept;
inline void ReleaseRecord(const TextSegment* run) noexcept;

// A counted reference to a run (or to a placeholder, which is a run too).
template <class T>
using RunRef = CountedRef<T>;

class TextPlaceholder;
using TextSegmentPtr = RunRef<TextSegment>;
using TextPlaceholderPtr = RunRef<TextPlaceholder>;

class TextSegment : public DataRange {
 public:
  // Kinds of run (Type).
  static constexpr int TypeText = 0;
  static constexpr int TypeSpace = 1;
  static constexpr int TypeTab = 2;
  static constexpr int TypeLineEnd = 3;
  static constexpr int TypePlaceholder = 4;

  TextSegment() : TextSegment(0, 0, TypeText, kBlack, kBlack, false, false, false, false) {}
  TextSegment(qint64 offset, qint64 length, int type, Color textColor, Color backgroundColor, bool bold, bool italic,
              bool underline, bool hasBackgroundColor);

  // Runs made with new (MakeRun) come from the editor's object pool.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

  // A new, independent segment of exactly this class (a placeholder clones
  // as a placeholder; a line clones as a plain segment).
  virtual TextSegmentPtr Clone() const;
  // Cuts the segment after n characters and returns the second piece; both
  // pieces keep the style and lose their measured width.
  TextSegmentPtr SplitAtLength(qint64 n);

  // Measured widths are kept as float: advances are whole 64ths of a pixel,
  // which a float holds exactly far past any word's width.
  float Width = -1.0f;
  FontName LastFont;
  Color TextColor = kBlack;
  Color BackgroundColor = kBlack;

 private:
  friend void RetainRecord(const TextSegment*) noexcept;
  friend void ReleaseRecord(const TextSegment*) noexcept;
  // TextSegmentPtr's count; a copy of a run starts with none.
  struct Count {
    Count() = default;
    Count(const Count&) {}
    Count& operator=(const Count&) { return *this; }
    mutable std::atomic<qint32> n{0};
  };
  Count mReferences;

 public:
  // Sizes past 16 bits are kept as -1, which matches no font size, so
  // such a run is measured again rather than taken for another size.
  qint16 LastSize = 0;
  quint8 Type = TypeText;
  // (Bits, in the room after the type.)
  bool Bold : 1 = false;
  bool Italic : 1 = false;
  bool Underline : 1 = false;
  bool HasBackgroundColor : 1 = false;
  // A plain word made by the line's own splitter: it is painted in the text
  // colour given to the painter, so it follows theme switches.
  bool UsesDefaultColor : 1 = false;

  // No one but its first holder refers to the run (it can be refilled).
  bool SoleHolder() const { return mReferences.n.load(std::memory_order_acquire) == 1; }

  // The value LastSize keeps for a font size.
  static qint16 SizeNote(double size) {
    return size >= 0 && size <= 32767 ? static_cast<qint16>(static_cast<int>(size)) : qint16(-1);
  }

 protected:
  TextSegment(const TextSegment&) = default;
  void CopyStyleFrom(const TextSegment& other);
};

class TextPlaceholder : public TextSegment {
 public:
  static constexpr Color kDefaultPlaceholderBackground = 0x00E9EFFAu;

  // A placeholder background of &h00000000 becomes kDefaultPlaceholderBackground.
  TextPlaceholder(qint64 offset, qint64 length, qint64 labelOffset, qint64 labelLength, Color textColor,
                  Color placeholderBackgroundColor, bool bold, bool italic, bool underline, bool hasBackgroundColor);

  TextSegmentPtr Clone() const override;
  // Both ends excluded: Offset < offset < EndOffset.
  bool InRange(qint64 offset) const override;

  Color PlaceholderBackgroundColor = kDefaultPlaceholderBackground;
  DataRange TextRange;  // the label, in the same frame as the placeholder
};

// A new run (or placeholder) from the object pool, with one reference.
template <class T, class... Args>
RunRef<T> MakeRun(Args&&... args) {
  return RunRef<T>::Adopt(new T(std::forward<Args>(args)...));
}

inline void RetainRecord(const TextSegment* run) noexcept {
  run->mReferences.n.fetch_add(1, std::memory_order_relaxed);
}
inline void ReleaseRecord(const TextSegment* run) noexcept {
  if (run->mReferences.n.fetch_sub(1, std::memory_order_acq_rel) == 1) delete run;
}

}  // namespace DerizeVizo
