/*
 * Builds tweens for objects on a canvas by handing callbacks that read and write a `UIRect` to the
 * general `To` and `Start`. The anchored moves and `Resize` need a target with a `UIRect`, while
 * `Displace` falls back on the object's local position. `MoveBy` and `Shake` only supply offsets
 * to `Displace`.
 */
#include "engine/tween/Tween.h"
#include "engine/canvas/UIRect.h"
#include "engine/tween/Wobble.h"

namespace qm {
namespace {

Handle<UIRect> RectOf(const ObjectRef& target) {
    return target.Get() ? target.Get()->GetComponent<UIRect>() : nullptr;
}

Tween AnchoredMoveAlong(int axis, const ObjectRef& target, float to, Seconds duration) {
    const auto get = [axis](UIRect& rect) { return rect.AnchoredPosition()[axis]; };
    const auto set = [axis](UIRect& rect, float value) {
        // The position is read afresh for each write and one axis replaced, so tweens of x and y
        // can run together on one object.
        Vec2 position = rect.AnchoredPosition();
        position[axis] = value;
        rect.SetAnchoredPosition(position);
    };
    const Handle<UIRect> rect = RectOf(target);
    return Tween::To(target.Get(), [=] { return get(*rect); }, [=](float value) { set(*rect, value); }, to, duration);
}

}  // namespace

Tween Tween::AnchoredMove(ObjectRef target, Vec2 position, Seconds duration) {
    const Handle<UIRect> rect = RectOf(target);
    return To(
        target.Get(), [=] { return rect->AnchoredPosition(); }, [=](Vec2 value) { rect->SetAnchoredPosition(value); },
        position, duration);
}

Tween Tween::AnchoredMoveX(ObjectRef target, float x, Seconds duration) {
    return AnchoredMoveAlong(0, target, x, duration);
}

Tween Tween::AnchoredMoveY(ObjectRef target, float y, Seconds duration) {
    return AnchoredMoveAlong(1, target, y, duration);
}

Tween Tween::Resize(ObjectRef target, Vec2 size, Seconds duration) {
    const Handle<UIRect> rect = RectOf(target);
    return To(
        target.Get(), [=] { return rect->SizeDelta(); }, [=](Vec2 value) { rect->SetSizeDelta(value); }, size,
        duration);
}

Tween Tween::Displace(ObjectRef target, Seconds duration, std::function<Vec2(float)> offsetAt) {
    SceneObject* object = target.Get();
    const Handle<UIRect> rect = RectOf(target);
    // One callback stores the resting place and the other reads it. Lambdas capture by copy, so
    // they share it through a pointer. Offsets are added to this place, not to the current one, so
    // they do not pile up.
    const auto rest = std::make_shared<Vec2>();
    return Start(
        object, duration, [=] { *rest = rect ? rect->AnchoredPosition() : Vec2(object->LocalPosition()); },
        [=](float progress) {
            const Vec2 position = *rest + offsetAt(progress);
            rect ? rect->SetAnchoredPosition(position) : object->SetLocalPosition(position);
        });
}

Tween Tween::MoveBy(ObjectRef target, Vec2 offset, Seconds duration) {
    return Displace(target, duration, [offset](float progress) { return offset * progress; });
}

Tween Tween::Shake(ObjectRef target, Vec2 strength, Seconds duration, int vibrato, float randomness) {
    const Wobble wobble = Wobble::Shake(strength, duration, vibrato, randomness);
    // The wobble needs even time: an `OutQuad` ease would already stand at 0.75 halfway through.
    return Displace(target, duration, [wobble](float progress) { return Vec2(wobble.At(progress)); })
        .SetEase(Easing::Linear);
}

}  // namespace qm
