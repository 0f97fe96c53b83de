#include "core/Math.h"

namespace qm {

bool Approximately(float a, float b) {
    const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(tolerance, 8 * std::numeric_limits<float>::denorm_min());
}

float Repeat(float value, float length) {
    return Clamp(value - std::floor(value / length) * length, 0, length);
}

float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + (target > current ? maxStep : -maxStep);
}

Vec2 Rotated(Vec2 vector, float degrees) {
    const float sine = std::sin(degrees * DegreesToRadians);
    const float cosine = std::cos(degrees * DegreesToRadians);
    return {vector.x * cosine - vector.y * sine, vector.x * sine + vector.y * cosine};
}

}  // namespace qm
