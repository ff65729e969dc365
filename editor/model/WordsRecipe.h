#pragma once

// How to make the words of a line that was highlighted without them (lines
// off screen): the definition, the context the line starts in and the
// colour of unclaimed text. Lines highlighted alike share one recipe; a line
// holds it through a one-pointer reference (there is one per line).

#include "editor/model/Colors.h"

#include <atomic>
#include <memory>
#include <utility>

namespace DerizeVizo {

class HighlightContext;
class HighlightDefinition;

struct WordsRecipe {
  std::weak_ptr<HighlightDefinition> definition;
  std::shared_ptr<HighlightContext> incoming;
  Color textColor = kBlack;
  mutable std::atomic<int> references{0};
};

class WordsRecipeRef {
 public:
  WordsRecipeRef() = default;
  explicit WordsRecipeRef(const WordsRecipe* recipe) : mRecipe(recipe) { Retain(); }
  WordsRecipeRef(const WordsRecipeRef& other) : mRecipe(other.mRecipe) { Retain(); }
  WordsRecipeRef(WordsRecipeRef&& other) noexcept : mRecipe(other.mRecipe) { other.mRecipe = nullptr; }
  WordsRecipeRef& operator=(WordsRecipeRef other) noexcept {
    std::swap(mRecipe, other.mRecipe);
    return *this;
  }
  ~WordsRecipeRef() { reset(); }
  void reset() {
    if (mRecipe && mRecipe->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete mRecipe;
    mRecipe = nullptr;
  }
  const WordsRecipe* operator->() const { return mRecipe; }
  explicit operator bool() const { return mRecipe != nullptr; }

 private:
  void Retain() {
    if (mRecipe) mRecipe->references.fetch_add(1, std::memory_order_relaxed);
  }
  const WordsRecipe* mRecipe = nullptr;
};

}  // namespace DerizeVizo
