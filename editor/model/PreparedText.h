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
// - Made from `write`, it holds exactly the cells written; every one of the
//   `length` cells must be written.
// - It keeps no string: the one it is made from is let go as soon as its
//   characters are in the store, before the line records are made. A caller
//   that moves its only copy in therefore never holds the text twice over
//   (two bytes a character beside the store's one or four, for a big output).
//   A caller that keeps a copy of a big string (no surrogate pairs in it)
//   has it shared by the store, not copied; until its first edit the buffer
//   reads it where it is.
//
//   PreparedText ready(std::move(output), editor->TabWidth());   // on a worker
//   editor->SetText(std::move(ready));                            // on the UI thread

#include "editor/model/BufferStorage.h"
#include "editor/model/TextLinePtr.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace DerizeVizo {

class PreparedText {
 public:
  PreparedText() = default;
  PreparedText(QString text, qint64 tabWidth);
  // A text of `length` characters, all below 256, that `write` puts straight
  // into the store's cells, one byte each: a result made for the editor
  // (the ASCII of an encoding) is then written once, where it stays, and
  // never as a string first.
  PreparedText(qint64 length, qint64 tabWidth, const std::function<void(Latin1* cells)>& write);
  // The same for cells its writer knows to hold no CR and no LF (an
  // encoding without line breaks): one line, made without a look at the
  // cells, which would only read megabytes back to find nothing.
  // With printableAscii the writer also promises that every cell is
  // printable ASCII (space to tilde): the line's width in a fixed-pitch font
  // is then measured without a look at the cells either.
  struct OneLine {
    bool printableAscii = false;
  };
  PreparedText(OneLine, qint64 length, qint64 tabWidth, const std::function<void(Latin1* cells)>& write);
  // A text given as UTF-8 bytes (a formatter's output), read as
  // Utf8Text::Decode reads them, straight into the store's cells: no UTF-16
  // string of it is made, unless the bytes are not valid UTF-8. The bytes
  // are let go once the store has the characters, as a string is.
  struct Utf8 {
    QByteArray bytes;
  };
  PreparedText(Utf8 text, qint64 tabWidth);
  PreparedText(PreparedText&&) noexcept = default;
  PreparedText& operator=(PreparedText&&) noexcept = default;
  ~PreparedText();

  qint64 Length() const { return mLength; }
  // The characters as a string again (a copy, exactly the text it was made from).
  QString ToQString() const;
  qint64 LineCount() const { return static_cast<qint64>(mLines.size()); }

 private:
  friend class GapBuffer;
  friend class LineManager;

  qint64 mTabWidth = 0;
  std::unique_ptr<StorageMemoryBlock> mStorage;
  qint64 mLength = 0;
  std::vector<TextLinePtr> mLines;
  qint64 mLongestIndex = -1;
  qint64 mLongestLength = 0;
  QString mLineEnding;           // empty: the text has no line end
  bool mPrintableAscii = false;  // see GapBuffer::PrintableAscii
};

}  // namespace DerizeVizo
