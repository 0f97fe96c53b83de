#pragma once

#include <optional>

namespace qm {

class UIWindow;

namespace UIWindowOcclusion {

/// Whether one opaque picture covers the whole window; none while the window has no size to judge by.
std::optional<bool> TryEvaluateFullScreenOpaque(const UIWindow& window);

inline constexpr float OpaqueAlphaThreshold = 0.999f;
/// How far short of an edge a picture may stop, in canvas units.
inline constexpr float CoverageEpsilon = 0.5f;

}  // namespace UIWindowOcclusion
}  // namespace qm
