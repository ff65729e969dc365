#include "editor/model/PreparedText.h"

#include "base/Utf8Text.h"

#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <exception>
#include <thread>

namespace DerizeVizo {

PreparedText::PreparedText(QString text, qint64 tabWidth) : mTabWidth(tabWidth) {
  // In the width the text allows, as the buffer itself fills its store: a
  // big text of Latin-1 characters never has four bytes a character.
  mStorage = std::make_unique<StorageMemoryBlock>();
  // When the caller keeps the string anyway, letting it go early saves
  // nothing: the records of a big text are then made from its units on this
  // thread while another looks whether the store can simply share the
  // string (no store to write at all, which on a 10 MB paste is most of the
  // time: fresh memory; and no more memory for as long as the caller keeps
  // its copy; the first edit gives the store cells of its own). If it
  // cannot, that thread stores the characters. A text with surrogate pairs
  // (fewer characters than units) has its records made again from the store.
  constexpr qsizetype kBesideFrom = qsizetype(1) << 20;
  if (text.size() >= kBesideFrom && !text.isDetached()) {
    std::exception_ptr failed;
    bool shareable = false;
    std::thread store([&] {
      try {
        shareable = StorageMemoryBlock::ShareableUnits(text);
        if (!shareable) mStorage->Assign(text);
      } catch (...) {
        failed = std::current_exception();
      }
    });
    {
      struct Join {
        std::thread& thread;
        ~Join() { thread.join(); }
      } join{store};
      LineManager::PrepareLines(*this, text);
    }
    if (failed) std::rethrow_exception(failed);
    if (shareable) {
      mLength = text.size();
      mStorage->Share(std::move(text));
      return;
    }
    mLength = mStorage->Size();
    if (mLength != text.size()) LineManager::PrepareLines(*this);
    return;
  }
  mStorage->Assign(text);
  mLength = mStorage->Size();
  // The store has every character now: the string goes before the line
  // records come, so a big text's two copies and its records never peak together.
  text = QString();
  LineManager::PrepareLines(*this);
}

PreparedText::PreparedText(qint64 length, qint64 tabWidth, const std::function<void(Latin1* cells)>& write)
    : mTabWidth(tabWidth) {
  mStorage = std::make_unique<StorageMemoryBlock>(length);
  write(mStorage->Bytes());
  mLength = length;
  LineManager::PrepareLines(*this);
}

PreparedText::PreparedText(OneLine line, qint64 length, qint64 tabWidth,
                           const std::function<void(Latin1* cells)>& write)
    : mTabWidth(tabWidth), mPrintableAscii(line.printableAscii) {
  mStorage = std::make_unique<StorageMemoryBlock>(length);
  write(mStorage->Bytes());
  mLength = length;
  mLines.push_back(MakeTextLine(0, length, 0, tabWidth, 0, -1));
  if (length > 0) {
    mLongestIndex = 0;
    mLongestLength = length;
  }
}

PreparedText::PreparedText(Utf8 text, qint64 tabWidth) : mTabWidth(tabWidth) {
  mStorage = std::make_unique<StorageMemoryBlock>();
  const std::string_view bytes(text.bytes.constData(), static_cast<size_t>(text.bytes.size()));
  if (!mStorage->AssignUtf8(bytes)) mStorage->Assign(Utf8Text::Decode(bytes));
  mLength = mStorage->Size();
  text.bytes = QByteArray();
  LineManager::PrepareLines(*this);
}

QString PreparedText::ToQString() const {
  if (!mStorage) return QString();
  QString out;
  AppendTo(out, mStorage->Span(0, mLength));
  return out;
}

PreparedText::~PreparedText() = default;

}  // namespace DerizeVizo
