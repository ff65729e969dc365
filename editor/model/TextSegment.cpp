#include "editor/model/TextSegment.h"

#include "editor/model/ObjectPool.h"

#include <mutex>
#include <unordered_map>

namespace DerizeVizo {

FontName::FontName(const QString& name) {
  if (name.isEmpty()) return;
  static std::mutex mutex;
  // Kept for the life of the process, owned by the map: its nodes never move,
  // so the addresses handed out stay valid.
  static std::unordered_map<QString, QString> names;
  const QString key = name.toCaseFolded();
  std::lock_guard lock(mutex);
  mName = &names.try_emplace(key, name).first->second;
}

const QString& FontName::Text() const {
  static const QString empty;
  return mName ? *mName : empty;
}

TextSegment::TextSegment(qint64 offset, qint64 length, int type, Color textColor, Color backgroundColor, bool bold,
                         bool italic, bool underline, bool hasBackgroundColor)
    : DataRange(offset, length),
      Width(-1.0),
      TextColor(textColor),
      BackgroundColor(backgroundColor),
      Type(type),
      Bold(bold),
      Italic(italic),
      Underline(underline),
      HasBackgroundColor(hasBackgroundColor) {}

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

std::shared_ptr<TextSegment> TextSegment::Clone() const {
  auto copy = MakePooled<TextSegment>();
  copy->CopyStyleFrom(*this);
  copy->SetOffset(Offset());
  copy->SetLength(Length());
  return copy;
}

std::shared_ptr<TextSegment> TextSegment::SplitAtLength(qint64 n) {
  std::shared_ptr<TextSegment> second = Clone();
  second->SetOffset(second->Offset() + n);
  second->SetLength(Length() - n);
  second->Width = -1.0;
  SetLength(n);
  Width = -1.0;
  return second;
}

TextPlaceholder::TextPlaceholder(qint64 offset, qint64 length, qint64 labelOffset, qint64 labelLength,
                                 Color textColor, Color placeholderBackgroundColor, bool bold, bool italic,
                                 bool underline, bool hasBackgroundColor)
    : TextSegment(offset, length, TypePlaceholder, textColor, kBlack, bold, italic, underline, hasBackgroundColor),
      PlaceholderBackgroundColor(placeholderBackgroundColor == kBlack ? kDefaultPlaceholderBackground
                                                                      : placeholderBackgroundColor),
      TextRange(labelOffset, labelLength) {}

std::shared_ptr<TextSegment> TextPlaceholder::Clone() const {
  auto copy = MakePooled<TextPlaceholder>(Offset(), Length(), TextRange.Offset(), TextRange.Length(), TextColor,
                                                BackgroundColor, Bold, Italic, Underline, false);
  copy->LastFont = LastFont;
  copy->LastSize = LastSize;
  copy->Type = Type;
  copy->Width = Width;
  copy->PlaceholderBackgroundColor = PlaceholderBackgroundColor;
  return copy;
}

bool TextPlaceholder::InRange(qint64 offset) const { return Offset() < offset && offset < EndOffset(); }

}  // namespace DerizeVizo
