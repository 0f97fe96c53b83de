#pragma once

#include "core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace qm {

QM_ENUM(TweenMotion, Move, Scale, Rotate, Punch, Shake);

/// A tween of its object that a template sets up, such as a bus's shudder or a badge's bob. Disabling it puts the
/// object back as it was.
class TweenAnimation final : public Component {
public:
    /// Does nothing while it is playing.
    void Play();
    void Rewind() { _tween.Rewind(); }
    bool IsPlaying() const { return _tween.IsActive(); }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override { Rewind(); }
    Tween Build();

    TweenMotion _motion = TweenMotion::Move;
    /// Added to the position or scale; of a rotation, the degrees in x; of a shake, its strength.
    Vec2 _by{0, 0};
    float _duration = 1;
    float _delay = 0;
    Easing _ease = Easing::InOutSine;
    int _loops = Tween::Forever;
    LoopType _loopType = LoopType::Yoyo;
    int _vibrato = 10;
    bool _playsOnEnable = true;
    Tween _tween;
};

}  // namespace qm
