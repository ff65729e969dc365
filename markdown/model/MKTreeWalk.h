#pragma once

// Walking nodes in document order without recursion, so that deeply nested
// documents cannot exhaust the stack.

#include "markdown/model/MKBlock.h"

#include <vector>

namespace DuvavozeZiz {

// Calls `visit` on `first`, everything below it, and each of its following
// siblings with everything below them, in document order. A node's children
// are looked up after it has been visited, so `visit` may give it children.
template <typename Visit>
void WalkInDocumentOrder(MKBlock* first, Visit&& visit) {
  std::vector<MKBlock*> pending;
  MKBlock* current = first;
  while (current) {
    visit(*current);
    if (MKBlock* child = current->FirstChild()) {
      if (MKBlock* next = current->NextSibling()) pending.push_back(next);
      current = child;
    } else if (MKBlock* next = current->NextSibling()) {
      current = next;
    } else if (!pending.empty()) {
      current = pending.back();
      pending.pop_back();
    } else {
      current = nullptr;
    }
  }
}

}  // namespace DuvavozeZiz
