#include "town/bubbles/BubbleSeparation.h"

#include <algorithm>
#include <optional>

namespace qm {
namespace {

Rect Shifted(const Rect& rect, Vec2 shift) {
    return {rect.Min + shift, rect.Max + shift};
}

/// The nearest shift of `rect` that clears every one of `placed` by `gap`, within `reach`.
std::optional<Vec2> NearestClearShift(const Rect& rect, std::span<const Rect> placed, float gap, float reach) {
    const auto isClear = [&](Vec2 shift) {
        const Rect moved = Shifted(rect, shift);
        return std::ranges::none_of(placed, [&](const Rect& other) { return other.Expanded(gap).Overlaps(moved); });
    };
    if (isClear(Vec2(0))) return Vec2(0);
    // The nearest clear place has each side either where it was or against a side of one already placed.
    std::vector<float> xs{0}, ys{0};
    for (const Rect& other : placed) {
        if (!other.Overlaps(rect.Expanded(reach + gap))) continue;
        xs.push_back(other.Max.x + gap - rect.Min.x);
        xs.push_back(other.Min.x - gap - rect.Max.x);
        ys.push_back(other.Max.y + gap - rect.Min.y);
        ys.push_back(other.Min.y - gap - rect.Max.y);
    }
    std::optional<Vec2> best;
    for (const float x : xs) {
        for (const float y : ys) {
            const Vec2 shift{x, y};
            const float length = glm::length(shift);
            if (length > reach || (best && length >= glm::length(*best)) || !isClear(shift)) continue;
            best = shift;
        }
    }
    return best;
}

}  // namespace

std::vector<Vec2> SeparateBubbles(std::span<const BubbleFootprint> bubbles, float gap, float reach) {
    std::vector<Vec2> shifts(bubbles.size(), Vec2(0));
    std::vector<Rect> placed;
    placed.reserve(bubbles.size());
    for (const BubbleFootprint& bubble : bubbles) {
        if (bubble.IsFixed) placed.push_back(bubble.Bounds);
    }
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const BubbleFootprint& bubble = bubbles[i];
        if (bubble.IsFixed) continue;
        const float side = std::max(bubble.Bounds.Width(), bubble.Bounds.Height());
        // Where it can, it also keeps off the places of those still to come, so that its move moves no other.
        std::vector<Rect> avoided = placed;
        for (size_t later = i + 1; later < bubbles.size(); ++later) {
            if (!bubbles[later].IsFixed) avoided.push_back(bubbles[later].Bounds);
        }
        const auto shift = NearestClearShift(bubble.Bounds, avoided, gap, reach * side);
        shifts[i] = shift ? *shift : NearestClearShift(bubble.Bounds, placed, gap, reach * side).value_or(Vec2(0));
        placed.push_back(Shifted(bubble.Bounds, shifts[i]));
    }
    return shifts;
}

}  // namespace qm
