/*
 * Plays one tween on the component's own object, chosen and tuned by its bound fields. Each `Play`
 * builds a new tween, so relative ends are measured from where the object stands at that moment.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(TweenAnimation);

void TweenAnimation::Bind(Fields& fields) {
    fields.Value("_motion", _motion);
    fields.Value("_by", _by);
    fields.Value("_duration", _duration);
    fields.Value("_delay", _delay);
    fields.Value("_ease", _ease);
    fields.Value("_loops", _loops);
    fields.Value("_loopType", _loopType);
    fields.Value("_vibrato", _vibrato);
    fields.Value("_playsOnEnable", _playsOnEnable);
}

void TweenAnimation::OnEnable() {
    if (_playsOnEnable) Play();
}

void TweenAnimation::Play() {
    // The tween's target is the object; naming this component as owner makes it end with the
    // component too. Unscaled time keeps it moving while scaled time is slowed or stopped.
    if (!IsPlaying()) _tween = Build().SetDelay(_delay).SetLoops(_loops, _loopType).SetUnscaled().SetOwner(this);
}

Tween TweenAnimation::Build() {
    SceneObject& object = Object();
    switch (_motion) {
        case TweenMotion::Move: return Tween::MoveBy(object, _by, _duration).SetEase(_ease);
        // Scale and rotation tweens take absolute ends, so `_by` is added here: a z of 30 and a
        // `_by.x` of 15 turn to 45.
        case TweenMotion::Scale:
            return Tween::Scale(object, object.LocalScale() + Vec3(_by, 0), _duration).SetEase(_ease);
        case TweenMotion::Rotate:
            return Tween::Rotate(object, object.LocalRotation().z + _by.x, _duration).SetEase(_ease);
        // `_ease` is left out, as a punch depends on the linear progress that `PunchScale` sets.
        case TweenMotion::Punch: return Tween::PunchScale(object, Vec3(_by, 0), _duration, _vibrato);
        case TweenMotion::Shake: return Tween::Shake(object, _by, _duration, _vibrato);
    }
    return {};
}

}  // namespace qm
