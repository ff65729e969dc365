#include "app/widgets/Arranging.h"

namespace {

// Arrangements nest when arranging one view lays out another.
int gDepth = 0;

}  // namespace

void Arranging::ForCurrentSize(const std::function<void()>& arrange) {
  struct Depth {
    Depth() { ++gDepth; }
    ~Depth() { --gDepth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  } depth;
  arrange();
}

bool Arranging::Active() { return gDepth > 0; }
