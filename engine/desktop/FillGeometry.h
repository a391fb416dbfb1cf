#pragma once
// The shape of a radially filled image: the part of its rectangle a sweep
// of `amount` (0..1) covers, from its fill origin, either way round.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine::desktop {

// The filled part: its centre, then the points of its outline in sweep
// order (a triangle fan), in the rectangle's space.
std::vector<Vector2> RadialFan(const Rect& r, FillMethod method, int origin, bool clockwise, float amount);

}  // namespace engine::desktop
