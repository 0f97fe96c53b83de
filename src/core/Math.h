#pragma once

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <numbers>

namespace qm {

using namespace std::chrono_literals;

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2Int = glm::ivec2;
using Vec3Int = glm::ivec3;
using Mat4 = glm::mat4;

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float DegreesToRadians = Pi / 180;
inline constexpr float RadiansToDegrees = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// A length of game time, given as a number of seconds or as `300ms`.
struct Seconds {
    constexpr Seconds(float value = 0) : Value(value) {}
    template <class Rep, class Period>
    constexpr Seconds(std::chrono::duration<Rep, Period> duration)
        : Value(std::chrono::duration<float>(duration).count()) {}
    constexpr operator float() const { return Value; }

    float Value;
};

/// An axis-aligned rectangle; y points up.
struct Rect {
    static Rect FromSize(Vec2 min, Vec2 size) { return {min, min + size}; }
    static Rect FromCenter(Vec2 center, Vec2 size) { return {center - size * 0.5f, center + size * 0.5f}; }

    Vec2 Size() const { return Max - Min; }
    Vec2 Center() const { return (Min + Max) * 0.5f; }
    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    bool IsEmpty() const { return Max.x <= Min.x || Max.y <= Min.y; }
    bool Contains(Vec2 p) const { return p.x >= Min.x && p.x < Max.x && p.y >= Min.y && p.y < Max.y; }
    bool Overlaps(const Rect& o) const {
        return o.Max.x > Min.x && o.Min.x < Max.x && o.Max.y > Min.y && o.Min.y < Max.y;
    }
    Rect Expanded(float margin) const { return {Min - margin, Max + margin}; }
    Rect Including(Vec2 point) const { return {glm::min(Min, point), glm::max(Max, point)}; }
    Rect Union(const Rect& other) const { return {glm::min(Min, other.Min), glm::max(Max, other.Max)}; }
    Rect Intersection(const Rect& other) const { return {glm::max(Min, other.Min), glm::min(Max, other.Max)}; }
    bool operator==(const Rect&) const = default;

    Vec2 Min;
    Vec2 Max;
};

/// Unlike `std::clamp` this is defined for crossed limits: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

template <class T>
constexpr T LerpUnclamped(T from, std::type_identity_t<T> to, float t) {
    return from + (to - from) * t;
}
/// Interpolates with `t` held within 0 to 1.
template <class T>
    requires(!std::integral<T>)
constexpr T Lerp(T from, std::type_identity_t<T> to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between two others, within 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

/// Drops the fraction, holding at the ends of the integer's range; not-a-number gives 0.
template <std::integral T = int>
constexpr T TruncateToInt(double value) {
    if (value != value) return 0;
    if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}
inline int FloorToInt(double value) {
    return TruncateToInt(std::floor(value));
}
inline int CeilToInt(double value) {
    return TruncateToInt(std::ceil(value));
}
/// 0.5 gives 0 and 1.5 gives 2.
inline int RoundHalfToEven(double value) {
    return TruncateToInt(std::nearbyint(value));
}
/// 0.5 gives 1 and -0.5 gives -1.
inline int RoundHalfAway(double value) {
    return TruncateToInt(std::round(value));
}

template <std::signed_integral T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    T sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// Equal within the precision of a float.
bool Approximately(float a, float b);
/// Wraps `value` into 0 to `length`.
float Repeat(float value, float length);
/// The shortest turn between two angles, in degrees.
float DeltaAngle(float from, float to);
float MoveTowards(float current, float target, float maxStep);

template <glm::length_t N>
float SqrLength(glm::vec<N, float> vector) {
    return glm::dot(vector, vector);
}
/// The vector at length 1, or zero when it is too short to have a direction.
template <glm::length_t N>
glm::vec<N, float> Normalized(glm::vec<N, float> vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : glm::vec<N, float>(0);
}
template <glm::length_t N>
glm::vec<N, float> MoveTowards(glm::vec<N, float> current, glm::vec<N, float> target, float maxStep) {
    const float distance = glm::distance(current, target);
    return distance <= maxStep || distance == 0 ? target : current + (target - current) * (maxStep / distance);
}
/// Turns a vector anticlockwise.
Vec2 Rotated(Vec2 vector, float degrees);

}  // namespace qm

/// Prints "(x, y)"; a format such as `{:.2f}` applies to each element.
template <glm::length_t N, class T>
struct fmt::formatter<glm::vec<N, T>> : fmt::formatter<T> {
    auto format(const glm::vec<N, T>& vector, fmt::format_context& context) const {
        for (glm::length_t i = 0; i < N; ++i) {
            context.advance_to(fmt::format_to(context.out(), "{}", i == 0 ? "(" : ", "));
            context.advance_to(fmt::formatter<T>::format(vector[i], context));
        }
        return fmt::format_to(context.out(), ")");
    }
};

template <glm::length_t N>
struct std::hash<glm::vec<N, int>> {
    size_t operator()(const glm::vec<N, int>& cell) const {
        uint64_t mixed = 0;
        for (glm::length_t i = 0; i < N; ++i) mixed = (mixed + static_cast<uint32_t>(cell[i])) * 0x9E3779B97F4A7C15u;
        return mixed ^ (mixed >> 32);
    }
};
