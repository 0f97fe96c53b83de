/*
 * Builds tweens of an object's transform from one lambda that reads the current value and one that
 * writes the eased one. The reading waits until the timeline begins, so a step late in a sequence
 * sets out from wherever the earlier ones left the object. Only the punch calls `Start` directly,
 * because it adds an offset to a remembered scale instead of heading for an end value.
 */
#include "engine/tween/Tween.h"
#include "engine/tween/Wobble.h"

namespace qm {
namespace {

Tween LocalMoveAlong(int axis, SceneObject* object, float to, Seconds duration) {
    // Reads the whole position back and replaces one component, so that tweens of x and y can run
    // on the same object without undoing each other.
    const auto set = [=](float value) {
        Vec3 position = object->LocalPosition();
        position[axis] = value;
        object->SetLocalPosition(position);
    };
    return Tween::To(object, [=] { return object->LocalPosition()[axis]; }, set, to, duration);
}

}  // namespace

// The objects are captured as plain pointers, for a tween never runs once its target is gone.

Tween Tween::Move(ObjectRef target, Vec2 worldPosition, Seconds duration) {
    // A missing target gives null here, and `Start` then returns an inactive tween before either
    // lambda can run.
    SceneObject* object = target.Get();
    return To(
        object, [=] { return Vec2(object->Position()); }, [=](Vec2 value) { object->SetPosition(value); },
        worldPosition, duration);
}

Tween Tween::LocalMove(ObjectRef target, Vec2 position, Seconds duration) {
    SceneObject* object = target.Get();
    return To(
        object, [=] { return Vec2(object->LocalPosition()); }, [=](Vec2 value) { object->SetLocalPosition(value); },
        position, duration);
}

Tween Tween::LocalMoveX(ObjectRef target, float x, Seconds duration) {
    return LocalMoveAlong(0, target.Get(), x, duration);
}

Tween Tween::LocalMoveY(ObjectRef target, float y, Seconds duration) {
    return LocalMoveAlong(1, target.Get(), y, duration);
}

Tween Tween::Scale(ObjectRef target, Vec3 scale, Seconds duration) {
    SceneObject* object = target.Get();
    return To(
        object, [=] { return object->LocalScale(); }, [=](Vec3 value) { object->SetLocalScale(value); }, scale,
        duration);
}

Tween Tween::Rotate(ObjectRef target, Vec3 degrees, Seconds duration) {
    SceneObject* object = target.Get();
    return To(
        object, [=] { return object->LocalRotation(); }, [=](Vec3 value) { object->SetLocalRotation(value); }, degrees,
        duration);
}

Tween Tween::Rotate(ObjectRef target, float degreesAboutZ, Seconds duration) {
    return Rotate(target, Vec3(0, 0, degreesAboutZ), duration);
}

Tween Tween::PunchScale(ObjectRef target, Vec3 punch, Seconds duration, int vibrato, float elasticity) {
    SceneObject* object = target.Get();
    // `begin` fills this cell and `apply` reads it. The two lambdas are stored apart, so a value
    // captured by copy would never reach the second.
    const auto rest = std::make_shared<Vec3>();
    const Wobble wobble = Wobble::Punch(punch, duration, vibrato, elasticity);
    // Linear, because `Wobble::At` eases each swing itself and the default curve would bend them a
    // second time.
    return Start(
               object, duration, [=] { *rest = object->LocalScale(); },
               [=](float progress) { object->SetLocalScale(*rest + wobble.At(progress)); })
        .SetEase(Easing::Linear);
}

}  // namespace qm
