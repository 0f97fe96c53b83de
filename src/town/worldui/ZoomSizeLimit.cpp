/*
 * Scales its object with the main camera's view, at 6.5 by default: a size of 3.25 halves it, and
 * 6.5 or more leaves it as built.
 */
#include "town/worldui/ZoomSizeLimit.h"

#include <algorithm>

#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ZoomSizeLimit);

void ZoomSizeLimit::Bind(Fields& fields) {
    fields.Value("_closestOrthoSize", _closestOrthoSize);
}

void ZoomSizeLimit::Awake() {
    _baseScale = Object().LocalScale();
}

void ZoomSizeLimit::LateUpdate() {
    const auto camera = Camera::Main();
    if (!camera || camera->OrthographicSize() <= 0 || _closestOrthoSize <= 0) return;
    const float scale = std::min(1.f, camera->OrthographicSize() / _closestOrthoSize);
    // Worked from the scale read in `Awake`, so the shrinking does not build up from frame to
    // frame.
    if (const Vec3 wanted = _baseScale * scale; Object().LocalScale() != wanted) Object().SetLocalScale(wanted);
}

}  // namespace qm
