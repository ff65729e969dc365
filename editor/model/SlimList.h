#pragma once

// A list that costs one pointer while it is empty, for records kept by the
// million (a line's words and placeholders: most lines have none until they
// are painted). It reads like a std::vector; Vector() hands out the vector
// itself for code that fills one, and clear() gives the memory back.

#include <initializer_list>
#include <memory>
#include <vector>

namespace DerizeVizo {

template <class T>
class SlimList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = typename std::vector<T>::iterator;

  SlimList() = default;
  SlimList(std::initializer_list<T> items) { *this = items; }
  SlimList(const SlimList& other) { *this = other; }
  SlimList(SlimList&&) noexcept = default;
  SlimList& operator=(const SlimList& other) {
    if (this != &other) mItems = other.empty() ? nullptr : std::make_unique<std::vector<T>>(*other.mItems);
    return *this;
  }
  SlimList& operator=(SlimList&&) noexcept = default;
  SlimList& operator=(std::initializer_list<T> items) {
    mItems = items.size() == 0 ? nullptr : std::make_unique<std::vector<T>>(items);
    return *this;
  }

  bool empty() const { return !mItems || mItems->empty(); }
  size_t size() const { return mItems ? mItems->size() : 0; }
  const T& operator[](size_t i) const { return (*mItems)[i]; }
  T& operator[](size_t i) { return (*mItems)[i]; }
  const T& front() const { return mItems->front(); }
  const T& back() const { return mItems->back(); }
  const_iterator begin() const { return View().begin(); }
  const_iterator end() const { return View().end(); }
  iterator begin() { return Items().begin(); }
  iterator end() { return Items().end(); }

  void push_back(const T& item) { Vector().push_back(item); }
  void pop_back() {
    if (!mItems) return;
    mItems->pop_back();
    if (mItems->empty()) mItems.reset();
  }
  void clear() { mItems.reset(); }

  // The items as a vector (an empty one when there are none).
  const std::vector<T>& View() const {
    static const std::vector<T> none;
    return mItems ? *mItems : none;
  }
  // The vector itself, made on first use, for code that appends to it.
  std::vector<T>& Vector() {
    if (!mItems) mItems = std::make_unique<std::vector<T>>();
    return *mItems;
  }

 private:
  std::vector<T>& Items() {
    static std::vector<T> none;  // stays empty: only ever iterated
    return mItems ? *mItems : none;
  }

  std::unique_ptr<std::vector<T>> mItems;
};

}  // namespace DerizeVizo
