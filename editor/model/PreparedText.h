#pragma once

// A text made ready for an editor on any thread: its characters already in
// the store's form and its line records already made, so that loading it
// costs the user-interface thread a swap instead of a pass over millions of
// lines and the first touch of a hundred megabytes.
//
// Contract:
// - The buffer and the line table it makes are exactly what GapBuffer::SetText
//   and LineManager::SetText make of the same text with the same tab width.
// - It is loaded at most once (Editor::SetText(PreparedText&&)); it touches no
//   editor and no shared state but the object pool while it is made.
//
//   PreparedText ready(output, editor->TabWidth());   // on a worker
//   editor->SetText(std::move(ready));                 // on the UI thread

#include "editor/model/BufferStorage.h"
#include "editor/model/TextLinePtr.h"

#include <QString>

#include <memory>
#include <vector>

namespace DerizeVizo {

class PreparedText {
 public:
  PreparedText() = default;
  PreparedText(const QString& text, qint64 tabWidth);
  PreparedText(PreparedText&&) noexcept = default;
  PreparedText& operator=(PreparedText&&) noexcept = default;
  ~PreparedText();

  const QString& Text() const { return mText; }
  qint64 Length() const { return mLength; }
  qint64 LineCount() const { return static_cast<qint64>(mLines.size()); }

 private:
  friend class GapBuffer;
  friend class LineManager;

  QString mText;  // shared with the caller's string, not copied
  qint64 mTabWidth = 0;
  std::unique_ptr<StorageMemoryBlock> mStorage;
  qint64 mLength = 0;
  std::vector<TextLinePtr> mLines;
  qint64 mLongestIndex = -1;
  qint64 mLongestLength = 0;
  QString mLineEnding;  // empty: the text has no line end
};

}  // namespace DerizeVizo
