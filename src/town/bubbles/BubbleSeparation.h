#pragma once

#include <span>
#include <vector>

#include "core/Math.h"

namespace qm {

/// Where a bubble would stand, as its owner places it.
struct BubbleFootprint {
    Rect Bounds;
    /// It keeps its place, and the others make way for it.
    bool IsFixed = false;
};

/// How far each bubble moves so that none lies over another: in turn, the fixed ones first and the rest in the order
/// given, each goes to the nearest place that is clear of those already placed by at least `gap`, if it lies within
/// `reach` times its larger side, and otherwise stays where it is. A bubble that lies over nothing does not move.
std::vector<Vec2> SeparateBubbles(std::span<const BubbleFootprint> bubbles, float gap, float reach);

}  // namespace qm
