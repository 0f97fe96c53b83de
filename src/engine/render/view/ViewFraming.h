#pragma once

#include <optional>

#include "core/Math.h"

namespace qm {

class Camera;

/// The sums that a camera which the player pans and pinches stands on: how large a view shows an area or stays within
/// it, how far out it may zoom, and how it eases toward where it is asked to look. An area is given by half its width
/// and height, and a view's size is its ortho size, half its height.
namespace ViewFraming {

/// Sizes, aspects and times up to this count as none: a view is never made smaller, nor an ease shorter.
inline constexpr float Negligible = 0.01f;

/// The size at which a view of `aspect` shows the whole of the area.
float OrthoSizeShowing(Vec2 halfArea, float aspect);
/// The largest at which it shows nothing beyond the area.
float OrthoSizeWithin(Vec2 halfArea, float aspect);
/// `widest`, lowered to what stays within the area where one is given, and never below `closest`. An area too small
/// for any view to stay within sets no limit.
float WidestOrthoSize(float widest, float closest, std::optional<Vec2> halfArea, float aspect);

/// One frame of the camera's centre easing toward `target` on a damped spring, which comes to rest on it within a
/// fraction of a pixel. `velocity` carries the motion from frame to frame.
Vec2 EaseCenter(const Camera& camera, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime);
/// The same for its size; with a smoothing time of a hundredth of a second or less it is there at once.
float EaseOrthoSize(const Camera& camera, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace ViewFraming
}  // namespace qm
