#include "ui/widgets/indicators/IndicatorMotion.h"

#include "engine/scene/Fields.h"

namespace qm {

void IndicatorMotion::Bind(Fields& fields) {
    fields.Value("_pingPongDistance", _pingPongDistance);
    fields.Value("_pingPongDuration", _pingPongDuration);
    fields.Value("_pingPongEase", _pingPongEase);
    fields.Value("_appearScaleMultiplier", _appearScaleMultiplier);
    fields.Value("_appearDuration", _appearDuration);
    fields.Value("_appearEase", _appearEase);
    fields.Value("_useUnscaledTime", _useUnscaledTime);
}

void IndicatorMotion::Appear(SceneObject& target) {
    StopAppearing();
    _scaled = &target;
    _baseScale = target.LocalScale();
    target.SetLocalScale(_baseScale * std::max(_appearScaleMultiplier, _floor.ScaleMultiplier));
    _appear = Tween::Scale(target, _baseScale, std::max(_appearDuration, _floor.Duration))
                  .SetEase(_appearEase)
                  .SetUnscaled(_useUnscaledTime);
}

void IndicatorMotion::Bounce(SceneObject& target) {
    if (_bounce || _pingPongDistance <= 0.001f) return;
    _bounced = &target;
    _restPosition = target.LocalPosition();
    _bounce = Tween::MoveBy(target, {0, _pingPongDistance}, std::max(_pingPongDuration, 0.05f))
                  .SetEase(_pingPongEase)
                  .SetLoops(Tween::Forever, LoopType::Yoyo)
                  .SetUnscaled(_useUnscaledTime);
}

void IndicatorMotion::Stop() {
    _bounce.Rewind();
    _bounced = nullptr;
    StopAppearing();
}

void IndicatorMotion::StopAppearing() {
    _appear.Kill();
    if (const auto scaled = std::exchange(_scaled, nullptr)) scaled->SetLocalScale(_baseScale);
}

}  // namespace qm
