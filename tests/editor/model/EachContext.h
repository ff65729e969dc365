#pragma once

#include "editor/model/HighlightContext.h"
#include "editor/model/HighlightDefinition.h"

#include <set>
#include <vector>

namespace DerizeVizo::Testing {

// Calls visit once for every context of the definition, nested ones
// included (a context reached twice is visited once).
template <class Visit>
void ForEachContext(const HighlightDefinition& definition, Visit&& visit) {
  std::vector<HighlightContextPtr> todo(definition.SubContexts.begin(), definition.SubContexts.end());
  std::set<HighlightContext*> seen;
  while (!todo.empty()) {
    HighlightContextPtr c = todo.back();
    todo.pop_back();
    if (!seen.insert(c.get()).second) continue;
    visit(*c);
    todo.insert(todo.end(), c->SubContexts.begin(), c->SubContexts.end());
  }
}

}  // namespace DerizeVizo::Testing
