#pragma once

// A counted reference to a line record. A table holds one record per line,
// millions of them, so a record carries its own count (no control block
// beside it) and comes from the editor's object pool; it is freed when the
// last reference goes. Copies may be made and dropped on any thread.
//
//   TextLinePtr line = MakeTextLine(offset, length, delimiterLength, tabWidth, indent, continuedFrom);

#include <QtGlobal>

#include <cstddef>
#include <utility>

namespace DerizeVizo {

class TextLine;

namespace LineRecords {
void Retain(const TextLine* line) noexcept;
void Release(const TextLine* line) noexcept;
}  // namespace LineRecords

class TextLinePtr;
// A new line record (the arguments are TextLine's), with one reference.
TextLinePtr MakeTextLine(qint64 offset, qint64 length, qint64 delimiterLength, qint64 tabWidth, qint64 indent,
                         qint64 continuedFromLine);

class TextLinePtr {
 public:
  TextLinePtr() = default;
  TextLinePtr(std::nullptr_t) {}
  TextLinePtr(const TextLinePtr& other) noexcept : mLine(other.mLine) {
    if (mLine) LineRecords::Retain(mLine);
  }
  TextLinePtr(TextLinePtr&& other) noexcept : mLine(std::exchange(other.mLine, nullptr)) {}
  TextLinePtr& operator=(const TextLinePtr& other) noexcept {
    TextLinePtr(other).swap(*this);
    return *this;
  }
  TextLinePtr& operator=(TextLinePtr&& other) noexcept {
    TextLinePtr(std::move(other)).swap(*this);
    return *this;
  }
  ~TextLinePtr() {
    if (mLine) LineRecords::Release(mLine);
  }

  TextLine* get() const { return mLine; }
  TextLine* operator->() const { return mLine; }
  TextLine& operator*() const { return *mLine; }
  explicit operator bool() const { return mLine != nullptr; }
  void reset() { TextLinePtr().swap(*this); }
  void swap(TextLinePtr& other) noexcept { std::swap(mLine, other.mLine); }

  friend bool operator==(const TextLinePtr& a, const TextLinePtr& b) { return a.mLine == b.mLine; }
  friend bool operator==(const TextLinePtr& a, std::nullptr_t) { return a.mLine == nullptr; }

 private:
  friend TextLinePtr MakeTextLine(qint64, qint64, qint64, qint64, qint64, qint64);
  // Takes the first reference to a record just made.
  explicit TextLinePtr(TextLine* fresh) : mLine(fresh) {}

  TextLine* mLine = nullptr;
};

}  // namespace DerizeVizo
