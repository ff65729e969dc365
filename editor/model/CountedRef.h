#pragma once

// A counted reference to a record that carries its own count: the editor keeps
// millions of line records and runs, so none of them pays for a control block
// beside it. A record type opts in by declaring, in its own namespace,
//   void RetainRecord(const Record*) noexcept;   // one reference more
//   void ReleaseRecord(const Record*) noexcept;  // one less; frees at none
// which are found by argument-dependent lookup. A record starts with no
// reference; Adopt takes the first. Copies may be made and dropped on any
// thread.
//
//   CountedRef<TextSegment> run = CountedRef<TextSegment>::Adopt(new TextSegment(...));

#include <cstddef>
#include <type_traits>
#include <utility>

namespace DerizeVizo {

template <class T>
class CountedRef {
 public:
  CountedRef() = default;
  CountedRef(std::nullptr_t) {}
  CountedRef(const CountedRef& other) noexcept : mRecord(other.mRecord) {
    if (mRecord) RetainRecord(mRecord);
  }
  CountedRef(CountedRef&& other) noexcept : mRecord(std::exchange(other.mRecord, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CountedRef(const CountedRef<U>& other) noexcept : mRecord(other.get()) {
    if (mRecord) RetainRecord(mRecord);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CountedRef(CountedRef<U>&& other) noexcept : mRecord(other.Detach()) {}
  CountedRef& operator=(const CountedRef& other) noexcept {
    CountedRef(other).swap(*this);
    return *this;
  }
  CountedRef& operator=(CountedRef&& other) noexcept {
    CountedRef(std::move(other)).swap(*this);
    return *this;
  }
  ~CountedRef() {
    if (mRecord) ReleaseRecord(mRecord);
  }

  // Takes the first reference to a record just made.
  static CountedRef Adopt(T* fresh) noexcept {
    CountedRef ref;
    ref.mRecord = fresh;
    if (fresh) RetainRecord(fresh);
    return ref;
  }

  T* get() const { return mRecord; }
  T* operator->() const { return mRecord; }
  T& operator*() const { return *mRecord; }
  explicit operator bool() const { return mRecord != nullptr; }
  void reset() { CountedRef().swap(*this); }
  void swap(CountedRef& other) noexcept { std::swap(mRecord, other.mRecord); }
  // Hands the reference to the caller, who must release it.
  T* Detach() noexcept { return std::exchange(mRecord, nullptr); }

  template <class U>
  friend bool operator==(const CountedRef& a, const CountedRef<U>& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const CountedRef& a, std::nullptr_t) { return a.mRecord == nullptr; }

 private:
  T* mRecord = nullptr;
};

}  // namespace DerizeVizo
