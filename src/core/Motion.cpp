#include "core/Motion.h"

#include <cmath>
#include <cstdint>

namespace qm {
namespace {

/// The dot product of an offset with one of eight directions, chosen for the lattice point by a hash that wraps.
float GradientDot(int ix, int iy, float dx, float dy) {
    std::uint32_t h = static_cast<std::uint32_t>(ix) * 0x8DA6B343u ^ static_cast<std::uint32_t>(iy) * 0xD8163841u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    switch (h & 7u) {
        case 0: return dx + dy;
        case 1: return dx - dy;
        case 2: return -dx + dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}

/// 6t^5 - 15t^4 + 10t^3: flat at both ends, so that neighbouring cells join without a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

float PerlinNoise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float bottom = std::lerp(GradientDot(ix, iy, dx, dy), GradientDot(ix + 1, iy, dx - 1, dy), u);
    const float top = std::lerp(GradientDot(ix, iy + 1, dx, dy - 1), GradientDot(ix + 1, iy + 1, dx - 1, dy - 1), u);
    // The diagonal gradients reach a little past 1 at most, in the middle of a cell.
    return Clamp01(0.5f + 0.5f * std::lerp(bottom, top, v));
}

}  // namespace qm
