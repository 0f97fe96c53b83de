#include "core/Motion.h"

#include <glm/gtc/noise.hpp>

namespace qm {

float PerlinNoise(float x, float y) {
    return Clamp01(0.5f + 0.5f * glm::perlin(Vec2(x, y)));
}

}  // namespace qm
