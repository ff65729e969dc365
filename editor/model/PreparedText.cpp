#include "editor/model/PreparedText.h"

#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"
#include "editor/model/Utf32.h"

namespace DerizeVizo {

PreparedText::PreparedText(QString text, qint64 tabWidth) : mTabWidth(tabWidth) {
  // Room for one cell per UTF-16 unit, trimmed when surrogate pairs made fewer
  // (as the buffer itself fills its store).
  mStorage = std::make_unique<StorageMemoryBlock>(text.size());
  mLength = Utf32::Write(mStorage->Data(), text);
  if (mLength != mStorage->Size()) mStorage->Resize(mLength);
  // The store has every character now: the string goes before the line
  // records come, so a big text's two copies and its records never peak together.
  text = QString();
  LineManager::PrepareLines(*this);
}

QString PreparedText::ToQString() const {
  if (!mStorage) return QString();
  return Utf32::ToQString(std::u32string_view(mStorage->Data(), static_cast<size_t>(mLength)));
}

PreparedText::~PreparedText() = default;

}  // namespace DerizeVizo
