#include "editor/model/PreparedText.h"

#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"
#include "editor/model/Utf32.h"

namespace DerizeVizo {

PreparedText::PreparedText(const QString& text, qint64 tabWidth) : mText(text), mTabWidth(tabWidth) {
  // Room for one cell per UTF-16 unit, trimmed when surrogate pairs made fewer
  // (as the buffer itself fills its store).
  mStorage = std::make_unique<StorageMemoryBlock>(text.size());
  mLength = Utf32::Write(mStorage->Data(), text);
  if (mLength != mStorage->Size()) mStorage->Resize(mLength);
  LineManager::PrepareLines(*this);
}

PreparedText::~PreparedText() = default;

}  // namespace DerizeVizo
