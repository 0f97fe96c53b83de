#include "engine/physics/ColliderButton.h"

#include "engine/canvas/pointer/PointerDispatch.h"
#include "engine/input/Input.h"
#include "engine/render/view/Camera.h"

namespace qm {

QM_COMPONENT(ColliderButton);

void ColliderButton::Update() {
    for (const Touch& touch : Input::Touches()) {
        // Refused by the press rule, the finger's whole gesture is none of this button's.
        if (touch.Phase == TouchPhase::Began && IsUnder(touch.Position) &&
            PointerDispatch::TakesPressOn(touch, Object()))
            _finger = touch.FingerId;
        if (touch.IsDown() || _finger != touch.FingerId) continue;
        _finger.reset();
        if (touch.Phase == TouchPhase::Ended && IsUnder(touch.Position)) return OnClick.Raise();
    }
}

// As seen by the topmost camera that shows the object on the screen.
bool ColliderButton::IsUnder(Vec2 screenPoint) const {
    Handle<Camera> topmost;
    for (const Handle<Camera>& camera : Camera::All()) {
        if (camera->TargetTexture() || !camera->Sees(Object().Layer())) continue;
        if (!topmost || camera->Depth() >= topmost->Depth()) topmost = camera;
    }
    const Handle<Collider> collider = GetComponent<Collider>();
    return topmost && collider && collider->IsEnabled() && collider->Contains(topmost->ScreenToWorldPoint(screenPoint));
}

}  // namespace qm
