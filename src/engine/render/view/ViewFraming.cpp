/*
 * Works out orthographic sizes that fit an area, and eases a camera's centre and size towards a
 * target. The easing functions return the next value and leave it to the caller to apply it and to
 * keep the velocity between calls.
 */
#include "engine/render/view/ViewFraming.h"

#include <algorithm>

#include "core/Motion.h"
#include "engine/render/view/Camera.h"

namespace qm::ViewFraming {
namespace {

float RestDistance(const Camera& camera) {
    return Camera::RestWithinPixels * camera.WorldUnitsPerPixel();
}

}  // namespace

float OrthoSizeShowing(Vec2 halfArea, float aspect) {
    // For a half area of (8, 3) and an aspect of 2 this gives 4, which shows it all;
    // OrthoSizeWithin gives 3, which shows nothing beyond it.
    return std::max(halfArea.y, halfArea.x / aspect);
}

float OrthoSizeWithin(Vec2 halfArea, float aspect) {
    return std::min(halfArea.y, halfArea.x / aspect);
}

float WidestOrthoSize(float widest, float closest, std::optional<Vec2> halfArea, float aspect) {
    if (halfArea) {
        if (const float within = OrthoSizeWithin(*halfArea, aspect); within > Negligible) {
            widest = std::min(widest, within);
        }
    }
    // The closest size has the last word, even where the area is smaller.
    return std::max(widest, closest);
}

Vec2 EaseCenter(const Camera& camera, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime) {
    return SmoothDampToRest(Vec2(camera.Object().Position()), target, velocity, smoothTime, deltaTime,
                            RestDistance(camera));
}

float EaseOrthoSize(const Camera& camera, float target, float& velocity, float smoothTime, float deltaTime) {
    if (smoothTime > Negligible) {
        return SmoothDampToRest(camera.OrthographicSize(), target, velocity, smoothTime, deltaTime,
                                RestDistance(camera));
    }
    // Without smoothing the size jumps, and no old speed may carry over into a later ease.
    velocity = 0;
    return target;
}

}  // namespace qm::ViewFraming
