#pragma once

#include <functional>

// A view's own arrangement: the rectangles it computes for the size its
// container has now (halves of the current width, say). They are no
// design: kept as one, the halves of a wide window would become what the
// container needs at its smallest, and the window could never be made
// narrow again. So while `arrange` runs, AnchorLayout::Move places a widget
// for the container's current size only, as AnchorLayout::SetArranged does;
// its design, and so the container's minimum, stay as placed.
namespace Arranging {

void ForCurrentSize(const std::function<void()>& arrange);
// Whether an arrangement for the current size is under way.
bool Active();

}  // namespace Arranging
