#pragma once

// One run of a line's text drawn in one style: a word of the line model, a
// token of the highlighting engine, or (as TextPlaceholder) a placeholder.
// Offsets of the segments a line keeps are relative to the line's start.
// Width caches the measured width (negative: not measured) together with the
// font name and whole-point size it was measured with.

#include "editor/model/Colors.h"
#include "editor/model/DataRange.h"

#include <QString>

#include <memory>

namespace DerizeVizo {

// A font name as runs remember it: names that differ only in letter case are
// one name, and a run keeps a pointer to the shared name, not a copy.
class FontName {
 public:
  FontName() = default;
  explicit FontName(const QString& name);
  const QString& Text() const;
  bool operator==(const FontName& o) const { return mName == o.mName; }
  bool operator!=(const FontName& o) const { return mName != o.mName; }

 private:
  const QString* mName = nullptr;
};

class TextSegment : public DataRange {
 public:
  // Kinds of run (Type).
  static constexpr int TypeText = 0;
  static constexpr int TypeSpace = 1;
  static constexpr int TypeTab = 2;
  static constexpr int TypeLineEnd = 3;
  static constexpr int TypePlaceholder = 4;

  TextSegment() : TextSegment(0, 0, TypeText, kBlack, kBlack, false, false, false, false) {}
  TextSegment(qint64 offset, qint64 length, int type, Color textColor, Color backgroundColor, bool bold,
              bool italic, bool underline, bool hasBackgroundColor);

  // A new, independent segment of exactly this class (a placeholder clones
  // as a placeholder; a line clones as a plain segment).
  virtual std::shared_ptr<TextSegment> Clone() const;
  // Cuts the segment after n characters and returns the second piece; both
  // pieces keep the style and lose their measured width.
  std::shared_ptr<TextSegment> SplitAtLength(qint64 n);

  double Width = -1.0;
  FontName LastFont;
  int LastSize = 0;
  Color TextColor = kBlack;
  Color BackgroundColor = kBlack;
  int Type = TypeText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool HasBackgroundColor = false;
  // A plain word made by the line's own splitter: it is painted in the text
  // colour given to the painter, so it follows theme switches.
  bool UsesDefaultColor = false;

 protected:
  TextSegment(const TextSegment&) = default;
  void CopyStyleFrom(const TextSegment& other);
};

class TextPlaceholder : public TextSegment {
 public:
  static constexpr Color kDefaultPlaceholderBackground = 0x00E9EFFAu;

  // A placeholder background of &h00000000 becomes kDefaultPlaceholderBackground.
  TextPlaceholder(qint64 offset, qint64 length, qint64 labelOffset, qint64 labelLength, Color textColor,
                  Color placeholderBackgroundColor, bool bold, bool italic, bool underline,
                  bool hasBackgroundColor);

  std::shared_ptr<TextSegment> Clone() const override;
  // Both ends excluded: Offset < offset < EndOffset.
  bool InRange(qint64 offset) const override;

  Color PlaceholderBackgroundColor = kDefaultPlaceholderBackground;
  DataRange TextRange;  // the label, in the same frame as the placeholder
};

}  // namespace DerizeVizo
